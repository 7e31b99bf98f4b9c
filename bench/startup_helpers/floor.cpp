// The floor of start-up for a Qt 6 program on this machine: a bare frameless window that shows
// one JPEG picture, centred, and nothing else. bench/startup measures it next to Vornax, whose
// splash shows the same picture at the same size, so that what Vornax adds to the toolkit's own
// start is plain to see.
//
//     floor PICTURE.jpg
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QPixmap picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) return 2;
  QLabel window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setPixmap(picture);
  window.setFixedSize(792, 542);
  window.move(QGuiApplication::primaryScreen()->geometry().center() - window.rect().center());
  window.show();
  return app.exec();
}

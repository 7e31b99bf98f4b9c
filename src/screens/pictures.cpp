#include "screens/pictures.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>

#include "screens/assets.h"
#include "screens/fitting_message.h"

namespace vornax {

namespace {

// The picture in the file at `path`, or a null pixmap. Read only as the format its name gives:
// the reader then does not load every image plugin to ask whether one knows a format that Qt
// reads itself (BMP). Not through QPixmap::load either: that keeps every picture in the
// process-wide pixmap cache, so a screen's picture let go of (the splash's) would stay in memory.
QPixmap ReadPicture(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

QPixmap Pictures::Load(const QString& file) {
  if (const auto it = loaded_.constFind(file); it != loaded_.constEnd()) return *it;
  QPixmap pixmap;
  // On a dense screen the twin with twice the pixels, "name@2x.jpg", when there is one; the
  // image reader gives it a device pixel ratio of 2 from its name, so it keeps its size on the
  // screen. Without a twin the picture itself is used (scaled up, a little soft).
  if (qApp->devicePixelRatio() > 1) {
    QString twin = QFileInfo(file).fileName();
    twin.insert(twin.lastIndexOf('.') < 0 ? twin.size() : twin.lastIndexOf('.'), "@2x");
    const QString path = assets_.Find(twin);
    if (!path.isEmpty()) pixmap = ReadPicture(path);
  }
  if (pixmap.isNull()) {
    const QString path = assets_.Find(file);
    if (!path.isEmpty()) pixmap = ReadPicture(path);
    if (pixmap.isNull()) missing_ << file;
  }
  loaded_.insert(file, pixmap);
  return pixmap;
}

void Pictures::Report(QWidget* screen) const {
  if (missing_.isEmpty()) return;
  QMessageBox* box =
      FittingMessage(screen, QMessageBox::Critical, QStringLiteral("Ворнакс"),
                     QStringLiteral("Не удалось прочитать картинки:\n%1\n\nИскали в:\n%2")
                         .arg(missing_.join('\n'), assets_.Dirs().join('\n')));
  box->setObjectName("MissingPictures");
  box->setModal(false);
  // The screens are made hidden and centred only when shown: the message is centred where they
  // will stand, and stays above the screen that is shown next.
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->show();
  if (const QScreen* s = screen->screen()) {
    QRect r = box->frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    box->move(r.topLeft());
  }
}

}  // namespace vornax

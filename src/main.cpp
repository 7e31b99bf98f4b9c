// Vornax: creates the five windows, shows the splash and runs until an exit is confirmed.
#include <QApplication>

#include "program.h"
#include "widgets.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vornax"));
  QApplication::setFont(vornax::ArialPx(16));
  const vornax::AssetLocator assets = vornax::AssetLocator::Standard();
  vornax::Program program(assets);
  QObject::connect(&program, &vornax::Program::quitRequested, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  program.Start();
  return app.exec();
}

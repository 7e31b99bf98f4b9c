// Vornax: creates the five windows, shows the splash and runs until an exit is confirmed.
#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "accessibility.h"
#include "program.h"
#include "russian.h"
#include "widgets.h"

#ifndef VORNAX_VERSION
#define VORNAX_VERSION "unknown"
#endif

namespace {

// With VORNAX_TRACE set, every window that is shown is named on standard error ("shown F_zast"):
// scripts and the package check see what a student would see, with no display to look at.
class ShowTrace : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && w->isWindow() && !w->objectName().isEmpty()) {
        std::fprintf(stderr, "shown %s\n", qPrintable(w->objectName()));
        std::fflush(stderr);
      }
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vornax %s\n", VORNAX_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: vornax [--help] [--version] [Qt options]\n"
          "Vornax (Ворнакс): work out the hidden rule of a black box by testing it and checking\n"
          "hypotheses. The program starts with its splash screen; press the space bar to go on.\n"
          "Protocols are saved where you choose (*.tes, *.pro). See also vornax-box(1).\n");
      return 0;
    }
  }
  // Plain raster widgets: the splash video's frames are converted on the CPU, so no OpenGL
  // stack is loaded just to show them (it doubled the memory the program needs).
  QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vornax"));
  QApplication::setApplicationVersion(QStringLiteral(VORNAX_VERSION));
  vornax::SetUpRussian();
  vornax::InstallAccessibility();  // before the first window
  QApplication::setFont(vornax::ArialPx(16));
  ShowTrace trace;
  if (qEnvironmentVariableIsSet("VORNAX_TRACE")) app.installEventFilter(&trace);
  const vornax::AssetLocator assets = vornax::AssetLocator::Standard();
  vornax::Program program(assets);
  QObject::connect(&program, &vornax::Program::quitRequested, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  program.Start();
  return app.exec();
}

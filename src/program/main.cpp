// Vornax: creates the five windows, shows the splash and runs until an exit is confirmed.
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boxes/random.h"
#include "program/class_student.h"
#include "program/program.h"
#include "program/qt_messages.h"
#include "program/recovery.h"
#include "program/teacher_boxes_loader.h"
#include "screens/accessibility.h"
#include "screens/controls.h"
#include "screens/russian.h"
#include "screens/window_scale.h"
#include "session/graphical_session.h"
#include "teacher/teacher_window.h"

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

// A seed is a whole number 0..4294967295 written in decimal digits only.
std::optional<uint32_t> ParseSeed(const char* text) {
  const std::string s = text;
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

void PrintHelp() {
  std::printf(
      "usage: vornax [--help] [--version] [--seed N] [--class DIR] [Qt options]\n"
      "       vornax --teacher [DIR]\n"
      "Vornax (Ворнакс): work out the hidden rule of a black box by testing it and checking\n"
      "hypotheses. The program starts with its splash screen; press the space bar to go on.\n"
      "Protocols are saved where you choose (*.tes, *.pro). See also vornax-box(1).\n"
      "\n"
      "  --seed N  start the random draws from N (0 to 4294967295) instead of the time of\n"
      "            day: every student started with the same N who makes the same choices\n"
      "            gets the same random boxes and the same hypothesis tasks\n"
      "  --class DIR  the class folder (instead of \"folder\" in /etc/xdg/Vornax/class.conf):\n"
      "            the student says who they are after the splash, and every attempt is\n"
      "            delivered into DIR/<class>/<name>/<code>.tes and .pro\n"
      "  --teacher [DIR]  the teacher's window: the class table of the class folder DIR\n"
      "            (by default the configured one)\n"
      "\n"
      "Keys:\n"
      "  Space (splash)        skip the splash\n"
      "  Tab, Shift+Tab        next / previous control; the arrows within a button group\n"
      "  Space, Enter          press the focused button or mark\n"
      "  Enter (selection)     work with the selected box (a double click on it too)\n"
      "  Enter, Delete (field) start the box / sweep with the broom\n"
      "  Ctrl+1, Ctrl+2        testing / hypothesis checking\n"
      "  Alt+1, Alt+2, Alt+3   the \"не понимаю\" mark of input 1, 2, 3\n"
      "  Alt+0                 the \"не могу\" mark\n"
      "  Ctrl+S, Ctrl+P        save / print a protocol\n"
      "  Ctrl+N                a new box\n"
      "  F1, Shift+F1          \"Что это такое?\" for the focused control\n"
      "  Escape (help window)  close it\n"
      "  Alt+F4                the exit question, as \"Выход\"\n"
      "  Escape (exit question) \"Нет\"\n"
      "  Escape (print window)  \"Отмена\"\n");
}

// What the command line asks for; the seed is fixed as it is read.
struct Options {
  const char* classArg = nullptr;  // --class DIR
  bool teacher = false;            // --teacher [DIR]
  const char* teacherArg = nullptr;
};

// Reads the program's own options (Qt's are left to it); nothing, after a message, when one is
// wrong.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--teacher") == 0) {
      o.teacher = true;
      if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') o.teacherArg = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--class") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "vornax: --class needs the class folder\n");
        return std::nullopt;
      }
      o.classArg = argv[++i];
      continue;
    }
    if (std::strncmp(argv[i], "--class=", 8) == 0 && argv[i][8] != '\0') {
      o.classArg = argv[i] + 8;
      continue;
    }
    const char* value = nullptr;
    if (std::strcmp(argv[i], "--seed") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vornax: --seed needs a number from 0 to 4294967295\n");
        return std::nullopt;
      }
      value = argv[++i];
    } else if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      value = argv[i] + 7;
    } else {
      continue;
    }
    const std::optional<uint32_t> seed = ParseSeed(value);
    if (!seed) {
      std::fprintf(stderr,
                   "vornax: --seed must be a whole number from 0 to 4294967295, not \"%s\"\n",
                   value);
      return std::nullopt;
    }
    vornax::FixSessionSeed(*seed);
  }
  return o;
}

// The teacher's window over the class folder given, or the configured one, or one chosen.
int RunTeacher(const Options& options) {
  // Qt's own dialogs in Russian, Arial's stand-in: as in the student's program.
  vornax::SetUpRussian();
  QString folder = options.teacherArg ? QString::fromLocal8Bit(options.teacherArg)
                                      : vornax::ConfiguredClassFolder();
  if (folder.isEmpty())
    folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Папка класса"));
  if (folder.isEmpty()) return 0;
  const QString absolute = QFileInfo(folder).absoluteFilePath();
  vornax::TF_uchitel window(absolute);
  window.show();
  // The class's boxes (and the user's, and the installed samples) are known by code, as in the
  // students' programs: their protocols are read and checked against them.
  vornax::LoadTeacherBoxesInBackground(
      &window, [&window] { window.Rescan(); }, absolute);
  return QApplication::exec();
}

// The student's program: the splash, then the screens; with a class folder, the student says who
// they are and every attempt goes there.
int RunStudent(const Options& options) {
  const vornax::AssetLocator assets = vornax::AssetLocator::Standard();
  // The splash is painted first; the other screens are completed right after its first frame.
  vornax::Program program(assets, vornax::Contents::Later);
  // Qt's texts in Russian and Arial's stand-in before any screen but the splash has contents:
  // the splash shows only pictures, and reading the translation and the font configuration
  // would delay its first frame.
  program.BeforeContents([] { vornax::SetUpRussian(); });
  // Recovers what killed or crashed runs left behind, and journals this run's attempts.
  vornax::JournalKeeper journal(program);
  // With a class folder: who is working, and every attempt delivered there as it is made.
  const QString classFolder =
      options.classArg ? QString::fromLocal8Bit(options.classArg) : vornax::ConfiguredClassFolder();
  std::unique_ptr<vornax::ClassroomStudent> classroom;
  if (!classFolder.isEmpty()) {
    classroom = std::make_unique<vornax::ClassroomStudent>(
        program, QFileInfo(classFolder).absoluteFilePath());
    // A killed lesson's attempts, recovered from its journal, go on to the class folder.
    classroom->DeliverSetAsideAfter(journal);
  }
  QObject::connect(&program, &vornax::Program::quitRequested, qApp, &QApplication::quit,
                   Qt::QueuedConnection);
  program.Start();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vornax %s\n", VORNAX_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintHelp();
      return 0;
    }
  }
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  // No display at all: one line instead of Qt's abort.
  vornax::DisplayEnvironment env{qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
                                 qEnvironmentVariable("DISPLAY").toStdString(),
                                 qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()};
  if (const auto platform = vornax::PlatformArgument(std::vector<std::string>(argv, argv + argc)))
    env.qpa_platform = *platform;
  if (!vornax::CanOpenWindows(env)) {
    std::fprintf(stderr, "%s\n", vornax::NoSessionMessage().c_str());
    return 1;
  }
  vornax::InstallQtMessageFilter();
#if defined(__GLIBC__)
  // The helper threads (X events, D-Bus, the sounds, the teacher's boxes) share two malloc
  // arenas instead of taking one each: every arena keeps the memory it once held.
  mallopt(M_ARENA_MAX, 2);
#endif
  // Plain raster widgets: the splash video's frames are converted on the CPU, so no OpenGL
  // stack is loaded just to show them (it doubled the memory the program needs).
  QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
  std::optional<QApplication> made(std::in_place, argc, argv);
  // Larger than the screen at the scale asked for: made anew at the largest that fits.
  if (const std::optional<double> scale = vornax::ScaleToFitScreen()) {
    std::fprintf(stderr, "vornax: the windows do not fit the screen; scale %.2f\n", *scale);
    made.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale, 'f', 2));
    made.emplace(argc, argv);
  }
  QApplication& app = *made;
  vornax::StartupDone();
  // The teacher's window is a program of its own to the desktop (its menu entry, its window
  // class and icon group), not one more window of the student's. Settings name their file
  // themselves, so they do not move with the name.
  QApplication::setApplicationName(options->teacher ? QStringLiteral("VornaxTeacher")
                                                    : QStringLiteral("Vornax"));
  if (options->teacher) QGuiApplication::setDesktopFileName(QStringLiteral("vornax-teacher"));
  QApplication::setApplicationVersion(QStringLiteral(VORNAX_VERSION));
  vornax::InstallAccessibility();  // before the first window
  QApplication::setFont(vornax::ArialPx(16));
  ShowTrace trace;
  if (qEnvironmentVariableIsSet("VORNAX_TRACE")) app.installEventFilter(&trace);
  return options->teacher ? RunTeacher(*options) : RunStudent(*options);
}

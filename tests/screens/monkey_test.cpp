// The whole program under random input: clicks, right clicks and double clicks, key presses and
// pasted texts on whatever window is shown, the dialogs it opens answered or closed, the exit
// confirmation mostly refused, and the program started again from its splash whenever it ends.
// The run fails on a crash, a sanitizer report, an event loop that does not answer for 30 s, a
// nested event loop that never ends, or a moment when the program shows no window at all.
// Only the stall watchdog reads the clock, and it is sized for a machine busy with other work
// (ctest -j, stress -c 2): the other limits count the run's own timer ticks, which a loaded
// machine slows down together with the program.
//
//   VORNAX_MONKEY_SECONDS  how long to run (default 60)
//   VORNAX_MONKEY_SEED     replays a run: the seed is printed at the start of every run
//   VORNAX_MONKEY_LOG=1    prints every action
//
// The same seed gives the same actions, step by step, on the same screens: every step draws
// from its own generator seeded by (seed, step number), so a step that meets a different screen
// (a 2-second box timer that fired sooner on a faster machine) does not shift the steps after
// it. Everything the program may write stays in a temporary folder: HOME, the XDG folders, the
// current folder and every file dialog point there.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "boxes/random.h"
#include "program/program.h"
#include "screens/assets.h"
#include "screens/controls.h"

namespace {

using namespace vornax;
using Clock = std::chrono::steady_clock;

constexpr int kStallMs = 30000;      // an event loop silent this long has hung
constexpr int kTickMs = 10;          // a new action at most this often
constexpr int kModalSteps = 40;      // a dialog still open after this many actions is closed
constexpr int kMaxNesting = 6;       // actions running inside actions (each modal dialog nests)
constexpr int kNoWindowTicks = 100;  // the program showing nothing this many ticks is lost
constexpr int kUnwindTicks = 1500;   // at the end, every dialog must be closed by then

QString g_sandbox;  // the temporary folder everything may be written to

long long EnvNumber(const char* name, long long fallback) {
  bool ok = false;
  const long long v = qEnvironmentVariable(name).toLongLong(&ok);
  return ok ? v : fallback;
}

// Texts to paste: Cyrillic and Latin, numbers at and past the boxes' limits, characters with no
// Windows-1251 code, line breaks and tabs, and 5 000-character texts. No '/' or '~', so that a
// text pasted into a file dialog stays a name inside the sandbox.
QString PasteText(std::mt19937& rng) {
  static const QString kRus =
      QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  static const QString kLat =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  static const QString kDigits = QStringLiteral("0123456789");
  static const QStringList kForeign = {QStringLiteral("日本語"), QStringLiteral("😀"),
                                       QStringLiteral("ĀŁŐ"),    QStringLiteral("€„“”"),
                                       QStringLiteral("\u0098"), QStringLiteral("Ω≈√∞"),
                                       QStringLiteral("\u200B"), QStringLiteral("ﬁ")};
  static const QStringList kFixed = {QStringLiteral("-0"),
                                     QStringLiteral("+5"),
                                     QStringLiteral("2147483647"),
                                     QStringLiteral("2147483648"),
                                     QStringLiteral("-2147483648"),
                                     QStringLiteral("99999999999"),
                                     QStringLiteral("a\nb"),
                                     QStringLiteral("\r\n"),
                                     QStringLiteral("\t"),
                                     QStringLiteral(" "),
                                     QStringLiteral(""),
                                     QStringLiteral("кот кот")};
  auto pick = [&rng](const QString& from) {
    return from.at(std::uniform_int_distribution<int>(0, static_cast<int>(from.size()) - 1)(rng));
  };
  auto any = [&](int n, bool foreign) {
    QString s;
    const QString letters = kRus + kLat + kDigits;
    while (s.size() < n) {
      if (foreign && rng() % 8 == 0)
        s += kForeign.at(static_cast<int>(rng() % kForeign.size()));
      else
        s += pick(letters);
    }
    return s;
  };
  switch (rng() % 6) {
    case 0:
      return kFixed.at(static_cast<int>(rng() % kFixed.size()));
    case 1:
      return kForeign.at(static_cast<int>(rng() % kForeign.size())) + any(3, false);
    case 2:
      return any(5000, rng() % 2 == 0);
    default:
      return any(1 + static_cast<int>(rng() % 20), rng() % 3 == 0);
  }
}

struct KeyPress {
  Qt::Key key;
  QString text;
};

// A letter (Cyrillic or Latin), a digit, or one of the keys a student uses to move and edit.
KeyPress RandomKey(std::mt19937& rng, bool editingOnly) {
  static const std::vector<KeyPress> kKeys = {{Qt::Key_Return, QStringLiteral("\r")},
                                              {Qt::Key_Enter, QStringLiteral("\r")},
                                              {Qt::Key_Escape, QStringLiteral("\x1b")},
                                              {Qt::Key_Space, QStringLiteral(" ")},
                                              {Qt::Key_Delete, {}},
                                              {Qt::Key_Backspace, QStringLiteral("\b")},
                                              {Qt::Key_Tab, QStringLiteral("\t")},
                                              {Qt::Key_Left, {}},
                                              {Qt::Key_Right, {}},
                                              {Qt::Key_Up, {}},
                                              {Qt::Key_Down, {}}};
  const int kind = static_cast<int>(rng() % 5);
  QChar ch;
  if (kind == 0) {
    ch = QChar(0x0410 + static_cast<int>(rng() % 64));                    // А..я
    if (rng() % 16 == 0) ch = rng() % 2 ? QChar(0x0401) : QChar(0x0451);  // Ё, ё
  } else if (kind == 1) {
    ch = QChar((rng() % 2 ? 'a' : 'A') + static_cast<int>(rng() % 26));
  } else if (kind == 2) {
    ch = QChar('0' + static_cast<int>(rng() % 10));
  } else {
    // A file dialog gets no Tab, arrows or Backspace: they could walk it out of the sandbox.
    const size_t n = editingOnly ? 5 : kKeys.size();
    return kKeys[rng() % n];
  }
  return {Qt::Key(ch.toUpper().unicode()), QString(ch)};
}

// Runs the program and throws random input at it until the time is up.
class Monkey : public QObject {
 public:
  Monkey(uint32_t seed, int seconds) : seed_(seed), seconds_(seconds) {}

  // Returns an empty string when the run went through, else what went wrong.
  QString Run() {
    Start();
    watchdog_ = std::thread([this] { Watch(); });
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, this, [this] { Beat(); });
    heartbeat.start(50);
    Beat();
    armed_ = true;

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, this, [this] { Tick(); });
    tick.start(kTickMs);
    clock_.start();
    loop_.exec();
    tick.stop();

    stopWatch_ = true;
    watchdog_.join();
    program_.reset();
    QStringList seen;
    for (auto it = dialogsSeen_.cbegin(); it != dialogsSeen_.cend(); ++it)
      seen << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    std::printf(
        "monkey: seed %u: %d actions, %d program starts, %d exits refused, %d saves "
        "attempted, %d dialogs closed by force; dialogs: %s\n",
        seed_, steps_, starts_, exitsRefused_, savesAttempted_, dialogsClosed_,
        qPrintable(seen.join(QStringLiteral(", "))));
    std::fflush(stdout);
    return failure_;
  }

 private:
  void Beat() { beat_ = Clock::now().time_since_epoch().count(); }

  // The watchdog thread: an event loop that has not beaten for kStallMs is reported with the
  // seed and the last actions, and the process aborts (a debugger or core dump shows where).
  void Watch() {
    while (!stopWatch_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!armed_ || paused_) continue;
      const auto silent = Clock::now() - Clock::time_point(Clock::duration(beat_.load()));
      if (silent > std::chrono::milliseconds(kStallMs)) {
        std::fprintf(stderr,
                     "monkey: the event loop did not answer for %lld ms; replay with "
                     "VORNAX_MONKEY_SEED=%u\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(silent).count()),
                     seed_);
        PrintLastActions();
        std::abort();
      }
    }
  }

  void Log(const QString& action) {
    const QString line = QStringLiteral("step %1: %2").arg(currentStep_).arg(action);
    if (log_) {
      std::printf("%s\n", qPrintable(line));
      std::fflush(stdout);
    }
    std::lock_guard lock(logMutex_);
    last_.push_back(line);
    if (last_.size() > 20) last_.pop_front();
  }

  void PrintLastActions() {
    std::lock_guard lock(logMutex_);
    for (const QString& line : last_) std::fprintf(stderr, "  %s\n", qPrintable(line));
  }

  void Fail(const QString& what) {
    if (failure_.isEmpty())
      failure_ = QStringLiteral("%1 (replay with VORNAX_MONKEY_SEED=%2)").arg(what).arg(seed_);
    PrintLastActions();
    finishing_ = true;
  }

  // The program as main() makes it; its box sequence seeded from the run's seed.
  void Start() {
    paused_ = true;  // start-up comes before the event loop in the real program
    program_ = std::make_unique<Program>(assets_);  // the windows keep a reference to it
    QObject::connect(
        program_.get(), &Program::quitRequested, this, [this] { restart_ = true; },
        Qt::QueuedConnection);
    SeedRandom(seed_ + static_cast<uint32_t>(starts_));
    program_->Start();
    ++starts_;
    Beat();
    paused_ = false;
  }

  void Tick() {
    const bool timeUp = clock_.elapsed() >= seconds_ * 1000LL;
    if (timeUp) finishing_ = true;
    if (finishing_) {
      ++unwindTicks_;
      if (nesting_ == 0) {
        loop_.quit();
      } else if (QWidget* modal = QApplication::activeModalWidget()) {
        Close(modal);
      } else if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
      } else if (unwindTicks_ > kUnwindTicks) {
        // The run cannot end from here: the loop that holds the action never returns.
        std::fprintf(stderr,
                     "monkey: an action is still inside a nested event loop that nothing "
                     "closes; replay with VORNAX_MONKEY_SEED=%u\n",
                     seed_);
        PrintLastActions();
        std::abort();
      }
      return;
    }
    if (restart_) {
      if (nesting_ > 0) return;  // the "yes" click is still unwinding
      restart_ = false;
      paused_ = true;  // the real program's end and start happen outside its event loop
      program_.reset();
      Log(QStringLiteral("the program ended; starting it again"));
      Start();
      return;
    }
    CheckSomethingShown();
    // A new action comes when the last one is done, or when it waits for a dialog it opened.
    const bool waiting = QApplication::activeModalWidget() || QApplication::activePopupWidget();
    if (!queued_ && (nesting_ == 0 || waiting) && nesting_ < kMaxNesting) {
      queued_ = true;
      // Posted, not run from this timer: an action that opens a modal dialog waits in its
      // exec(), and the next actions must still come (a timer never fires inside itself).
      QTimer::singleShot(0, this, [this] {
        queued_ = false;
        if (finishing_ || restart_) return;
        ++nesting_;
        currentStep_ = steps_++;
        Step();
        --nesting_;
      });
    }
  }

  void CheckSomethingShown() {
    if (!VisibleWindows().isEmpty()) {
      nothingShownTicks_ = 0;
      return;
    }
    if (++nothingShownTicks_ > kNoWindowTicks)
      Fail(QStringLiteral("the program shows no window and has not ended"));
  }

  // The shown top-level windows in a fixed order (the toolkit keeps them in a hash).
  static QList<QWidget*> VisibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowHandle() && !(w->windowType() == Qt::Popup) &&
          !(w->windowType() == Qt::ToolTip))
        windows << w;
    }
    std::sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
      return std::make_tuple(a->objectName(), QString::fromLatin1(a->metaObject()->className())) <
             std::make_tuple(b->objectName(), QString::fromLatin1(b->metaObject()->className()));
    });
    return windows;
  }

  void Close(QWidget* modal) {
    ++dialogsClosed_;
    Log(QStringLiteral("close %1").arg(QString::fromLatin1(modal->metaObject()->className())));
    if (auto* d = qobject_cast<QDialog*>(modal))
      d->reject();
    else
      modal->close();
  }

  // One action, drawn from this step's own generator.
  void Step() {
    std::seed_seq seq{seed_, static_cast<uint32_t>(currentStep_)};
    std::mt19937 rng(seq);
    QWidget* target = QApplication::activeModalWidget();
    if (target) {
      if (target != lastModal_) {
        lastModal_ = target;
        modalAge_ = 0;
        ++dialogsSeen_[QString::fromLatin1(target->metaObject()->className())];
      }
      if (++modalAge_ > kModalSteps || target->inherits("QPrintDialog")) {
        // Printing would reach whatever printer the machine has: the dialog is only closed.
        Close(target);
        return;
      }
      if (auto* files = qobject_cast<QFileDialog*>(target)) {
        FileDialogStep(files, rng);
        return;
      }
    } else if (QWidget* popup = QApplication::activePopupWidget()) {
      target = popup;
    } else {
      // A window is picked by its area: the screen gets most of the input, the help and print
      // windows beside it their share.
      const QList<QWidget*> windows = VisibleWindows();
      if (windows.isEmpty()) return;
      std::vector<double> areas;
      for (const QWidget* w : windows) areas.push_back(std::max(1, w->width() * w->height()));
      target = windows.at(std::discrete_distribution<int>(areas.begin(), areas.end())(rng));
      if (AnswerExitConfirmation(target, rng)) return;
    }
    if (!target->windowHandle()) return;
    RandomInput(target, rng, false);
  }

  // The exit confirmation, when it is open, is answered half of the time: "no" nine times in
  // ten. A button takes its click only once the mouse over it has highlighted it.
  bool AnswerExitConfirmation(QWidget* screen, std::mt19937& rng) {
    auto* panel = screen->findChild<QWidget*>(QStringLiteral("I_podtver"));
    if (!panel || !panel->isVisible() || rng() % 2 == 0) return false;
    const bool yes = rng() % 10 == 0;
    QWidget* button =
        screen->findChild<QWidget*>(yes ? QStringLiteral("I_po_d1") : QStringLiteral("I_po_n1"));
    if (!button) return false;
    const QPoint at = button->mapTo(screen, button->rect().center());
    Log(yes ? QStringLiteral("exit confirmation: yes") : QStringLiteral("exit confirmation: no"));
    QTest::mouseMove(screen->windowHandle(), at);
    QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    if (!yes) ++exitsRefused_;
    return true;
  }

  // A save dialog works only inside the sandbox: it is pointed there, takes typed and pasted
  // names (never a click, which could walk it to another folder), and sometimes is accepted
  // with a name of its own or cancelled.
  void FileDialogStep(QFileDialog* dialog, std::mt19937& rng) {
    if (!QDir(dialog->directory()).absolutePath().startsWith(g_sandbox)) {
      dialog->setDirectory(g_sandbox);
      Log(QStringLiteral("file dialog pointed to the sandbox"));
    }
    const int choice = static_cast<int>(rng() % 10);
    if (choice == 0) {
      Close(dialog);
    } else if (choice <= 2) {
      const QString name =
          rng() % 3 == 0 ? PasteText(rng).left(300) : QStringLiteral("протокол%1").arg(rng() % 4);
      Log(QStringLiteral("file dialog: save as «%1»").arg(name.left(40)));
      ++savesAttempted_;
      // As a student types a name: the name field has the focus (no click or Tab reaches this
      // dialog), so select all, paste over it, press Enter.
      QWindow* handle = dialog->windowHandle();
      QGuiApplication::clipboard()->setText(name);
      QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_A, QString(), Qt::ControlModifier);
      QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_V, QString(), Qt::ControlModifier);
      QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_Return, QStringLiteral("\r"),
                          Qt::NoModifier);
    } else {
      RandomInput(dialog, rng, true);
    }
  }

  // A random click, right click, double click, mouse move, key or paste on `window`. Half of
  // the mouse actions aim at one of its visible controls, the rest anywhere in it.
  void RandomInput(QWidget* window, std::mt19937& rng, bool keysOnly) {
    QWindow* handle = window->windowHandle();
    const int what = static_cast<int>(rng() % 100);
    if (keysOnly ? what >= 10 : what < 45) {
      const KeyPress k = RandomKey(rng, keysOnly);
      Log(QStringLiteral("key %1 «%2» on %3").arg(k.key, 0, 16).arg(k.text, Name(window)));
      QTest::sendKeyEvent(QTest::Click, handle, k.key, k.text, Qt::NoModifier);
      return;
    }
    if (keysOnly || what < 52) {
      const QString text = PasteText(rng);
      Log(QStringLiteral("paste %1 characters «%2» on %3")
              .arg(text.size())
              .arg(text.left(20), Name(window)));
      QGuiApplication::clipboard()->setText(text);
      QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_V, QString(), Qt::ControlModifier);
      return;
    }
    QPoint at;
    QString on = Name(window);
    // Controls are drawn from all of the window's controls, shown or not, and a hidden one is
    // clicked where it would be: the draw then never depends on what a timer has shown yet.
    QList<QWidget*> controls;
    for (QWidget* c : window->findChildren<QWidget*>())
      if (c->window() == window) controls << c;
    const bool aimed = !controls.isEmpty() && rng() % 2 == 0;
    const uint32_t pick = rng(), x = rng(), y = rng();
    QWidget* c = aimed ? controls.at(static_cast<int>(pick % controls.size())) : nullptr;
    if (c && c->width() > 0 && c->height() > 0) {
      at = c->mapTo(window,
                    QPoint(static_cast<int>(x % c->width()), static_cast<int>(y % c->height())));
      on = Name(c);
    } else {
      at = QPoint(static_cast<int>(x % std::max(1, window->width())),
                  static_cast<int>(y % std::max(1, window->height())));
    }
    at.rx() = std::clamp(at.x(), 1, std::max(1, window->width() - 1));
    at.ry() = std::clamp(at.y(), 1, std::max(1, window->height() - 1));
    const int mouse = static_cast<int>(rng() % 20);
    if (mouse < 11) {
      Log(QStringLiteral("click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(on));
      QTest::mouseMove(handle, at);
      QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    } else if (mouse < 15) {
      Log(QStringLiteral("right click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(on));
      QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier, at);
    } else if (mouse < 18) {
      Log(QStringLiteral("double click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(on));
      QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      Log(QStringLiteral("move to %1,%2 on %3").arg(at.x()).arg(at.y()).arg(on));
      QTest::mouseMove(handle, at);
    }
  }

  static QString Name(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
  }

  const uint32_t seed_;
  const int seconds_;
  const bool log_ = qEnvironmentVariableIntValue("VORNAX_MONKEY_LOG") == 1;
  const AssetLocator assets_{{QStringLiteral(VORNAX_TEST_ASSETS)}};
  std::unique_ptr<Program> program_;
  QEventLoop loop_;
  QElapsedTimer clock_;
  int unwindTicks_ = 0, nothingShownTicks_ = 0;  // ticks since the end began, with no window
  std::thread watchdog_;
  std::atomic<Clock::rep> beat_{0};
  std::atomic<bool> armed_{false}, paused_{false}, stopWatch_{false};
  std::mutex logMutex_;
  std::deque<QString> last_;
  QPointer<QWidget> lastModal_;
  QMap<QString, int> dialogsSeen_;
  int modalAge_ = 0;
  bool queued_ = false, restart_ = false, finishing_ = false;
  int nesting_ = 0, steps_ = 0, currentStep_ = 0, starts_ = 0;
  int dialogsClosed_ = 0, exitsRefused_ = 0, savesAttempted_ = 0;
  QString failure_;
};

}  // namespace

// The offscreen platform's notes on what it cannot do (raise a window, grab the keyboard for a
// popup) and the sound output's missing server come thousands of times: they are dropped, and
// every other message goes on to the test log.
QtMessageHandler g_testLog = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      (message.startsWith(QStringLiteral("This plugin does not support")) ||
       message.contains(QStringLiteral("Failed to connect: Connection refused"))))
    return;
  g_testLog(type, context, message);
}

class MonkeyTest : public QObject {
  Q_OBJECT
 private slots:
  void randomInputOnEveryScreen() {
    const uint32_t seed = static_cast<uint32_t>(
        EnvNumber("VORNAX_MONKEY_SEED", static_cast<long long>(std::random_device{}())));
    const int seconds = static_cast<int>(EnvNumber("VORNAX_MONKEY_SECONDS", 60));
    std::printf("monkey: seed %u, %d s (replay with VORNAX_MONKEY_SEED=%u)\n", seed, seconds, seed);
    std::fflush(stdout);
    g_testLog = qInstallMessageHandler(QuietMessages);
    Monkey monkey(seed, seconds);
    const QString failure = monkey.Run();
    qInstallMessageHandler(g_testLog);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }
};

// The sandbox is made before the application object, so that nothing the toolkit reads at
// start (home, configuration, caches) comes from the user's own folders.
int main(int argc, char** argv) {
  QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/vornax-monkey-XXXXXX"));
  if (!sandbox.isValid()) return 2;
  g_sandbox = sandbox.path();
  for (const char* sub : {"home", "config", "data", "cache", "state", "runtime", "work"})
    QDir(g_sandbox).mkpath(QString::fromLatin1(sub));
  QFile::setPermissions(g_sandbox + QStringLiteral("/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const auto set = [](const char* name, const char* sub) {
    qputenv(name, QFile::encodeName(g_sandbox + QLatin1Char('/') + QString::fromLatin1(sub)));
  };
  set("HOME", "home");
  set("XDG_CONFIG_HOME", "config");
  set("XDG_DATA_HOME", "data");
  set("XDG_CACHE_HOME", "cache");
  set("XDG_STATE_HOME", "state");
  set("XDG_RUNTIME_DIR", "runtime");
  QDir::setCurrent(g_sandbox + QStringLiteral("/work"));
  g_sandbox += QStringLiteral("/work");

  QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vornax"));
  QApplication::setFont(ArialPx(16));
  QStandardPaths::setTestModeEnabled(true);
  // Qt Test stops a test function after 5 minutes unless told otherwise; a long run needs more.
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
    qputenv("QTEST_FUNCTION_TIMEOUT",
            QByteArray::number((EnvNumber("VORNAX_MONKEY_SECONDS", 60) + 120) * 1000));
  MonkeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"

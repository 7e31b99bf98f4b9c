// What children's hands do: the window manager's close, double clicks across a screen change,
// held and hammered keys, Enter on the selection screen, the help window by keyboard, and the
// focus coming back after every modal dialog. Input times are given explicitly (event time
// stamps against the double-click interval), never measured.
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStyleHints>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

#include "boxes/random.h"
#include "program/recovery.h"
#include "screen_util.h"
#include "screens/controls.h"
#include "screens/s6_help.h"

using namespace vornax;
using namespace vornax::test;

namespace {

constexpr int kInterval = 400;  // the double-click interval the tests set

QWidget* Screen(Program& p, const QString& name) {
  if (name == "F_zast") return &p.F_zast;
  if (name == "F_otkr") return &p.F_otkr;
  return &p.F_pole;
}

// A mouse event on `w`'s centre, stamped `stamp` ms, as the window system delivers it.
void Mouse(QWidget* w, QEvent::Type type, ulong stamp) {
  const QPointF at = QRectF(w->rect()).center();
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  e.setTimestamp(stamp);
  QApplication::sendEvent(w, &e);
}

// A key event to the focused control (else the active window), stamped `stamp` ms; a press goes
// to the screen's shortcuts first, as the window system's keys do.
void SendKey(QEvent::Type type, int key, ulong stamp, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to =
      QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  QVERIFY2(to, "no window has the keyboard");
  const QString text = key == Qt::Key_Space    ? QStringLiteral(" ")
                       : key == Qt::Key_Return ? QStringLiteral("\r")
                                               : QString(QChar(key));
  if (type == QEvent::KeyPress &&
      qt_sendShortcutOverrideEvent(to, stamp, key, modifiers, text, autoRepeat))
    return;
  QKeyEvent e(type, key, modifiers, text, autoRepeat);
  e.setTimestamp(stamp);
  QApplication::sendEvent(to, &e);
}

// A key held down from `from` ms on: the window system's repeats every 30 ms from 500 ms on, as
// releases and presses of one time stamp, until the real release at `until` ms. Qt marks them
// as repeats (`marked`) when it sees the press queued behind the release, not always.
// `between` runs after each repeat.
void HoldKey(int key, ulong from, ulong until, bool marked,
             const std::function<void()>& between = {},
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (ulong at = from + 500; at < until; at += 30) {
    SendKey(QEvent::KeyRelease, key, at, marked, modifiers);
    SendKey(QEvent::KeyPress, key, at, marked, modifiers);
    if (between) between();
  }
  SendKey(QEvent::KeyRelease, key, until, false, modifiers);
}

// Counts the modal dialogs that come up while it lives, each closed at once ("Отмена").
class DialogCatcher : public QObject {
 public:
  DialogCatcher() { qApp->installEventFilter(this); }
  ~DialogCatcher() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* d = qobject_cast<QDialog*>(watched);
    if (d && event->type() == QEvent::Show && d->isModal()) {
      ++count;
      QTimer::singleShot(0, d, &QDialog::reject);
    }
    return false;
  }
};

// The program on the selection screen, or with box 11101 on the workbench, active.
std::unique_ptr<Program> At(const AssetLocator& assets, const QString& screen) {
  auto p = std::make_unique<Program>(assets);
  if (screen == "F_pole") {
    p->F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
  } else {
    CentreOnScreen(&p->F_otkr);
    p->F_otkr.show();
  }
  if (!QTest::qWaitForWindowActive(Screen(*p, screen))) return nullptr;
  return p;
}

QStringList ChildNames(QWidget* w) {
  QStringList names;
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  for (int i = 0; a && i < a->childCount(); ++i)
    if (QAccessibleInterface* c = a->child(i)) names << c->text(QAccessible::Name);
  return names;
}

}  // namespace

class HandsTest : public QObject {
  Q_OBJECT
  const AssetLocator assets_ = SourceAssets();

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kInterval);
  }

  // Alt+F4 or the title bar's cross: the exit question, as "Выход" asks it; "Нет" keeps all.
  void closeRequestAsksToExit_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("selection") << "F_otkr";
    QTest::newRow("workbench") << "F_pole";
  }
  void closeRequestAsksToExit() {
    QFETCH(QString, screen);
    auto p = At(assets_, screen);
    QVERIFY(p);
    QSignalSpy quit(p.get(), &Program::quitRequested);
    QWidget* w = Screen(*p, screen);
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(Shown(w, "I_podtver"));
    QCOMPARE(QApplication::focusWidget(), Get(w, "I_podtver"));
    QTest::keyClick(Get(w, "I_podtver"), Qt::Key_Escape);  // "Нет"
    QVERIFY(!Shown(w, "I_podtver"));
    QVERIFY(w->isVisible());
    QCOMPARE(quit.count(), 0);
    // Asked again, "Да" ends the program.
    QVERIFY(!w->close());
    Hover(w, "I_po_d1");
    Click(w, "I_po_d2");
    QCOMPARE(quit.count(), 1);
  }

  // The same through the X server, as the student's hands do it on a desktop: a real Alt+F4 key
  // caught by the window manager, and the window manager's own close request (what the title
  // bar's cross sends). Only in the run with a window manager; %1 stands for the window's id.
  void realCloseRequestAsksToExit_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("command");
    const QStringList altF4{"xdotool", "key", "--clearmodifiers", "alt+F4"};
    const QStringList close{"wmctrl", "-i", "-c", "%1"};
    QTest::newRow("Alt+F4 on the selection") << "F_otkr" << altF4;
    QTest::newRow("Alt+F4 on the workbench") << "F_pole" << altF4;
    QTest::newRow("title bar close on the selection") << "F_otkr" << close;
    QTest::newRow("title bar close on the workbench") << "F_pole" << close;
  }
  void realCloseRequestAsksToExit() {
    if (qEnvironmentVariableIsEmpty("VORNAX_TEST_WINDOW_MANAGER"))
      QSKIP("needs an X display with a window manager (with_window_manager.sh)");
    QFETCH(QString, screen);
    QFETCH(QStringList, command);
    auto p = At(assets_, screen);
    QVERIFY(p);
    QSignalSpy quit(p.get(), &Program::quitRequested);
    QWidget* w = Screen(*p, screen);
    const QString code = screen == "F_pole" ? Text(w, "L_kod") : p->F_otkr.SelectedCode();
    QProcess tool;
    command.replaceInStrings(QStringLiteral("%1"), QString::number(w->winId()));
    tool.start(command.takeFirst(), command);
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 30000);
    QCOMPARE(tool.exitCode(), 0);
    QTRY_VERIFY(Shown(w, "I_podtver"));
    QVERIFY(w->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), Get(w, "I_podtver"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // "Нет"
    QVERIFY(!Shown(w, "I_podtver"));
    QVERIFY(w->isVisible());
    QCOMPARE(screen == "F_pole" ? Text(w, "L_kod") : p->F_otkr.SelectedCode(), code);
    QTest::qWait(kInterval);  // a late close would come now
    QVERIFY(w->isVisible());
    QCOMPARE(quit.count(), 0);
  }

  // Closing the splash ends it and asks on the selection screen whether to leave.
  void closingTheSplashAsksOnTheSelection() {
    Program p(assets_);
    p.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&p.F_zast));
    QVERIFY(!p.F_zast.close());
    QTRY_VERIFY(p.F_otkr.isVisible());
    QVERIFY(!p.F_zast.isVisible());
    QVERIFY(Shown(&p.F_otkr, "I_podtver"));
  }

  // The end of the desktop session closes the screens without a question.
  void sessionEndClosesWithoutAQuestion() {
    auto p = At(assets_, "F_pole");
    QVERIFY(p);
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    QVERIFY(p->F_pole.close());
    QVERIFY(!Shown(&p->F_pole, "I_podtver"));
  }

  // At the end of the desktop session nobody is asked to give the attempts up: they become
  // protocols in the recovery folder at once, and no journal is left to be found as
  // interrupted work at the next start.
  void sessionEndKeepsTheAttemptsAsProtocols() {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldState = qgetenv("XDG_STATE_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath("state")));
    {
      Program p(assets_);
      JournalKeeper keeper(p);
      p.F_pole.SetCycleInterval(1);
      p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
      auto* field = Get<QLineEdit>(&p.F_pole, "E_int1");
      Type(field, QStringLiteral("кот"));
      QTest::keyClick(field, Qt::Key_Return);
      const QDir journals(home.filePath("state/vornax"));
      QTRY_COMPARE(journals.entryList({"*.journal"}).size(), 1);
      keeper.SessionLeft();
      QCOMPARE(journals.entryList({"*.journal"}).size(), 0);
      const QDir recovered(RecoveryFolder());
      QVERIFY2(recovered.path().startsWith(home.path()), qPrintable(recovered.path()));
      const QStringList protocols = recovered.entryList({"11101 *.tes"});
      QCOMPARE(protocols.size(), 1);
      QFile tes(recovered.filePath(protocols.first()));
      QVERIFY(tes.open(QIODevice::ReadOnly));
      QVERIFY(tes.readAll().contains(QByteArray("\xEA\xEE\xF2")));  // "кот" in Windows-1251
    }
    qputenv("HOME", oldHome);
    qputenv("XDG_STATE_HOME", oldState);
  }

  // The exit confirmation is a dialog whose children are its two answers; Tab reaches "Да"
  // at once and then "Нет".
  void exitConfirmationHoldsItsAnswers_data() { closeRequestAsksToExit_data(); }
  void exitConfirmationHoldsItsAnswers() {
    QFETCH(QString, screen);
    auto p = At(assets_, screen);
    QVERIFY(p);
    QWidget* w = Screen(*p, screen);
    if (screen == "F_otkr")
      p->F_otkr.AskToExit();
    else
      p->F_pole.AskToExit();
    QWidget* panel = Get(w, "I_podtver");
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(panel);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    const QStringList children = ChildNames(panel);
    QVERIFY2(children.contains(QStringLiteral("Да")) && children.contains(QStringLiteral("Нет")),
             qPrintable(children.join(',')));
    for (int i = 0; i < dialog->childCount(); ++i)
      QCOMPARE(dialog->child(i)->parent()->object(), panel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("I_po_d2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("I_po_n2"));
  }

  // A double click on a control that changes the screen: the second click lands on the new
  // screen's control in the same place and must press nothing. After the interval a click
  // there counts again.
  void doubleClickAcrossAScreenChange_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondAfter");  // ms after the first click's release
    QTest::addColumn<bool>("pressed");
    // "Работать с ящиком" → "Записать протокол" (the save dialog).
    QTest::newRow("double click on the way to the bench") << "F_otkr"
                                                          << "SB_ytv"
                                                          << "F_pole"
                                                          << "I_zp_2" << 120 << false;
    QTest::newRow("quick click after the bench appeared") << "F_otkr"
                                                          << "SB_ytv"
                                                          << "F_pole"
                                                          << "I_zp_2" << kInterval - 1 << false;
    QTest::newRow("click on the bench after the interval") << "F_otkr"
                                                           << "SB_ytv"
                                                           << "F_pole"
                                                           << "I_zp_2" << kInterval << true;
    // "Новый ящик" → "Выход" (the exit question).
    QTest::newRow("double click on the way back") << "F_pole"
                                                  << "I_nb_1"
                                                  << "F_otkr"
                                                  << "SB_exit" << 120 << false;
    QTest::newRow("click on the selection after the interval")
        << "F_pole"
        << "I_nb_1"
        << "F_otkr"
        << "SB_exit" << kInterval + 50 << true;
  }
  void doubleClickAcrossAScreenChange() {
    QFETCH(QString, from);
    QFETCH(QString, first);
    QFETCH(QString, to);
    QFETCH(QString, second);
    QFETCH(int, secondAfter);
    QFETCH(bool, pressed);
    auto p = At(assets_, from);
    QVERIFY(p);
    QWidget* start = Screen(*p, from);
    QWidget* next = Screen(*p, to);
    DialogCatcher dialogs;
    static ulong clock = 100000;  // later than any stamp QTest has given
    clock += 100000;
    QWidget* a = Get(start, first.toLatin1());
    Mouse(a, QEvent::MouseButtonPress, clock);
    Mouse(a, QEvent::MouseButtonRelease, clock + 60);
    QVERIFY(next->isVisible() && !start->isVisible());
    QWidget* b = Get(next, second.toLatin1());
    const ulong at = clock + 60 + static_cast<ulong>(secondAfter);
    Mouse(b, QEvent::MouseButtonPress, at);
    if (secondAfter < kInterval) Mouse(b, QEvent::MouseButtonDblClick, at);
    Mouse(b, QEvent::MouseButtonRelease, at + 60);
    QCoreApplication::processEvents();
    const bool happened = to == "F_pole" ? dialogs.count > 0 : Shown(next, "I_podtver");
    QCOMPARE(happened, pressed);
  }

  // `--seed 5`: one Space on the splash gives box 11112; holding Space or hammering it keeps
  // the box drawn (the extra presses would land on the focused "случайно" and draw again).
  void extraSpacesKeepTheDrawnBox_data() {
    QTest::addColumn<QList<int>>("after");  // ms after the first press; negative: held till then
    QTest::addColumn<bool>("marked");       // the repeats carry Qt's mark
    QTest::newRow("one Space") << QList<int>{} << true;
    QTest::newRow("held Space") << QList<int>{-800} << true;
    QTest::newRow("held Space, repeats unmarked") << QList<int>{-800} << false;
    QTest::newRow("held 2 s, repeats unmarked") << QList<int>{-2000} << false;
    QTest::newRow("three quick Spaces") << QList<int>{150, 300} << true;
  }
  void extraSpacesKeepTheDrawnBox() {
    QFETCH(QList<int>, after);
    QFETCH(bool, marked);
    FixSessionSeed(5);
    Program p(assets_);
    p.Start();
    QVERIFY(QTest::qWaitForWindowActive(&p.F_zast));
    static ulong clock = 5000000;
    clock += 100000;
    SendKey(QEvent::KeyPress, Qt::Key_Space, clock);
    QVERIFY(QTest::qWaitForWindowActive(&p.F_otkr));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("SB_int4"));
    const QString drawn = p.F_otkr.SelectedCode();
    auto* random = Get<QAbstractButton>(&p.F_otkr, "SB_int4");
    QSignalSpy pressed(random, &QAbstractButton::clicked);
    // The first program of the process draws from the catalogue alone; later ones may also
    // know the teacher's boxes the earlier ones loaded in the background.
    if (QTest::currentDataTag() == QLatin1String("one Space"))
      QCOMPARE(drawn, QStringLiteral("11112"));
    ulong last = clock + 60;
    if (after.isEmpty() || after.first() > 0) SendKey(QEvent::KeyRelease, Qt::Key_Space, last);
    for (int ms : after) {
      last = clock + static_cast<ulong>(std::abs(ms));
      if (ms < 0) {
        HoldKey(Qt::Key_Space, clock, last, marked);
      } else {
        SendKey(QEvent::KeyPress, Qt::Key_Space, last);
        SendKey(QEvent::KeyRelease, Qt::Key_Space, last + 60);
      }
    }
    QCOMPARE(p.F_otkr.SelectedCode(), drawn);
    QCOMPARE(pressed.count(), 0);
    // A Space long after is the student's own: it presses "случайно" again.
    SendKey(QEvent::KeyPress, Qt::Key_Space, last + 5000);
    SendKey(QEvent::KeyRelease, Qt::Key_Space, last + 5060);
    QCOMPARE(pressed.count(), 1);
  }

  // A key held into the bench acts once, whether or not Qt marks its repeats: Enter that opened
  // the box starts no attempt with the empty input, a held shortcut sets its mark once and types
  // nothing.
  void heldKeysActOnce_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("marked");
    for (const char* what : {"Enter from the selection", "Alt+0 on a mark"}) {
      QTest::addRow("%s", what) << what << true;
      QTest::addRow("%s, repeats unmarked", what) << what << false;
    }
  }
  void heldKeysActOnce() {
    QFETCH(QString, what);
    QFETCH(bool, marked);
    const bool fromSelection = what == "Enter from the selection";
    auto p = At(assets_, fromSelection ? "F_otkr" : "F_pole");
    QVERIFY(p);
    TF_pole& bench = p->F_pole;
    bench.SetCycleInterval(10);
    static ulong clock = 9000000;
    clock += 100000;
    if (fromSelection) {
      Get(&p->F_otkr, "SB_int4")->setFocus(Qt::TabFocusReason);
      SendKey(QEvent::KeyPress, Qt::Key_Return, clock);
      QVERIFY(bench.isVisible());
      QTRY_COMPARE(QApplication::focusWidget(), Get(&bench, "E_int1"));
      // An attempt started by a repeat would be done before the next repeat comes.
      HoldKey(Qt::Key_Return, clock, clock + 2000, marked, [] { QTest::qWait(15); });
      QCOMPARE(bench.State().TestProtocol().AttemptCount(), 0);
      QVERIFY(Shown(&bench, "I_jachik"));
      return;
    }
    Click(&bench, "I_prover_neakt");
    QTRY_COMPARE(QApplication::focusWidget(), Get(&bench, "E_out1"));
    QSignalSpy set(Get<ImageControl>(&bench, "I_pg_nmg_1"), &ImageControl::clicked);
    QSignalSpy cleared(Get<ImageControl>(&bench, "I_pg_nmg_2"), &ImageControl::clicked);
    SendKey(QEvent::KeyPress, Qt::Key_0, clock, false, Qt::AltModifier);
    HoldKey(Qt::Key_0, clock, clock + 2000, marked, {}, Qt::AltModifier);
    QCOMPARE(set.count() + cleared.count(), 1);
    QVERIFY(Shown(&bench, "I_pg_nmg_2"));
    QCOMPARE(Text(&bench, "E_out1"), QString());
  }

  // The same through the X server: a key held down with the window system's own repeats (and
  // the timing of its delivery), then let go. Space on the splash ends it and nothing more:
  // "случайно" is not pressed, the box drawn stays. Enter on the selection opens the box and
  // nothing more: no attempt starts on the bench. Only in the run with a window manager.
  void realHeldKeysPressOnce_data() {
    QTest::addColumn<QString>("key");  // xdotool's name of the key
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("screen");  // where the key goes down
    QTest::newRow("Space on the splash, 0.6 s") << "space"
                                                << "0.6"
                                                << "F_zast";
    QTest::newRow("Space on the splash, 2 s") << "space"
                                              << "2"
                                              << "F_zast";
    QTest::newRow("Enter on the selection, 0.6 s") << "Return"
                                                   << "0.6"
                                                   << "F_otkr";
    QTest::newRow("Enter on the selection, 2 s") << "Return"
                                                 << "2"
                                                 << "F_otkr";
    QTest::newRow("Alt+0 on a mark of the bench, 2 s") << "alt+0"
                                                       << "2"
                                                       << "F_pole";
  }
  void realHeldKeysPressOnce() {
    if (qEnvironmentVariableIsEmpty("VORNAX_TEST_WINDOW_MANAGER"))
      QSKIP("needs an X display with a window manager (with_window_manager.sh)");
    QFETCH(QString, key);
    QFETCH(QString, seconds);
    QFETCH(QString, screen);
    std::unique_ptr<Program> p;
    if (screen == "F_zast") {
      p = std::make_unique<Program>(assets_);
      p->Start();
      QVERIFY(QTest::qWaitForWindowActive(&p->F_zast));
    } else {
      p = At(assets_, screen);
      QVERIFY(p);
    }
    TF_pole& bench = p->F_pole;
    if (screen == "F_otkr") QTRY_COMPARE(QApplication::focusWidget(), Get(&p->F_otkr, "SB_int4"));
    if (screen == "F_pole") {
      Click(&bench, "I_prover_neakt");
      QTRY_COMPARE(QApplication::focusWidget(), Get(&bench, "E_out1"));
    }
    bench.SetCycleInterval(10);  // an attempt started would be in the protocol at once
    QSignalSpy drawn(Get<QAbstractButton>(&p->F_otkr, "SB_int4"), &QAbstractButton::clicked);
    QSignalSpy chosen(&p->F_otkr, &TF_otkr::boxChosen);
    QSignalSpy set(Get<ImageControl>(&bench, "I_pg_nmg_1"), &ImageControl::clicked);
    QSignalSpy cleared(Get<ImageControl>(&bench, "I_pg_nmg_2"), &ImageControl::clicked);
    QProcess tool;
    // Let go in the reverse order: Alt first would leave a plain "0" repeating for a moment.
    QStringList steps{"keydown", key, "sleep", seconds};
    const QStringList keys = key.split('+');
    for (auto k = keys.crbegin(); k != keys.crend(); ++k) steps << "keyup" << *k;
    tool.start(QStringLiteral("xdotool"), steps);
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 30000);
    QCOMPARE(tool.exitCode(), 0);
    // The release and anything after it are through the event loop once a new key arrives.
    QTest::qWait(kInterval);
    if (screen == "F_zast") {
      QVERIFY(p->F_otkr.isVisible());
      QCOMPARE(drawn.count(), 0);
      QCOMPARE(chosen.count(), 0);
    } else if (screen == "F_otkr") {
      QCOMPARE(chosen.count(), 1);
      QVERIFY(bench.isVisible());
      QCOMPARE(bench.State().TestProtocol().AttemptCount(), 0);
      QVERIFY(Shown(&bench, "I_jachik"));
    } else {
      QCOMPARE(set.count() + cleared.count(), 1);
      QVERIFY(Shown(&bench, "I_pg_nmg_2"));
      QCOMPARE(Text(&bench, "E_out1"), QString());
    }
  }

  // Enter on the selection screen opens the selected box wherever the focus is, as a dialog's
  // default button; Space presses the focused button.
  void enterOpensTheSelectedBox_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Enter on случайно") << "SB_int4" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on a level") << "SB_ur2" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter on the sound switch") << "SB_zvuk" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in the list") << "LV_kod" << int(Qt::Key_Return) << true;
    QTest::newRow("Space on one input") << "SB_int1" << int(Qt::Key_Space) << false;
  }
  void enterOpensTheSelectedBox() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, opens);
    auto p = At(assets_, "F_otkr");
    QVERIFY(p);
    const QString selected = p->F_otkr.SelectedCode();
    QSignalSpy chosen(&p->F_otkr, &TF_otkr::boxChosen);
    QWidget* w = Get(&p->F_otkr, focus.toLatin1());
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key(key));
    QCOMPARE(chosen.count(), opens ? 1 : 0);
    if (opens) {
      QCOMPARE(chosen.at(0).at(0).toString(), selected);  // not drawn again first
    } else {
      QVERIFY(Get<QAbstractButton>(&p->F_otkr, "SB_int1")->isChecked());
      QVERIFY(p->F_otkr.isVisible());
    }
  }

  // Help by key takes the focus; Escape, Enter or Space close it and the focus is back on the
  // control it explained.
  void helpClosesByKeyAndGivesTheFocusBack_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void helpClosesByKeyAndGivesTheFocusBack() {
    QFETCH(int, key);
    auto p = At(assets_, "F_pole");
    QVERIFY(p);
    QWidget* field = Get(&p->F_pole, "E_int1");
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_F1);
    QVERIFY(p->F_help.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &p->F_help);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!p->F_help.isVisible());
    QTRY_VERIFY(p->F_pole.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field);
  }

  // The help and print windows offer only their close: minimising one (the window manager may
  // offer it anyway) closes it, and the bench's print image comes back for the print window.
  void minimisingClosesHelpAndPrint_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("real");  // the window manager's own minimise, through xdotool
    QTest::newRow("help") << "F_help" << false;
    QTest::newRow("print") << "F_podg_pech" << false;
    QTest::newRow("help, by the window manager") << "F_help" << true;
    QTest::newRow("print, by the window manager") << "F_podg_pech" << true;
  }
  void minimisingClosesHelpAndPrint() {
    QFETCH(QString, window);
    QFETCH(bool, real);
    if (real && qEnvironmentVariableIsEmpty("VORNAX_TEST_WINDOW_MANAGER"))
      QSKIP("needs an X display with a window manager (with_window_manager.sh)");
    auto p = At(assets_, "F_pole");
    QVERIFY(p);
    QWidget* w = nullptr;
    if (window == "F_help") {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
      w = &p->F_help;
    } else {
      Click(&p->F_pole, "I_pp_2");
      w = &p->F_podg_pech;
    }
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (real) {
      QProcess tool;
      tool.start(QStringLiteral("xdotool"), {"windowminimize", QString::number(w->winId())});
      QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
      QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 30000);
    } else {
      w->setWindowState(Qt::WindowMinimized);
    }
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(!w->isMinimized());
    if (window == "F_podg_pech") QTRY_VERIFY(Shown(&p->F_pole, "I_pp_2"));
    QVERIFY(p->F_pole.isVisible());
  }

  // Help from the pop-up menu, by mouse: the student's field keeps the keyboard.
  void helpByMouseLeavesTheFocus() {
    auto p = At(assets_, "F_pole");
    QVERIFY(p);
    QWidget* field = Get(&p->F_pole, "E_int1");
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QWidget* box = Get(&p->F_pole, "I_jachik");
    QTest::mouseClick(box, Qt::RightButton);
    auto* help = p->F_pole.findChild<ContextHelp*>(QStringLiteral("ContextHelp"));
    QVERIFY(help);
    help->N1Click();
    QVERIFY(p->F_help.isVisible());
    // Whatever the window system does with the new window, the bench keeps the keyboard.
    QTest::qWait(2 * kInterval);
    QCOMPARE(QApplication::activeWindow(), &p->F_pole);
    QCOMPARE(QApplication::focusWidget(), field);
  }

  // F1 on the splash explains the splash; the help stays up, over the selection screen, when
  // the splash ends.
  void splashHelpOutlivesTheSplash() {
    Program p(assets_);
    p.Start();
    QVERIFY(QTest::qWaitForWindowActive(&p.F_zast));
    QTest::keyClick(&p.F_zast, Qt::Key_F1);
    QVERIFY(p.F_help.isVisible());
    QVERIFY2(p.F_help.Text().contains(QStringLiteral("пробельную клавишу")),
             qPrintable(p.F_help.Text()));
    p.F_zast.EndSplash();
    QVERIFY(p.F_otkr.isVisible());
    QVERIFY(p.F_help.isVisible());
    QVERIFY(p.F_help.windowHandle()->transientParent() == p.F_otkr.windowHandle());
  }

  // After each modal dialog the focus is back on the control that had it, in an active window.
  void focusComesBackAfterModalDialogs_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("save") << "save";
    QTest::newRow("replace question") << "replace";
    QTest::newRow("save error") << "error";
    QTest::newRow("font") << "font";
    QTest::newRow("print") << "print";
    QTest::newRow("printer properties") << "properties";
  }
  void focusComesBackAfterModalDialogs() {
    QFETCH(QString, dialog);
    QTemporaryDir dir;
    auto p = At(assets_, "F_pole");
    QVERIFY(p);
    QWidget* origin = nullptr;
    const bool printing = dialog == "font" || dialog == "print" || dialog == "properties";
    if (printing) {
      Click(&p->F_pole, "I_pp_2");
      QVERIFY(QTest::qWaitForWindowActive(&p->F_podg_pech));
      origin = Get(&p->F_podg_pech, dialog == "font" ? "Button1" : "B_Pechat");
    } else {
      origin = Get(&p->F_pole, "E_int1");
    }
    origin->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), origin);
    int dialogs = 0;
    bool backInPrintDialog = dialog != "properties";
    if (dialog == "save") {
      WhenModal<QFileDialog>([&](QFileDialog* d) {
        ++dialogs;
        d->reject();
      });
    } else if (dialog == "replace" || dialog == "error") {
      QFile existing(dir.filePath("prot.tes"));
      QVERIFY(existing.open(QIODevice::WriteOnly));
      existing.close();
      const QString name =
          dialog == "replace" ? dir.filePath("prot") : dir.filePath("нет такой папки/prot");
      WhenModal<QFileDialog>([&, name](QFileDialog* d) {
        WhenModal<QMessageBox>([&](QMessageBox* q) {
          ++dialogs;
          q->button(q->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No
                                                                   : QMessageBox::Ok)
              ->click();
        });
        d->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog*>(d)->accept();
      });
    } else if (dialog == "font") {
      WhenModal<QFontDialog>([&](QFontDialog* d) {
        ++dialogs;
        d->reject();
      });
    } else if (dialog == "print") {
      WhenModal<QPrintDialog>([&](QPrintDialog* d) {
        ++dialogs;
        d->reject();
      });
    } else {
      // The printer's properties, opened from the print dialog by its own button: the focus is
      // back on that button, then, once the print dialog closes, on "Печать".
      WhenModal<QPrintDialog>([&](QPrintDialog* d) {
        auto* properties = d->findChild<QPushButton*>(QStringLiteral("properties"));
        if (properties && properties->isEnabled()) {
          properties->setFocus(Qt::TabFocusReason);
          WhenModal<QDialog>(
              [&](QDialog* shown) {
                // Closed once it is up and active, as a student's Escape finds it.
                if (QTest::qWaitForWindowActive(shown)) ++dialogs;
                shown->reject();
              },
              d);
          properties->click();
          backInPrintDialog = QTest::qWaitFor(
              [&] { return d->isActiveWindow() && QApplication::focusWidget() == properties; });
        }
        d->reject();
      });
    }
    if (printing)
      static_cast<QPushButton*>(origin)->click();
    else
      QTest::keyClick(origin, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs, 1);
    QVERIFY(backInPrintDialog);
    QTRY_VERIFY(origin->window()->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), origin);
  }
};

QTEST_MAIN(HandsTest)
#include "hands_test.moc"

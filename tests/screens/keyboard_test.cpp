// The whole program by keyboard alone: a box chosen and opened, tested, a hypothesis checked,
// a protocol saved, help asked for, and the program left; Tab reaches every control in reading
// order and the exit confirmation answers Escape.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>

#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/controls.h"
#include "screens/s6_help.h"

using namespace vornax;
using namespace vornax::test;

namespace {

QWidget* Focused() {
  return QApplication::focusWidget();
}

QString FocusName() {
  return Focused() ? Focused()->objectName() : QStringLiteral("<none>");
}

// Keys go where the student's keys go: to the focused control.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = Focused() ? Focused() : QApplication::activeWindow();
  QVERIFY2(target, "no window has the keyboard");
  QTest::keyClick(target, Qt::Key(key), mods);
}

// Tab until `name` has the focus; the names passed on the way, in order.
QStringList TabTo(const char* name, bool back = false) {
  QStringList passed;
  for (int i = 0; i < 60 && Focused() && FocusName() != QLatin1String(name); ++i) {
    QTest::keyClick(Focused(), back ? Qt::Key_Backtab : Qt::Key_Tab);
    passed << FocusName();
  }
  return passed;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Tab walks the shown controls of each screen in reading order and comes round again.
  void tabFollowsTheReadingOrder() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(&p.F_otkr));
    // Each group of radio buttons is one stop, entered at its checked button ("случайно" for
    // inputs and outputs, the low level); the arrows move within it and check as they go.
    QCOMPARE(FocusName(), QStringLiteral("SB_int4"));
    Press(Qt::Key_Tab);
    QStringList selection{FocusName()};
    selection << TabTo("SB_int4");  // one full round
    QCOMPARE(selection.join(' '),
             QStringLiteral("SB_out3 SB_ur1 LV_kod SB_ytv SB_zvuk SB_exit SB_int4"));
    for (const auto& [key, next] : {std::pair{Qt::Key_Left, "SB_int1"},
                                    {Qt::Key_Right, "SB_int2"},
                                    {Qt::Key_Right, "SB_int3"}}) {
      Press(key);
      QCOMPARE(FocusName(), QString(next));
      QVERIFY(Get<QAbstractButton>(&p.F_otkr, next)->isChecked());
    }
    // A choice made with the mouse takes the focus, and its frame, with it; the group's Tab stop
    // stays there when the focus moves on.
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("SB_out3"));
    QWidget* two = Get(&p.F_otkr, "SB_int2");
    QTest::mouseClick(two, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("SB_int2"));
    QVERIFY(Get<QAbstractButton>(&p.F_otkr, "SB_int2")->isChecked());
    const QImage framed = two->grab().toImage();
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("SB_out3"));
    const int changed = DifferentPixels(framed, two->grab().toImage());
    QVERIFY2(changed >= kFramePixelsPerSide * (two->width() + two->height()),
             qPrintable(QStringLiteral("%1 pixels of the frame").arg(changed)));
    QCOMPARE(TabTo("SB_int2", true).join(' '), QStringLiteral("SB_int2"));

    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    QCOMPARE(FocusName(), QStringLiteral("E_int1"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("E_int2"));
    const QStringList bench = TabTo("E_int1");
    QCOMPARE(bench.join(' '), QStringLiteral("E_int3 I_jachik E_out1 E_out2 I_lab2_protes "
                                             "I_lab2_propro I_zp_2 I_pp_2 I_nb_1 I_exit2 "
                                             "I_testir I_prover_neakt E_int1"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("I_prover_neakt"));
  }

  void theWholeWayByKeyboard() {
    QTemporaryDir dir;
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QSignalSpy quit(&p, &Program::quitRequested);
    p.Start();
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(&p.F_otkr));

    // One input, one output, level 1: Tab to each group's checked button, the arrows to the
    // choice; the seventh box of the list, opened by Enter.
    for (const auto& [stop, choice] :
         {std::pair{"SB_int4", "SB_int1"}, {"SB_out3", "SB_out1"}, {"SB_ur1", "SB_ur1"}}) {
      TabTo(stop);
      QCOMPARE(FocusName(), QString(stop));
      if (QLatin1String(stop) != QLatin1String(choice)) Press(Qt::Key_Left);
      QCOMPARE(FocusName(), QString(choice));
      QVERIFY(Get<QAbstractButton>(&p.F_otkr, choice)->isChecked());
    }
    TabTo("LV_kod");
    for (int i = 0; i < 6; ++i) Press(Qt::Key_Down);
    QCOMPARE(p.F_otkr.SelectedCode(), QStringLiteral("11107"));
    Press(Qt::Key_Return);
    QVERIFY(p.F_pole.isVisible() && !p.F_otkr.isVisible());
    QCOMPARE(Text(&p.F_pole, "L_kod"), QStringLiteral("11107"));
    p.F_pole.SetCycleInterval(10);
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));

    // Testing: type, then press the box by Tab and Space; the answer is spoken.
    QCOMPARE(FocusName(), QStringLiteral("E_int1"));
    Type(Focused(), QStringLiteral("кот"));
    TabTo("I_jachik");
    Press(Qt::Key_Space);
    QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
    QCOMPARE(Text(&p.F_pole, "E_out1"), QStringLiteral("тко"));
    QCOMPARE(LastAnnouncement(&p.F_pole), QStringLiteral("Выход 1: тко"));
    QCOMPARE(FocusName(), QStringLiteral("I_metla"));  // the box gave way to the broom
    Press(Qt::Key_Return);
    QTRY_COMPARE(FocusName(), QStringLiteral("E_int1"));
    QVERIFY(Text(&p.F_pole, "E_out1").isEmpty());

    // Hypothesis checking: a task is spoken, a mark set and cleared, a wrong answer judged.
    Press(Qt::Key_2, Qt::ControlModifier);
    QVERIFY(Shown(&p.F_pole, "I_prover"));
    QCOMPARE(FocusName(), QStringLiteral("E_out1"));
    const QString task = Text(&p.F_pole, "E_int1");
    QCOMPARE(LastAnnouncement(&p.F_pole), QStringLiteral("Новое задание. Вход 1: %1").arg(task));
    Press(Qt::Key_1, Qt::AltModifier);
    QVERIFY(Shown(&p.F_pole, "I_pg_np1_2"));
    Press(Qt::Key_1, Qt::AltModifier);
    QVERIFY(Shown(&p.F_pole, "I_pg_np1_1"));
    QCOMPARE(FocusName(), QStringLiteral("E_out1"));
    Type(Focused(), task + QStringLiteral("ъ"));  // one letter too many: wrong for box 11107
    Press(Qt::Key_Return);
    QTRY_VERIFY(Shown(&p.F_pole, "L_out1_ne"));
    QCOMPARE(LastAnnouncement(&p.F_pole), QStringLiteral("Выход 1: неверно"));

    // F1: "Что это такое?" for the focused field, in the present mode.
    Press(Qt::Key_F1);
    QVERIFY(p.F_help.isVisible());
    QVERIFY2(p.F_help.Text().startsWith(QStringLiteral("Выход 1. В режиме \"Проверка гипотезы\"")),
             qPrintable(p.F_help.Text()));
    p.F_help.close();
    p.F_pole.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));

    // Ctrl+S: the hypothesis protocol saved through the dialog, typed and confirmed by Enter.
    const QString target = dir.filePath(QStringLiteral("prot"));
    WhenModal<QFileDialog>([target](QFileDialog* d) {
      d->selectNameFilter(QStringLiteral("протокол проверки гипотезы (*.pro)"));
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->setFocus();
      name->setText(target);  // typed, the name would open the completion list
      QTest::keyClick(name, Qt::Key_Return);
    });
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(target + ".pro"));
    p.F_pole.activateWindow();  // the window system's part when a dialog closes
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));

    // The exit: Escape answers "Нет" and gives the focus back; then "Да" by Tab and Enter.
    TabTo("I_exit2");
    Press(Qt::Key_Return);
    QVERIFY(Shown(&p.F_pole, "I_podtver"));
    QCOMPARE(FocusName(), QStringLiteral("I_podtver"));
    Press(Qt::Key_Escape);
    QVERIFY(!Shown(&p.F_pole, "I_podtver"));
    QTRY_COMPARE(FocusName(), QStringLiteral("I_exit2"));
    QCOMPARE(quit.count(), 0);
    Press(Qt::Key_Space);
    QCOMPARE(FocusName(), QStringLiteral("I_podtver"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("I_po_d2"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("I_po_n2"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("I_po_d2"));
    Press(Qt::Key_Return);
    QCOMPARE(quit.count(), 1);
  }

  // Ctrl+1 / Ctrl+2 switch the mode only towards the other one; Ctrl+N leaves for a new box;
  // Alt+0 is the "не могу" mark; the word beside a glyph button presses it.
  void shortcutsAndCaptions() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    CentreOnScreen(&p.F_otkr);
    p.F_otkr.show();
    auto* level2 = Get<QAbstractButton>(&p.F_otkr, "SB_ur2");
    QVERIFY(level2->width() > 60);  // the glyph and "средний"
    QTest::mouseClick(level2, Qt::LeftButton, Qt::NoModifier, {level2->width() - 5, 12});
    QVERIFY(level2->isChecked());
    QCOMPARE(level2->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(Get(&p.F_otkr, "SB_ytv"), Qt::LeftButton, Qt::NoModifier,
                      {Get(&p.F_otkr, "SB_ytv")->width() - 5, 12});  // on "Работать с ящиком"
    QVERIFY(p.F_pole.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    Press(Qt::Key_1, Qt::ControlModifier);
    QVERIFY(Shown(&p.F_pole, "I_testir"));  // already testing: stays
    Press(Qt::Key_2, Qt::ControlModifier);
    QVERIFY(Shown(&p.F_pole, "I_prover"));
    Press(Qt::Key_2, Qt::ControlModifier);
    QVERIFY(Shown(&p.F_pole, "I_prover"));
    Press(Qt::Key_0, Qt::AltModifier);
    QVERIFY(Shown(&p.F_pole, "I_pg_nmg_2"));
    Press(Qt::Key_1, Qt::ControlModifier);
    QVERIFY(Shown(&p.F_pole, "I_testir") && !Shown(&p.F_pole, "I_pg_nmg_2"));
    Press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(p.F_podg_pech.isVisible());
    p.F_pole.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    Press(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!p.F_pole.isVisible() && p.F_otkr.isVisible());
  }

  // The print window is left as any dialog is: Escape, or Enter on "Отмена".
  void printWindowByKeyboard() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    for (const bool byEscape : {true, false}) {
      Press(Qt::Key_P, Qt::ControlModifier);
      QVERIFY(p.F_podg_pech.isVisible() && !Shown(&p.F_pole, "I_pp_2"));
      QVERIFY(QTest::qWaitForWindowActive(&p.F_podg_pech));
      if (byEscape) {
        Press(Qt::Key_Escape);
      } else {
        TabTo("B_Otmena");
        QCOMPARE(FocusName(), QStringLiteral("B_Otmena"));
        Press(Qt::Key_Return);
      }
      QVERIFY(!p.F_podg_pech.isVisible());
      QVERIFY(Shown(&p.F_pole, "I_pp_2"));  // "Печать протокола" again, not "Идёт печать…"
      p.F_pole.activateWindow();  // the window system's part when a window closes
      QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    }
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"

// "Что это такое?" on the real screens: every control with a text offers it and shows its text
// (in the mode of the moment), every other control offers nothing.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

#include "boxes/text1251.h"
#include "program/program.h"
#include "screens/help_texts.h"

using namespace vornax;

namespace {

// The screens in the order of HelpScreen.
enum class Screen { Splash, Selection, Workbench };

// What the platform sends for a right click: the press, then the context-menu request.
void RightClick(QWidget* w) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  const QPoint at = w->rect().center();
  QTest::mousePress(w, Qt::RightButton, {}, at);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &request);
  QTest::mouseRelease(w, Qt::RightButton, {}, at);
}

// The mouse passing over `w` with no button down.
void MoveOver(QWidget* w) {
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

QList<QMenu*> OpenMenus() {
  QList<QMenu*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) open << menu;
  return open;
}

void CloseMenus() {
  for (QMenu* m : OpenMenus()) m->hide();
}

}  // namespace

class ContextHelpTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AssetLocator> assets_;
  std::unique_ptr<Program> program_;

  QWidget* Window(Screen s) {
    switch (s) {
      case Screen::Splash:
        return &program_->F_zast;
      case Screen::Selection:
        return &program_->F_otkr;
      case Screen::Workbench:
        return &program_->F_pole;
    }
    return nullptr;
  }
  ContextHelp* HelpOf(Screen s) { return Window(s)->findChild<ContextHelp*>("ContextHelp"); }
  QMenu* MenuOf(Screen s) {
    return Window(s)->findChild<QMenu*>(s == Screen::Selection ? "PopupMenu1" : "PM_help");
  }
  // The screen's control, shown and on top for a click. Controls that share a position (the
  // box and the broom, the mark pairs, the protocol bars) show one at a time: `wasHidden` tells
  // whether this one has to be hidden again.
  QWidget* BringUp(Screen s, const QString& control, bool& wasHidden) {
    QWidget* w = Window(s)->findChild<QWidget*>(control);
    if (!w) return nullptr;
    wasHidden = !w->isVisible();
    if (wasHidden) {
      w->show();
      w->raise();
    }
    return w;
  }
  void SetMode(bool hypothesis) {
    const bool now = program_->F_pole.State().GetMode() == Mode::Checking;
    if (now == hypothesis) return;
    // Either tab of the current pair switches; the shown one is clicked.
    QWidget* tab = program_->F_pole.findChild<QWidget*>(hypothesis ? "I_prover_neakt" : "I_prover");
    QVERIFY(tab && tab->isVisible());
    QTest::mouseClick(tab, Qt::LeftButton);
    QCOMPARE(program_->F_pole.State().GetMode() == Mode::Checking, hypothesis);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    assets_ = std::make_unique<AssetLocator>(AssetLocator::Standard());
    program_ = std::make_unique<Program>(*assets_);
    program_->F_zast.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->F_zast));
    program_->F_otkr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->F_otkr));
    // Three inputs and two outputs: every field of the bench is shown.
    program_->F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowExposed(&program_->F_pole));
  }

  void cleanupTestCase() {
    program_->F_zast.EndSplash();  // its players stop before the windows go
    program_.reset();
    assets_.reset();
  }

  // The wiring: every control of the help table, on its screen and in both modes of the
  // bench, offers "Что это такое?" and shows its own entry's text. The texts themselves are
  // checked literally only where they depend on the mode.
  void textOfEveryControl_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("hypothesis");
    QTest::addColumn<QString>("expected");
    for (const Screen s : {Screen::Splash, Screen::Selection, Screen::Workbench})
      for (const HelpEntry& e : HelpEntries(static_cast<HelpScreen>(s)))
        for (const bool h : {false, true}) {
          if (h && s != Screen::Workbench) continue;
          const std::string_view text = e.TextFor(h);
          QTest::addRow("%s %s", e.control, h ? "hypothesis" : "testing")
              << int(s) << QString::fromLatin1(e.control) << h
              << QString::fromUtf8(text.data(), qsizetype(text.size()));
        }

    auto row = [](const QByteArray& control, bool hypothesis, const QByteArray& text) {
      QTest::addRow("%s %s, as written", control.constData(), hypothesis ? "hypothesis" : "testing")
          << int(Screen::Workbench) << QString::fromLatin1(control) << hypothesis
          << QString::fromUtf8(text);
    };
    for (const char* n : {"1", "2", "3"}) {
      const QByteArray c = QByteArray("E_int") + n;
      row(c, false,
          QByteArray("Вход ") + n +
              ". В режиме \"Тестирование\" набор любых алфавитно-цифровых символов будет "
              "коричневого цвета");
      row(c, true,
          QByteArray("Вход ") + n +
              ". В режиме \"Проверка гипотезы\" набор с русскими буквами будет синего цвета, "
              "набор с латинскими буквами будет черного цвета");
    }
    for (const char* n : {"1", "2"}) {
      const QByteArray c = QByteArray("E_out") + n;
      row(c, false,
          QByteArray("Выход ") + n +
              ". В режиме \"Тестирование\" для допустимых данных сюда выдаются результаты их "
              "обработки");
      row(c, true,
          QByteArray("Выход ") + n +
              ". В режиме \"Проверка гипотезы\" Вы сами обрабатываете предложенные ящиком "
              "входы и вводите сюда получившиеся результаты");
    }
  }

  void textOfEveryControl() {
    QFETCH(int, screen);
    QFETCH(QString, control);
    QFETCH(bool, hypothesis);
    QFETCH(QString, expected);
    const Screen s = static_cast<Screen>(screen);
    if (s == Screen::Workbench) SetMode(hypothesis);
    bool wasHidden = false;
    QWidget* w = BringUp(s, control, wasHidden);
    QVERIFY(w);
    ContextHelp* help = HelpOf(s);
    QVERIFY(help);
    const bool byMove = control == "SB_ytv" || control == "SB_zvuk" || control == "SB_exit";
    if (byMove) MoveOver(w);
    RightClick(w);
    QMenu* menu = MenuOf(s);
    QVERIFY(menu);
    QVERIFY2(menu->isVisible(), "the pop-up menu is offered");
    QCOMPARE(OpenMenus(), QList<QMenu*>{menu});  // an edit field's own menu is not
    QAction* n1 = menu->findChild<QAction*>("N1");
    QVERIFY(n1);
    QCOMPARE(n1->text(), QStringLiteral("Что это такое?"));
    n1->trigger();
    CloseMenus();
    TF_help& F_help = program_->F_help;
    QVERIFY(F_help.isVisible());
    QCOMPARE(F_help.Text(), expected);
    QCOMPARE(F_help.findChild<QLabel*>("L_help")->text(), expected);
    if (wasHidden) w->hide();
  }

  // The three bottom buttons of the selection screen take their text from the mouse passing
  // over, not from a press; all other controls from a press of any button.
  void pressAndMoveBindings() {
    QWidget& otkr = program_->F_otkr;
    ContextHelp* help = HelpOf(Screen::Selection);
    QTest::mousePress(otkr.findChild<QWidget*>("SB_int2"), Qt::MiddleButton);
    QTest::mouseRelease(otkr.findChild<QWidget*>("SB_int2"), Qt::MiddleButton);
    const QString int2 = help->HelpText();
    QCOMPARE(int2, QStringLiteral("Вы будете выбирать в группе ящиков с двумя входами"));
    QTest::mousePress(otkr.findChild<QWidget*>("SB_zvuk"), Qt::RightButton);
    QTest::mouseRelease(otkr.findChild<QWidget*>("SB_zvuk"), Qt::RightButton);
    QCOMPARE(help->HelpText(), int2);
    MoveOver(otkr.findChild<QWidget*>("SB_zvuk"));
    QCOMPARE(help->HelpText(), QStringLiteral("Включение/выключение звукового сопровождения"));
    MoveOver(otkr.findChild<QWidget*>("SB_int1"));  // a press button: moving changes nothing
    QCOMPARE(help->HelpText(), QStringLiteral("Включение/выключение звукового сопровождения"));
    // Each screen keeps its own text.
    QVERIFY(HelpOf(Screen::Workbench)->HelpText() != help->HelpText());
  }

  // Controls without a text have no pop-up menu and leave the screen's text as it was.
  void noMenuWithoutAText_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("control");
    for (const char* c : {"I_pole", "L_int1", "L_out2", "L_int1_ne", "L_nmog_out1", "L_out1_da",
                          "I_zp_1", "I_pp_1", "I_exit1", "I_vunoska_jachik", "I_podtver"})
      QTest::addRow("workbench %s", c) << int(Screen::Workbench) << QString::fromLatin1(c);
    QTest::addRow("selection I_podtver") << int(Screen::Selection) << QStringLiteral("I_podtver");
  }

  void noMenuWithoutAText() {
    QFETCH(int, screen);
    QFETCH(QString, control);
    const Screen s = static_cast<Screen>(screen);
    bool wasHidden = false;
    QWidget* w = BringUp(s, control, wasHidden);
    QVERIFY(w);
    const QString before = HelpOf(s)->HelpText();
    RightClick(w);
    QVERIFY(OpenMenus().isEmpty());
    QCOMPARE(HelpOf(s)->HelpText(), before);
    if (wasHidden) w->hide();
  }

  // The help window over the workbench: showing it and closing it gives the focus back to
  // the bench without a new entry, so the protocols stay.
  void closingHelpKeepsTheBench() {
    TF_pole& pole = program_->F_pole;
    SetMode(false);
    pole.SetCycleInterval(1);
    auto* in1 = pole.findChild<QLineEdit*>("E_int1");
    in1->setText(QStringLiteral("x"));
    emit in1->textEdited(in1->text());
    QTest::mouseClick(pole.findChild<QWidget*>("I_jachik"), Qt::LeftButton);
    QTRY_COMPARE(pole.State().TestAttempts(), 1);
    const auto rows = pole.State().TestProtocol().rows;

    RightClick(in1);
    MenuOf(Screen::Workbench)->findChild<QAction*>("N1")->trigger();
    CloseMenus();
    QVERIFY(program_->F_help.isVisible());
    program_->F_help.close();
    QTRY_COMPARE(QApplication::activeWindow(), &pole);
    QCOMPARE(pole.State().TestAttempts(), 1);
    QCOMPARE(pole.State().TestProtocol().rows, rows);
  }
};

QTEST_MAIN(ContextHelpTest)
#include "context_help_test.moc"

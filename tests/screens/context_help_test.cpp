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

#include "program.h"
#include "text1251.h"

using namespace vornax;

namespace {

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

  void textOfEveryControl_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("hypothesis");
    QTest::addColumn<QString>("expected");
    auto row = [](Screen s, const char* control, bool hypothesis, const char* text) {
      QTest::addRow("%s %s", control, hypothesis ? "hypothesis" : "testing")
          << int(s) << QString::fromLatin1(control) << hypothesis << QString::fromUtf8(text);
    };
    const auto W = Screen::Workbench;
    const char* jachik =
        "Кнопка \"Обработать данные\". Результаты обработки - либо на выходах (данные на входах "
        "являются допустимыми), либо над выходами (ящик не может обработать Ваши данные), либо "
        "над входами (данные на входах не являются допустимыми)";
    const char* tabTesting =
        "Переключатель режимов работы ящика. В режиме \"Тестирование\" Вы вводите данные на "
        "входы ящика и ящик их обрабатывает";
    const char* tabChecking =
        "Переключатель режимов работы ящика. В режиме \"Проверка гипотезы\" ящик предъявляет на "
        "входы тестовые задания. Ваша задача - догадаться, что должно быть на выходах";
    for (bool h : {false, true}) {
      row(W, "I_jachik", h, jachik);
      row(W, "I_jachik_vkl", h, "В настоящий момент ящик обрабатывает данные");
      row(W, "I_metla", h,
          "Кнопка \"Очистить входы и выходы\". Для перехода к следующему этапу работы нажмите "
          "эту кнопку");
      row(W, "I_metla_vkl", h, "В настоящий момент ящик очищает входы и выходы");
      row(W, "SG_testir", h,
          "Здесь располагается информация обо всех Ваших попытках в режиме \"Тестирование\"");
      row(W, "SG_prover", h,
          "Здесь располагается информация обо всех Ваших попытках в режиме \"Проверка "
          "гипотезы\"");
    }
    row(W, "I_testir", false, tabTesting);
    row(W, "I_prover_neakt", false, tabTesting);
    row(W, "I_prover", true, tabChecking);
    row(W, "I_testir_neakt", true, tabChecking);
    row(W, "E_int1", false,
        "Вход 1. В режиме \"Тестирование\" набор любых алфавитно-цифровых символов будет "
        "коричневого цвета");
    row(W, "E_int1", true,
        "Вход 1. В режиме \"Проверка гипотезы\" набор с русскими буквами будет синего цвета, "
        "набор с латинскими буквами будет черного цвета");
    row(W, "E_int2", false,
        "Вход 2. В режиме \"Тестирование\" набор любых алфавитно-цифровых символов будет "
        "коричневого цвета");
    row(W, "E_int2", true,
        "Вход 2. В режиме \"Проверка гипотезы\" набор с русскими буквами будет синего цвета, "
        "набор с латинскими буквами будет черного цвета");
    row(W, "E_int3", false,
        "Вход 3. В режиме \"Тестирование\" набор любых алфавитно-цифровых символов будет "
        "коричневого цвета");
    row(W, "E_int3", true,
        "Вход 3. В режиме \"Проверка гипотезы\" набор с русскими буквами будет синего цвета, "
        "набор с латинскими буквами будет черного цвета");
    row(W, "E_out1", false,
        "Выход 1. В режиме \"Тестирование\" для допустимых данных сюда выдаются результаты их "
        "обработки");
    row(W, "E_out1", true,
        "Выход 1. В режиме \"Проверка гипотезы\" Вы сами обрабатываете предложенные ящиком "
        "входы и вводите сюда получившиеся результаты");
    row(W, "E_out2", false,
        "Выход 2. В режиме \"Тестирование\" для допустимых данных сюда выдаются результаты их "
        "обработки");
    row(W, "E_out2", true,
        "Выход 2. В режиме \"Проверка гипотезы\" Вы сами обрабатываете предложенные ящиком "
        "входы и вводите сюда получившиеся результаты");
    for (const char* c : {"I_lab1_protes", "I_lab2_protes"})
      row(W, c, false,
          "Протокол тестирования текущего черного ящика хранит информацию обо всех Ваших "
          "попытках в режиме \"Тестирование\"");
    for (const char* c : {"I_lab1_propro", "I_lab2_propro"})
      row(W, c, true,
          "Протокол проверки гипотезы текущего черного ящика хранит информацию обо всех Ваших "
          "попытках в режиме \"Проверка гипотезы\"");
    // Two blanks before the dash.
    row(W, "I_zp_2", false,
        "Запись протоколов текущего черного ящика. Вы сможете выбрать маршрут и имя файла (без "
        "расширения). Для протокола тестирования имени файла автоматически присваивается "
        "расширение tes, для протокола проверки гипотезы  - расширение pro");
    row(W, "I_pp_2", true,
        "Печать протокола тестирования и/или проверки гипотезы текущего черного ящика. Вы "
        "сможете выбрать: шрифт, его размер, начертание, атрибуты; принтер, его свойства, "
        "количество копий");
    row(W, "I_nb_1", false,
        "Возврат к выбору нового черного ящика. Помните, что протоколы тестирования и проверки "
        "гипотезы будут очищены");
    row(W, "I_exit2", true, "Завершение работы с обучающей средой \"Ворнакс\"");
    row(W, "L_kod", false,
        "Если в будущем Вы хотите еще работать с этим ящиком, запомните его код");
    for (const char* c : {"I_pg_nmg_1", "I_pg_nmg_2"})
      row(W, c, true,
          "Отказ от обработки данных, которые не являются допустимыми для текущего черного "
          "ящика");
    for (const char* c :
         {"I_pg_np1_1", "I_pg_np1_2", "I_pg_np2_1", "I_pg_np2_2", "I_pg_np3_1", "I_pg_np3_2"})
      row(W, c, true, "Неправильно определен вид информации, предъявленный на этом входе");

    const auto S = Screen::Selection;
    row(S, "I_otkr", false,
        "Выбор параметров ящика (количество входов, количество выходов, уровень сложности), а "
        "также порядкового номера ящика в группе ящиков с одинаковыми значениями параметров");
    row(S, "SB_int1", false, "Вы будете выбирать в группе ящиков с одним входом");
    row(S, "SB_int2", false, "Вы будете выбирать в группе ящиков с двумя входами");
    row(S, "SB_int3", false, "Вы будете выбирать в группе ящиков с тремя входами");
    row(S, "SB_int4", false,
        "Вам будет предложен ящик со случайно назначенным количеством входов и выходов");
    row(S, "SB_out1", false, "Вы будете выбирать в группе ящиков с одним выходом");
    row(S, "SB_out2", false, "Вы будете выбирать в группе ящиков с двумя выходами");
    row(S, "SB_out3", false,
        "Вам будет предложен ящик со случайно назначенным количеством входов и выходов");
    row(S, "SB_ur1", false, "Вы будете выбирать в группе ящиков с низким уровнем сложности");
    row(S, "SB_ur2", false, "Вы будете выбирать в группе ящиков со средним уровнем сложности");
    row(S, "SB_ur3", false, "Вы будете выбирать в группе ящиков с высоким уровнем сложности");
    row(S, "LV_kod", false,
        "Вам предлагается на выбор группа ящиков того уровня сложности, с тем количеством "
        "входов и выходов, которое Вы назначили с помощью кнопок в левой части экрана");
    row(S, "SB_ytv", false, "Переход к тестированию выбранного ящика");
    row(S, "SB_zvuk", false, "Включение/выключение звукового сопровождения");
    row(S, "SB_exit", false, "Завершение работы с обучающей средой \"Ворнакс\"");

    row(Screen::Splash, "I_zast", false,
        "Обучающая среда \"Ворнакс\". Для прерывания заставки нажмите пробельную клавишу");
  }

  void textOfEveryControl() {
    QFETCH(int, screen);
    QFETCH(QString, control);
    QFETCH(bool, hypothesis);
    QFETCH(QString, expected);
    const Screen s = static_cast<Screen>(screen);
    if (s == Screen::Workbench) SetMode(hypothesis);
    QWidget* w = Window(s)->findChild<QWidget*>(control);
    QVERIFY(w);
    // Controls that share a position (the box and the broom, the mark pairs, the protocol
    // bars) show one at a time; the one under test is brought up for the click.
    const bool wasHidden = !w->isVisible();
    if (wasHidden) {
      w->show();
      w->raise();
    }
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
    QWidget* w = Window(s)->findChild<QWidget*>(control);
    QVERIFY(w);
    const bool wasHidden = !w->isVisible();
    if (wasHidden) {
      w->show();
      w->raise();
    }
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

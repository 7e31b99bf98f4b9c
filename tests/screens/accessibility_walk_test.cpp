// Every screen as a screen reader finds it through QAccessible::queryAccessibleInterface: each
// shown interactive control has a Russian name, the right role, its help text as description,
// and a hidden control, grid cells included, says it is not showing.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <functional>

#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/s6_help.h"
#include "screens/text_edge.h"

using namespace vornax;
using namespace vornax::test;

namespace {

bool Interactive(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Dialog:
      return true;
    default:
      return false;
  }
}

// What is wrong with the shown controls of `window`, one line each.
QStringList Faults(QWidget* window) {
  QStringList faults;
  const auto* help = window->findChild<ContextHelp*>(QStringLiteral("ContextHelp"));
  for (QWidget* w : window->findChildren<QWidget*>()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) continue;
    if (!w->isVisible()) {
      if (!iface->state().invisible)
        faults << w->objectName() + QStringLiteral(": hidden, showing");
      for (int i = 0; i < iface->childCount(); ++i)  // a grid's cells
        if (QAccessibleInterface* part = iface->child(i);
            part && part->role() == QAccessible::Cell && !part->state().invisible) {
          faults << w->objectName() + QStringLiteral(": hidden, part %1 showing").arg(i);
          break;
        }
      continue;
    }
    if (!Interactive(iface->role())) continue;
    if (iface->text(QAccessible::Name).trimmed().isEmpty())
      faults << QStringLiteral("%1: role %2 without a name")
                    .arg(w->objectName())
                    .arg(int(iface->role()));
    const QString text = help ? help->TextOf(w) : QString();
    if (!text.isEmpty() && iface->text(QAccessible::Description) != text)
      faults << w->objectName() + QStringLiteral(": description is not its help text");
    if (iface->role() != QAccessible::Dialog && iface->role() != QAccessible::List &&
        iface->role() != QAccessible::Table && iface->role() != QAccessible::EditableText &&
        iface->role() != QAccessible::ComboBox &&
        (!iface->actionInterface() || iface->actionInterface()->actionNames().isEmpty()))
      faults << w->objectName() + QStringLiteral(": cannot be pressed");
  }
  return faults;
}

QAccessible::Role RoleOf(const QWidget* screen, const char* name) {
  return QAccessible::queryAccessibleInterface(Get(screen, name))->role();
}

// The names and texts of what a screen reader finds shown on `window`, walking its tree.
QStringList ShownNames(QWidget* window) {
  QStringList names;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
    if (!a || a->state().invisible) return;
    names << a->text(QAccessible::Name);
    if (QAccessibleTextInterface* t = a->textInterface()) names << t->text(0, t->characterCount());
    for (int i = 0; i < a->childCount(); ++i) walk(a->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(window));
  names.removeAll(QString());
  return names;
}

QString NameOf(const QWidget* screen, const char* name) {
  return QAccessible::queryAccessibleInterface(Get(screen, name))->text(QAccessible::Name);
}

}  // namespace

class AccessibilityWalkTest : public ScreenTest {
  Q_OBJECT

 private slots:
  void everyScreenNamesItsControls() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    QStringList faults = Faults(&p.F_zast);
    QVERIFY(QAccessible::queryAccessibleInterface(&p.F_zast)
                ->text(QAccessible::Description)
                .contains(QStringLiteral("пробельную клавишу")));
    p.F_zast.EndSplash();
    faults << Faults(&p.F_otkr);
    Click(&p.F_otkr, "SB_exit");
    faults << Faults(&p.F_otkr);
    Click(&p.F_otkr, "SB_ytv");
    p.F_pole.SetCycleInterval(10);
    Type(Get(&p.F_pole, "E_int1"), QStringLiteral("12"));
    Click(&p.F_pole, "I_jachik");
    faults << Faults(&p.F_pole);  // both grids hidden, one row in the testing grid
    Click(&p.F_pole, "I_lab2_protes");
    Click(&p.F_pole, "I_lab2_propro");
    faults << Faults(&p.F_pole);
    Click(&p.F_pole, "I_prover_neakt");
    faults << Faults(&p.F_pole);
    Click(&p.F_pole, "I_exit2");
    faults << Faults(&p.F_pole);
    Click(&p.F_pole, "I_pp_2");
    faults << Faults(&p.F_podg_pech);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

  void controlsHaveTheirRoles() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    Click(&p.F_pole, "I_prover_neakt");
    const struct {
      QWidget* screen;
      const char* control;
      QAccessible::Role role;
      const char* name;
    } rows[] = {
        {&p.F_pole, "I_jachik", QAccessible::Button, "Ящик"},
        {&p.F_pole, "I_prover", QAccessible::PageTab, "Проверка гипотезы"},
        {&p.F_pole, "I_pg_np1_1", QAccessible::CheckBox, "Вход 1: не понимаю"},
        {&p.F_pole, "I_pg_nmg_1", QAccessible::CheckBox, "Не могу"},
        {&p.F_pole, "E_int2", QAccessible::EditableText, "Вход 2"},
        {&p.F_pole, "E_out1", QAccessible::EditableText, "Выход 1"},
        {&p.F_pole, "SG_prover", QAccessible::Table, "Протокол проверки гипотезы"},
        {&p.F_pole, "I_zp_2", QAccessible::Button, "Записать протокол"},
        {&p.F_pole, "I_podtver", QAccessible::Dialog, "Завершение работы"},
        {&p.F_pole, "I_po_n1", QAccessible::Button, "Нет"},
        {&p.F_otkr, "LV_kod", QAccessible::List, "Ящики группы"},
        {&p.F_otkr, "SB_int1", QAccessible::RadioButton, "1 вход"},
        {&p.F_otkr, "SB_ur3", QAccessible::RadioButton, "Высокий уровень"},
        {&p.F_otkr, "SB_zvuk", QAccessible::CheckBox, "Без звука"},
        {&p.F_otkr, "SB_ytv", QAccessible::Button, "Работать с ящиком"},
    };
    for (const auto& r : rows) {
      QCOMPARE(RoleOf(r.screen, r.control), r.role);
      QCOMPARE(NameOf(r.screen, r.control), QString::fromUtf8(r.name));
    }
    // The marks' states: the shown image of a set mark is the checked box.
    Click(&p.F_pole, "I_pg_np1_1");
    QVERIFY(QAccessible::queryAccessibleInterface(Get(&p.F_pole, "I_pg_np1_2"))->state().checked);
    QVERIFY(QAccessible::queryAccessibleInterface(Get(&p.F_pole, "I_prover"))->state().selected);
    // A field is named by the label beside it; the print window's list is labelled by its own.
    QCOMPARE(Get<QLabel>(&p.F_pole, "L_int1")->buddy(), Get(&p.F_pole, "E_int1"));
    p.F_podg_pech.Complete();
    const auto labels = QAccessible::queryAccessibleInterface(Get(&p.F_podg_pech, "CB_tip_prot"))
                            ->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Тип протокола"));
  }

  // What a voice-control or dictation tool writes into a field through the accessibility
  // interface goes in as typing: the bench's state has it, the box works on it, and a field the
  // student may not type into, or text no key could give, is refused as the keys are.
  void fieldsTakeTextThroughTheInterface_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");  // typed first
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all of it, as set_text_contents") << "replace"
                                                     << "E_int1"
                                                     << ""
                                                     << "кот"
                                                     << "кот";
    QTest::newRow("over what was typed") << "replace"
                                         << "E_int1"
                                         << "мышь"
                                         << "кот"
                                         << "кот";
    QTest::newRow("inserted at the end") << "insert"
                                         << "E_int1"
                                         << "ко"
                                         << "т"
                                         << "кот";
    QTest::newRow("the first letter deleted") << "delete"
                                              << "E_int1"
                                              << "мкот"
                                              << ""
                                              << "кот";
    QTest::newRow("the value") << "value"
                               << "E_int1"
                               << "мышь"
                               << "кот"
                               << "кот";
    QTest::newRow("the output, read-only while testing") << "replace"
                                                         << "E_out1"
                                                         << ""
                                                         << "кот"
                                                         << "";
    QTest::newRow("a character no key gives") << "replace"
                                              << "E_int1"
                                              << "ко"
                                              << "кот日"
                                              << "ко";
  }
  void fieldsTakeTextThroughTheInterface() {
    QFETCH(QString, way);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    TF_pole& bench = p.F_pole;
    bench.Enter(QStringLiteral("11107"), QStringLiteral("no"));  // «кот» → «тко»
    bench.SetCycleInterval(10);
    auto* edit = Get<QLineEdit>(&bench, field.toLatin1());
    if (!before.isEmpty()) Type(edit, before);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(editable);
    const int size = iface->textInterface()->characterCount();
    if (way == "replace")
      editable->replaceText(0, size, text);
    else if (way == "insert")
      editable->insertText(size, text);
    else if (way == "delete")
      editable->deleteText(0, 1);
    else
      iface->setText(QAccessible::Value, text);
    QCOMPARE(edit->text(), expected);
    const int at = field == "E_out1" ? 3 : 0;  // Edit::E_out1 : Edit::E_int1
    QCOMPARE(FromCp1251(bench.State().Field(static_cast<Edit>(at)).text), expected);
    if (field != "E_int1") return;
    // The box works on what was written.
    Click(&bench, "I_jachik");
    QTRY_VERIFY(Shown(&bench, "I_metla"));
    QCOMPARE(Cell(&bench, "SG_testir", 1, 1), expected);
  }

  // The exit question's answers are focusable, as the keys find them; focusing one through the
  // interface highlights it and gives it the keyboard, as Tab does.
  void exitAnswersAreFocusable() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    p.F_pole.AskToExit();
    for (const char* answer : {"I_po_d1", "I_po_n1"}) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Get(&p.F_pole, answer));
      QVERIFY2(iface->state().focusable, answer);
      QVERIFY(!iface->state().invisible);
      QVERIFY(iface->actionInterface()->actionNames().contains(
          QAccessibleActionInterface::setFocusAction()));
    }
    QAccessible::queryAccessibleInterface(Get(&p.F_pole, "I_po_n1"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(Shown(&p.F_pole, "I_po_n2"));
    QTRY_COMPARE(QApplication::focusWidget(), Get(&p.F_pole, "I_po_n2"));
    QAccessibleInterface* no = QAccessible::queryAccessibleInterface(Get(&p.F_pole, "I_po_n2"));
    QVERIFY(no->state().focused);
    QCOMPARE(no->text(QAccessible::Name), QStringLiteral("Нет"));
    // Space on it answers "Нет", as on the highlighted answer found by Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!Shown(&p.F_pole, "I_podtver"));
    QVERIFY(p.F_pole.isVisible());
  }

  // The box's last answer is told once and withdrawn with it: after the broom and on a new
  // visit to the bench no node a screen reader finds still says "тко".
  void noStaleResult_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("the broom") << "broom";
    QTest::newRow("a new visit") << "new visit";
    QTest::newRow("a new visit with the broom left") << "leave";
  }
  void noStaleResult() {
    QFETCH(QString, then);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    TF_pole& bench = p.F_pole;
    bench.Enter(QStringLiteral("11107"), QStringLiteral("no"));
    bench.SetCycleInterval(10);
    Type(Get(&bench, "E_int1"), QStringLiteral("кот"));
    Click(&bench, "I_jachik");
    QTRY_VERIFY(Shown(&bench, "I_metla"));
    QCOMPARE(LastAnnouncement(&bench), QStringLiteral("Выход 1: тко"));
    QVERIFY(ShownNames(&bench).contains(QStringLiteral("Выход 1: тко")));
    if (then == "broom") {
      Click(&bench, "I_metla");
      QTRY_VERIFY(Shown(&bench, "I_jachik"));
    } else {
      if (then == "new visit") {
        Click(&bench, "I_metla");
        QTRY_VERIFY(Shown(&bench, "I_jachik"));
      }
      Click(&bench, "I_nb_1");
      QVERIFY(p.F_otkr.isVisible());
      bench.Enter(QStringLiteral("11107"), QStringLiteral("no"));
    }
    const QStringList names = ShownNames(&bench);
    QVERIFY2(!names.join('|').contains(QStringLiteral("тко")), qPrintable(names.join('|')));
  }

  // The print window's list is named by its label, "Тип протокола", whatever is chosen; the
  // choice made by keyboard is its value and its text. (That a new choice is told is shown over
  // a real accessibility bus, by atspi_events_test.)
  void printKindIsNamedByItsLabel_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("choice");
    const QString testing = QStringLiteral("протокол тестирования");
    const QString checking = QStringLiteral("протокол проверки гипотезы");
    QTest::newRow("as opened") << QList<int>{} << testing;
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << checking;
    QTest::newRow("down, up") << QList<int>{Qt::Key_Down, Qt::Key_Up} << testing;
    QTest::newRow("down at the end") << QList<int>{Qt::Key_Down, Qt::Key_Down} << checking;
  }
  void printKindIsNamedByItsLabel() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, choice);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QComboBox* kind = FocusPrintKind(p, true);
    QVERIFY(kind);
    for (int key : keys) QTest::keyClick(kind, Qt::Key(key));
    QCOMPARE(kind->currentText(), choice);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(kind);
    QVERIFY(a && a->textInterface() && a->actionInterface());
    QCOMPARE(a->role(), QAccessible::ComboBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Тип протокола"));
    QCOMPARE(a->text(QAccessible::Value), choice);
    QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), choice);
    QAccessible::State s = a->state();
    QVERIFY(s.focusable && s.focused && s.expandable && s.collapsed && !s.expanded);
    QVERIFY(!s.editable);
    QCOMPARE(a->relations(QAccessible::Label).size(), 1);
    // The list it opens is its child; "showMenu" opens and closes it.
    QCOMPARE(a->childCount(), 1);
    QCOMPARE(a->child(0)->object(), kind->view());
    QCOMPARE(a->indexOfChild(a->child(0)), 0);
    QVERIFY(
        a->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(kind->view()->isVisible());
    s = a->state();
    QVERIFY(s.expanded && !s.collapsed);
    a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(!kind->view()->isVisible());
    QCOMPARE(kind->currentText(), choice);
  }

  // Any list to choose from is named by its own name, else by its label, and only without
  // either by its choice; the choice is its value in each case.
  void choiceListsHaveTheirOwnNames_data() {
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::newRow("own name") << "Порядок учеников"
                              << "Порядок:"
                              << "Порядок учеников";
    QTest::newRow("label") << ""
                           << "Порядок:"
                           << "Порядок:";
    QTest::newRow("neither") << ""
                             << ""
                             << "по числу решённых";
  }
  void choiceListsHaveTheirOwnNames() {
    QFETCH(QString, own);
    QFETCH(QString, label);
    QFETCH(QString, name);
    InstallAccessibility();
    QWidget window;
    auto* list = new QComboBox(&window);
    list->addItems({QStringLiteral("по фамилии"), QStringLiteral("по числу решённых")});
    list->setCurrentIndex(1);
    list->setAccessibleName(own);
    if (!label.isEmpty()) (new QLabel(label, &window))->setBuddy(list);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(a->role(), QAccessible::ComboBox);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("по числу решённых"));
  }
};

QTEST_MAIN(AccessibilityWalkTest)
#include "accessibility_walk_test.moc"

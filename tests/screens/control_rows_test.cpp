// The screens' rows against the screens: every row names a control that exists and that
// carries what the row says; every control in the Tab order shows a focus frame a student sees
// at once.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/bench_controls.h"
#include "screens/controls.h"
#include "screens/selection_controls.h"
#include "screens/splash_controls.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// The shown controls of `window` that Tab reaches, in the Tab order from `first`.
QList<QWidget*> TabStops(QWidget* first) {
  QList<QWidget*> stops;
  QWidget* w = first;
  do {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->objectName().isEmpty() && !stops.contains(w))
      stops << w;
    w = w->nextInFocusChain();
  } while (w && w != first);
  return stops;
}

QImage Look(QWidget* w) {
  QApplication::processEvents();
  return w->grab().toImage();
}

// Every stop of `window`'s Tab order, focused and not.
void EveryStopShowsItsFocus(QWidget* window, QWidget* first) {
  QVERIFY(QTest::qWaitForWindowActive(window));
  const QList<QWidget*> stops = TabStops(first);
  QVERIFY2(stops.size() > 3, qPrintable(window->objectName()));
  for (QWidget* w : stops) {
    w->clearFocus();
    window->setFocus();
    const QImage before = Look(w);
    w->setFocus(Qt::TabFocusReason);
    QVERIFY2(w->hasFocus(), qPrintable(w->objectName()));
    const QImage after = Look(w);
    const int changed = DifferentPixels(before, after);
    const int needed = kFramePixelsPerSide * (w->width() + w->height());
    QVERIFY2(changed >= needed, qPrintable(QStringLiteral("%1: %2 pixels change, %3 needed")
                                               .arg(w->objectName())
                                               .arg(changed)
                                               .arg(needed)));
  }
}

template <class Row>
void EveryRowHasItsControl(QWidget* screen, std::span<const Row> rows) {
  std::set<std::string> names;
  for (const Row& row : rows) {
    QVERIFY2(names.insert(row.place.name).second, row.place.name);  // one row per control
    QWidget* w = screen->findChild<QWidget*>(QString::fromLatin1(row.place.name));
    QVERIFY2(w, row.place.name);
    if (row.access.name) QCOMPARE(w->accessibleName(), QString::fromUtf8(row.access.name));
    if (row.access.buddy) QCOMPARE(Get<QLabel>(screen, row.access.buddy)->buddy(), w);
  }
}

// Past the splash, with the selection screen active and the workbench's accessibility set up.
bool OnSelectionScreen(Program& p) {
  p.Start();
  QTest::keyClick(&p.F_zast, Qt::Key_Space);
  return QTest::qWaitForWindowActive(&p.F_otkr) && QTest::qWaitFor([&p] {
           return p.F_pole.findChild<QObject*>(QStringLiteral("WorkbenchAccess"));
         });
}

// Each name of a screen's Tab order names one of its rows, once.
template <typename Rows>
void TabOrderNamesRowsOnce(TabOrder order, const Rows& rows) {
  std::set<std::string_view> seen;
  for (const std::string_view name : order) {
    QVERIFY2(seen.insert(name).second, name.data());
    QVERIFY2(std::any_of(rows.begin(), rows.end(),
                         [name](const auto& r) { return name == r.place.name; }),
             name.data());
  }
}

}  // namespace

class ControlRowsTest : public ScreenTest {
  Q_OBJECT

 private slots:
  // A row naming a control the screen does not make, or a control without what its row gives
  // it (name, label), shows here; each Tab order names its controls once.
  void everyRowNamesItsControl() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QVERIFY(OnSelectionScreen(p));
    EveryRowHasItsControl(&p.F_zast, SplashControls());
    EveryRowHasItsControl(&p.F_otkr, SelectionControls());
    EveryRowHasItsControl(&p.F_pole, BenchControls());
    // The Tab orders name each control once.
    TabOrderNamesRowsOnce(BenchTabOrder(), BenchControls());
    TabOrderNamesRowsOnce(SelectionTabOrder(), SelectionControls());
  }

  // A screen reader hears which fields take typing, what each window is, and no notice that no
  // longer holds.
  void whatAScreenReaderIsTold() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QVERIFY(OnSelectionScreen(p));
    QTRY_VERIFY(p.F_podg_pech.findChild<QComboBox*>(QStringLiteral("CB_tip_prot")));
    for (const auto& [window, role] :
         {std::pair<QWidget*, QAccessible::Role>{&p.F_zast, QAccessible::Window},
          {&p.F_otkr, QAccessible::Window},
          {&p.F_pole, QAccessible::Window},
          {&p.F_podg_pech, QAccessible::Dialog},
          {&p.F_help, QAccessible::Dialog}})
      QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), role);
    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    // Editable and read-only are told as one or the other, never both.
    const auto editable = [&p](const char* field) {
      const QAccessible::State s =
          QAccessible::queryAccessibleInterface(Get(&p.F_pole, field))->state();
      return s.editable && !s.readOnly ? 1 : !s.editable && s.readOnly ? 0 : -1;
    };
    QCOMPARE(editable("E_int1"), 1);
    QCOMPARE(editable("E_out1"), 0);  // the box writes the outputs in testing mode
    Click(&p.F_pole, "I_prover_neakt");
    QCOMPARE(editable("E_int1"), 0);  // the task stands on the inputs
    QCOMPARE(editable("E_out1"), 1);
    QVERIFY(LastAnnouncement(&p.F_pole).startsWith(QStringLiteral("Новое задание")));
    // The help window over the bench: the notice goes; its bevel is no unnamed frame.
    Get(&p.F_pole, "E_out1")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTRY_VERIFY(p.F_help.isVisible());
    QCOMPARE(LastAnnouncement(&p.F_pole), QString());
    QAccessibleInterface* help = QAccessible::queryAccessibleInterface(&p.F_help);
    QVERIFY(help->childCount() > 0);
    for (int i = 0; i < help->childCount(); ++i) {
      QAccessibleInterface* c = help->child(i);
      QVERIFY(c && help->indexOfChild(c) == i);
      QVERIFY2(!c->text(QAccessible::Name).isEmpty() || c->role() == QAccessible::StaticText,
               qPrintable(c->object()->objectName()));
    }
    p.F_help.close();
    // A new task is told again, then the print window takes it away.
    Click(&p.F_pole, "I_testir_neakt");
    Click(&p.F_pole, "I_prover_neakt");
    QVERIFY(LastAnnouncement(&p.F_pole).startsWith(QStringLiteral("Новое задание")));
    Click(&p.F_pole, "I_pp_2");  // the print window lies over the bench
    QCOMPARE(LastAnnouncement(&p.F_pole), QString());
    p.F_podg_pech.close();
    QTest::qWait(50);
    Click(&p.F_pole, "I_testir_neakt");  // back to testing: the task is gone
    QCOMPARE(LastAnnouncement(&p.F_pole), QString());
  }

  // The threshold tells the toolkit's own focus (a thin recoloured border) from a frame: a field
  // and a list as the toolkit draws them fall short of it.
  void aThinBorderIsNoFrame() {
    QWidget window;
    window.resize(400, 300);
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 80, 330, 30);
    auto* list = new QListWidget(&window);
    list->setGeometry(20, 120, 233, 150);
    list->setStyleSheet("QListWidget { background: white; color: black; }");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(list)}) {
      window.setFocus();
      const QImage before = Look(w);
      w->setFocus(Qt::TabFocusReason);
      QVERIFY(w->hasFocus());
      const int changed = DifferentPixels(before, Look(w));
      QVERIFY2(changed < kFramePixelsPerSide * (w->width() + w->height()),
               qPrintable(QStringLiteral("%1 pixels change").arg(changed)));
    }
  }

  // Each shown control that Tab reaches wears a frame that stands out from its look unfocused:
  // the box list, the active mode tab, the fields, the grids, the print window's controls.
  void theFocusFrameIsSeen_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("selection") << "selection";
    QTest::newRow("workbench, testing") << "testing";
    QTest::newRow("workbench, hypothesis") << "hypothesis";
    QTest::newRow("print window") << "print";
  }

  void theFocusFrameIsSeen() {
    QFETCH(QString, screen);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(&p.F_otkr));
    if (screen == "selection") {
      EveryStopShowsItsFocus(&p.F_otkr, Get(&p.F_otkr, "SB_int4"));
      return;
    }
    QTRY_VERIFY(p.F_pole.findChild<QObject*>(QStringLiteral("WorkbenchAccess")));
    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    QVERIFY(QTest::qWaitForWindowActive(&p.F_pole));
    Click(&p.F_pole, "I_lab2_protes");
    Click(&p.F_pole, "I_lab2_propro");
    if (screen == "testing") {
      EveryStopShowsItsFocus(&p.F_pole, Get(&p.F_pole, "I_testir"));
    } else if (screen == "hypothesis") {
      Click(&p.F_pole, "I_prover_neakt");
      EveryStopShowsItsFocus(&p.F_pole, Get(&p.F_pole, "I_prover"));
    } else {
      QTRY_VERIFY(p.F_podg_pech.findChild<QComboBox*>(QStringLiteral("CB_tip_prot")));
      Click(&p.F_pole, "I_pp_2");
      QTRY_VERIFY(p.F_podg_pech.isVisible());
      p.F_podg_pech.activateWindow();
      EveryStopShowsItsFocus(&p.F_podg_pech, Get(&p.F_podg_pech, "Button1"));
    }
  }
};

QTEST_MAIN(ControlRowsTest)
#include "control_rows_test.moc"

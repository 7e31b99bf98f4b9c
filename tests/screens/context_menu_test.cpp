// A right click anywhere on a grid (cells, header row, scroll bars) or on the list offers only
// "Что это такое?" with that control's own text, in a menu dressed like the dark screens.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include "screen_util.h"
#include "screens/controls.h"
#include "screens/help_texts.h"
#include "screens/s6_help.h"

using namespace vornax;
using namespace vornax::test;

namespace {

enum class Part { Cells, Header, VerticalBar, HorizontalBar };

// Gives the widget that actually takes the click for each part. The Header case casts the area to
// QTableView, so it only suits the grids; the list rows use only Cells and HorizontalBar.
QWidget* PartOf(QAbstractScrollArea* area, Part part) {
  switch (part) {
    case Part::Cells:
      return area->viewport();
    case Part::Header:
      return static_cast<QTableView*>(area)->horizontalHeader()->viewport();
    case Part::VerticalBar:
      return area->verticalScrollBar();
    case Part::HorizontalBar:
      return area->horizontalScrollBar();
  }
  return nullptr;
}

// A right click as the system delivers it: the press, then the request for a menu.
void RightClick(QWidget* w) {
  // The point is the middle of the widget, kept at least one pixel in from the top-left corner.
  // For example, a 17-pixel-wide scroll bar is clicked at x 8.
  const QPoint at(qMax(1, w->width() / 2), qMax(1, w->height() / 2));
  QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, at);
  // The menu request is sent explicitly after the press, so the test does not rely on the press
  // alone to bring up a menu.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &menu);
  QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, at);
}

// Searches the screen's help table by control name. When no entry is found, it returns a marker
// naming the control, so a failed comparison says which control had no text.
QString HelpOf(HelpScreen screen, const char* control) {
  for (const HelpEntry& e : HelpEntries(screen))
    if (QLatin1String(e.control) == QLatin1String(control)) return QString::fromUtf8(e.text);
  return QStringLiteral("<no help for %1>").arg(QLatin1String(control));
}

}  // namespace

class ContextMenuTest : public ScreenTest {
  Q_OBJECT

 private slots:
  void everyPartOfAGridOrTheListExplainsItsControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Part>("part");
    for (const char* grid : {"SG_testir", "SG_prover"}) {
      const QByteArray g(grid);
      QTest::newRow(g + " cells") << QString(grid) << Part::Cells;
      QTest::newRow(g + " header") << QString(grid) << Part::Header;
      QTest::newRow(g + " vertical scroll bar") << QString(grid) << Part::VerticalBar;
      QTest::newRow(g + " horizontal scroll bar") << QString(grid) << Part::HorizontalBar;
    }
    QTest::newRow("LV_kod items") << "LV_kod" << Part::Cells;
    QTest::newRow("LV_kod scroll bar") << "LV_kod" << Part::HorizontalBar;
  }

  void everyPartOfAGridOrTheListExplainsItsControl() {
    QFETCH(QString, control);
    QFETCH(Part, part);
    // Each row builds its own Program, so every row starts from fresh screens.
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    const bool list = control == "LV_kod";
    QWidget* screen = list ? static_cast<QWidget*>(&p.F_otkr) : &p.F_pole;
    if (list) {
      CentreOnScreen(&p.F_otkr);
      p.F_otkr.show();
      Click(&p.F_otkr, "SB_int1");  // a long list
    } else {
      p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
      Click(&p.F_pole, "I_lab2_protes");
      Click(&p.F_pole, "I_lab2_propro");
      // I_jachik leaves a different text in ContextHelp first, so the comparison below proves that
      // the right click itself set the grid's text.
      Click(&p.F_pole, "I_jachik");  // another control's text first
    }
    auto* help = screen->findChild<ContextHelp*>(QStringLiteral("ContextHelp"));
    QVERIFY(help);
    auto* area = screen->findChild<QAbstractScrollArea*>(control);
    QVERIFY(area);
    RightClick(PartOf(area, part));
    const HelpScreen kind = list ? HelpScreen::Selection : HelpScreen::Workbench;
    // The text is already set by the right click alone, before the menu item is triggered.
    QCOMPARE(help->HelpText(), HelpOf(kind, qPrintable(control)));
    // Only one popup can be active. If the scroll bar had opened its own menu, that menu would be
    // here instead of ContextHelp's.
    QCOMPARE(QApplication::activePopupWidget(), help->Menu());  // ours, not the scroll bar's
    QCOMPARE(help->Menu()->actions().size(), 1);
    // Triggering the only action must carry the same text into the help window.
    help->Menu()->actions().first()->trigger();
    QCOMPARE(p.F_help.Text(), HelpOf(kind, qPrintable(control)));
    // The popup is closed before p and its screens are destroyed at the end of the row.
    help->Menu()->hide();
  }

  // The menu is dark with light words, like the screens behind it.
  void theMenuSitsWellOnTheDarkScreens() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
    auto* help = p.F_pole.findChild<ContextHelp*>(QStringLiteral("ContextHelp"));
    RightClick(Get(&p.F_pole, "E_int1"));
    QMenu* menu = help->Menu();
    QVERIFY(menu->isVisible());
    const QImage look = menu->grab().toImage();
    int dark = 0, light = 0;
    for (int y = 0; y < look.height(); ++y)
      for (int x = 0; x < look.width(); ++x) {
        // QColor::value is the HSV brightness from 0 to 255. Pixels below 90 count as dark and
        // pixels above 200 count as light; pixels in between count as neither.
        const int v = QColor(look.pixel(x, y)).value();
        dark += v < 90;
        light += v > 200;
      }
    // More than half of the pixels must be dark; for example, a 120x30 grab needs over 1800 dark
    // pixels. More than 20 light pixels show that the words are drawn.
    QVERIFY2(dark > look.width() * look.height() / 2, "the menu is not dark");
    QVERIFY2(light > 20, "the menu's words are not light");
    menu->hide();
  }
};

QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"

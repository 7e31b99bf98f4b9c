// The rough edges a student met on the workbench: windows left behind when the bench is left, a
// message in a corner, grids that keep the previous box's scroll position or do not fit.
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

class RoughEdgesTest : public ScreenTest {
  Q_OBJECT

 private slots:
  // Leaving the bench closes the print window; coming back shows the print button again.
  void printWindowClosesWhenTheBenchIsLeft() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
    Click(&p.F_pole, "I_pp_2");
    QVERIFY(p.F_podg_pech.isVisible());
    Click(&p.F_pole, "I_nb_1");
    QVERIFY(p.F_otkr.isVisible());
    QVERIFY(!p.F_podg_pech.isVisible());
    Click(&p.F_otkr, "SB_ytv");
    QVERIFY(p.F_pole.isVisible());
    QVERIFY(Shown(&p.F_pole, "I_pp_2") && !Shown(&p.F_pole, "I_pp_1"));
  }

  // A new box starts both grids at their top left, whatever the last box's were scrolled to.
  void gridsStartAtTheTopForANewBox() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    Click(&p.F_pole, "I_lab2_protes");
    Click(&p.F_pole, "I_lab2_propro");
    for (const char* name : {"SG_testir", "SG_prover"}) {
      auto* grid = Get<QTableWidget>(&p.F_pole, name);
      grid->horizontalHeader()->resizeSection(1, 400);  // widened by the student
      QCoreApplication::processEvents();                // the scroll bars learn the new sizes
      grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
      grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
      QVERIFY(grid->verticalScrollBar()->value() > 0 && grid->horizontalScrollBar()->value() > 0);
    }
    Click(&p.F_pole, "I_nb_1");
    Click(&p.F_otkr, "SB_ytv");
    Click(&p.F_pole, "I_lab2_protes");
    Click(&p.F_pole, "I_lab2_propro");
    for (const char* name : {"SG_testir", "SG_prover"}) {
      auto* grid = Get<QTableWidget>(&p.F_pole, name);
      QCOMPARE(grid->verticalScrollBar()->value(), 0);
      QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    }
  }

  // Every layout fits its grid: no horizontal scroll bar at the starting widths, every header
  // readable, the columns in the table's proportions, still resizable by the mouse.
  void columnsFitTheirGrid_data() {
    QTest::addColumn<QString>("code");
    for (const char* code : {"11101", "12101", "21101", "22101", "31101", "32101"})
      QTest::newRow(code) << QString(code);
  }

  void columnsFitTheirGrid() {
    QFETCH(QString, code);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter(code, QStringLiteral("no"));
    Click(&bench, "I_lab2_protes");
    auto* grid = Get<QTableWidget>(&bench, "SG_testir");
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics fm(header->font());
    int sum = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
      const QString text = grid->horizontalHeaderItem(c)->text();
      QVERIFY2(header->sectionSizeHint(c) <= header->sectionSize(c) &&
                   fm.horizontalAdvance(text) < header->sectionSize(c),
               qPrintable(QStringLiteral("%1: %2 px for \"%3\"")
                              .arg(code)
                              .arg(header->sectionSize(c))
                              .arg(text)));
      if (c > 1) QVERIFY(qAbs(header->sectionSize(c) - header->sectionSize(1)) <= 1);
      sum += header->sectionSize(c);
    }
    QVERIFY2(sum <= grid->viewport()->width(),
             qPrintable(
                 QStringLiteral("%1 px of columns in %2").arg(sum).arg(grid->viewport()->width())));
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
  }

  // The message about missing pictures stands in the middle, where the screens stand, above
  // whatever screen comes next.
  void missingPicturesAreReportedInTheMiddle() {
    QTemporaryDir dir;
    CopyAssets(dir.path(), {QStringLiteral("b3_kn_01.jpg")});
    const AssetLocator assets({dir.path()});
    TF_pole bench(assets);
    auto* box = bench.findChild<QMessageBox*>(QStringLiteral("MissingPictures"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((box->frameGeometry().center() - middle).manhattanLength() <= 2,
             qPrintable(QStringLiteral("message at %1,%2, the middle at %3,%4")
                            .arg(box->frameGeometry().center().x())
                            .arg(box->frameGeometry().center().y())
                            .arg(middle.x())
                            .arg(middle.y())));
  }
};

QTEST_MAIN(RoughEdgesTest)
#include "rough_edges_test.moc"

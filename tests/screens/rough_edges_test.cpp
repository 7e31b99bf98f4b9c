// The rough edges a student met on the workbench: windows left behind when the bench is left, a
// message in a corner, grids that keep the previous box's scroll position or do not fit.
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

class RoughEdgesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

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

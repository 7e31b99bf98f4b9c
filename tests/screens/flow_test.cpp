// The screen flow: splash → selection → workbench → selection → confirmed exit, the splash's
// three ways out, and the exit confirmation on both screens.
#include <QMouseEvent>
#include <memory>

#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

class FlowTest : public ScreenTest {
  Q_OBJECT
 private slots:
  void wholeFlowFromSplashToExit() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QSignalSpy quit(&p, &Program::quitRequested);
    p.Start();
    QVERIFY(p.F_zast.isVisible());
    QVERIFY(!p.F_otkr.isVisible() && !p.F_pole.isVisible() && !p.F_podg_pech.isVisible() &&
            !p.F_help.isVisible());
    QCOMPARE(p.F_zast.size(), QSize(792, 542));
    QCOMPARE(p.F_zast.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);

    QTest::keyClick(&p.F_zast, Qt::Key_A);  // other keys do nothing
    QVERIFY(p.F_zast.isVisible());
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(!p.F_zast.isVisible());
    QVERIFY(p.F_otkr.isVisible());
    QCOMPARE(p.F_otkr.size(), QSize(795, 541));
    // Both splash players closed, or never made when the space bar came first.
    QVERIFY(!p.F_zast.IntroPlaying());
    QObject* sound = p.F_zast.IntroSound();
    QVERIFY(!sound || !sound->property("playing").toBool());

    const QString code = p.F_otkr.SelectedCode();
    QCOMPARE(code.size(), 5);
    Click(&p.F_otkr, "SB_ytv");
    QVERIFY(!p.F_otkr.isVisible());
    QVERIFY(p.F_pole.isVisible());
    QCOMPARE(Text(&p.F_pole, "L_kod"), code);

    Click(&p.F_pole, "I_nb_1");
    QVERIFY(!p.F_pole.isVisible());
    QVERIFY(p.F_otkr.isVisible());
    QCOMPARE(p.F_otkr.SelectedCode(), code);  // the selection screen as it was left

    Click(&p.F_otkr, "SB_exit");
    QVERIFY(Shown(&p.F_otkr, "I_podtver"));
    Hover(&p.F_otkr, "I_po_d1");
    Click(&p.F_otkr, "I_po_d2");
    QCOMPARE(quit.count(), 1);
    QVERIFY(!p.F_otkr.isVisible());
  }

  // The program as it starts for a student: before the splash's first frame only the splash
  // has its controls; right after it the selection screen gets its own, still hidden, and the
  // workbench and the print window theirs once the selection screen has been painted (the
  // splash has let go of its pictures by then); the flow is the same. A space bar quicker than
  // that completes the screens it needs at once.
  void screensCompletedAfterTheSplashsFirstFrame_data() {
    QTest::addColumn<bool>("quickSpace");
    QTest::newRow("space after the first frame") << false;
    QTest::newRow("space before the first frame") << true;
  }
  void screensCompletedAfterTheSplashsFirstFrame() {
    QFETCH(bool, quickSpace);
    const AssetLocator assets = SourceAssets();
    Program p(assets, Contents::Later);
    QVERIFY(p.F_zast.findChild<QWidget*>("I_zast"));
    p.Start();
    QVERIFY(!p.F_otkr.findChild<QWidget*>("LV_kod"));
    QVERIFY(!p.F_pole.findChild<QWidget*>("I_jachik"));
    QVERIFY(!p.F_podg_pech.findChild<QWidget*>("B_Pechat"));
    if (!quickSpace) {
      QVERIFY(QTest::qWaitForWindowExposed(&p.F_zast));
      QTRY_VERIFY(p.F_otkr.findChild<QWidget*>("LV_kod"));
      QTest::qWait(100);  // the splash's idle turns: nothing more is completed
      QVERIFY(!p.F_pole.findChild<QWidget*>("I_jachik"));
      QVERIFY(!p.F_podg_pech.findChild<QWidget*>("B_Pechat"));
      QVERIFY(p.F_zast.isVisible() && !p.F_otkr.isVisible() && !p.F_pole.isVisible() &&
              !p.F_podg_pech.isVisible());
    }
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(p.F_otkr.isVisible());
    if (!quickSpace) {
      QVERIFY(QTest::qWaitForWindowExposed(&p.F_otkr));
      QTRY_VERIFY(p.F_podg_pech.findChild<QWidget*>("B_Pechat"));
      QVERIFY(p.F_pole.findChild<QWidget*>("I_jachik"));
      QVERIFY(!p.F_pole.isVisible() && !p.F_podg_pech.isVisible());
    }
    const QString code = p.F_otkr.SelectedCode();
    QCOMPARE(code.size(), 5);
    Click(&p.F_otkr, "SB_ytv");
    QVERIFY(p.F_pole.isVisible());
    QCOMPARE(Text(&p.F_pole, "L_kod"), code);
    Click(&p.F_pole, "I_pp_2");
    QVERIFY(p.F_podg_pech.isVisible());
    QVERIFY(Shown(&p.F_podg_pech, "B_Pechat"));
    Click(&p.F_podg_pech, "B_Otmena");
    QVERIFY(!p.F_podg_pech.isVisible());
    Click(&p.F_pole, "I_nb_1");
    QVERIFY(p.F_otkr.isVisible());
    QCOMPARE(p.F_otkr.SelectedCode(), code);
  }

  // The space bar while the intro plays: the selection screen comes at once and the intro is
  // silent at once; both players are stopped and closed once the selection screen is painted.
  void spaceWhileTheIntroPlays() {
    const AssetLocator assets = SourceAssets();
    Program p(assets, Contents::Later);
    p.Start();
    QTRY_VERIFY(p.F_zast.IntroPlaying() && p.F_zast.FrameShown() >= 0);
    QObject* sound = p.F_zast.IntroSound();
    QVERIFY(sound);
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(!p.F_zast.isVisible());
    QVERIFY(p.F_otkr.isVisible());
    QVERIFY(sound->property("muted").toBool());
    QVERIFY(!p.F_zast.IntroPlaying());
    QTRY_VERIFY(sound->property("source").toUrl().isEmpty() && p.F_zast.Frames().Count() == 0);
    QVERIFY(!sound->property("playing").toBool());
    QVERIFY(!p.F_zast.isVisible());  // a late end report changes nothing
    QVERIFY(p.F_otkr.isVisible());
  }

  // The program torn down while the intro video still plays: no frame may reach the splash
  // once its destructor has begun (the sanitizer build catches a call into a dead window).
  void splashDestroyedWhileItsVideoPlays() {
    const AssetLocator assets = SourceAssets();
    auto p = std::make_unique<Program>(assets);
    p->Start();
    QTRY_VERIFY(p->F_zast.IntroPlaying());
    QTest::qWait(200);  // frames are arriving
    p.reset();
  }

  // A missing video with the sound present: the sound's end leads on; with neither file only
  // the space bar does.
  void splashEndsAtTheEndOfItsSound() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VORNAX_TEST_ASSETS "/kod.wav"), dir.filePath("zasr.wav")));
    const AssetLocator assets({dir.path()});
    Program p(assets);
    p.Start();
    QTRY_VERIFY_WITH_TIMEOUT(p.F_otkr.isVisible(), 15000);
    QVERIFY(!p.F_zast.isVisible());
  }

  void splashWithoutMediaWaitsForTheSpaceBar() {
    QTemporaryDir dir;
    const AssetLocator assets({dir.path()});
    Program p(assets);
    p.Start();
    QTest::qWait(800);
    QVERIFY(p.F_zast.isVisible());
    QVERIFY(!p.F_otkr.isVisible());
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QVERIFY(p.F_otkr.isVisible());
  }

  // A second end report (the other player, a late message) must not pull the selection
  // screen over the bench, nor hide it.
  void endSplashTwiceKeepsTheFlow() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QSignalSpy ended(&p.F_zast, &TF_zast::ended);
    p.Start();
    p.F_zast.EndSplash();
    p.F_zast.EndSplash();
    QCOMPARE(ended.count(), 1);
    QVERIFY(p.F_otkr.isVisible());
    Click(&p.F_otkr, "SB_ytv");
    p.F_zast.EndSplash();
    QVERIFY(p.F_pole.isVisible());
    QVERIFY(!p.F_otkr.isVisible());
  }

  void confirmationHighlightAndNo_data() {
    QTest::addColumn<bool>("onBench");
    QTest::newRow("selection screen") << false;
    QTest::newRow("workbench") << true;
  }
  void confirmationHighlightAndNo() {
    QFETCH(bool, onBench);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QSignalSpy quit(&p, &Program::quitRequested);
    p.Start();
    p.F_zast.EndSplash();
    QWidget* screen = &p.F_otkr;
    if (onBench) {
      Click(&p.F_otkr, "SB_ytv");
      screen = &p.F_pole;
      Click(screen, "I_exit2");
      QVERIFY(Shown(screen, "I_exit1"));
      QVERIFY(!Shown(screen, "I_exit2"));
    } else {
      Click(screen, "SB_exit");
    }
    QVERIFY(Shown(screen, "I_podtver"));
    QVERIFY(Shown(screen, "I_po_d1") && Shown(screen, "I_po_n1"));
    QVERIFY(!Shown(screen, "I_po_d2") && !Shown(screen, "I_po_n2"));

    Click(screen, "I_po_d1");  // a normal image takes no click
    Click(screen, "I_podtver");
    QVERIFY(Shown(screen, "I_podtver"));
    QCOMPARE(quit.count(), 0);

    Hover(screen, "I_po_d1");
    QVERIFY(Shown(screen, "I_po_d2") && Shown(screen, "I_po_n1"));
    Hover(screen, "I_po_n1");  // the highlight moves from "yes" to "no"
    QVERIFY(Shown(screen, "I_po_d1") && Shown(screen, "I_po_n2"));
    Hover(screen, "I_podtver");
    QVERIFY(Shown(screen, "I_po_d1") && Shown(screen, "I_po_n1"));
    QVERIFY(!Shown(screen, "I_po_d2") && !Shown(screen, "I_po_n2"));

    Hover(screen, "I_po_n1");
    Click(screen, "I_po_n2");
    for (const char* name : {"I_podtver", "I_po_d1", "I_po_d2", "I_po_n1", "I_po_n2"})
      QVERIFY2(!Shown(screen, name), name);
    QCOMPARE(quit.count(), 0);
    QVERIFY(screen->isVisible());
    if (onBench) {
      QVERIFY(Shown(screen, "I_exit2"));
      QVERIFY(!Shown(screen, "I_exit1"));
    }
  }

  void benchExitHidesTheHypothesisProtocol() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    p.F_zast.EndSplash();
    Click(&p.F_otkr, "SB_ytv");
    Click(&p.F_pole, "I_lab2_propro");
    QVERIFY(Shown(&p.F_pole, "SG_prover"));
    Click(&p.F_pole, "I_exit2");
    QVERIFY(!Shown(&p.F_pole, "SG_prover"));
    QVERIFY(Shown(&p.F_pole, "I_lab2_propro"));
    Hover(&p.F_pole, "I_po_n1");
    Click(&p.F_pole, "I_po_n2");
    QVERIFY(!Shown(&p.F_pole, "SG_prover"));
  }

  void benchExitYesEndsTheProgram() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QSignalSpy quit(&p, &Program::quitRequested);
    p.Start();
    p.F_zast.EndSplash();
    Click(&p.F_otkr, "SB_ytv");
    Click(&p.F_pole, "I_exit2");
    Hover(&p.F_pole, "I_po_d1");
    Click(&p.F_pole, "I_po_d2");
    QCOMPARE(quit.count(), 1);
  }
};

QTEST_MAIN(FlowTest)
#include "flow_test.moc"

// The box selection screen: the list in every button state and in random mode, the sound
// switch, and what it hands to the workbench.
#include <set>

#include "boxes/catalogue.h"
#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// Collects the text of every row of LV_kod in display order, so the tests can check both which
// codes are listed and their order.
QStringList Items(const QWidget* screen) {
  auto* list = Get<QListWidget>(screen, "LV_kod");
  QStringList codes;
  for (int i = 0; i < list->count(); ++i) codes << list->item(i)->text();
  return codes;
}

// A click on the first item of the list, where the student clicks.
void ClickList(const QWidget* screen) {
  auto* list = Get<QListWidget>(screen, "LV_kod");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(0)).center());
}

// True while the named checkable button is pressed in.
bool Down(const QWidget* screen, const char* name) {
  return Get<QAbstractButton>(screen, name)->isChecked();
}

}  // namespace

class SelectionTest : public ScreenTest {
  Q_OBJECT
 private slots:
  // Right after it is shown, the screen is in random mode (int4 and out3 down, level ur1) and
  // lists exactly one drawn code, which is also the selected one.
  void startsWithOneRandomLevelOneBox() {
    const AssetLocator assets = SourceAssets();
    TF_otkr s(assets);
    s.show();
    QVERIFY(Down(&s, "SB_int4") && Down(&s, "SB_out3") && Down(&s, "SB_ur1"));
    const QStringList items = Items(&s);
    QCOMPARE(items.size(), 1);
    QVERIFY(IsBoxCode(items[0].toStdString()));
    // The third character of a code is its level digit: the rows below show "12301" with SB_ur3
    // and "22201" with SB_ur2, so '1' here means level 1.
    QCOMPARE(items[0][2], QChar('1'));
    QCOMPARE(s.SelectedCode(), items[0]);
  }

  void listByButtons_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("level");
    // Only the first and last entries are compared by position; any entries in between only have
    // to appear somewhere in the list.
    QTest::addColumn<QStringList>("expected");  // first, a middle one, last
    QTest::addColumn<int>("count");
    // One input, one output and level 1 list 21 codes, from 11101 to 11121.
    QTest::newRow("1 input, 1 output, low")
        << "SB_int1"
        << "SB_out1"
        << "SB_ur1" << QStringList{"11101", "11109", "11110", "11121"} << 21;
    QTest::newRow("2 inputs, 2 outputs, middle") << "SB_int2"
                                                 << "SB_out2"
                                                 << "SB_ur2" << QStringList{"22201"} << 1;
    QTest::newRow("1 input, 2 outputs, high") << "SB_int1"
                                              << "SB_out2"
                                              << "SB_ur3" << QStringList{"12301", "12304"} << 4;
    QTest::newRow("3 inputs, 1 output, low") << "SB_int3"
                                             << "SB_out1"
                                             << "SB_ur1" << QStringList{"31101", "31102"} << 2;
    QTest::newRow("2 inputs, 1 output, middle") << "SB_int2"
                                                << "SB_out1"
                                                << "SB_ur2" << QStringList{"21201", "21219"} << 19;
  }
  void listByButtons() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, level);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    const AssetLocator assets = SourceAssets();
    TF_otkr s(assets);
    s.show();
    // Each click narrows the list by one choice; the level click comes last, so the list it leaves
    // is the one that gets checked.
    for (const QString& b : {in, out, level}) Click(&s, qPrintable(b));
    const QStringList items = Items(&s);
    QCOMPARE(items.size(), count);
    QCOMPARE(items.first(), expected.first());
    QCOMPARE(items.last(), expected.last());
    for (const QString& code : expected) QVERIFY2(items.contains(code), qPrintable(code));
    // Strictly ascending string order means the list is sorted with no duplicates, e.g. "11109" <
    // "11110" < "11121".
    for (int i = 1; i < items.size(); ++i) QVERIFY(items[i - 1] < items[i]);
    // After the list is refilled, its first item becomes the selection.
    QCOMPARE(s.SelectedCode(), items.first());
    QVERIFY(Down(&s, qPrintable(in)) && Down(&s, qPrintable(out)) && Down(&s, qPrintable(level)));
  }

  // Random inputs with one output at level 1: groups 111, 211, 311 in turn; every draw is one
  // selected code of the drawn group, and both boxes of the two-box group 311 come up.
  void randomModeDrawsEveryBoxOfTheGroup() {
    const AssetLocator assets = SourceAssets();
    TF_otkr s(assets);
    s.show();
    // The sound is switched off first, so the three hundred clicks below play nothing.
    Click(&s, "SB_zvuk");  // silence: three hundred clicks
    Click(&s, "SB_out1");
    std::set<QString> seen;
    for (int i = 0; i < 300; ++i) {
      // SB_int4 stays down after the first click, so every later click draws a new group and box
      // rather than changing mode.
      Click(&s, "SB_int4");  // a click on the button already down draws again
      const QStringList items = Items(&s);
      QCOMPARE(items.size(), 1);
      QCOMPARE(s.SelectedCode(), items[0]);
      const std::string code = items[0].toStdString();
      QVERIFY(IsBoxCode(code));
      // Characters 1 and 2 are "11" (one output, level 1), so each draw falls in group 111, 211 or
      // 311.
      QVERIFY2(code.substr(1, 2) == "11", code.c_str());
      seen.insert(items[0]);
    }
    // Three hundred draws must reach both boxes of the two-box group 311.
    QVERIFY(seen.count("31101") && seen.count("31102"));
    // More than 20 distinct codes shows that the draws are spread over the groups' boxes rather
    // than repeating a few.
    QVERIFY(seen.size() > 20);
  }

  void soundSwitchSilencesTheScreen() {
    const AssetLocator assets = SourceAssets();
    TF_otkr s(assets);
    // The spy is attached before show(), so the smena.wav that showing the screen plays is
    // recorded first.
    QSignalSpy played(s.Sound(), &ScreenSound::started);
    s.show();
    Click(&s, "SB_int1");
    Click(&s, "SB_out2");
    Click(&s, "SB_ur3");
    QCOMPARE(Played(played), (QStringList{"smena.wav", "int.wav", "out.wav", "ur.wav"}));
    QCOMPARE(s.SoundSwitch(), QString("yes"));

    played.clear();
    // With the switch down, none of the following plays a sound: the button clicks, the list
    // click, exit, or hiding and showing the screen again.
    Click(&s, "SB_zvuk");
    QVERIFY(Down(&s, "SB_zvuk"));  // it stays down
    QCOMPARE(s.SoundSwitch(), QString("no"));
    Click(&s, "SB_int2");
    Click(&s, "SB_ur1");
    ClickList(&s);
    Click(&s, "SB_exit");
    s.hide();
    s.show();
    QCOMPARE(Played(played), QStringList());

    Click(&s, "SB_zvuk");  // and comes up on the next click
    QVERIFY(!Down(&s, "SB_zvuk"));
    QCOMPARE(s.SoundSwitch(), QString("yes"));
    // Once the switch is back up, a single list click plays kod.wav and nothing else.
    ClickList(&s);
    QCOMPARE(Played(played), QStringList{"kod.wav"});
  }

  void benchIsEnteredWithTheSoundSwitch_data() {
    QTest::addColumn<bool>("soundOff");
    QTest::newRow("sound on") << false;
    QTest::newRow("sound off") << true;
  }
  void benchIsEnteredWithTheSoundSwitch() {
    QFETCH(bool, soundOff);
    const AssetLocator assets = SourceAssets();
    // The whole program is used so that the workbench is reached through SB_ytv; the splash has to
    // be ended before the selection screen is driven.
    Program p(assets);
    p.Start();
    p.F_zast.EndSplash();
    // The switch is set before the box is chosen; the bench has to take its state on entry.
    if (soundOff) Click(&p.F_otkr, "SB_zvuk");
    Click(&p.F_otkr, "SB_int1");
    Click(&p.F_otkr, "SB_out1");
    Click(&p.F_otkr, "SB_ur1");
    auto* list = Get<QListWidget>(&p.F_otkr, "LV_kod");
    // Row 6 (counted from 0) of the list 11101…11121 is 11107.
    list->setCurrentRow(6);
    Click(&p.F_otkr, "SB_ytv");
    QCOMPARE(p.F_pole.State().CurrentCode(), std::string("11107"));
    QCOMPARE(p.F_pole.State().SoundOn(), !soundOff);
  }

  void noSelectionTakesTheFirstItem() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    p.F_zast.EndSplash();
    Click(&p.F_otkr, "SB_int2");
    Click(&p.F_otkr, "SB_out1");
    Click(&p.F_otkr, "SB_ur1");
    // With the selection cleared, SelectedCode() is empty, and entering the bench falls back to
    // the first item, 21101.
    Get<QListWidget>(&p.F_otkr, "LV_kod")->clearSelection();
    QCOMPARE(p.F_otkr.SelectedCode(), QString());
    Click(&p.F_otkr, "SB_ytv");
    QVERIFY(p.F_pole.isVisible());
    QCOMPARE(Text(&p.F_pole, "L_kod"), QString("21101"));
  }

  void returningKeepsTheScreenAsItWasLeft() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    p.F_zast.EndSplash();
    Click(&p.F_otkr, "SB_int1");
    Click(&p.F_otkr, "SB_out1");
    Click(&p.F_otkr, "SB_ur2");
    // Row 3 of the level-2 list is 11204.
    Get<QListWidget>(&p.F_otkr, "LV_kod")->setCurrentRow(3);
    const QStringList before = Items(&p.F_otkr);
    Click(&p.F_otkr, "SB_ytv");
    // I_nb_1 on the bench returns to the selection screen, which has to keep its list, selection
    // and buttons as they were left.
    Click(&p.F_pole, "I_nb_1");
    QVERIFY(p.F_otkr.isVisible());
    QCOMPARE(Items(&p.F_otkr), before);
    QCOMPARE(p.F_otkr.SelectedCode(), QString("11204"));
    QVERIFY(Down(&p.F_otkr, "SB_int1") && Down(&p.F_otkr, "SB_out1") && Down(&p.F_otkr, "SB_ur2"));
  }

  void missingGlyphStillLeavesAWorkingScreen() {
    QTemporaryDir dir;
    // The assertions below require a message box that names exactly the two files left out and
    // does not name kn_out.bmp, which is present.
    CopyAssets(dir.path(), {"kn_int.bmp", "otkr_86.jpg"});
    const AssetLocator assets({dir.path()});
    TF_otkr s(assets);
    s.show();
    auto* box = s.findChild<QMessageBox*>("MissingPictures");
    QVERIFY(box);
    QVERIFY(box->text().contains("kn_int.bmp"));
    QVERIFY(box->text().contains("otkr_86.jpg"));
    QVERIFY(!box->text().contains("kn_out.bmp"));
    // The screen still works without those pictures: SB_int1 and SB_out1, at the default level 1,
    // give the same 21 codes as the first data row.
    Click(&s, "SB_int1");
    Click(&s, "SB_out1");
    QCOMPARE(Items(&s).size(), 21);
  }
};

QTEST_MAIN(SelectionTest)
#include "selection_test.moc"

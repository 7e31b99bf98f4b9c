// The workbench as the student uses it: layout per box shape, the box-and-broom cycle in both
// modes with refusals, marks and verdicts, the keys, the protocol grids, saving, sounds.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "boxes/engine.h"
#include "screen_util.h"
#include "screens/text_edge.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// A 5 ms step keeps tests quick. programUsesTwoSecondPreciseSteps checks the real 2000 ms timers.
constexpr int kShortCycle = 5;  // ms: the program uses 2000

QString ReadCp1251(const QString& path) {
  QFile f(path);
  // An unreadable file turns into a text that names its path, so a failed comparison shows which
  // file was missing.
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<cannot read %1>").arg(path);
  return FromCp1251(f.readAll().toStdString());
}

void Press(QWidget* w, Qt::Key key) {
  QTest::keyClick(w, key);
}

QLineEdit* Field(const QWidget* bench, const char* name) {
  return Get<QLineEdit>(bench, name);
}

// Whether the bench has a step under way: its cycle's timers alone move it on, so with both
// stopped nothing more happens however slow the machine (once the events already posted are
// through).
bool StepUnderWay(const TF_pole& bench) {
  QCoreApplication::processEvents();
  for (const char* name : {"Timer1", "Timer2"})
    if (bench.findChild<QTimer*>(name)->isActive()) return true;
  return false;
}

// One full cycle from the ready box: Enter in `field`, processed, broom, ready again.
void Attempt(TF_pole& bench, const char* field) {
  // Enter in a field starts the step, and the broom marks its end. QTRY waits however long the
  // step takes.
  Press(Field(&bench, field), Qt::Key_Return);
  QTRY_VERIFY(Shown(&bench, "I_metla"));
}
void Sweep(TF_pole& bench) {
  // The broom click clears the fields. The box reappears once Timer2 has run.
  Click(&bench, "I_metla");
  QTRY_VERIFY(Shown(&bench, "I_jachik"));
}

}  // namespace

class WorkbenchTest : public ScreenTest {
  Q_OBJECT
 private slots:
  void layoutPerBoxShape_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("header");
    // The code's first digit is the number of inputs and the second the number of outputs: 32101
    // is 3×2.
    QTest::newRow("1x1") << "11101" << 1 << 1 << QList<int>{30, 160, 160}
                         << QStringList{"№", "Вход 1", "Выход 1"};
    QTest::newRow("2x1") << "21101" << 2 << 1 << QList<int>{30, 110, 110, 110}
                         << QStringList{"№", "Вход 1", "Вход 2", "Выход 1"};
    QTest::newRow("1x2") << "12101" << 1 << 2 << QList<int>{30, 110, 110, 110}
                         << QStringList{"№", "Вход 1", "Выход 1", "Выход 2"};
    QTest::newRow("2x2") << "22101" << 2 << 2 << QList<int>{30, 85, 85, 85, 85}
                         << QStringList{"№", "Вход 1", "Вход 2", "Выход 1", "Выход 2"};
    QTest::newRow("3x1") << "31101" << 3 << 1 << QList<int>{30, 85, 85, 85, 85}
                         << QStringList{"№", "Вход 1", "Вход 2", "Вход 3", "Выход 1"};
    QTest::newRow("3x2") << "32101" << 3 << 2 << QList<int>{30, 70, 70, 70, 70, 70}
                         << QStringList{"№", "Вход 1", "Вход 2", "Вход 3", "Выход 1", "Выход 2"};
  }
  void layoutPerBoxShape() {
    QFETCH(QString, code);
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, header);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter(code, "yes");
    QVERIFY(bench.isVisible());
    // The bench keeps one fixed size for every box shape.
    QCOMPARE(bench.size(), QSize(792, 542));
    QCOMPARE(Text(&bench, "L_kod"), code);
    const char* in[] = {"E_int1", "E_int2", "E_int3"};
    const char* inCaption[] = {"L_int1", "L_int2", "L_int3"};
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(Shown(&bench, in[k]), k < inputs);
      QCOMPARE(Shown(&bench, inCaption[k]), k < inputs);
    }
    QCOMPARE(Shown(&bench, "E_out2"), outputs == 2);
    QCOMPARE(Shown(&bench, "L_out2"), outputs == 2);
    QVERIFY(Shown(&bench, "E_out1") && Shown(&bench, "L_out1"));
    QVERIFY(!Field(&bench, "E_int1")->isReadOnly());
    QVERIFY(Field(&bench, "E_out1")->isReadOnly());
    // Dark red is the input colour in testing mode. In checking, tasks are coloured by language
    // instead.
    QCOMPARE(Field(&bench, "E_int1")->palette().color(QPalette::Text), QColor(128, 0, 0));
    for (const char* grid : {"SG_testir", "SG_prover"}) {
      auto* g = Get<QTableWidget>(&bench, grid);
      QVERIFY(!g->isVisible());
      QCOMPARE(g->columnCount(), widths.size());
      // 30 rows: the header row and 29 attempt rows.
      QCOMPARE(g->rowCount() + 1, 30);  // the header row and 29 attempt rows
      // The table's widths, scaled in proportion to fit the grid (see rough_edges_test).
      for (int c = 0; c < widths.size(); ++c) {
        // Cross-multiplying keeps each column in proportion to column 1, within one pixel. For
        // example, with widths of 85 and column 1 drawn at 80, |g·85 − 85·80| ≤ 85 allows 79 to
        // 81. Column 0 is skipped.
        if (c > 0)
          QVERIFY(qAbs(g->columnWidth(c) * widths[1] - widths[c] * g->columnWidth(1)) <= widths[1]);
        QVERIFY(g->columnWidth(c) <= widths[c]);
        QCOMPARE(Cell(&bench, grid, 0, c), header[c]);
      }
    }
    // Ready, testing mode: the box, its callout, the active testing tab; no marks.
    for (const char* shown :
         {"I_jachik", "I_vunoska_jachik", "I_testir", "I_prover_neakt", "I_lab2_protes",
          "I_lab2_propro", "I_zp_2", "I_pp_2", "I_nb_1", "I_exit2"})
      QVERIFY2(Shown(&bench, shown), shown);
    // No step has started and no verdict exists, so brooms, marks, verdict labels and the
    // second-state images are all hidden.
    for (const char* hidden :
         {"I_jachik_vkl", "I_metla", "I_metla_vkl", "I_testir_neakt", "I_prover", "I_pg_nmg_1",
          "I_pg_np1_1", "L_int1_ne", "L_nmog_out1", "L_out1_da", "L_out1_ne", "I_zp_1", "I_pp_1",
          "I_exit1", "I_podtver"})
      QVERIFY2(!Shown(&bench, hidden), hidden);
  }

  void testingAttempt_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("inputRefused");
    QTest::addColumn<bool>("outputRefused");
    QTest::addColumn<QString>("inCell");
    QTest::addColumn<QString>("outCell");
    // Box 11107 moves the last letter to the front: «кот» becomes «тко».
    QTest::newRow("answer") << "кот"
                            << "тко" << false << false << "кот"
                            << "тко";
    // An empty input is refused on the input side. Its protocol cell reads " - не понимаю" after
    // the empty text.
    QTest::newRow("empty input refused") << ""
                                         << "" << true << false << " - не понимаю"
                                         << "";
    // A single letter is refused on the output side, with " - не могу" in the output cell.
    QTest::newRow("one letter cannot be rotated") << "я"
                                                  << "" << false << true << "я"
                                                  << " - не могу";
  }
  void testingAttempt() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, inputRefused);
    QFETCH(bool, outputRefused);
    QFETCH(QString, inCell);
    QFETCH(QString, outCell);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(150);
    bench.Enter("11107", "yes");  // rotated right by one: «кот» → «тко»
    // The spy starts after Enter, so the first sound recorded is the protocol tab's.
    QSignalSpy played(bench.Sound(), &ScreenSound::started);
    Click(&bench, "I_lab2_protes");
    QVERIFY(Shown(&bench, "SG_testir") && Shown(&bench, "I_lab1_protes"));
    QVERIFY(!Shown(&bench, "I_lab2_protes"));

    Type(Field(&bench, "E_int1"), input);
    QCOMPARE(Text(&bench, "E_int1"), input);
    Click(&bench, "I_jachik");
    QVERIFY(Shown(&bench, "I_jachik_vkl") && Shown(&bench, "I_vunoska_jachik_vkl"));
    QVERIFY(!Shown(&bench, "I_jachik"));
    QCOMPARE(Text(&bench, "E_out1"), QString());  // nothing before the 2000 ms step ends
    QTRY_VERIFY(Shown(&bench, "I_metla"));
    QVERIFY(Shown(&bench, "I_vunoska_metla"));
    QCOMPARE(Text(&bench, "E_out1"), output);
    QCOMPARE(Shown(&bench, "L_int1_ne"), inputRefused);
    QCOMPARE(Shown(&bench, "L_nmog_out1"), outputRefused);
    QCOMPARE(Cell(&bench, "SG_testir", 1, 0), QString("1"));
    QCOMPARE(Cell(&bench, "SG_testir", 1, 1), inCell);
    QCOMPARE(Cell(&bench, "SG_testir", 1, 2), outCell);

    Click(&bench, "I_metla");
    QVERIFY(Shown(&bench, "I_metla_vkl") && Shown(&bench, "I_vunoska_metla_vkl"));
    QTRY_VERIFY(Shown(&bench, "I_jachik"));
    QCOMPARE(Text(&bench, "E_int1"), QString());
    QCOMPARE(Text(&bench, "E_out1"), QString());
    QVERIFY(!Shown(&bench, "L_int1_ne") && !Shown(&bench, "L_nmog_out1"));
    // The broom empties the fields but not the grid: row 1 keeps the attempt.
    QCOMPARE(Cell(&bench, "SG_testir", 1, 1), inCell);  // the protocol keeps the attempt
    QCOMPARE(Played(played), (QStringList{"prot_tes.wav", "jachik.wav", "metla.wav"}));
  }

  void keysDriveTheCycle() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11107", "yes");
    QVERIFY(QTest::qWaitForWindowActive(&bench));
    QLineEdit* in1 = Field(&bench, "E_int1");
    QCOMPARE(QApplication::focusWidget(), in1);
    Type(in1, "кот");
    in1->setCursorPosition(0);
    // With the box shown, Delete only edits the field. «кот» with the cursor at 0 loses «к».
    Press(in1, Qt::Key_Delete);  // the box is shown: Delete only edits the field
    QCOMPARE(in1->text(), QString("от"));
    QVERIFY(Shown(&bench, "I_jachik"));
    Press(in1, Qt::Key_Return);
    QTRY_VERIFY(Shown(&bench, "I_metla"));
    QCOMPARE(Text(&bench, "E_out1"), QString("то"));
    Press(in1, Qt::Key_Return);  // the broom is shown: Enter does nothing
    QVERIFY(!StepUnderWay(bench));
    QVERIFY(Shown(&bench, "I_metla"));
    QCOMPARE(bench.State().TestAttempts(), 1);
    // With the broom shown, Delete sweeps, as a broom click does.
    Press(in1, Qt::Key_Delete);
    QTRY_VERIFY(Shown(&bench, "I_jachik"));
    QCOMPARE(in1->text(), QString());
  }

  void arrowsMoveBetweenFields_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("down 1→2") << "32101"
                              << "E_int1" << int(Qt::Key_Down) << "E_int2";
    QTest::newRow("down 2→3") << "32101"
                              << "E_int2" << int(Qt::Key_Down) << "E_int3";
    QTest::newRow("down at 3 stays") << "32101"
                                     << "E_int3" << int(Qt::Key_Down) << "E_int3";
    QTest::newRow("up 3→2") << "32101"
                            << "E_int3" << int(Qt::Key_Up) << "E_int2";
    QTest::newRow("up 2→1") << "32101"
                            << "E_int2" << int(Qt::Key_Up) << "E_int1";
    QTest::newRow("down 2 of 2 stays") << "22101"
                                       << "E_int2" << int(Qt::Key_Down) << "E_int2";
    QTest::newRow("down 1 of 1 stays") << "11101"
                                       << "E_int1" << int(Qt::Key_Down) << "E_int1";
    QTest::newRow("outputs down") << "32101"
                                  << "E_out1" << int(Qt::Key_Down) << "E_out2";
    QTest::newRow("outputs up") << "32101"
                                << "E_out2" << int(Qt::Key_Up) << "E_out1";
    QTest::newRow("one output stays") << "31101"
                                      << "E_out1" << int(Qt::Key_Down) << "E_out1";
    QTest::newRow("enter from input 3") << "32101"
                                        << "E_int3" << int(Qt::Key_Return) << "E_int1";
    QTest::newRow("enter from output 2") << "32101"
                                         << "E_out2" << int(Qt::Key_Return) << "E_out1";
  }
  void arrowsMoveBetweenFields() {
    QFETCH(QString, code);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter(code, "no");
    // The window must be active before focus and key presses reach the fields.
    QVERIFY(QTest::qWaitForWindowActive(&bench));
    QLineEdit* start = Field(&bench, qPrintable(from));
    start->setFocus();
    Press(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), Field(&bench, qPrintable(to)));
    QCOMPARE(Shown(&bench, "I_jachik_vkl"), key == Qt::Key_Return);
  }

  // No field takes Tab focus, so only arrows and Enter move between them.
  void tabSkipsTheFields() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter("32101", "no");
    for (const char* name : {"E_int1", "E_int2", "E_int3", "E_out1", "E_out2"})
      QVERIFY(!(Field(&bench, name)->focusPolicy() & Qt::TabFocus));
  }

  void fieldsTakeOnlyWindows1251Characters() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter("11107", "no");
    QLineEdit* in1 = Field(&bench, "E_int1");
    // Characters outside Windows-1251 are dropped as typed: «€» stays, «中» and «✓» go.
    Type(in1, QStringLiteral("к€中т✓ё"));
    QCOMPARE(in1->text(), QStringLiteral("к€тё"));
    // The state holds one byte per letter kept, four in all.
    QCOMPARE(bench.State().Field(vornax::Edit::E_int1).text, std::string("\xEA\x88\xF2\xB8"));
  }

  void hypothesisAttempt_data() {
    QTest::addColumn<QString>("soundSwitch");
    QTest::addColumn<QStringList>("sounds");
    // With sound on, the mode switch, box, broom, verdict and the return to testing all play, in
    // the order of the cycle.
    QTest::newRow("sound on") << "yes"
                              << QStringList{"prover.wav",  "jachik.wav", "metla.wav", "jachik.wav",
                                             "neverno.wav", "metla.wav",  "testir.wav"};
    // With sound off, the wrong-answer sound still plays.
    QTest::newRow("sound off") << "no" << QStringList{"neverno.wav"};
  }
  void hypothesisAttempt() {
    QFETCH(QString, soundSwitch);
    QFETCH(QStringList, sounds);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11107", soundSwitch);
    QSignalSpy played(bench.Sound(), &ScreenSound::started);
    Click(&bench, "I_prover_neakt");
    QVERIFY(Shown(&bench, "I_prover") && Shown(&bench, "I_testir_neakt"));
    QVERIFY(!Shown(&bench, "I_testir") && !Shown(&bench, "I_prover_neakt"));
    for (const char* mark : {"I_pg_nmg_1", "I_pg_np1_1", "I_pg_np2_1", "I_pg_np3_1"})
      QVERIFY2(Shown(&bench, mark), mark);
    QLineEdit* in1 = Field(&bench, "E_int1");
    QVERIFY(in1->isReadOnly());
    QVERIFY(!Field(&bench, "E_out1")->isReadOnly());
    const QString task = in1->text();
    QVERIFY(!task.isEmpty());
    // The task's language picks its colour: blue for "Rus", black otherwise.
    const std::string lang = bench.State().TaskLangs()[0];
    QCOMPARE(in1->palette().color(QPalette::Text),
             lang == "Rus" ? QColor(0, 0, 255) : QColor(0, 0, 0));

    // The box's own answer, typed in capitals: "верно".
    bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;
    std::string out1, out2;
    // The box's rule gives its own answer and refusals for this task. The test answers exactly as
    // the box would.
    RunRule("DoAlg11107", ne1, ne2, ne3, nm1, nm2, out1, out2, ToCp1251(task), "", "");
    const QString right = FromCp1251(out1).toUpper();
    if (nm1) Click(&bench, "I_pg_nmg_1");
    if (ne1) Click(&bench, "I_pg_np1_1");
    Type(Field(&bench, "E_out1"), right);
    Attempt(bench, "E_out1");
    QVERIFY(Shown(&bench, "L_out1_da"));
    QVERIFY(!Shown(&bench, "L_out1_ne"));
    QCOMPARE(Cell(&bench, "SG_prover", 1, 0), QString("1"));
    QCOMPARE(Cell(&bench, "SG_prover", 1, 1), task);
    QCOMPARE(Cell(&bench, "SG_prover", 1, 2), right);
    Sweep(bench);
    QVERIFY(!Shown(&bench, "L_out1_da"));

    // A wrong answer with a wrong mark: "неверно" and its sound.
    const QString task2 = in1->text();
    // A mark for an input the box lacks can still be set. The image switches from _1 to _2.
    Click(&bench, "I_pg_np3_1");  // a mark for input 3 on a one-input box
    QVERIFY(Shown(&bench, "I_pg_np3_2") && !Shown(&bench, "I_pg_np3_1"));
    Type(Field(&bench, "E_out1"), "zz");
    Attempt(bench, "E_out1");
    QVERIFY(Shown(&bench, "L_out1_ne"));
    QVERIFY(!Shown(&bench, "L_out1_da"));
    QCOMPARE(Cell(&bench, "SG_prover", 2, 1), task2);
    QCOMPARE(Cell(&bench, "SG_prover", 2, 2), QString("zz - неверно"));
    // Judging reads the marks but leaves them set until the broom brings a new task.
    QVERIFY(Shown(&bench, "I_pg_np3_2"));  // the attempt reads the marks, keeps them
    Sweep(bench);
    QVERIFY(Shown(&bench, "I_pg_np3_1"));  // a new task clears them
    QCOMPARE(bench.State().CheckAttempts(), 2);

    // Back in testing, the marks are hidden and E_int1 can be edited again.
    Click(&bench, "I_testir_neakt");
    QVERIFY(Shown(&bench, "I_testir"));
    QVERIFY(!Shown(&bench, "I_pg_nmg_1") && !Shown(&bench, "I_pg_np1_1"));
    QVERIFY(!Field(&bench, "E_int1")->isReadOnly());
    QCOMPARE(Played(played), sounds);
  }

  // Box 12104 (first and last character: «кот» → «к», «т»): each output judged on its own.
  void twoOutputVerdicts_data() {
    QTest::addColumn<bool>("right1");
    QTest::addColumn<bool>("right2");
    QTest::addColumn<QStringList>("sounds");
    // Both right plays nothing. One wrong output plays neverno1.wav, and both wrong plays
    // neverno.wav, even with sound off.
    QTest::newRow("both right") << true << true << QStringList{};
    QTest::newRow("output 2 wrong") << true << false << QStringList{"neverno1.wav"};
    QTest::newRow("output 1 wrong") << false << true << QStringList{"neverno1.wav"};
    QTest::newRow("both wrong") << false << false << QStringList{"neverno.wav"};
  }
  void twoOutputVerdicts() {
    QFETCH(bool, right1);
    QFETCH(bool, right2);
    QFETCH(QStringList, sounds);
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("12104", "no");
    Click(&bench, "I_prover_neakt");
    // The spy starts after the mode switch, so only the verdict's sound is compared.
    QSignalSpy played(bench.Sound(), &ScreenSound::started);
    const QString task = Text(&bench, "E_int1");
    bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;
    std::string out1, out2;
    RunRule("DoAlg12104", ne1, ne2, ne3, nm1, nm2, out1, out2, ToCp1251(task), "", "");
    if (nm1) Click(&bench, "I_pg_nmg_1");
    if (ne1) Click(&bench, "I_pg_np1_1");
    // One extra letter makes that output wrong while the other stays as the box answers.
    const QString answer1 = FromCp1251(out1) + (right1 ? "" : "ъ");
    const QString answer2 = FromCp1251(out2) + (right2 ? "" : "ъ");
    Type(Field(&bench, "E_out1"), answer1);
    Type(Field(&bench, "E_out2"), answer2);
    // Enter from the last output field starts the judging step.
    Attempt(bench, "E_out2");
    QCOMPARE(Shown(&bench, "L_out1_da"), right1);
    QCOMPARE(Shown(&bench, "L_out1_ne"), !right1);
    QCOMPARE(Shown(&bench, "L_out2_da"), right2);
    QCOMPARE(Shown(&bench, "L_out2_ne"), !right2);
    QCOMPARE(Played(played), sounds);
    QCOMPARE(Cell(&bench, "SG_prover", 1, 1), task);
    QCOMPARE(Cell(&bench, "SG_prover", 1, 2), answer1 + (right1 ? "" : " - неверно"));
    QCOMPARE(Cell(&bench, "SG_prover", 1, 3), answer2 + (right2 ? "" : " - неверно"));
  }

  void modeSwitchCancelsARunningStep() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    // 60 ms gives time to switch mode while the box is still running.
    bench.SetCycleInterval(60);
    bench.Enter("11107", "no");
    Type(Field(&bench, "E_int1"), "кот");
    Click(&bench, "I_jachik");
    QVERIFY(Shown(&bench, "I_jachik_vkl"));
    Click(&bench, "I_testir");  // to hypothesis mode
    QVERIFY(Shown(&bench, "I_jachik"));
    // Leaving testing stops the running step, so no attempt is counted in either mode.
    QVERIFY(!StepUnderWay(bench));  // the step's end will never come
    QVERIFY(Shown(&bench, "I_jachik"));
    QCOMPARE(bench.State().TestAttempts(), 0);
    QCOMPARE(bench.State().CheckAttempts(), 0);
  }

  void programUsesTwoSecondPreciseSteps() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    // The real program uses single-shot, precise 2000 ms timers for both halves of the cycle.
    for (const char* name : {"Timer1", "Timer2"}) {
      auto* t = bench.findChild<QTimer*>(name);
      QVERIFY(t);
      QCOMPARE(t->interval(), 2000);
      QCOMPARE(t->timerType(), Qt::PreciseTimer);
      QVERIFY(t->isSingleShot());
    }
  }

  // 30 attempts: the grid shows 29, the 30th is kept and saved; re-entry empties everything.
  void attemptsPastTheGridAreSavedAndReentryResets() {
    QTemporaryDir dir;
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    // A 1 ms step keeps 30 full cycles quick.
    bench.SetCycleInterval(1);
    bench.Enter("11107", "no");
    QLineEdit* in1 = Field(&bench, "E_int1");
    for (int i = 1; i <= 30; ++i) {
      Type(in1, QStringLiteral("ab%1").arg(i));
      Attempt(bench, "E_int1");
      Sweep(bench);
    }
    QCOMPARE(bench.State().TestAttempts(), 30);
    QCOMPARE(Cell(&bench, "SG_testir", 29, 0), QString("29"));
    // Attempt 29 is «ab29», which becomes «9ab2». That is the grid's last row.
    QCOMPARE(Cell(&bench, "SG_testir", 29, 2), QString("9ab2"));
    SaveAs(bench, kTes, dir.filePath("many"));
    const QString text = ReadCp1251(dir.filePath("many.tes"));
    // The 30th attempt, «ab30» becoming «0ab3», is past the grid but still counted and saved last.
    QVERIFY2(text.contains("Попытка: 30\r\nВход 1: ab30\r\nВыход 1: 0ab3\r\n\r\n"),
             qPrintable(text));
    QVERIFY(text.endsWith("Выход 1: 0ab3\r\n\r\n"));

    // Closing hides the bench. Entering again, on another box, empties the state and the grid and
    // shows the new code.
    Click(&bench, "I_nb_1");
    QVERIFY(!bench.isVisible());
    bench.Enter("11101", "no");
    QCOMPARE(bench.State().TestAttempts(), 0);
    QCOMPARE(Cell(&bench, "SG_testir", 1, 0), QString());
    QCOMPARE(Cell(&bench, "SG_testir", 0, 1), QString("Вход 1"));
    QCOMPARE(Text(&bench, "L_kod"), QString("11101"));
  }

  void savesBothProtocolsAndAsksBeforeReplacing() {
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11107", "no");
    // Typing nothing leaves E_int1 empty, so the attempt is refused on input.
    Type(Field(&bench, "E_int1"), "");
    Attempt(bench, "E_int1");  // empty input: refused
    Sweep(bench);
    Click(&bench, "I_prover_neakt");
    const QString task = Text(&bench, "E_int1");
    Type(Field(&bench, "E_out1"), "нет");
    Attempt(bench, "E_out1");

    bool savingShown = false;
    SaveAs(bench, kTes, dir.filePath("prot"), &savingShown);
    // The third argument reports that the saving image was shown during the save. Afterwards the
    // button is back to I_zp_2.
    QVERIFY(savingShown);
    QVERIFY(Shown(&bench, "I_zp_2") && !Shown(&bench, "I_zp_1"));
    QCOMPARE(ReadCp1251(dir.filePath("prot.tes")),
             QString("Протокол тестирования черного ящика № 11107\r\n\r\n"
                     "Попытка: 1\r\nВход 1:  - не понимаю\r\nВыход 1: \r\n\r\n"));
    SaveAs(bench, kPro, dir.filePath("prot"));
    QCOMPARE(ReadCp1251(dir.filePath("prot.pro")),
             QString("Протокол проверки гипотезы о черном ящике № 11107\r\n\r\n"
                     "Попытка: 1\r\nВход 1: %1\r\nВыход 1: нет - неверно\r\n\r\n")
                 .arg(task));
    // The file dialog leaves the working folder unchanged.
    QCOMPARE(QDir::currentPath(), cwd);

    // The same name again: "No" keeps the file, "Yes" replaces it.
    Sweep(bench);
    Type(Field(&bench, "E_out1"), "да");
    Attempt(bench, "E_out1");
    const QString before = ReadCp1251(dir.filePath("prot.pro"));
    // No is tried before Yes. The file is still the old one for Yes to replace with the
    // two-attempt protocol.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
      QString question;
      // The file dialog is answered first. The replace question it raises is then answered from
      // inside, and its text must name the file.
      WhenModal<QFileDialog>([&dir, &question, button](QFileDialog* d) {
        WhenModal<QMessageBox>([&question, button](QMessageBox* q) {
          question = q->text();
          q->button(button)->click();
        });
        FillAndAccept(d, kPro, dir.filePath("prot"));
      });
      Click(&bench, "I_zp_2");
      QVERIFY2(question.contains("prot.pro"), qPrintable(question));
      const QString now = ReadCp1251(dir.filePath("prot.pro"));
      QCOMPARE(now == before, button == QMessageBox::No);
      if (button == QMessageBox::Yes) QVERIFY(now.contains("Попытка: 2\r\n"));
    }

    // A name typed with the extension gets it a second time.
    SaveAs(bench, kTes, dir.filePath("again.tes"));
    QVERIFY(QFile::exists(dir.filePath("again.tes.tes")));
  }

  void saveErrorNamesThePathAndTheReason() {
    QTemporaryDir dir;
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter("11107", "no");
    QString message;
    // A target in a folder that does not exist makes the write fail.
    const QString target = dir.filePath("no-such-folder/prot");
    WhenModal<QFileDialog>([&message, target](QFileDialog* d) {
      WhenModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
      });
      FillAndAccept(d, kTes, target);
    });
    Click(&bench, "I_zp_2");
    // The message names the full file with its extension, and the reason.
    QVERIFY2(message.contains(target + ".tes"), qPrintable(message));
    QVERIFY2(message.contains("нет такой папки"), qPrintable(message));
    // The wait cursor is put back after the failure too.
    QVERIFY(bench.cursor().shape() != Qt::WaitCursor);
  }

  void cancellingTheDialogWritesNothing() {
    QTemporaryDir dir;
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter("11107", "no");
    // Rejecting the dialog writes no file and leaves the save button in its ready image.
    WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    Click(&bench, "I_zp_2");
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(Shown(&bench, "I_zp_2") && !Shown(&bench, "I_zp_1"));
  }

  void missingPictureLeavesAWorkingBench() {
    QTemporaryDir dir;
    CopyAssets(dir.path(), {"b3_kn_01.jpg", "b3_vn_03.jpg", "jachik.wav"});
    const AssetLocator assets({dir.path()});
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    // The missing pictures are listed together in one message box, found by its object name. The
    // missing sound is not reported.
    auto* box = bench.findChild<QMessageBox*>("MissingPictures");
    QVERIFY(box);
    QVERIFY(box->text().contains("b3_kn_01.jpg"));
    QVERIFY(box->text().contains("b3_vn_03.jpg"));
    QVERIFY(!box->text().contains("jachik.wav"));  // sounds are silent when missing
    bench.Enter("11107", "yes");
    QSignalSpy played(bench.Sound(), &ScreenSound::started);
    // A missing picture is replaced by an 80×160 placeholder that still acts as the box.
    QCOMPARE(Get(&bench, "I_jachik")->size(), QSize(80, 160));
    Type(Field(&bench, "E_int1"), "кот");
    Click(&bench, "I_jachik");  // the placeholder works as the box
    QTRY_VERIFY(Shown(&bench, "I_metla"));
    QCOMPARE(Text(&bench, "E_out1"), QString("тко"));
    // A missing sound plays nothing, so it is never recorded as started.
    QVERIFY(!Played(played).contains("jachik.wav"));
  }
};

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"

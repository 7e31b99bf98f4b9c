// Grabs the three screens as a student sees them, for the README:
//   vornax_screenshots <output folder>
#include <QApplication>
#include <QDir>
#include <QTest>

#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

// Runs the whole program from the test assets and saves grabs of its live windows as PNG files in
// the given folder: the splash after its video has played a while, the selection screen with
// inputs, an output and a code chosen, the workbench after three words are typed, then with its
// testing grid, and finally the hypothesis check.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A wrong argument count ends with exit code 2 before any window opens.
  if (argc != 2) {
    qWarning("usage: vornax_screenshots <output folder>");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  const AssetLocator assets = SourceAssets();
  Program p(assets);
  p.Start();
  QTest::qWait(2500);  // let the video play a while
  p.F_zast.grab().save(out + "/splash.png");
  p.F_zast.EndSplash();
  QTest::mouseClick(Get(&p.F_otkr, "SB_int1"), Qt::LeftButton);
  QTest::mouseClick(Get(&p.F_otkr, "SB_out1"), Qt::LeftButton);
  Get<QListWidget>(&p.F_otkr, "LV_kod")->setCurrentRow(6);
  p.F_otkr.grab().save(out + "/selection.png");
  QTest::mouseClick(Get(&p.F_otkr, "SB_ytv"), Qt::LeftButton);
  p.F_pole.SetCycleInterval(10);
  QLineEdit* in1 = Get<QLineEdit>(&p.F_pole, "E_int1");
  for (const QString& word : {QStringLiteral("кот"), QStringLiteral("ящик"), QString()}) {
    Type(in1, word);
    QTest::keyClick(in1, Qt::Key_Return);
    QTest::qWait(60);
    // Each round overwrites the same file, which is removed below once workbench.png is saved.
    p.F_pole.grab().save(out + "/workbench-raw.png");
    if (!word.isEmpty()) {
      QTest::keyClick(in1, Qt::Key_Delete);
      QTest::qWait(60);
    }
  }
  QTest::mouseClick(Get(&p.F_pole, "I_lab2_protes"), Qt::LeftButton);
  p.F_pole.grab().save(out + "/workbench.png");
  QFile::remove(out + "/workbench-raw.png");
  QTest::mouseClick(Get(&p.F_pole, "I_lab2_propro"), Qt::LeftButton);
  QTest::mouseClick(Get(&p.F_pole, "I_prover_neakt"), Qt::LeftButton);
  QTest::mouseClick(Get(&p.F_pole, "I_pg_np1_1"), Qt::LeftButton);
  p.F_pole.grab().save(out + "/hypothesis.png");
  return 0;
}

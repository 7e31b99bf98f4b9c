// `vornax --seed N`: a whole class started with one seed draws the same random boxes and the
// same hypothesis tasks. Two sessions driven through the real windows with the same choices
// must save byte-identical protocols; a bad seed is refused before any window opens.
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "boxes/random.h"
#include "program/teacher_boxes_loader.h"
#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

namespace {

QLineEdit* Field(const QWidget* bench, const char* name) {
  return Get<QLineEdit>(bench, name);
}

// One attempt from the ready box: Enter in `field`, then the broom (which in hypothesis mode
// draws the next task).
void AttemptAndSweep(TF_pole& bench, const char* field) {
  QTest::keyClick(Field(&bench, field), Qt::Key_Return);
  QTRY_VERIFY(Shown(&bench, "I_metla"));
  Click(&bench, "I_metla");
  QTRY_VERIFY(Shown(&bench, "I_jachik"));
}

// On the bench: three testing attempts with fixed texts, then five hypotheses with fixed
// answers; both protocols saved as <dir>/<stem>.tes and .pro.
void WorkTheBench(TF_pole& bench, const QString& dir, const QString& stem) {
  const char* inputs[] = {"E_int1", "E_int2", "E_int3"};
  const char* outputs[] = {"E_out1", "E_out2"};
  for (const QString& text : {QStringLiteral("12"), QStringLiteral("кот"), QString()}) {
    for (const char* in : inputs)
      if (Shown(&bench, in)) Type(Field(&bench, in), text);
    AttemptAndSweep(bench, "E_int1");
  }
  Click(&bench, "I_prover_neakt");
  for (int i = 0; i < 5; ++i) {
    for (const char* out : outputs)
      if (Shown(&bench, out)) Type(Field(&bench, out), QString::number(i));
    AttemptAndSweep(bench, "E_out1");
  }
  SaveAs(bench, kTes, dir + "/" + stem);
  SaveAs(bench, kPro, dir + "/" + stem);
}

// A whole session from the splash: the selection screen in its random mode (a redraw, then the
// bench), back to the selection, another random box; every protocol saved. Returns the saved
// files, name → bytes.
QMap<QString, QByteArray> Session(uint32_t seed) {
  QMap<QString, QByteArray> files;
  FixSessionSeed(seed);
  QTemporaryDir dir;
  const AssetLocator assets = SourceAssets();
  Program p(assets);
  p.Start();
  p.F_zast.EndSplash();
  p.F_pole.SetCycleInterval(1);
  Click(&p.F_otkr, "SB_out3");  // random outputs, drawn again
  Click(&p.F_otkr, "SB_ytv");
  WorkTheBench(p.F_pole, dir.path(), "first");
  Click(&p.F_pole, "I_nb_1");
  Click(&p.F_otkr, "SB_int4");
  Click(&p.F_otkr, "SB_ytv");
  WorkTheBench(p.F_pole, dir.path(), "second");
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::ReadOnly)) files[name] = f.readAll();
  }
  return files;
}

QString UserBoxes() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/vornax/boxes";
}

}  // namespace

class SeedTest : public ScreenTest {
  Q_OBJECT
 private slots:
  // The user's box folder holds boxes whose tasks are drawn, each draw taking a few
  // milliseconds: the program loads and checks them in the background for seconds, while the
  // session draws its boxes and tasks. Their group is one the
  // sessions below never pick, so the list they pick from is the same, loaded or not.
  void initTestCase() {
    // No box file cache: the first session loads and checks every box, drawing as it goes.
    std::filesystem::remove(BoxCacheFile());
    const QString folder = UserBoxes();
    QVERIFY(QDir().mkpath(folder));
    for (int i = 50; i < 100; ++i) {
      QFile f(QString("%1/drawn%2.vbox").arg(folder).arg(i));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QString("return { code = \"323%1\", name = \"Жребий\", inputs = 3, outputs = 2,\n"
                      "  level = 3, rule = function(a, b, c) return a .. b, c end,\n"
                      "  tasks = function() for i = 1, 200000 do end\n"
                      "    return random_word(), random_word(), random_word() end }\n")
                  .arg(i)
                  .toUtf8());
    }
  }

  void cleanupTestCase() {
    QDir(UserBoxes()).removeRecursively();
    std::filesystem::remove(BoxCacheFile());
  }

  void sameSeedSameProtocols() {
    const QMap<QString, QByteArray> a = Session(4294967295u);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(a.keys(), QStringList({"first.pro", "first.tes", "second.pro", "second.tes"}));
    for (const QByteArray& bytes : a) QVERIFY(bytes.contains("\r\n\r\n"));
    // Five hypothesis attempts each: the tasks are in the files.
    QVERIFY(a["first.pro"].contains(QByteArray("\xCF\xEE\xEF\xFB\xF2\xEA\xE0: 5\r\n")));
    QVERIFY(a["second.pro"].contains(QByteArray("\xCF\xEE\xEF\xFB\xF2\xEA\xE0: 5\r\n")));

    const QMap<QString, QByteArray> b = Session(4294967295u);
    QCOMPARE(b.keys(), a.keys());
    for (const QString& name : a.keys()) QVERIFY2(a[name] == b[name], qPrintable(name));

    // Another seed draws other boxes or other tasks: the files are not all the same.
    const QMap<QString, QByteArray> c = Session(20261216u);
    QVERIFY(c["first.pro"] != a["first.pro"] || c["second.pro"] != a["second.pro"]);
  }

  // The program itself: a bad seed is one line on standard error and exit status 2, before
  // any window is shown; a good one starts the splash.
  void commandLineSeed_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("letters") << QStringList{"--seed", "abc"} << false;
    QTest::newRow("negative") << QStringList{"--seed", "-1"} << false;
    QTest::newRow("too large") << QStringList{"--seed", "4294967296"} << false;
    QTest::newRow("far too large") << QStringList{"--seed=123456789012345678901234"} << false;
    QTest::newRow("plus sign") << QStringList{"--seed", "+5"} << false;
    QTest::newRow("empty") << QStringList{"--seed="} << false;
    QTest::newRow("missing") << QStringList{"--seed"} << false;
    QTest::newRow("largest") << QStringList{"--seed", "4294967295"} << true;
    QTest::newRow("zero, joined") << QStringList{"--seed=0"} << true;
  }
  void commandLineSeed() {
    QFETCH(QStringList, args);
    QFETCH(bool, accepted);
    QProcess vornax;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORNAX_TRACE", "1");  // each window shown is named on standard error
    env.insert("QT_QPA_PLATFORM", "offscreen");
    vornax.setProcessEnvironment(env);
    vornax.start(QStringLiteral(VORNAX_EXE), args);
    QVERIFY(vornax.waitForStarted());
    if (accepted) {
      QByteArray err;
      QTRY_VERIFY_WITH_TIMEOUT((err += vornax.readAllStandardError()).contains("shown F_zast"),
                               20000);
      vornax.kill();
      vornax.waitForFinished();
      return;
    }
    QVERIFY(vornax.waitForFinished(20000));
    QCOMPARE(vornax.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vornax.exitCode(), 2);
    const QByteArray err = vornax.readAllStandardError();
    QVERIFY2(err.startsWith("vornax: --seed") && err.endsWith("\n") && err.count('\n') == 1,
             err.constData());
    QVERIFY(!err.contains("shown"));
    QVERIFY(vornax.readAllStandardOutput().isEmpty());
  }
};

QTEST_MAIN(SeedTest)
#include "seed_test.moc"

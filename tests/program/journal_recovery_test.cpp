// The attempt journal with real processes: a program killed with SIGKILL in the middle of a
// session, then the real vornax started again, which must write exactly the files the save
// would have written; torn and foreign journals through vornax; and the message over the
// selection screen, told once.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <fstream>
#include <iterator>

#include "program/recovery.h"
#include "screen_util.h"
#include "workbench/journal.h"

using namespace vornax;
using namespace vornax::test;

namespace {

namespace fs = std::filesystem;

const QString kRecoveredName = QStringLiteral("Vornax — восстановлено");

fs::path P(const QString& s) {
  return fs::path(QFile::encodeName(s).toStdString());
}

QStringList Files(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A home folder, a state folder and a side folder for one test.
struct Places {
  QTemporaryDir root;
  QString home = root.filePath("home");
  QString state = root.filePath("state");
  QString journals = root.filePath("state/vornax");
  QString side = root.filePath("side");
  Places() {
    QDir().mkpath(home);
    QDir().mkpath(journals);
    QDir().mkpath(side);
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_STATE_HOME", state);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("VORNAX_TRACE", "1");
    return env;
  }
};

// What `process` writes on `channel` until it holds `until`, the process ends, or a minute
// passes (a limit for a hung process, not a measurement).
QByteArray ReadUntil(QProcess& process, QProcess::ProcessChannel channel, const QByteArray& until) {
  process.setReadChannel(channel);
  QByteArray got;
  QElapsedTimer clock;
  clock.start();
  while (!got.contains(until) && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
    process.waitForReadyRead(200);
    got += process.readAll();
  }
  return got;
}

// The journal driver started for `places` with `args`.
void StartDriver(QProcess& driver, const Places& places, const QStringList& args) {
  driver.setProcessEnvironment(places.Environment());
  driver.start(QStringLiteral(VORNAX_JOURNAL_DRIVER), args);
}

// Waits for the driver's "ready <code> <saved> <queued>" line; returns the line's words.
// `output` gets all it wrote, standard error too, for the failure's message.
QStringList DriverReady(QProcess& driver, QString& output) {
  const QByteArray out = ReadUntil(driver, QProcess::StandardOutput, "\n");
  output = QString::fromUtf8(out + driver.readAllStandardError());
  return QString::fromUtf8(out).trimmed().split(' ');
}

// Runs vornax until it has told the student about the recovery (its message window shown),
// then ends it. Returns what it wrote on standard error.
QString RunVornaxUntilTold(const Places& places) {
  QProcess vornax;
  vornax.setProcessEnvironment(places.Environment());
  vornax.setWorkingDirectory(places.root.path());
  vornax.start(QStringLiteral(VORNAX_EXE), {});
  if (!vornax.waitForStarted()) return "vornax did not start";
  QByteArray err = ReadUntil(vornax, QProcess::StandardError, "shown recoveryMessage");
  vornax.terminate();
  vornax.waitForFinished(10000);
  err += vornax.readAllStandardError();
  return QString::fromUtf8(err);
}

// A journal left by a program that died: box 12101, two testing attempts saved into
// `expected` (.tes) by the bench's own save, then a third one cut off in the middle of its
// record, as a power cut leaves it.
void LeaveTornJournal(const Places& places, const QString& expected) {
  AttemptJournal journal(P(places.journals), 999999);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  s.EnterBox("12101", "no");
  for (const char* in : {"3", "-12", "1000"}) {
    if (s.TestAttempts() == 2) QVERIFY(s.SaveProtocol(ProtocolKind::Testing, P(expected)).ok);
    s.SetText(Edit::E_int1, in);  // plain ASCII: the same in Windows-1251
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  const fs::path file = journal.Path();
  s.SetAttemptSink(nullptr);
  QVERIFY(fs::exists(file));
  fs::resize_file(file, fs::file_size(file) - 12);
}

}  // namespace

class JournalRecoveryTest : public QObject {
  Q_OBJECT
 private slots:
  void killedProgramIsRecoveredByTheNextStart() {
    Places places;
    QDir().mkpath(places.home + "/Documents");
    QProcess driver;
    QString output;
    StartDriver(driver, places, {places.side});
    QVERIFY(driver.waitForStarted());
    const QStringList ready = DriverReady(driver, output);
    QVERIFY2(ready.size() == 4 && ready[0] == "ready", qPrintable(output));
    const QString code = ready[1];
    QCOMPARE(ready[2], QStringLiteral("4"));  // the first box's attempt was given up
    QCOMPARE(ready[3], QStringLiteral("3"));
    const QString journal = QString::number(driver.processId()) + ".journal";
    QCOMPARE(Files(places.journals), QStringList{journal});

    ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
    QVERIFY(driver.waitForFinished(10000));
    QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
    QCOMPARE(Files(places.journals), QStringList{journal});

    const QString err = RunVornaxUntilTold(places);
    QVERIFY2(err.contains("shown recoveryMessage"), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("recovered 4 testing and 3 hypothesis attempts of box ") +
                          code),
             qPrintable(err));
    QCOMPARE(Files(places.journals), QStringList{});

    const QString folder = places.home + "/Documents/" + kRecoveredName;
    const QStringList recovered = Files(folder);
    QCOMPARE(recovered.size(), 2);
    const QRegularExpression name("^" + code + R"( \d{4}-\d\d-\d\d \d\d-\d\d\.(pro|tes)$)");
    for (const QString& f : recovered) {
      QVERIFY2(name.match(f).hasMatch(), qPrintable(f));
      const QString kind = f.right(3);
      QCOMPARE(ReadAll(folder + "/" + f), ReadAll(places.side + "/expected." + kind));
    }
  }

  // Killed while records wait in the writer's queue: what was on disk comes back, in order
  // and undamaged; what was still queued is lost, and nothing else.
  void killedWithRecordsQueuedLosesOnlyTheQueue() {
    Places places;
    QProcess driver;
    QString output;
    StartDriver(driver, places, {places.side, QStringLiteral("slow")});
    QVERIFY(driver.waitForStarted());
    const QStringList ready = DriverReady(driver, output);
    QVERIFY2(ready.size() == 4 && ready[0] == "ready", qPrintable(output));
    QCOMPARE(ready[2], QStringLiteral("6"));
    QVERIFY2(ready[3].toInt() > 0, "records were queued when the kill came");
    ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
    QVERIFY(driver.waitForFinished(10000));

    const QString err = RunVornaxUntilTold(places);
    const QRegularExpression said(
        QStringLiteral("recovered (\\d) testing and 0 hypothesis attempts of box %1 "
                       "\\(0 damaged records skipped\\)")
            .arg(ready[1]));
    const QRegularExpressionMatch m = said.match(err);
    QVERIFY2(m.hasMatch(), qPrintable(err));
    const int recovered = m.captured(1).toInt();
    // Those queued at the kill are lost (how many the writer took meanwhile depends on the
    // machine's speed); none is damaged or out of order.
    QVERIFY2(recovered >= 1 && recovered <= 6, qPrintable(m.captured(0)));
    const QString folder = places.home + "/" + kRecoveredName;
    const QStringList files = Files(folder);
    QCOMPARE(files.size(), 1);
    const QByteArray got = ReadAll(folder + "/" + files[0]);
    const QByteArray all = ReadAll(places.side + "/expected.tes");
    QVERIFY2(all.startsWith(got), got.constData());
  }

  void tornAndForeignJournalsThroughTheProgram() {
    Places places;  // no documents folder: the home folder takes the recovered files
    LeaveTornJournal(places, places.side + "/expected");
    QFile foreign(places.journals + "/4711.journal");
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    static const char kJunk[] = "GIF89a\x01\x00\x01\x00\n\x00\x00 not a journal";
    const QByteArray junk(kJunk, sizeof kJunk - 1);
    foreign.write(junk);
    foreign.close();

    const QString err = RunVornaxUntilTold(places);
    QVERIFY2(err.contains("shown recoveryMessage"), qPrintable(err));
    QVERIFY2(err.contains("recovered 2 testing and 0 hypothesis attempts of box 12101 "
                          "(1 damaged records skipped)"),
             qPrintable(err));
    QVERIFY2(err.contains("4711.journal is not a journal"), qPrintable(err));

    QCOMPARE(Files(places.journals), QStringList{"4711.journal.bad"});
    QCOMPARE(ReadAll(places.journals + "/4711.journal.bad"), junk);
    const QString folder = places.home + "/" + kRecoveredName;
    const QStringList recovered = Files(folder);
    QCOMPARE(recovered.size(), 1);
    QVERIFY(recovered[0].endsWith(".tes"));
    QCOMPARE(ReadAll(folder + "/" + recovered[0]), ReadAll(places.side + "/expected.tes"));
  }

  // In this process: the message stands over the selection screen the first time it is
  // shown, and only then; the journal of this run follows the bench and goes with "Да".
  void theStudentIsToldOnceOverTheSelectionScreen() {
    Places places;
    qputenv("HOME", QFile::encodeName(places.home));
    qputenv("XDG_STATE_HOME", QFile::encodeName(places.state));
    LeaveTornJournal(places, places.side + "/expected");

    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    // Nothing is read before the first frame, and then off the window's thread.
    QCOMPARE(Files(places.journals).size(), 1);
    p.Start();
    QVERIFY(!p.F_otkr.findChild<QMessageBox*>());
    QTRY_VERIFY(keeper.Recovered());
    QCOMPARE(Files(places.journals), QStringList{});
    QVERIFY(!p.F_otkr.findChild<QMessageBox*>());  // not over the splash
    p.F_zast.EndSplash();
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = p.F_otkr.findChild<QMessageBox*>("recoveryMessage")) && box->isVisible());
    const QString text = box->text();
    const QString folder = places.home + "/" + kRecoveredName;
    for (const QString& part :
         {QStringLiteral("ящиком № 12101"), QStringLiteral("тестирование — 2"),
          QStringLiteral("проверка гипотезы — 0"), QStringLiteral("журнала пропущено: 1"),
          QStringLiteral("«") + folder + QStringLiteral("»"), Files(folder).value(0)})
      QVERIFY2(!part.isEmpty() && text.contains(part), qPrintable(part + " in " + text));
    QVERIFY((box->geometry().center() - p.F_otkr.geometry().center()).manhattanLength() <= 4);
    QCOMPARE(box->windowModality(), Qt::WindowModal);

    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!p.F_otkr.findChild<QMessageBox*>());

    // To the bench and back: no second message; an attempt is journalled at once.
    Click(&p.F_otkr, "SB_ytv");
    p.F_pole.SetCycleInterval(10);
    Click(&p.F_pole, "I_jachik");
    QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
    const QString mine = QString::number(QCoreApplication::applicationPid()) + ".journal";
    QTRY_COMPARE(Files(places.journals), QStringList{mine});
    Click(&p.F_pole, "I_nb_1");
    QTRY_COMPARE(Files(places.journals), QStringList{});
    QTest::qWait(50);
    QVERIFY(!p.F_otkr.findChild<QMessageBox*>());

    Click(&p.F_otkr, "SB_ytv");
    Click(&p.F_pole, "I_jachik");
    QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
    QTRY_COMPARE(Files(places.journals), QStringList{mine});
    Click(&p.F_pole, "I_exit2");
    Hover(&p.F_pole, "I_po_d1");
    Click(&p.F_pole, "I_po_d2");  // "Да"
    QTRY_COMPARE(Files(places.journals), QStringList{});
  }
};

QTEST_MAIN(JournalRecoveryTest)
#include "journal_recovery_test.moc"

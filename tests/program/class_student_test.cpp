// The student's program with a class folder, driven through its real windows: who is working,
// every attempt in the class folder byte for byte as a save writes it, nothing lost while the
// share is gone, two students with one name side by side, the lesson's box preselected.
#include "program/class_student.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSettings>
#include <memory>

#include "classroom/class_folder.h"
#include "program/recovery.h"
#include "screen_util.h"
#include "screens/accessibility.h"
#include "workbench/journal.h"

namespace vornax::test {
namespace {

// Passed to SetCycleInterval each time Enter puts the bench on a box, so every attempt's cycle
// completes well inside the QTRY waits that follow it.
constexpr int kShortCycle = 30;
// Given to every ClassroomStudent here as its third argument; the share-failure tests wait with
// QTRY macros, whose default timeout is five seconds, for files to arrive once the share is back.
constexpr int kRetryMs = 100;

// An unopenable or missing file yields an empty array, so it never equals non-empty expected bytes
// and a QTRY_COMPARE simply keeps polling until the file appears.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What "Записать протокол" writes at this moment, saved into `dir`.
QByteArray ManualSave(const Program& p, ProtocolKind kind, const QString& dir) {
  // Every reference save goes to the same chosen path inside `dir`; the bytes are read back from
  // r.path, the path the save reports, rather than from `chosen`.
  const std::filesystem::path chosen = (dir + "/manual").toStdString();
  const SaveResult r = p.F_pole.State().SaveProtocol(kind, chosen);
  // qFatal aborts the whole test binary: without a reference save there is nothing to compare the
  // class folder against.
  if (!r.ok) qFatal("manual save failed: %s", r.Message().c_str());
  return Bytes(QString::fromStdString(r.path.string()));
}

// Makes `folder` read-only for this account, or writable again: its mode, and for root (who
// writes whatever the mode) the immutable flag, which stops root too.
bool ReadOnly(const QString& folder, bool readOnly) {
  // POSIX calls need the name in the local 8-bit file name encoding, which encodeName gives.
  const QByteArray path = QFile::encodeName(folder);
  // The mode before the flag comes and after it goes: an immutable folder's mode cannot change.
  bool ok = !readOnly || chmod(path.constData(), 0555) == 0;
  // Only root gets the immutable flag; for any other account the 0555 mode alone already refuses
  // writes.
  if (ok && geteuid() == 0) {
    // O_DIRECTORY makes the open fail on anything but a directory; the descriptor is only needed
    // for the two flag ioctls.
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and any other inode
    // flags are written back as they were.
    ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // On a filesystem that keeps no such flag this fails, ReadOnly returns false, and the
    // read-only row of aShareThatFailsLosesNothing turns that into a skip.
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
  }
  // When making the folder writable, 0755 is set only here, after the flag has been cleared, since
  // an immutable folder's mode cannot change.
  return ok && (readOnly || chmod(path.constData(), 0755) == 0);
}

// Scope guard that makes `folder` writable again on destruction, including when a failed QVERIFY
// or QTRY returns early from the test function, so the temporary directory can still be removed.
struct WritableAtEnd {
  QString folder;  // empty: nothing to do
  ~WritableAtEnd() {
    if (!folder.isEmpty()) ReadOnly(folder, false);
  }
};

// Polls with qWaitFor, which keeps processing events, until the identity dialog is the active
// modal widget; on timeout the result is nullptr, which StartAs checks.
TF_kto* IdentityWindow() {
  TF_kto* who = nullptr;
  const bool up = QTest::qWaitFor([&] {
    who = qobject_cast<TF_kto*>(QApplication::activeModalWidget());
    return who != nullptr;
  });
  return up ? who : nullptr;
}

// Clears with select-all and a Delete key press instead of setText, so the field receives real key
// events the way a student's typing does.
void Fill(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  Type(field, text);
}

// The splash skipped, the student says who they are, the selection screen comes.
void StartAs(Program& p, const QString& student, const QString& klass) {
  // The space key on F_zast skips the splash; the identity dialog is expected to come up modally
  // after that.
  p.Start();
  QTest::keyClick(&p.F_zast, Qt::Key_Space);
  TF_kto* who = IdentityWindow();
  QVERIFY(who);
  Fill(Get<QLineEdit>(who, "E_fio"), student);
  Fill(Get<QLineEdit>(who, "E_klass"), klass);
  Click(who, "B_ok");
  QTRY_VERIFY(p.F_otkr.isVisible());
}

// Preselect must accept the code before SB_ytv confirms; the short cycle interval is set only once
// F_pole is visible, on each entry.
void Enter(Program& p, const QString& code) {
  QVERIFY(p.F_otkr.Preselect(code));
  Click(&p.F_otkr, "SB_ytv");
  QTRY_VERIFY(p.F_pole.isVisible());
  p.F_pole.SetCycleInterval(kShortCycle);
}

// One attempt in the present mode: `text` typed into the first field, Enter, then the broom.
void Attempt(Program& p, const char* field, const QString& text) {
  // Return submits the text; I_metla appearing marks the attempt as finished, clicking it clears,
  // and I_jachik appearing marks the bench ready for the next attempt.
  auto* edit = Get<QLineEdit>(&p.F_pole, field);
  Type(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
  Click(&p.F_pole, "I_metla");
  QTRY_VERIFY(Shown(&p.F_pole, "I_jachik"));
}

class ClassStudentTest : public QObject {
  Q_OBJECT
 private slots:
  // Redirects both settings scopes and HOME into settings_, so no test reads or writes the real
  // configuration or home; the system file name is checked first, because after setPath it would
  // name the temporary folder instead.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The administrator's file is where the manual page says.
    QCOMPARE(
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Vornax", "class").fileName(),
        QStringLiteral("/etc/xdg/Vornax/class.conf"));
    QVERIFY(settings_.isValid());
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(QSettings::NativeFormat, scope, settings_.path());
    // What a student's program keeps on this computer goes into a home of this test's own.
    qputenv("HOME", QFile::encodeName(settings_.path()));
  }

  // Starts with no folder configured, stores one with surrounding spaces and expects it back
  // trimmed; the inner scope destroys conf so its value is written before being read, and clear()
  // leaves later tests with no configured folder.
  void theClassFolderComesFromTheSystemConfiguration() {
    QCOMPARE(ConfiguredClassFolder(), QString());
    {
      QSettings conf(QSettings::NativeFormat, QSettings::SystemScope, "Vornax", "class");
      conf.setValue("folder", "  /mnt/school/vornax ");
    }
    QCOMPARE(ConfiguredClassFolder(), QStringLiteral("/mnt/school/vornax"));
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Vornax", "class").clear();
  }

  void attemptsOnTwoBoxesArriveAsTheManualSaveWouldWriteThem() {
    QTemporaryDir share, manual;
    Program p(SourceAssets());
    ClassroomStudent cls(p, share.path(), kRetryMs);
    // The name's doubled inner space and trailing space are expected to be folded, giving the
    // folder name "Иванова Мария" under the class folder.
    StartAs(p, QStringLiteral("Иванова  Мария "), QStringLiteral("7б"));
    const QString folder = share.filePath(QStringLiteral("7б/Иванова Мария"));
    QCOMPARE(cls.StudentFolder(), folder);

    const struct {
      const char* code;
      QStringList tests, checks;
    } boxes[] = {{"11101", {"кот", "абв", "12"}, {"ток"}}, {"12101", {"лес"}, {"1", "2"}}};
    // Longest wait from a manual save to the delivered file matching it; only reported through
    // qInfo, never asserted.
    qint64 slowest = 0;
    for (const auto& box : boxes) {
      Enter(p, box.code);
      for (const QString& t : box.tests) {
        Attempt(p, "E_int1", t);
        QElapsedTimer since;
        since.start();
        const QByteArray expected = ManualSave(p, ProtocolKind::Testing, manual.path());
        QTRY_COMPARE(Bytes(folder + "/" + box.code + ".tes"), expected);
        slowest = std::max(slowest, since.elapsed());
      }
      Click(&p.F_pole, "I_prover_neakt");
      for (const QString& c : box.checks) {
        Attempt(p, "E_out1", c);
        const QByteArray expected = ManualSave(p, ProtocolKind::Checking, manual.path());
        QTRY_COMPARE(Bytes(folder + "/" + box.code + ".pro"), expected);
      }
      // Checking attempts must leave the delivered .tes file equal to a fresh testing save.
      QCOMPARE(Bytes(folder + "/" + box.code + ".tes"),
               ManualSave(p, ProtocolKind::Testing, manual.path()));
      // I_nb_1 leaves the bench for the selection screen, where the next box is entered.
      Click(&p.F_pole, "I_nb_1");
      QTRY_VERIFY(p.F_otkr.isVisible());
    }
    qInfo("slowest delivery after an attempt: %lld ms", slowest);
    // entryList sorts by name by default, so exactly these four files, one .tes and one .pro per
    // box, with nothing left over.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"11101.pro", "11101.tes", "12101.pro", "12101.tes"}));
    QVERIFY(!Shown(&p.F_pole, "L_notice"));

    // A new session on a box already worked on continues in new files.
    Enter(p, "11101");
    Attempt(p, "E_int1", QStringLiteral("ещё"));
    const QByteArray again = ManualSave(p, ProtocolKind::Testing, manual.path());
    // The second session on 11101 gets the " (2)" names, and its .pro file appears too, matching a
    // checking save even though no checks were made in it.
    QTRY_COMPARE(Bytes(folder + "/11101 (2).tes"), again);
    QCOMPARE(Bytes(folder + "/11101 (2).pro"),
             ManualSave(p, ProtocolKind::Checking, manual.path()));
    // The first session's file keeps its own content rather than being replaced by the new
    // session's.
    QVERIFY(Bytes(folder + "/11101.tes") != again);
  }

  // The three ways the share breaks: the whole share renamed away, the class folder replaced by a
  // plain file, and the student's folder made read-only.
  void aShareThatFailsLosesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("vanished") << "vanished";
    QTest::newRow("file in the way") << "file in the way";
    QTest::newRow("read-only") << "read-only";
  }
  void aShareThatFailsLosesNothing() {
    QFETCH(QString, how);
    QTemporaryDir root, manual;
    const QString share = root.filePath("share"), away = root.filePath("away");
    QVERIFY(QDir().mkpath(share));
    Program p(SourceAssets());
    ClassroomStudent cls(p, share, kRetryMs);
    StartAs(p, QStringLiteral("Петров Пётр"), QStringLiteral("8а"));
    const QString klass = share + "/8а", folder = klass + "/Петров Пётр";
    Enter(p, "11101");
    Attempt(p, "E_int1", QStringLiteral("раз"));
    // The first attempt must reach the share before it breaks, so the later comparison proves the
    // first file was brought up to date, not created late.
    QTRY_VERIFY(QFile::exists(folder + "/11101.tes"));

    // The share breaks in the middle of the lesson.
    if (how == "vanished") {
      QVERIFY(QDir().rename(share, away));
    } else if (how == "file in the way") {
      // An empty file named like the class folder stands where the folder was, so the student's
      // folder path cannot be created under it.
      QVERIFY(QDir().rename(klass, away));
      QFile in(klass);
      QVERIFY(in.open(QIODevice::WriteOnly));
    } else if (!ReadOnly(folder, true)) {
      QSKIP("root writes into read-only folders, and this disk keeps no immutable flag");
    }
    // Writable again however this test ends: an immutable folder outlives its temporary one.
    const WritableAtEnd writableAgain{how == "read-only" ? folder : QString()};
    Attempt(p, "E_int1", QStringLiteral("два"));
    // A failed delivery shows L_notice with UnavailableText and also announces it, as
    // LastAnnouncement checks.
    QTRY_VERIFY(Shown(&p.F_pole, "L_notice"));
    QCOMPARE(Text(&p.F_pole, "L_notice"), ClassroomStudent::UnavailableText());
    QCOMPARE(LastAnnouncement(&p.F_pole), ClassroomStudent::UnavailableText());
    Click(&p.F_pole, "I_prover_neakt");
    Attempt(p, "E_out1", QStringLiteral("три"));
    QVERIFY(p.F_pole.isVisible());  // no dialog, the bench goes on
    // Saved while the share is still broken, these reference bytes include the attempts made
    // during the outage.
    const QByteArray tes = ManualSave(p, ProtocolKind::Testing, manual.path());
    const QByteArray pro = ManualSave(p, ProtocolKind::Checking, manual.path());

    // The share is back: everything arrives, the line goes.
    if (how == "vanished") {
      QVERIFY(QDir().rename(away, share));
    } else if (how == "file in the way") {
      QVERIFY(QFile::remove(klass));
      QVERIFY(QDir().rename(away, klass));
    } else {
      QVERIFY(ReadOnly(folder, false));
    }
    // Both files arrive with every attempt once the share is back, and the file count that follows
    // shows no " (2)" duplicates were made.
    QTRY_COMPARE(Bytes(folder + "/11101.tes"), tes);
    QTRY_COMPARE(Bytes(folder + "/11101.pro"), pro);
    QTRY_VERIFY(!Shown(&p.F_pole, "L_notice"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"11101.pro", "11101.tes"}));
  }

  // Files already set aside on this computer, for this student and for another one, are delivered
  // when the share appears.
  void whatThisComputerKeptArrivesOnceTheShareIsThere() {
    // This account's files only: its home is a temporary folder for this test.
    QTemporaryDir home;
    // Restores HOME when the test ends, however it ends, since initTestCase pointed it elsewhere
    // for the other tests.
    struct Home {
      QByteArray old = qgetenv("HOME");
      ~Home() { qputenv("HOME", old); }
    } restore;
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString aside = RecoveryFolder();
    QVERIFY(aside.startsWith(home.path()));
    const QString mine = aside + "/7б/Иванова Мария", other = aside + "/7б/Петров Пётр";
    QVERIFY(QDir().mkpath(mine));
    QVERIFY(QDir().mkpath(other));
    const auto put = [](const QString& path, const QByteArray& bytes) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    put(mine + "/21101.tes", "T1");
    put(mine + "/21101.pro", "P1");
    // A recovered file whose name carries extra text after the box code is expected to arrive in
    // the class folder named just 11101.tes.
    put(other + "/11101 2026-12-16 09-05.tes", "R1");  // recovered from a killed lesson

    QTemporaryDir root;
    const QString share = root.filePath("share");  // not mounted yet
    {
      // The inner scope ends the program and its classroom student before HOME is restored and the
      // temporary folders go.
      Program p(SourceAssets());
      ClassroomStudent cls(p, share, kRetryMs);
      StartAs(p, QStringLiteral("Иванова Мария"), QStringLiteral("7б"));
      Enter(p, "11101");
      QTRY_VERIFY(Shown(&p.F_pole, "L_notice"));
      QCOMPARE(Text(&p.F_pole, "L_notice"), ClassroomStudent::UnavailableText());
      // While the share is missing the set-aside file stays where it is.
      QCOMPARE(Bytes(mine + "/21101.tes"), QByteArray("T1"));  // kept while the share is away

      QVERIFY(QDir().mkpath(share));
      const QString folder = share + "/7б/Иванова Мария";
      QTRY_COMPARE(Bytes(folder + "/21101.tes"), QByteArray("T1"));
      QTRY_COMPARE(Bytes(folder + "/21101.pro"), QByteArray("P1"));
      // The other student's set-aside file is delivered too, into that student's own folder, not
      // only the signed-in student's files.
      QTRY_COMPARE(Bytes(share + "/7б/Петров Пётр/11101.tes"), QByteArray("R1"));
      QTRY_VERIFY(!Shown(&p.F_pole, "L_notice"));
      // Once delivered, both set-aside folders are left empty.
      QCOMPARE(QDir(mine).entryList(QDir::Files), QStringList());
      QCOMPARE(QDir(other).entryList(QDir::Files), QStringList());
    }
  }

  // A journal left by an earlier run, owned by one student, is delivered to that student's folder
  // even when someone else signs in next.
  void aKilledLessonsJournalReachesTheClassFolderAtTheNextStart() {
    QTemporaryDir home;
    struct Env {
      QByteArray home = qgetenv("HOME"), state = qgetenv("XDG_STATE_HOME");
      ~Env() {
        qputenv("HOME", home);
        qputenv("XDG_STATE_HOME", state);
      }
    } restore;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath("state")));
    // What a program killed in the middle of the lesson left: its journal, told who worked.
    std::string expected;
    {
      AttemptJournal journal(JournalFolder(), 999999);
      // The owner recorded here, not the student who signs in later, decides the destination
      // folder.
      journal.OwnerNamed("7б", "Иванова Мария");
      WorkbenchState s;
      s.SetAttemptSink(&journal);
      s.EnterBox("12101", "no");
      // Each pass is one full attempt: process the input, then clear, as the bench does on screen.
      for (const char* in : {"3", "-12"}) {
        s.SetText(Edit::E_int1, in);
        s.StartProcessing();
        s.FinishProcessing();
        s.StartClearing();
        s.FinishClearing();
      }
      expected = s.ProtocolFileText(ProtocolKind::Testing);
      // Detaches the journal from the state before the block ends and both are destroyed.
      s.SetAttemptSink(nullptr);
    }
    QTemporaryDir share;
    Program p(SourceAssets());
    JournalKeeper keeper(p);
    ClassroomStudent cls(p, share.path(), kRetryMs);
    // The set-aside delivery is tied to the keeper, which is created first for this reason.
    cls.DeliverSetAsideAfter(keeper);
    StartAs(p, QStringLiteral("Петров Пётр"), QStringLiteral("7б"));  // another student now
    const QString folder = share.filePath(QStringLiteral("7б/Иванова Мария"));
    QTRY_COMPARE(Bytes(folder + "/12101.tes"), QByteArray::fromStdString(expected));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"12101.tes"});
    QTRY_COMPARE(QDir(RecoveryFolder() + "/7б/Иванова Мария").entryList(QDir::Files),
                 QStringList());
  }

  // Two programs with one student and class name on one share: their files must not overwrite each
  // other.
  void twoStudentsWithOneNameKeepBothTheirFiles() {
    QTemporaryDir share, manual;
    Program first(SourceAssets()), second(SourceAssets());
    ClassroomStudent a(first, share.path(), kRetryMs), b(second, share.path(), kRetryMs);
    StartAs(first, QStringLiteral("Смирнов Иван"), QStringLiteral("7б"));
    StartAs(second, QStringLiteral("Смирнов Иван"), QStringLiteral("7б"));
    Enter(first, "11101");
    Enter(second, "11101");
    Attempt(first, "E_int1", QStringLiteral("первый"));
    Attempt(second, "E_int1", QStringLiteral("второй"));
    Attempt(first, "E_int1", QStringLiteral("снова"));
    const QByteArray mine = ManualSave(first, ProtocolKind::Testing, manual.path());
    const QByteArray theirs = ManualSave(second, ProtocolKind::Testing, manual.path());
    const QString folder = share.filePath(QStringLiteral("7б/Смирнов Иван"));
    // Four files means a .tes and a .pro for each program; Settle on each then lets pending writes
    // finish before the contents are read.
    QTRY_COMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
    a.Settle(5000);
    b.Settle(5000);
    const QByteArray one = Bytes(folder + "/11101.tes"), two = Bytes(folder + "/11101 (2).tes");
    // Which program got the " (2)" names depends on timing, so either assignment is accepted.
    QVERIFY2((one == mine && two == theirs) || (one == theirs && two == mine),
             "each computer's attempts are in a file of their own");
  }

  void identityRefusesUnsafeNamesAndRemembersAGoodOne_data() {
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("klass");
    // The empty row is the accepted case; the other rows name a word the refusal message must
    // contain.
    QTest::addColumn<QString>("problem");  // a word of the message; empty: accepted
    QTest::newRow("empty name") << ""
                                << "7б"
                                << "Заполните";
    QTest::newRow("empty class") << "Иванов Иван"
                                 << " "
                                 << "Заполните";
    QTest::newRow("slash") << "Иванов/Иван"
                           << "7б"
                           << "косую";
    QTest::newRow("dot dot class") << "Иванов Иван"
                                   << ".."
                                   << "точки";
    // Sixty-one characters, one more than the limit the message names.
    QTest::newRow("too long") << QString(61, QChar(0x436)) << "7б"
                              << "не больше 60";
    QTest::newRow("good") << "Иванов Иван"
                          << "7б"
                          << "";
  }
  void identityRefusesUnsafeNamesAndRemembersAGoodOne() {
    QFETCH(QString, student);
    QFETCH(QString, klass);
    QFETCH(QString, problem);
    // Clears what a previous row remembered so the dialog starts empty and the accepted case
    // proves its own values were stored.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vornax", "class").clear();
    DiskWriter writer;
    TF_kto who(nullptr, &writer);
    who.show();
    Fill(Get<QLineEdit>(&who, "E_fio"), student);
    Fill(Get<QLineEdit>(&who, "E_klass"), klass);
    Click(&who, "B_ok");
    if (problem.isEmpty()) {
      QCOMPARE(who.result(), int(QDialog::Accepted));
      // Saving is done through the writer, so Flush must run before a new dialog can read the
      // remembered values.
      writer.Flush();  // remembered by the writer, not by the window's thread
      TF_kto next;     // the next start of this account
      QCOMPARE(Text(&next, "E_fio"), student);
      QCOMPARE(Text(&next, "E_klass"), klass);
    } else {
      QVERIFY(who.isVisible());
      QVERIFY(Shown(&who, "L_problem"));
      QVERIFY2(Text(&who, "L_problem").contains(problem), qPrintable(Text(&who, "L_problem")));
    }
  }

  void theLessonsBoxIsPreselectedAndAnotherCanBeChosen() {
    QTemporaryDir share;
    // The lesson's list for class 7б; the first code is expected to be preselected on the
    // selection screen.
    QVERIFY(WriteLessonBoxes((share.path() + "/7б").toStdString(), {"21203", "11101"}).ok);
    Program p(SourceAssets());
    ClassroomStudent cls(p, share.path(), kRetryMs);
    StartAs(p, QStringLiteral("Иванова Мария"), QStringLiteral("7б"));
    QTRY_COMPARE(p.F_otkr.SelectedCode(), QStringLiteral("21203"));
    // A code not in the lesson's list can still be chosen, and the bench enters it.
    QVERIFY(p.F_otkr.Preselect("11102"));
    Click(&p.F_otkr, "SB_ytv");
    QTRY_VERIFY(p.F_pole.isVisible());
    QCOMPARE(QString::fromStdString(p.F_pole.State().CurrentCode()), QStringLiteral("11102"));
  }

 private:
  // Lives as long as the test object, so settings for both scopes and the redirected HOME persist
  // across all test functions.
  QTemporaryDir settings_;
};

}  // namespace
}  // namespace vornax::test

// QTEST_MAIN creates the application object and runs each private slot as a test, initTestCase
// first.
QTEST_MAIN(vornax::test::ClassStudentTest)
#include "class_student_test.moc"

// The window's thread never syncs a disk, Qt's own writes included: the student says who they
// are (remembered settings), works on the bench (the journal, the class folder) and saves a
// protocol through the save dialog (its history in Qt's settings). The system's sync calls are
// replaced in this program by ones that note the thread they run on.
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>

#include "program/class_student.h"
#include "program/recovery.h"
#include "screen_util.h"

namespace {

const long kWindowThread = syscall(SYS_gettid);  // static initialisation runs on the main thread
std::atomic<int> windowSyncs{0}, otherSyncs{0};

void Note() {
  (syscall(SYS_gettid) == kWindowThread ? windowSyncs : otherSyncs)++;
}

}  // namespace

// Every library of the program (Qt's too) calls these instead of the C library's.
extern "C" int fsync(int fd) {
  Note();
  return static_cast<int>(syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
  Note();
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}
extern "C" int syncfs(int fd) {
  Note();
  return static_cast<int>(syscall(SYS_syncfs, fd));
}

namespace vornax::test {
namespace {

class WindowSyncTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(root_.isValid());
    qputenv("HOME", QFile::encodeName(root_.filePath("home")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root_.filePath("state")));
    QDir().mkpath(root_.filePath("home"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.filePath("config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, root_.filePath("system"));
  }

  void aLessonWithASaveNeverSyncsOnTheWindowsThread() {
    const QString share = root_.filePath("share");
    QDir().mkpath(share);
    {
      Program p(SourceAssets());
      JournalKeeper keeper(p);
      ClassroomStudent cls(p, share, 100);
      p.Start();
      QTest::keyClick(&p.F_zast, Qt::Key_Space);
      TF_kto* who = nullptr;
      QVERIFY(QTest::qWaitFor([&] {
        return (who = qobject_cast<TF_kto*>(QApplication::activeModalWidget())) != nullptr;
      }));
      Get<QLineEdit>(who, "E_fio")->setText(QStringLiteral("Иванова Мария"));
      Get<QLineEdit>(who, "E_klass")->setText(QStringLiteral("7б"));
      Click(who, "B_ok");
      QTRY_VERIFY(p.F_otkr.isVisible());
      QVERIFY(p.F_otkr.Preselect(QStringLiteral("11105")));
      Click(&p.F_otkr, "SB_ytv");
      QTRY_VERIFY(p.F_pole.isVisible());
      p.F_pole.SetCycleInterval(5);
      for (const char* word : {"кот", "пёс"}) {
        auto* edit = Get<QLineEdit>(&p.F_pole, "E_int1");
        Type(edit, QString::fromUtf8(word));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
        Click(&p.F_pole, "I_metla");
        QTRY_VERIFY(Shown(&p.F_pole, "I_jachik"));
      }
      SaveAs(p.F_pole, kTes, root_.filePath("saved"));
      QTRY_COMPARE(p.writer.Pending(), 0u);
      cls.Settle(5000);
      QVERIFY(QFile::exists(root_.filePath("saved.tes")));
      QVERIFY(QFile::exists(share + "/7б/Иванова Мария/11105.tes"));
      QCOMPARE(windowSyncs.load(), 0);
    }
    // The writer's thread did sync: the journal, the save, the settings, Qt's history.
    QVERIFY(otherSyncs.load() > 0);
    QCOMPARE(windowSyncs.load(), 0);
    QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vornax", "class")
                 .value("student")
                 .toString(),
             QStringLiteral("Иванова Мария"));
    const QStringList history =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "QtProject")
            .value("FileDialog/history")
            .toStringList();
    QVERIFY2(!history.isEmpty(), "the dialog's history is kept, by the writer");
  }

 private:
  QTemporaryDir root_;
};

}  // namespace
}  // namespace vornax::test

QTEST_MAIN(vornax::test::WindowSyncTest)
#include "window_sync_test.moc"

// The window never waits for a disk: a save and a journal record while every sync of the disk
// is held, the window counted turning meanwhile; the quiet line of a journal that cannot be
// kept; the recovery message of many journals fitting a small screen.
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>

#include "held_disk.h"
#include "program/recovery.h"
#include "screen_util.h"
#include "screens/accessibility.h"
#include "storage/durable_file.h"
#include "workbench/journal.h"

using namespace vornax;
using namespace vornax::test;

namespace {

namespace fs = std::filesystem;

// Counts the window's turns (a timer's ticks and its paintings) while a sync is held, and lets
// the sync go after `turns` of them.
class TurnCounter : public QObject {
 public:
  TurnCounter(QWidget* window, int turns) : window_(window), turns_(turns) {
    window->installEventFilter(this);
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!HeldDisk::Waiting()) return;
      ++ticks;
      waitCursor = waitCursor || window_->cursor().shape() == Qt::WaitCursor;
      window_->update();
      if (ticks >= turns_ && paints > 0) HeldDisk::Release();
    });
    timer_.start();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && HeldDisk::Waiting()) ++paints;
    return false;
  }
  int ticks = 0, paints = 0;
  bool waitCursor = false;

 private:
  QWidget* window_;
  int turns_;
  QTimer timer_;
};

// A home and a state folder for one test, in the environment of this process.
struct Places {
  QTemporaryDir root;
  QString home = root.filePath("home");
  QString state = root.filePath("state");
  Places() {
    QDir().mkpath(home);
    QDir().mkpath(state);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
  }
};

void ToTheBench(Program& p) {
  p.F_pole.SetCycleInterval(5);
  p.Start();
  p.F_zast.EndSplash();
  Click(&p.F_otkr, "SB_ytv");
  QTRY_VERIFY(p.F_pole.isVisible());
}

void Attempt(Program& p, const QString& input) {
  auto* field = Get<QLineEdit>(&p.F_pole, "E_int1");
  if (field->isVisible()) {
    field->setFocus();
    Type(field, input);
  }
  Click(&p.F_pole, "I_jachik");
  QTRY_VERIFY(Shown(&p.F_pole, "I_metla"));
  Click(&p.F_pole, "I_metla");
  QTRY_VERIFY(Shown(&p.F_pole, "I_jachik"));
}

QStringList Files(const QString& dir) {
  return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// A journal a killed program left: box 11105, `attempts` testing attempts.
void LeaveJournal(const QString& journals, pid_t pid, int attempts) {
  AttemptJournal journal(fs::path(QFile::encodeName(journals).toStdString()), pid);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  s.EnterBox("11105", "no");
  for (int n = 0; n < attempts; ++n) {
    s.SetText(Edit::E_int1, "abc");
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  s.SetAttemptSink(nullptr);
}

}  // namespace

class DurableScreensTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    HeldDisk::Release();
    SetSyncCall(nullptr);
  }

  // The save's sync is held: the hourglass is up, the window turns and paints; once the disk
  // answers the file holds the protocol and the hourglass goes.
  void aSaveOnASlowDiskLeavesTheWindowTurning() {
    Places places;
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    ToTheBench(p);
    Attempt(p, QStringLiteral("кот"));
    QTRY_COMPARE(p.writer.Pending(), 0u);

    HeldDisk::Hold();
    TurnCounter counter(&p.F_pole, 10);
    const QString target = places.root.filePath("prot");
    WhenModal<QFileDialog>([target](QFileDialog* d) {
      d->selectNameFilter(QStringLiteral("протокол тестирования (*.tes)"));
      Get<QLineEdit>(d, "fileNameEdit")->setText(target);
      static_cast<QDialog*>(d)->accept();
    });
    Click(&p.F_pole, "I_zp_2");  // returns when the writer has answered

    QVERIFY2(counter.ticks >= 10, qPrintable(QString::number(counter.ticks)));
    QVERIFY(counter.paints > 0);
    QVERIFY(counter.waitCursor);
    QVERIFY(!p.F_pole.Saving());
    QCOMPARE(p.F_pole.cursor().shape(), Qt::ArrowCursor);
    QFile saved(target + ".tes");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(),
             p.F_pole.State().ProtocolFileText(ProtocolKind::Testing));
  }

  // An attempt's record waits for a held sync while the bench goes on through its work
  // cycle; when the disk answers, the journal holds every attempt in order.
  void aJournalRecordOnASlowDiskLeavesTheBenchWorking() {
    Places places;
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    ToTheBench(p);
    HeldDisk::Hold();
    TurnCounter counter(&p.F_pole, 1000000);  // counts only; the test lets the disk go
    Attempt(p, QStringLiteral("кот"));
    Attempt(p, QStringLiteral("слон"));  // a whole work cycle while the first record waits
    QVERIFY(HeldDisk::Waiting());
    QVERIFY(counter.ticks > 0);
    QCOMPARE(p.F_pole.State().TestAttempts(), 2);
    HeldDisk::Release();
    QTRY_COMPARE(p.writer.Pending(), 0u);
    const QString journals = places.state + "/vornax";
    QCOMPARE(Files(journals).size(), 1);
    QFile f(journals + "/" + Files(journals)[0]);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(ReadJournal(f.readAll().toStdString()).test.rows,
             p.F_pole.State().TestProtocol().rows);
  }

  // A journal that cannot be kept (a file where its folder should be): the quiet line says so
  // once, the screen reader hears it, no dialog stops the work, attempts go on.
  void aJournalThatCannotBeKeptIsShownInTheQuietLine() {
    Places places;
    QFile blocker(places.state + "/vornax");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    ToTheBench(p);
    auto* line = Get<QLabel>(&p.F_pole, "L_notice");
    QVERIFY(!line->isVisible());
    Attempt(p, QStringLiteral("кот"));
    QTRY_VERIFY(line->isVisible());
    const QString prefix = QStringLiteral("Попытки не сохраняются автоматически: ");
    const QString notice = line->toolTip();
    QVERIFY2(notice.startsWith(prefix + places.state + "/vornax: "), qPrintable(notice));
    QVERIFY2(notice.contains(QRegularExpression(QStringLiteral("[а-я]{3}"))),
             qPrintable(notice));  // the reason is Russian
    QCOMPARE(LastAnnouncement(&p.F_pole), notice);
    static QStringList alerts;
    alerts.clear();
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
          auto* label = qobject_cast<QLabel*>(e->object());
          if (e->type() == QAccessible::Alert && label) alerts << label->text();
        });
    for (const char* in : {"слон", "аист"}) Attempt(p, QString::fromUtf8(in));
    QAccessible::installUpdateHandler(before);
    QCOMPARE(p.F_pole.State().TestAttempts(), 3);
    QCOMPARE(line->toolTip(), notice);  // once: not repeated, not announced again
    QVERIFY2(!alerts.contains(notice), qPrintable(alerts.join(" | ")));
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!qobject_cast<QMessageBox*>(w) || !w->isVisible(), "no dialog");
  }

  // Without $HOME the recovered files go under the account's own home, where the journal is
  // kept too, never into "/".
  void withoutHomeRecoveryUsesTheAccountsHome() {
    const QByteArray saved = qgetenv("HOME");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_STATE_HOME");
    const QString account = QFile::decodeName(getpwuid(getuid())->pw_dir);
    const QString folder = RecoveryFolder();
    const QString journals = QFile::decodeName(JournalFolder().c_str());
    qputenv("HOME", saved);
    qputenv("XDG_STATE_HOME", savedState);
    QVERIFY2(folder.startsWith(account + "/"), qPrintable(folder));
    QVERIFY(folder.endsWith(QStringLiteral("/Vornax — восстановлено")));
    QCOMPARE(journals, account + "/.local/state/vornax");
  }

  // At start, once recovery has run, the recovery folder loses the hidden files a killed save
  // left there, and keeps those of running programs.
  void theStartRemovesStaleTemporaryFilesOfKnownFolders() {
    Places places;
    const QString folder = places.home + QStringLiteral("/Vornax — восстановлено");
    QDir().mkpath(folder);
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const QString stale = QStringLiteral(".p.tes.%1-0.tmp").arg(child);
    const QString running = QStringLiteral(".p.tes.%1-0.tmp").arg(getppid());
    for (const QString& name : {stale, running}) {
      QFile f(folder + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    p.Start();
    QTRY_VERIFY(keeper.Recovered());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{running});
  }

  // A name too long for a file is explained in the save dialog as it is typed (the dialog's
  // button alone greys out without a word).
  void aTooLongNameIsExplainedInTheSaveDialog() {
    Places places;
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    ToTheBench(p);
    struct Case {
      QString name;
      bool explained;
    };
    const QList<Case> cases = {
        {QString(300, 'a'), true},
        {QString(251, 'a'), false},  // with ".tes": 255 bytes, the most a name holds
        {QString(252, 'a'), true},
        {QString(126, QChar(0x0436)), true},  // "ж" × 126: 252 bytes and the extension
        {QString(125, QChar(0x0436)), false},
        {QStringLiteral("протокол"), false},
    };
    QStringList seen;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
      auto* name = Get<QLineEdit>(d, "fileNameEdit");
      auto* why = Get<QLabel>(d, "nameTooLong");
      for (const Case& c : cases) {
        name->setText(c.name);
        seen << QStringLiteral("%1 %2").arg(c.name.size()).arg(why->isVisibleTo(d));
        if (c.explained != why->isVisibleTo(d)) continue;
        if (c.explained && !why->text().contains(QStringLiteral("255"))) seen << why->text();
      }
      d->reject();
    });
    Click(&p.F_pole, "I_zp_2");
    QCOMPARE(seen, (QStringList{"300 1", "251 0", "252 1", "126 1", "125 0", "8 0"}));
  }

  // Every picture of the bench missing: the list goes into "Подробнее", the box fits the
  // screen with its button on it.
  void theMissingPicturesMessageFitsTheScreen() {
    QTemporaryDir empty;
    const AssetLocator assets({empty.path()});
    TF_pole bench(assets);
    auto* box = bench.findChild<QMessageBox*>(QStringLiteral("MissingPictures"));
    QVERIFY(box && box->isVisible());
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(box->frameGeometry().height() <= screen.height(),
             qPrintable(QString::number(box->frameGeometry().height())));
    const QWidget* ok = box->button(QMessageBox::Ok);
    QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    for (const char* name : {"pole_86.jpg", "b3_ex_01.jpg"})
      QVERIFY2(box->detailedText().contains(QLatin1String(name)), name);
  }

  // Eight interrupted sessions: the message over the selection screen keeps its button on a
  // screen the size of this test's (the offscreen platform's), the full list in "Подробнее".
  void theRecoveryMessageOfManyJournalsFitsTheScreen() {
    Places places;
    const QString journals = places.state + "/vornax";
    for (pid_t pid = 900001; pid <= 900008; ++pid) LeaveJournal(journals, pid, 3);
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    JournalKeeper keeper(p);
    p.Start();
    p.F_zast.EndSplash();
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = p.F_otkr.findChild<QMessageBox*>("recoveryMessage")) && box->isVisible());
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(
        box->frameGeometry().height() <= screen.height(),
        qPrintable(
            QStringLiteral("%1 > %2").arg(box->frameGeometry().height()).arg(screen.height())));
    const QWidget* ok = box->button(QMessageBox::Ok);
    QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    QCOMPARE(box->detailedText().count(QStringLiteral("ящиком № 11105")), 8);
    QVERIFY(box->text().contains(QStringLiteral("Подробнее")));
  }
};

QTEST_MAIN(DurableScreensTest)
#include "durable_screens_test.moc"

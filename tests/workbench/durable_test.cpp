// Durable files and the writer thread: order kept, the asking thread never waits for a slow
// disk, failing folders reported; stale temporary files of dead saves; oversized and overlong
// journals; the home folder without $HOME.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "held_disk.h"
#include "storage/disk_writer.h"
#include "storage/durable_file.h"
#include "workbench/journal.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

class Durable : public TempFolderTest {
 protected:
  void TearDown() override {
    HeldDisk::Restore();
    TempFolderTest::TearDown();
  }
};

// While the disk holds every sync, the bench goes on making attempts and asks for a save: no
// call waits. Once the disk answers, every record is there in order and the save holds the
// protocol as it stood when it was asked for.
TEST_F(Durable, ASlowDiskHoldsUpNoCallAndLosesNothing) {
  DiskWriter writer;
  std::ostringstream warnings;
  AttemptJournal journal(dir_ / "state", 77, &warnings, &writer);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  HeldDisk::Hold();
  FirstAttempt(s, "11105", "аист");
  Clear(s);
  HeldDisk::WaitForASync();  // the writer is stuck in the header's sync now
  std::string expected;
  for (int n = 0; n < 20; ++n) {
    s.SetText(Edit::E_int1, W(n % 2 ? "кот" : "слон"));
    Process(s);
    Clear(s);
    if (n == 9) {
      expected = s.ProtocolFileText(ProtocolKind::Testing);
      writer.Replace(dir_ / "saved.tes", expected);
    }
  }
  // Everything was asked for and nothing is done: all of it waits behind the held sync.
  EXPECT_EQ(s.TestAttempts(), 21);
  EXPECT_GE(writer.Pending(), 22u);
  EXPECT_FALSE(fs::exists(dir_ / "saved.tes"));
  HeldDisk::Release();
  writer.Flush();
  EXPECT_EQ(writer.Pending(), 0u);
  EXPECT_GE(HeldDisk::syncs, 22) << "every record and the save were synced";
  EXPECT_EQ(ReadJournal(ReadFile(journal.Path())).test.rows, s.TestProtocol().rows);
  EXPECT_EQ(ReadFile(dir_ / "saved.tes"), expected);
  EXPECT_TRUE(warnings.str().empty()) << warnings.str();
}

// Jobs run in the order they were queued, whoever queued them; each save's answer comes after
// its bytes are in place.
TEST_F(Durable, TheWriterKeepsTheOrder) {
  std::vector<std::string> done;
  std::mutex m;
  {
    DiskWriter writer;
    for (int n = 0; n < 5; ++n) {
      writer.Replace(dir_ / "p.tes", "version " + std::to_string(n), [&, n](const SaveResult& r) {
        std::lock_guard<std::mutex> lock(m);
        done.push_back("save " + std::to_string(n) + (r.ok ? " ok " : " failed ") +
                       ReadFile(dir_ / "p.tes"));
      });
      writer.Post([&, n] {
        std::lock_guard<std::mutex> lock(m);
        done.push_back("job " + std::to_string(n));
      });
    }
  }  // the destructor finishes the queue
  ASSERT_EQ(done.size(), 10u);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(done[2 * n], "save " + std::to_string(n) + " ok version " + std::to_string(n));
    EXPECT_EQ(done[2 * n + 1], "job " + std::to_string(n));
  }
  EXPECT_EQ(Names(dir_), std::set<std::string>{"p.tes"}) << "no temporary file stays";
}

// A folder that fails is known as failing (with the Russian reason) until a write into it
// works again; the listener hears each turn once.
TEST_F(Durable, AFailingFolderIsKnownUntilAWriteWorks) {
  DiskWriter writer;
  std::vector<std::string> heard;
  std::mutex m;
  writer.SetTargetListener([&](const fs::path& folder, const DiskWriter::TargetState& st) {
    std::lock_guard<std::mutex> lock(m);
    heard.push_back(folder.filename().string() + (st.failing ? " failing: " + st.reason : " ok"));
  });
  const fs::path away = dir_ / "class";
  for (int n = 0; n < 3; ++n) writer.Replace(away / "a.tes", "x");
  writer.Flush();
  const DiskWriter::TargetState failing = writer.StateOf(away);
  EXPECT_TRUE(failing.failing);
  EXPECT_EQ(failing.failures, 3);
  EXPECT_EQ(failing.reason, "нет такой папки");
  EXPECT_FALSE(writer.StateOf(dir_).failing) << "other folders are not concerned";

  fs::create_directories(away);
  writer.Replace(away / "a.tes", "x");
  writer.Flush();
  EXPECT_FALSE(writer.StateOf(away).failing);
  EXPECT_EQ(heard, (std::vector<std::string>{"class failing: нет такой папки", "class ok"}));
}

// The id of a process that has ended.
pid_t DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(SaveTempName, OnlyTheSavesOwnShape) {
  const struct {
    const char* name;
    pid_t pid;  // 0: not such a name
  } cases[] = {
      {".p.tes.4242-0.tmp", 4242},
      {".my.file-1.tes.17-123.tmp", 17},
      {".a.1-2.tmp", 1},
      {"p.tes.4242-0.tmp", 0},    // not hidden
      {".p.tes.4242-0.tmpx", 0},  // not ours
      {".p.tes.4242.tmp", 0},     // no counter
      {".p.tes.-1.tmp", 0},       // no process id
      {".p.tes.42x2-0.tmp", 0},   // not a number
      {".p.tes.0-0.tmp", 0},      // no process has id 0
      {".4242-0.tmp", 0},         // no name before it
      {".p.tes.99999999999-0.tmp", 0},
  };
  for (const auto& c : cases) {
    pid_t pid = 0;
    EXPECT_EQ(IsSaveTempName(c.name, &pid), c.pid != 0) << c.name;
    if (c.pid) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

// What a kill in the middle of a save leaves is removed by the next save into that folder:
// only the hidden files of processes that are gone, never a running one's, a link or another
// file.
TEST_F(Durable, TheNextSaveRemovesOnlyStaleTemporaryFilesOfDeadProcesses) {
  const pid_t dead = DeadPid(), alive = getppid();
  const std::string deadFile = ".p.tes." + std::to_string(dead) + "-0.tmp";
  const std::string aliveFile = ".p.tes." + std::to_string(alive) + "-0.tmp";
  const std::string otherFile = ".notes." + std::to_string(dead) + ".txt";
  const std::string linkFile = ".q.tes." + std::to_string(dead) + "-1.tmp";
  for (const std::string& f : {deadFile, aliveFile, otherFile}) WriteFile(dir_ / f, "half");
  WriteFile(dir_ / "kept.txt", "the student's");
  fs::create_symlink(dir_ / "kept.txt", dir_ / linkFile);

  ASSERT_TRUE(WriteFileSafely(dir_ / "p.tes", "new").ok);
  EXPECT_EQ(Names(dir_),
            (std::set<std::string>{aliveFile, otherFile, linkFile, "kept.txt", "p.tes"}));
  EXPECT_EQ(RemoveStaleTempFiles(dir_), 0) << "nothing more to remove";
}

// On a folder several computers share (a class folder mounted with one owner for every file) a
// stale temporary file of this computer goes whoever the file system says owns it, and another
// computer's stays whatever its process id means here. So does a journal's hidden file of a
// killed program.
TEST_F(Durable, StaleTemporaryFilesOfThisComputerGoWhoeverOwnsThemAndOthersStay) {
  NewFile probe(dir_, "probe", ".tes");
  ASSERT_EQ(probe.Begin(), 0);
  std::string ours;
  for (const std::string& name : Names(dir_)) {
    pid_t pid = 0;
    ASSERT_TRUE(IsSaveTempName(name, &pid, &ours)) << name;
  }
  probe.Abandon();
  ASSERT_EQ(ours.size(), 8u);
  const std::string another = ours == "00000000" ? "11111111" : "00000000";
  const pid_t dead = DeadPid();
  const std::string mine = ".p.tes." + std::to_string(dead) + "-0.m" + ours + ".tmp";
  const std::string theirs = ".p.tes." + std::to_string(dead) + "-0.m" + another + ".tmp";
  for (const std::string& f : {mine, theirs}) {
    WriteFile(dir_ / f, "half");
    if (geteuid() == 0) ASSERT_EQ(chown((dir_ / f).c_str(), kNobody, kNobody), 0);
  }
  const fs::path journals = dir_ / "journals";
  fs::create_directories(journals);
  WriteFile(journals / ("." + std::to_string(dead) + ".journal.new"), "vornax-journal 2\n");
  WriteFile(journals / ("." + std::to_string(getpid()) + ".journal.new"), "running");

  EXPECT_EQ(RemoveStaleTempFiles(dir_), 1);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{theirs, "journals"}));
  EXPECT_TRUE(RecoverJournals(journals, dir_ / "recovered").empty());
  EXPECT_EQ(Names(journals),
            (std::set<std::string>{"." + std::to_string(getpid()) + ".journal.new"}));
}

// A file too large for any journal is set aside as it is, unread; a record longer than any
// record is damaged and ends what is recovered.
TEST_F(Durable, AnOversizedJournalIsSetAsideUnreadAndAnOverlongRecordIsDamaged) {
  const fs::path journals = dir_ / "state";
  fs::create_directories(journals);
  const std::string header =
      "vornax-journal 1\nbox\t11105\ninputs\t1\noutputs\t1\nstarted\t"
      "2026-12-16T09:05:00+0300\npid\t1\n";
  WriteFile(journals / "1.journal", header);
  fs::resize_file(journals / "1.journal", kMaxJournalBytes + 1);  // sparse: costs no disk
  {
    std::ostringstream warnings;
    AttemptJournal journal(journals, 2, &warnings);
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    s.EnterBox("11105", "no");
    for (const char* in : {"аист", "кот"}) {
      s.SetText(Edit::E_int1, W(in));
      Process(s);
      Clear(s);
    }
    s.SetAttemptSink(nullptr);
  }
  // A third record, longer than any record can be, and a good-looking one after it.
  std::ofstream(journals / "2.journal", std::ios::app)
      << "tes\t3\t" << std::string(kMaxRecordBytes, 'a') << "\t\t0\ntes\t4\tb\tc\t0\n";

  const auto outcomes = RecoverJournals(journals, dir_ / "out");
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].result, RecoveryOutcome::Result::TooLarge);
  EXPECT_EQ(outcomes[0].movedTo, journals / "1.journal.bad");
  EXPECT_NE(outcomes[0].reason.find("64 МБ"), std::string::npos) << outcomes[0].reason;
  EXPECT_EQ(fs::file_size(journals / "1.journal.bad"), kMaxJournalBytes + 1) << "left as it was";
  EXPECT_EQ(outcomes[1].result, RecoveryOutcome::Result::Recovered) << outcomes[1].reason;
  EXPECT_EQ(outcomes[1].testAttempts, 2);
  EXPECT_EQ(outcomes[1].skipped, 2);
}

// A target that cannot be written is reported with the path tried, in Russian; the journal
// waits for the next start.
TEST_F(Durable, AnUnwritableTargetIsReportedWithThePathTried) {
  const fs::path journals = dir_ / "state";
  {
    AttemptJournal journal(journals, 8);
    OneAttemptThenCrash(journal);
  }
  WriteFile(dir_ / "plain", "a file where the folder should be");
  const fs::path target = dir_ / "plain" / "Vornax";
  const auto outcomes = RecoverJournals(journals, target);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, RecoveryOutcome::Result::Failed);
  EXPECT_EQ(outcomes[0].reason.rfind(target.string() + "/11105 ", 0), 0u) << outcomes[0].reason;
  EXPECT_NE(outcomes[0].reason.find(".tes: "), std::string::npos) << outcomes[0].reason;
  EXPECT_TRUE(fs::exists(journals / "8.journal"));
}

// Reading in pieces of any size gives what reading the whole gives.
TEST(JournalReader, PiecesOfAnySizeReadAsTheWhole) {
  std::ostringstream warnings;
  const fs::path dir = fs::temp_directory_path() / ("vornax-reader-" + std::to_string(getpid()));
  std::string journalBytes;
  {
    AttemptJournal journal(dir, 3, &warnings);
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    TwoInputAttempts(s, {"кот", "a\tb%c", ""});
    journalBytes = ReadFile(journal.Path());
    s.SetAttemptSink(nullptr);
  }
  fs::remove_all(dir);
  journalBytes += "tes\t4\tcut sh";  // a torn last record
  const JournalContents whole = ReadJournal(journalBytes);
  ASSERT_EQ(whole.status, JournalContents::Status::Journal);
  ASSERT_EQ(whole.test.AttemptCount(), 3);
  for (std::size_t piece : {1u, 2u, 7u, 64u, 4096u}) {
    JournalReader reader(nullptr);
    for (std::size_t at = 0; at < journalBytes.size(); at += piece)
      reader.Feed(std::string_view(journalBytes).substr(at, piece));
    const JournalContents& c = reader.Finish();
    EXPECT_EQ(c.test.rows, whole.test.rows) << piece;
    EXPECT_EQ(c.skipped, 1) << piece;
  }
}

// Without $HOME the journal and the recovered files both live under the account's own home.
TEST(HomeFolder, WithoutHomeTheAccountsOwn) {
  const char* saved = std::getenv("HOME");
  const std::string old = saved ? saved : "";
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const fs::path account = pw->pw_dir;
  const struct {
    const char* home;  // nullptr: unset
    fs::path expected;
  } cases[] = {
      {"/home/u", "/home/u"},
      {nullptr, account},
      {"", account},
      {"relative", account},
  };
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const std::string oldState = savedState ? savedState : "";
  unsetenv("XDG_STATE_HOME");
  for (const auto& c : cases) {
    SetEnv("HOME", c.home);
    EXPECT_EQ(HomeFolder(), c.expected) << (c.home ? c.home : "(unset)");
    EXPECT_EQ(JournalFolder(), c.expected / ".local" / "state" / "vornax");
  }
  saved ? setenv("HOME", old.c_str(), 1) : unsetenv("HOME");
  if (savedState) setenv("XDG_STATE_HOME", oldState.c_str(), 1);
}

// A journal that cannot be kept is said once, in Russian with the path, to whoever listens.
TEST_F(Durable, ALostJournalIsToldOnceInRussian) {
  WriteFile(dir_ / "plain", "a file where the folder should be");
  DiskWriter writer;
  std::ostringstream warnings;
  AttemptJournal journal(dir_ / "plain" / "vornax", 5, &warnings, &writer);
  std::vector<std::string> told;
  std::mutex m;
  journal.SetStateListener([&](bool lost, const std::string& reason) {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_TRUE(lost);
    told.push_back(reason);
  });
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  AttemptsOnTwoBoxes(s);
  writer.Flush();
  ASSERT_EQ(told.size(), 1u);
  const std::string prefix = (dir_ / "plain" / "vornax").string() + ": ";
  ASSERT_EQ(told[0].rfind(prefix, 0), 0u) << told[0];
  const std::string reason = told[0].substr(prefix.size());
  EXPECT_TRUE(std::any_of(reason.begin(), reason.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0xD0; }))
      << "Russian: " << reason;
  s.SetAttemptSink(nullptr);
}

}  // namespace
}  // namespace vornax::test

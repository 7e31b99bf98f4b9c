// The attempt journal: what the bench records is on disk at once and comes back as the very
// files the save operation writes; torn, foreign and concurrent journals; a folder that
// cannot be written.
#include "workbench/journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include "storage/disk_writer.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

// Fixture for the journal tests: the journal folder and the recovery target both sit under the
// test's temporary folder, so the tests never touch the real state folder.
class Journal : public TempFolderTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because both paths are built from dir_.
    TempFolderTest::SetUp();
    journals_ = dir_ / "state" / "vornax";
    target_ = dir_ / "recovered";
  }

  // A bench on box 21101 (two inputs, one output) with the journal as its sink: three testing
  // attempts (one with TAB, "%", CR and Cyrillic in its input) and two hypothesis attempts.
  void MakeAttempts(WorkbenchState& s) {
    TwoInputAttempts(s, {"кот", "a\tb%c\rd", ""});
    // From here each Process() call is a hypothesis attempt; these become the "pro" records that
    // the torn-journal test looks for at the end of the file.
    s.SwitchToChecking();
    for (const char* answer : {"да", "100%"}) {
      s.SetText(Edit::E_out1, W(answer));
      Process(s);
      Clear(s);
    }
  }

  // The journal a program with this pid leaves when it dies after MakeAttempts().
  void LeaveJournal(pid_t pid) {
    // The journal is destroyed at the end of this function without SessionEnded() or Leave(), so
    // its file stays behind as a crashed program's would.
    AttemptJournal journal(journals_, pid, &warnings_);
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    MakeAttempts(s);
    s.SetAttemptSink(nullptr);
  }

  // Neither folder is created here; tests that plant files themselves call create_directories
  // first.
  fs::path journals_, target_;
  // Collects the journal's warnings; several tests check that it is empty or holds exactly one
  // line.
  std::ostringstream warnings_;
};

TEST_F(Journal, RecoversTheBytesTheSaveWouldHaveWritten) {
  WorkbenchState s;
  fs::path file;
  {
    AttemptJournal journal(journals_, 4242, &warnings_);
    s.SetAttemptSink(&journal);
    MakeAttempts(s);
    file = journal.Path();
    // The file name is the pid given to the constructor plus ".journal".
    EXPECT_EQ(file, journals_ / "4242.journal");
    s.SetAttemptSink(nullptr);
  }  // the program dies here without an orderly end: the journal stays
  ASSERT_TRUE(fs::exists(file));
  const std::string bytes = ReadFile(file);
  // The first line is the format header, and the version written is 2.
  EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "vornax-journal 2");
  // Header fields follow as TAB-separated name/value lines, one per line.
  EXPECT_NE(bytes.find("\nbox\t21101\ninputs\t2\noutputs\t1\nstarted\t"), std::string::npos);
  // TAB, "%" and CR inside an input are written as %09, %25 and %0D, so a record always stays one
  // line with TAB-separated fields.
  EXPECT_NE(bytes.find("\ntes\t2\ta%09b%25c%0Dd"), std::string::npos) << bytes;
  EXPECT_EQ(warnings_.str(), "");

  // What the bench itself would have saved.
  ASSERT_TRUE(s.SaveProtocol(ProtocolKind::Testing, dir_ / "saved").ok);
  ASSERT_TRUE(s.SaveProtocol(ProtocolKind::Checking, dir_ / "saved").ok);

  // RecoverJournals returns one outcome per journal file it handled.
  const auto outcomes = RecoverJournals(journals_, target_);
  ASSERT_EQ(outcomes.size(), 1u);
  const RecoveryOutcome& o = outcomes[0];
  EXPECT_EQ(o.result, RecoveryOutcome::Result::Recovered) << o.reason;
  EXPECT_EQ(o.code, "21101");
  EXPECT_EQ(o.testAttempts, 3);
  EXPECT_EQ(o.checkAttempts, 2);
  EXPECT_EQ(o.skipped, 0);
  ASSERT_EQ(o.files.size(), 2u);
  // "21101 YYYY-MM-DD HH-MM.tes" from the session's start.
  const std::string stem = "21101 " + o.started.substr(0, 10) + " " + o.started.substr(11, 2) +
                           "-" + o.started.substr(14, 2);
  EXPECT_EQ(o.files[0], target_ / (stem + ".tes"));
  EXPECT_EQ(o.files[1], target_ / (stem + ".pro"));
  // The recovered files must match the bench's own save byte for byte, not merely in content.
  EXPECT_EQ(ReadFile(o.files[0]), ReadFile(dir_ / "saved.tes"));
  EXPECT_EQ(ReadFile(o.files[1]), ReadFile(dir_ / "saved.pro"));
  EXPECT_FALSE(fs::exists(file)) << "a recovered journal is removed";
  EXPECT_TRUE(RecoverJournals(journals_, target_).empty()) << "recovered once only";
}

TEST_F(Journal, EveryAttemptIsOnDiskBeforeTheNextOne) {
  AttemptJournal journal(journals_, 7, &warnings_);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  s.EnterBox("11105", "no");
  // The file is created lazily: entering a box writes nothing until the first attempt.
  EXPECT_EQ(journal.Path(), fs::path()) << "no file before the first attempt";
  EXPECT_TRUE(Names(journals_).empty());
  for (int n = 1; n <= 3; ++n) {
    s.SetText(Edit::E_int1, W("аист"));
    Process(s);
    // No DiskWriter was given, so every write is done by the time Process() returns, and the file
    // can be read back at once.
    const JournalContents c = ReadJournal(ReadFile(journal.Path()));
    ASSERT_EQ(c.status, JournalContents::Status::Journal) << c.problem;
    EXPECT_EQ(c.test.rows, s.TestProtocol().rows) << "after attempt " << n;
    Clear(s);
  }
  EXPECT_EQ(Names(journals_), std::set<std::string>{"7.journal"}) << "no temporary file stays";
}

TEST_F(Journal, AnOrderlyEndRemovesItAndTheNextBoxStartsAfresh) {
  AttemptJournal journal(journals_, 7, &warnings_);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  FirstAttempt(s, "11105", "аист");
  ASSERT_TRUE(fs::exists(journals_ / "7.journal"));
  // Leaving for a new box removes the journal, so a second box under the same pid starts a fresh
  // file with a new header.
  s.LeaveForSelection();  // "Новый ящик"
  EXPECT_TRUE(Names(journals_).empty());

  FirstAttempt(s, "12101", "3");
  const JournalContents c = ReadJournal(ReadFile(journals_ / "7.journal"));
  EXPECT_EQ(c.code, "12101");
  EXPECT_EQ(c.test.AttemptCount(), 1) << "nothing of the first box";

  journal.SessionEnded();  // the exit confirmation's "Да"
  EXPECT_TRUE(Names(journals_).empty());
  EXPECT_TRUE(RecoverJournals(journals_, target_).empty());
}

// The desktop session ends: the journal is closed and left where it is, unlocked, with every
// attempt in it, and is recovered at once; the object then has nothing left to remove.
TEST_F(Journal, LeavingHandsTheJournalOverForRecoveryAtOnce) {
  // A null writer means writes happen in the caller's thread; the same handover must hold when a
  // DiskWriter thread does them.
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "through the writer's thread" : "in the calling thread");
    DiskWriter writer;
    AttemptJournal journal(journals_, 9, &warnings_, threaded ? &writer : nullptr);
    // Leave() on a journal that never wrote returns an empty path instead of creating a file.
    EXPECT_TRUE(journal.Leave().empty()) << "no attempt yet, no file";
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    FirstAttempt(s, "11105", "аист");
    const fs::path left = journal.Leave();
    EXPECT_EQ(left, journals_ / "9.journal");
    EXPECT_TRUE(journal.Path().empty());
    const auto outcomes = RecoverJournals(journals_, target_);  // the lock is gone
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, RecoveryOutcome::Result::Recovered);
    EXPECT_EQ(outcomes[0].testAttempts, 1);
    EXPECT_TRUE(Names(journals_).empty());
    s.SetAttemptSink(nullptr);
    // Clears the target between passes; otherwise the second pass would find the first pass's file
    // names taken and add " (2)".
    fs::remove_all(target_);
  }
}

// A journal of three testing and two hypothesis attempts, cut or damaged after the fact.
TEST_F(Journal, ATornOrDamagedRecordEndsWhatIsRecovered) {
  LeaveJournal(9);
  const std::string whole = ReadFile(journals_ / "9.journal");
  // The file ends in '\n', so searching back from size()-2 skips that last newline and lands on
  // the one before the last record; +1 gives that record's first byte.
  const std::size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
  // The same step once more gives the start of the last-but-one record, the first hypothesis
  // record.
  const std::size_t secondLast = whole.rfind('\n', lastLine - 2) + 1;
  ASSERT_EQ(whole.substr(lastLine, 4), "pro\t");

  struct Case {
    const char* name;
    std::string bytes;
    int testRows, checkRows, skipped;
  };
  // The answer "100%" of the last record made "200%": still a sound row, only its CRC tells.
  std::string changed = whole;
  const std::size_t answer = whole.find("\t100%25", lastLine);
  ASSERT_NE(answer, std::string::npos);
  // answer points at the TAB before "100%25", so +1 is the digit '1'.
  changed[answer + 1] = '2';
  std::string middle = whole;
  // secondLast+4 is the first byte after "pro\t". Flipping one bit there breaks that record, and
  // the sound record after it is counted as skipped too, so every record from the break on is lost
  // (skipped 2).
  middle[secondLast + 4] ^= 0x01;
  // The first hypothesis record twice: whole and sound, but not attempt 2.
  const std::string repeated =
      whole.substr(0, lastLine) + whole.substr(secondLast, lastLine - secondLast);
  const std::vector<Case> cases = {
      {"whole", whole, 3, 2, 0},
      {"zeros where the last record was", whole.substr(0, lastLine) + std::string(40, '\0'), 3, 1,
       1},
      {"zeros after the end", whole + std::string(4096, '\0'), 3, 2, 1},
      {"a changed answer", changed, 3, 1, 1},
      {"a changed byte in the last but one", middle, 3, 0, 2},
      {"a record out of order", repeated, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalContents j = ReadJournal(c.bytes);
    ASSERT_EQ(j.status, JournalContents::Status::Journal) << j.problem;
    EXPECT_EQ(j.test.AttemptCount(), c.testRows);
    EXPECT_EQ(j.check.AttemptCount(), c.checkRows);
    EXPECT_EQ(j.skipped, c.skipped);
  }

  // A power cut may stop the file at any byte: every record before the cut comes back, a
  // record it cuts through counts as skipped, and a cut header leaves no journal at all.
  std::size_t headerEnd = 0;
  // The header is six lines, so headerEnd is the offset just past the sixth '\n'.
  for (int n = 0; n < 6; ++n) headerEnd = whole.find('\n', headerEnd) + 1;
  // Every possible length is tried, from the empty file up to the whole file.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    const std::string part = whole.substr(0, cut);
    const JournalContents j = ReadJournal(part);
    if (cut < headerEnd) {
      ASSERT_EQ(j.status, JournalContents::Status::NotAJournal) << "cut at " << cut;
      continue;
    }
    ASSERT_EQ(j.status, JournalContents::Status::Journal) << "cut at " << cut;
    // Each complete record ends in '\n'. cut is at least headerEnd here, so part is never empty
    // and the six header newlines can be subtracted.
    const auto records = std::count(part.begin(), part.end(), '\n') - 6;
    EXPECT_EQ(j.test.AttemptCount() + j.check.AttemptCount(), records) << "cut at " << cut;
    // A tail without its '\n' counts as exactly one skipped record, however few of its bytes
    // remain.
    EXPECT_EQ(j.skipped, part.back() == '\n' ? 0 : 1) << "cut at " << cut;
  }

  // Through recovery: the complete records become files, the skipped one is reported.
  WriteFile(journals_ / "9.journal", whole.substr(0, lastLine + 6));
  const auto outcomes = RecoverJournals(journals_, target_);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, RecoveryOutcome::Result::Recovered);
  EXPECT_EQ(outcomes[0].checkAttempts, 1);
  EXPECT_EQ(outcomes[0].skipped, 1);
  ASSERT_EQ(outcomes[0].files.size(), 2u);
  const std::string pro = ReadFile(outcomes[0].files[1]);
  EXPECT_NE(pro.find(W("Попытка: 1")), std::string::npos);
  // Only hypothesis attempt 1 reaches the .pro file; the cut attempt 2 is left out, not half
  // written.
  EXPECT_EQ(pro.find(W("Попытка: 2")), std::string::npos);
}

TEST_F(Journal, AFileThatIsNoJournalIsMovedAsideAndReported) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  // Text, binary data, a bare header line, headers with values the reader rejects, and version
  // numbers 0 and "x" all count as NotAJournal.
  const std::vector<Case> cases = {
      {"a.journal", "hello\n"},
      {"b.journal", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"c.journal", "vornax-journal 1\n"},
      {"d.journal",
       "vornax-journal 1\nbox\t99999\ninputs\t9\noutputs\t9\nstarted\t"
       "2026-12-16T09:05:00+0000\npid\t1\n"},
      {"e.journal",
       "vornax-journal 1\nbox\t21101\ninputs\t1\noutputs\t1\nstarted\t"
       "2026-12-16T09:05:00+0000\npid\t1\n"},
      {"f.journal", "vornax-journal x\n"},
      {"g.journal", "vornax-journal 0\n"},
  };
  fs::create_directories(journals_);
  for (const Case& c : cases) WriteFile(journals_ / c.file, c.bytes);
  // An older aside file already holds the first ".bad" name, so the new one must take the next
  // free name.
  WriteFile(journals_ / "a.journal.bad", "an earlier one");
  WriteFile(journals_ / "notes.txt", "not ours to touch");
  // Version 3 is newer than the reader, so the file is neither recovered nor moved aside.
  WriteFile(journals_ / "later.journal", "vornax-journal 3\nwhatever\n");

  const auto outcomes = RecoverJournals(journals_, target_);
  // The loop below relies on outcomes coming back in the same order as the cases, which here is
  // file-name order.
  ASSERT_EQ(outcomes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    EXPECT_EQ(outcomes[i].result, RecoveryOutcome::Result::NotAJournal);
    EXPECT_EQ(outcomes[i].journal, journals_ / cases[i].file);
    EXPECT_FALSE(outcomes[i].reason.empty());
    EXPECT_FALSE(fs::exists(journals_ / cases[i].file));
    // The set-aside file keeps the original bytes so that it can still be examined.
    EXPECT_EQ(ReadFile(outcomes[i].movedTo), cases[i].bytes) << "moved, not changed";
  }
  EXPECT_EQ(outcomes[0].movedTo, journals_ / "a.journal.2.bad") << "the earlier one stays";
  EXPECT_EQ(ReadFile(journals_ / "a.journal.bad"), "an earlier one");
  EXPECT_TRUE(fs::exists(journals_ / "notes.txt"));
  EXPECT_TRUE(fs::exists(journals_ / "later.journal")) << "a later version is left alone";
  // The target folder is created only when there is something to write into it.
  EXPECT_FALSE(fs::exists(target_)) << "nothing to recover, no folder";
  EXPECT_TRUE(RecoverJournals(journals_, target_).empty()) << "reported once";
}

TEST_F(Journal, TwoProgramsKeepTheirOwnJournalsAndARunningOneIsLeftAlone) {
  auto first = std::make_unique<AttemptJournal>(journals_, 100, &warnings_);
  AttemptJournal second(journals_, 200, &warnings_);
  WorkbenchState a, b;
  a.SetAttemptSink(first.get());
  b.SetAttemptSink(&second);
  a.EnterBox("11105", "no");
  b.EnterBox("12101", "no");
  // Attempts of the two programs are interleaved, three for a and two for b, to show that neither
  // journal takes the other's records.
  for (int n = 0; n < 3; ++n) {
    a.SetText(Edit::E_int1, W("аист"));
    Process(a);
    Clear(a);
    if (n < 2) {
      b.SetText(Edit::E_int1, W("3"));
      Process(b);
      Clear(b);
    }
  }
  EXPECT_EQ(ReadJournal(ReadFile(journals_ / "100.journal")).test.rows, a.TestProtocol().rows);
  EXPECT_EQ(ReadJournal(ReadFile(journals_ / "200.journal")).test.rows, b.TestProtocol().rows);

  // A journal whose object is still alive is locked, and recovery passes over it without reporting
  // anything.
  EXPECT_TRUE(RecoverJournals(journals_, target_).empty()) << "both programs still run";
  a.SetAttemptSink(nullptr);
  // Destroying the object drops the lock but keeps the file, as a killed program would.
  first.reset();  // the first one is killed
  const auto outcomes = RecoverJournals(journals_, target_);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, "11105");
  EXPECT_EQ(outcomes[0].testAttempts, 3);
  // Only the recovered journal is removed; the running program's file is left in place.
  EXPECT_EQ(Names(journals_), std::set<std::string>{"200.journal"});

  b.SetText(Edit::E_int1, W("4"));
  Process(b);
  // b goes on appending to the same file after another program's journal was recovered beside it.
  EXPECT_EQ(ReadJournal(ReadFile(journals_ / "200.journal")).test.AttemptCount(), 3);
}

TEST_F(Journal, AJournalOfAnEarlierProgramWithTheSameIdIsKept) {
  fs::create_directories(journals_);
  const std::string stale =
      "vornax-journal 1\nbox\t11105\ninputs\t1\noutputs\t1\nstarted\t"
      "2026-12-16T09:05:00+0300\npid\t55\n";
  // A file already holds the name this pid would use, left by an earlier program that had the same
  // pid.
  WriteFile(journals_ / "55.journal", stale);
  AttemptJournal journal(journals_, 55, &warnings_);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  FirstAttempt(s, "12101", "3");
  // The new journal takes the next free name with a "-2" suffix instead of overwriting the old
  // one, whose bytes stay unchanged.
  EXPECT_EQ(journal.Path(), journals_ / "55-2.journal");
  EXPECT_EQ(ReadFile(journals_ / "55.journal"), stale);
}

TEST_F(Journal, RecoveryNeverReplacesAFile) {
  {
    AttemptJournal journal(journals_, 3, &warnings_);
    OneAttemptThenCrash(journal);
  }
  // The stem is built from the journal's own started stamp, so the planted files take exactly the
  // names recovery would pick.
  const JournalContents c = ReadJournal(ReadFile(journals_ / "3.journal"));
  const std::string stem = "11105 " + c.started.substr(0, 10) + " " + c.started.substr(11, 2) +
                           "-" + c.started.substr(14, 2);
  fs::create_directories(target_);
  WriteFile(target_ / (stem + ".tes"), "the student's own");
  WriteFile(target_ / (stem + " (2).tes"), "and another");
  const auto outcomes = RecoverJournals(journals_, target_);
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0].files.size(), 1u);
  // Recovery skips both taken names and uses the first free numbered one.
  EXPECT_EQ(outcomes[0].files[0], target_ / (stem + " (3).tes"));
  EXPECT_EQ(ReadFile(target_ / (stem + ".tes")), "the student's own");
  EXPECT_EQ(ReadFile(target_ / (stem + " (2).tes")), "and another");
  EXPECT_EQ(Names(target_).size(), 3u) << "no temporary file stays";
}

// A header with no records and an empty file are both deleted without an outcome, and the target
// folder is never created.
TEST_F(Journal, AJournalWithoutAttemptsGoesSilently) {
  fs::create_directories(journals_);
  WriteFile(journals_ / "1.journal",
            "vornax-journal 1\nbox\t11105\ninputs\t1\noutputs\t1\nstarted\t"
            "2026-12-16T09:05:00+0300\npid\t1\n");
  WriteFile(journals_ / "2.journal", "");
  EXPECT_TRUE(RecoverJournals(journals_, target_).empty());
  EXPECT_TRUE(Names(journals_).empty());
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(Journal, AnUnwritableTargetKeepsTheJournalForTheNextStart) {
  LeaveJournal(3);
  WriteFile(dir_ / "plain", "a file where the folder should be");
  // The target's parent is a regular file, so the folder cannot be created.
  const auto failed = RecoverJournals(journals_, dir_ / "plain" / "recovered");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].result, RecoveryOutcome::Result::Failed);
  EXPECT_FALSE(failed[0].reason.empty());
  // A failed recovery keeps the journal so that a later start can try again.
  EXPECT_TRUE(fs::exists(journals_ / "3.journal"));
  const auto later = RecoverJournals(journals_, target_);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].result, RecoveryOutcome::Result::Recovered);
  EXPECT_EQ(later[0].files.size(), 2u);
}

TEST_F(Journal, AnUnwritableFolderNeverStopsTheBenchAndIsReportedOnce) {
  WriteFile(dir_ / "plain", "a file where the folder should be");
  // Every journal write fails here because a path component is a regular file.
  AttemptJournal journal(dir_ / "plain" / "vornax", 5, &warnings_);
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  // The checks run while attempts go on being counted: the bench keeps working and Path() stays
  // empty because no file ever came into being.
  AttemptsOnTwoBoxes(s, [&] {
    EXPECT_EQ(s.TestAttempts(), 2);
    EXPECT_EQ(journal.Path(), fs::path());
    s.LeaveForSelection();
  });
  const std::string said = warnings_.str();
  EXPECT_NE(said.find("not journalled"), std::string::npos) << said;
  EXPECT_NE(said.find((dir_ / "plain").string()), std::string::npos) << said;
  // Exactly one warning line naming the folder, for all the attempts on both boxes together.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A file size limit stands in for a full disk: a write past it is cut short, then fails; the
// disk freed again, the next attempt writes the whole session. Runs in a child process (the
// limit is the process's); true when all went as it should.
bool FullDiskRun(const fs::path& journals) {
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ostringstream warnings;
  AttemptJournal journal(journals, 11, &warnings);
  // One entry per listener call: true for "lost", false for "kept again".
  std::vector<bool> told;  // lost, kept again, …
  journal.SetStateListener([&](bool lost, const std::string&) { told.push_back(lost); });
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  FirstAttempt(s, "11105", "аист");
  Clear(s);
  const fs::path file = journal.Path();
  const auto size = fs::file_size(file);
  // Ten bytes of room is less than the next record, so a write would stop partway through that
  // record.
  const rlimit room{size + 10, RLIM_INFINITY};  // part of the next record fits
  setrlimit(RLIMIT_FSIZE, &room);
  for (int n = 0; n < 2; ++n) {
    s.SetText(Edit::E_int1, W("длинноеслово"));
    Process(s);
    Clear(s);
  }
  const JournalContents full = ReadJournal(ReadFile(file));
  const std::string said = warnings.str();
  // Both failed attempts must leave the file at its old size with no skipped tail, and they must
  // produce one warning and one "lost" call, not two.
  const bool cut =
      s.TestAttempts() == 3 && fs::file_size(file) == size && full.test.AttemptCount() == 1 &&
      full.skipped == 0 && std::count(said.begin(), said.end(), '\n') == 1 &&
      said.find(journals.string()) != std::string::npos && told == std::vector<bool>{true};
  // With the limit lifted, the next attempt rewrites the whole session: the first attempt, the two
  // lost ones and this one make four.
  const rlimit freed{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &freed);
  s.SetText(Edit::E_int1, W("кот"));
  Process(s);
  const JournalContents again = ReadJournal(ReadFile(journal.Path()));
  return cut && journal.Path() == file && again.test.AttemptCount() == 4 && again.skipped == 0 &&
         told == std::vector<bool>{true, false} &&
         fs::directory_iterator(journals) != fs::directory_iterator() &&
         std::distance(fs::directory_iterator(journals), fs::directory_iterator()) == 1;
}

TEST_F(Journal, AFullDiskLeavesNoHalfRecordAndTheJournalComesBackWhenFreed) {
  // EXPECT_EXIT runs the body in a child process, so the file size limit and the ignored signal
  // never reach the test runner; exit code 0 means every check passed.
  EXPECT_EXIT(std::exit(FullDiskRun(journals_) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// An input/output error in the middle of a box: that attempt and the ones after it reach the
// journal at the next attempt whose write works, the listener hears "lost" with the folder and
// a Russian reason, then "kept again"; the next box starts as usual.
std::atomic<bool> failSyncs{false};
// Stands in for the sync call: it fails with EIO while failSyncs is set, and otherwise calls
// fdatasync or fsync depending on data. failSyncs is atomic because the writer's thread reads it.
int FailingSync(int fd, bool data) {
  if (failSyncs) {
    errno = EIO;
    return -1;
  }
  return data ? fdatasync(fd) : fsync(fd);
}

TEST_F(Journal, AnInputOutputErrorIsToldAndTheSessionIsWrittenAgainWhenItPasses) {
  DiskWriter writer;
  AttemptJournal journal(journals_, 12, &warnings_, &writer);
  std::mutex m;
  std::vector<std::pair<bool, std::string>> told;
  journal.SetStateListener([&](bool lost, const std::string& reason) {
    std::lock_guard<std::mutex> lock(m);
    told.emplace_back(lost, reason);
  });
  WorkbenchState s;
  s.SetAttemptSink(&journal);
  // Every sync the journal makes now goes through FailingSync.
  SetSyncCall(FailingSync);
  FirstAttempt(s, "11105", "аист");
  Clear(s);
  // Flushing first lets the first attempt's writes finish before syncs start to fail.
  writer.Flush();
  failSyncs = true;
  for (const char* word : {"кот", "пёс"}) {
    s.SetText(Edit::E_int1, W(word));
    Process(s);
    Clear(s);
  }
  writer.Flush();
  failSyncs = false;
  {
    std::lock_guard<std::mutex> lock(m);
    // Two failed attempts still give a single "lost" call, whose reason starts with the folder
    // path.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first);
    EXPECT_EQ(told[0].second, journals_.string() + ": ошибка чтения или записи на диске");
  }
  s.SetText(Edit::E_int1, W("лиса"));
  Process(s);
  writer.Flush();
  // The hook is reset before the test ends, so later tests use the real sync calls.
  SetSyncCall(nullptr);
  {
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].first);
  }
  const JournalContents c = ReadJournal(ReadFile(journal.Path()));
  // The two attempts made while syncs failed are in the file too, written again with the attempt
  // that succeeded.
  EXPECT_EQ(c.test.AttemptCount(), 4);
  EXPECT_EQ(c.skipped, 0);
  EXPECT_EQ(Names(journals_), (std::set<std::string>{"12.journal"}));  // no hidden file left
  s.SetAttemptSink(nullptr);
}

TEST(JournalFolder, FollowsXdgStateHomeOrTheHomeFolder) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv below may invalidate the pointers getenv returned.
  const std::string oldState = savedState ? savedState : "", oldHome = savedHome ? savedHome : "";
  struct Case {
    const char* state;  // nullptr: unset
    fs::path expected;
  };
  // An absolute XDG_STATE_HOME is used as given; when it is unset, empty or relative, the folder
  // falls back to HOME/.local/state.
  const std::vector<Case> cases = {
      {"/x/state", "/x/state/vornax"},
      {nullptr, "/home/u/.local/state/vornax"},
      {"", "/home/u/.local/state/vornax"},
      {"relative/state", "/home/u/.local/state/vornax"},
  };
  setenv("HOME", "/home/u", 1);
  for (const Case& c : cases) {
    SetEnv("XDG_STATE_HOME", c.state);
    EXPECT_EQ(JournalFolder(), c.expected) << (c.state ? c.state : "(unset)");
  }
  // Restores both variables, or unsets them if they were unset before, so later tests see the
  // environment as it was.
  savedState ? setenv("XDG_STATE_HOME", oldState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
  savedHome ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace vornax::test

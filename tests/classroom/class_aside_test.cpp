// Protocols kept on this computer while the share was away reach the class folder later: from a
// session that ended with the share gone, from a share that is read-only for real (another
// user, a read-only mount), and from a lesson killed in its middle.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <thread>

#include "classroom/class_courier.h"
#include "flaky_share.h"
#include "storage/system_reason.h"
#include "workbench/journal.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

const std::string kClass = "7б", kStudent = "Иванова Мария";

// Every file below `dir` by its path relative to `dir`, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_symlink()) {
      files[fs::relative(it->path(), dir).string()] = "->" + fs::read_symlink(it->path()).string();
      continue;
    }
    const std::string name = fs::relative(it->path(), dir).string();
    if (it->is_directory()) continue;
    if (!it->is_regular_file())
      files[name] = "(special)";
    else if (it->file_size() > (1u << 20))
      files[name] = "(" + std::to_string(it->file_size()) + " bytes)";
    else
      files[name] = ReadFile(it->path());
  }
  return files;
}

class SetAside : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    dir_ = MakeTempFolder("vornax-aside-", &why);
    if (dir_.empty()) GTEST_SKIP() << why;
    chmod(dir_.c_str(), 0755);  // another user's process walks in here too
    aside_ = dir_ / "aside";
    share_ = dir_ / "share";
    mine_ = aside_ / kClass / kStudent;
    fs::create_directories(mine_);
    fs::create_directories(share_);
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (!e.is_symlink()) chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, aside_, share_, mine_;
};

TEST_F(SetAside, SessionsGoUnderFreeNamesNeverOverOthersAndJunkStaysHome) {
  // Two sessions set aside at the end of lessons, one recovered from a journal (checking only).
  WriteFile(mine_ / "21101.tes", "T1");
  WriteFile(mine_ / "21101.pro", "P1");
  WriteFile(mine_ / "21101 (2).tes", "T2");
  WriteFile(mine_ / "11101 2026-12-16 09-05.pro", "R1");
  // On the share: another computer's session took "21101"; an earlier sweep cut short already
  // put the recovered one there as "11101 (2)".
  const fs::path there = share_ / kClass / kStudent;
  fs::create_directories(there);
  WriteFile(there / "21101.tes", "someone else's");
  WriteFile(there / "11101.pro", "other");
  WriteFile(there / "11101 (2).pro", "R1");
  // Junk: never sent, never removed.
  fs::create_directories(dir_ / "outside");
  WriteFile(dir_ / "outside" / "secret.tes", "secret");
  fs::create_symlink(dir_ / "outside" / "secret.tes", mine_ / "12101.tes");
  fs::create_symlink(dir_ / "outside", aside_ / "8а");
  ASSERT_EQ(mkfifo((mine_ / "12102.tes").c_str(), 0644), 0);
  { std::ofstream huge(mine_ / "12103.tes", std::ios::binary); }
  fs::resize_file(mine_ / "12103.tes", kMaxSetAsideFileBytes + 1);
  WriteFile(mine_ / "notes.txt", "x");
  WriteFile(mine_ / "21101x.tes", "x");
  WriteFile(mine_ / ".21101.tes.1-1.tmp", "x");
  fs::create_directories(aside_ / kClass / ".hidden");
  WriteFile(aside_ / "loose.tes", "x");
  const auto junk = [&] {
    auto t = Tree(aside_);
    for (const char* gone :
         {"21101.tes", "21101.pro", "21101 (2).tes", "11101 2026-12-16 09-05.pro"})
      t.erase((fs::path(kClass) / kStudent / gone).string());
    return t;
  }();

  FlakyShare share;
  const SetAsideOutcome o = DeliverSetAside(aside_, share_, share.Writer());
  EXPECT_TRUE(o.failure.ok) << o.failure.Message();
  EXPECT_EQ(o.delivered, 4);
  EXPECT_EQ(o.left, 0);
  EXPECT_EQ(o.skipped, 9);
  EXPECT_EQ(share.writes, 3);  // the recovered one was there already
  EXPECT_EQ(Tree(share_ / kClass / kStudent),
            (std::map<std::string, std::string>{{"21101.tes", "someone else's"},
                                                {"21101 (2).tes", "T1"},
                                                {"21101 (2).pro", "P1"},
                                                {"21101 (3).tes", "T2"},
                                                {"11101.pro", "other"},
                                                {"11101 (2).pro", "R1"}}));
  EXPECT_EQ(Tree(aside_), junk);
  EXPECT_EQ(ReadFile(dir_ / "outside" / "secret.tes"), "secret");
  EXPECT_EQ(Tree(share_).size(), 6u);  // nothing of the junk, nothing outside the student
}

struct Outage {
  const char* label;
  bool mounted;  // false: the share is not mounted (no class folder); true: its writes fail
};

void PrintTo(const Outage& c, std::ostream* os) {
  *os << c.label;
}

class SetAsideOutage : public SetAside, public ::testing::WithParamInterface<Outage> {};

TEST_P(SetAsideOutage, NothingLeavesUntilTheShareTakesIt) {
  WriteFile(mine_ / "21101.tes", "T1");
  WriteFile(mine_ / "21101.pro", "P1");
  const fs::path share = GetParam().mounted ? share_ : dir_ / "mnt" / "share";
  FlakyShare flaky;
  flaky.down = GetParam().mounted;
  const SetAsideOutcome o = DeliverSetAside(aside_, share, flaky.Writer());
  EXPECT_FALSE(o.failure.ok);
  EXPECT_FALSE(o.failure.reason.empty());
  EXPECT_EQ(o.delivered, 0);
  EXPECT_EQ(o.left, 2);
  EXPECT_EQ(Tree(mine_),
            (std::map<std::string, std::string>{{"21101.tes", "T1"}, {"21101.pro", "P1"}}));
  if (!GetParam().mounted) {
    EXPECT_FALSE(fs::exists(share));  // a mount point is never filled
  }
  fs::create_directories(share);
  flaky.down = false;
  const SetAsideOutcome later = DeliverSetAside(aside_, share, flaky.Writer());
  EXPECT_TRUE(later.failure.ok) << later.failure.Message();
  EXPECT_EQ(later.delivered, 2);
  EXPECT_TRUE(Tree(mine_).empty());
  EXPECT_EQ(ReadFile(share / kClass / kStudent / "21101.tes"), "T1");
  EXPECT_EQ(ReadFile(share / kClass / kStudent / "21101.pro"), "P1");
}

INSTANTIATE_TEST_SUITE_P(Cases, SetAsideOutage,
                         ::testing::Values(Outage{"not_mounted", false},
                                           Outage{"writes_fail", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetAside, AnAsideFolderInsideTheClassFolderIsRefused) {
  // A mistaken set-up: sweeping the share into itself would count every file as delivered.
  const fs::path there = share_ / kClass / kStudent;
  fs::create_directories(there);
  WriteFile(there / "21101.tes", "T1");
  for (const auto& [root, klass] :
       {std::pair{share_, share_}, std::pair{share_ / kClass, share_}, std::pair{dir_, share_}}) {
    const SetAsideOutcome o = DeliverSetAside(root, klass);
    EXPECT_FALSE(o.failure.ok) << root;
    EXPECT_EQ(o.delivered, 0) << root;
  }
  EXPECT_EQ(ReadFile(there / "21101.tes"), "T1");
}

TEST_F(SetAside, ABoxLeftWhileTheShareIsAwayIsKeptHereThenReachesItsOwnFile) {
  FlakyShare flaky;
  DiskWriter writer;
  AttemptJournal journal(dir_ / "journals", 4242, nullptr, &writer);
  const fs::path there = share_ / kClass / kStudent;
  ClassCourier courier(writer, share_ / kClass, there, mine_, nullptr, LessonCodeForm,
                       std::chrono::milliseconds(20), flaky.Writer());
  courier.DeliverSetAside(aside_);
  WorkbenchState s;
  ClassAttemptSink sink(s, &journal, courier);
  s.SetAttemptSink(&sink);
  s.EnterBox("12101", "no");
  const auto attempt = [&](const char* in) {
    s.SetText(Edit::E_int1, in);
    Process(s);
    Clear(s);
  };
  attempt("5");
  courier.Settle(std::chrono::seconds(10));
  ASSERT_TRUE(fs::exists(there / "12101.tes"));

  flaky.down = true;  // the share goes in the middle of the lesson
  WriteFile(mine_ / "11101.tes", "an earlier lesson's");
  courier.DeliverSetAside(aside_);  // tried again on every round from now on
  attempt("7");
  const std::string saved = s.ProtocolFileText(ProtocolKind::Testing);
  s.LeaveForSelection();  // the journal gives the session up
  writer.Flush();
  EXPECT_TRUE(journal.Path().empty());
  EXPECT_EQ(ReadFile(mine_ / "12101.tes"), saved);  // kept here first
  EXPECT_TRUE(courier.Pending());

  flaky.down = false;
  for (int i = 0; i < 1000 && courier.Pending(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(courier.Pending());
  // The session's own file has every attempt; no second copy, none left here.
  EXPECT_EQ(ReadFile(there / "12101.tes"), saved);
  EXPECT_EQ(ReadFile(there / "11101.tes"), "an earlier lesson's");
  std::string names;
  for (const auto& [name, bytes] : Tree(there)) names += name + " ";
  EXPECT_EQ(Tree(there).size(), 3u) << names;
  EXPECT_EQ(Tree(mine_), (std::map<std::string, std::string>{}));
  s.SetAttemptSink(nullptr);
}

// What an AttemptJournal recovers to, by the class and student it was told.
struct OwnerCase {
  const char* label;
  std::string klass, student;
  std::string folder;  // below the recovery target
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
  *os << c.label;
}

class JournalOwner : public SetAside, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(JournalOwner, RecoveredIntoTheStudentsSetAsideFolderOnlyForPlainNames) {
  const OwnerCase& c = GetParam();
  std::string saved;
  {
    AttemptJournal journal(dir_ / "journals", 4243);
    if (!c.student.empty()) journal.OwnerNamed(c.klass, c.student);
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    s.EnterBox("12101", "no");
    s.SetText(Edit::E_int1, "5");
    Process(s);
    saved = s.ProtocolFileText(ProtocolKind::Testing);
    s.SetAttemptSink(nullptr);
  }
  const auto outcomes = RecoverJournals(dir_ / "journals", aside_);
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0].result, RecoveryOutcome::Result::Recovered) << outcomes[0].reason;
  ASSERT_EQ(outcomes[0].files.size(), 1u);
  EXPECT_EQ(outcomes[0].files[0].parent_path(), c.folder.empty() ? aside_ : aside_ / c.folder);
  EXPECT_EQ(ReadFile(outcomes[0].files[0]), saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalOwner,
                         ::testing::Values(OwnerCase{"no_class_folder", "", "", ""},
                                           OwnerCase{"student", kClass, kStudent,
                                                     kClass + "/" + kStudent},
                                           OwnerCase{"percent_in_a_name", "7%б", "Ли\tСа", ""},
                                           OwnerCase{"percent_kept", "7%25", "Ли Са", "7%25/Ли Са"},
                                           OwnerCase{"dot_dot", "..", "..", ""},
                                           OwnerCase{"slash", kClass, "../../etc", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The share read-only for real. Root writes through any mode bits, so as root the lesson runs
// in a child process that is another user (nobody) over a folder of root's with mode 0755, or
// as root over a read-only bind mount of a mount namespace of its own; as anyone else, over a
// folder of mode 0555. Then the share is made writable while that process still runs.
enum class ReadOnly { Permission, Mount };

// The child's steps; exit status 0 when each went as it should, else the step that failed.
int ReadOnlyLesson(ReadOnly how, const fs::path& share, const fs::path& aside, int ready, int go) {
  // The test checked beforehand that this machine allows each of these.
  if (how == ReadOnly::Mount) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      return 1;
    if (mount(share.c_str(), share.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, share.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return 1;
  } else if (geteuid() == 0 && !BecomeAnotherAccount()) {
    return 1;
  }
  const int expected = how == ReadOnly::Mount ? EROFS : EACCES;
  const fs::path klass = share / kClass, student = klass / kStudent;
  std::atomic<int> failed{0};
  std::atomic<bool> rightReason{true};
  auto report = [&](const SaveResult& r, const std::vector<std::string>&) {
    if (r.ok) return;
    ++failed;
    if (r.reason != SystemReason(expected)) rightReason = false;
  };
  {
    // The first lesson ends with the share read-only: its attempts stay on this computer.
    DiskWriter writer;
    ClassCourier first(writer, klass, student, aside / kClass / kStudent, report, LessonCodeForm,
                       std::chrono::milliseconds(20));
    first.SessionStarted(1, "21101", "T0", "P0");
    first.ProtocolChanged(1, ProtocolKind::Testing, "T1");
    first.ProtocolChanged(1, ProtocolKind::Checking, "P1");
    first.Settle(std::chrono::seconds(10));
    if (!first.Pending()) return 2;
  }
  if (failed == 0 || !rightReason) return 3;
  if (ReadFile(aside / kClass / kStudent / "21101.tes") != "T1" ||
      ReadFile(aside / kClass / kStudent / "21101.pro") != "P1")
    return 4;
  // The next start: the share is still read-only, a new attempt is made.
  DiskWriter writer;
  ClassCourier next(writer, klass, student, aside / kClass / kStudent, report, LessonCodeForm,
                    std::chrono::milliseconds(20));
  next.DeliverSetAside(aside);
  next.SessionStarted(1, "21101", "T0", "P0");
  next.ProtocolChanged(1, ProtocolKind::Testing, "U1");
  next.Settle(std::chrono::seconds(10));
  if (!next.Pending()) return 5;
  if (ReadFile(aside / kClass / kStudent / "21101.tes") != "T1") return 6;
  // The share becomes writable.
  char c = 'r';
  if (write(ready, &c, 1) != 1 || read(go, &c, 1) != 1) return 7;
  if (how == ReadOnly::Mount &&
      mount(nullptr, share.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
    return 8;
  for (int i = 0; i < 1000 && next.Pending(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (next.Pending()) return 9;
  return rightReason ? 0 : 10;
}

class ReadOnlyShare : public SetAside, public ::testing::WithParamInterface<ReadOnly> {};

TEST_P(ReadOnlyShare, ThenWritableAgainAndNothingIsLost) {
  const ReadOnly how = GetParam();
  const bool root = geteuid() == 0;
  // What the machine must allow, asked before anything is asserted or written to a child.
  const std::string why =
      how == ReadOnly::Mount ? WhyNoReadOnlyBindMount(share_) : WhyNoOtherAccount(dir_);
  if (!why.empty()) GTEST_SKIP() << why;
  fs::remove_all(aside_);
  fs::create_directories(aside_);
  signal(SIGPIPE, SIG_IGN);  // a child that failed early reads no more
  if (how == ReadOnly::Permission) {
    if (root) {
      ASSERT_EQ(chown(aside_.c_str(), kNobody, kNobody), 0);  // the local disk is the student's
    } else {
      ASSERT_EQ(chmod(share_.c_str(), 0555), 0);
    }
  }
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(go[1]);
    _exit(ReadOnlyLesson(how, share_, aside_, ready[1], go[0]));
  }
  close(ready[1]);
  close(go[0]);
  char c = 0;
  const bool reached = read(ready[0], &c, 1) == 1;
  if (reached) {
    if (how == ReadOnly::Permission) {
      // Still read-only here: the child has checked that nothing got through.
      EXPECT_TRUE(Tree(share_).empty());
      EXPECT_EQ(root ? chown(share_.c_str(), kNobody, kNobody) : chmod(share_.c_str(), 0755), 0);
    }
    EXPECT_EQ(write(go[1], "g", 1), 1);
  }  // else the child has given up on a step of its own, which its status names
  close(go[1]);
  close(ready[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's step " << WEXITSTATUS(status) << " failed";
  ASSERT_TRUE(reached);
  // The set-aside session first (the older work), then the new one; nothing left at home.
  EXPECT_EQ(Tree(share_ / kClass / kStudent),
            (std::map<std::string, std::string>{{"21101.tes", "T1"},
                                                {"21101.pro", "P1"},
                                                {"21101 (2).tes", "U1"},
                                                {"21101 (2).pro", "P0"}}));
  EXPECT_TRUE(Tree(aside_).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyShare,
                         ::testing::Values(ReadOnly::Permission, ReadOnly::Mount),
                         [](const auto& info) {
                           return std::string(info.param == ReadOnly::Mount ? "read_only_mount"
                                                                            : "no_permission");
                         });

// A lesson killed with SIGKILL, then the next start: the journal recovered into the set-aside
// folder (as the program does at start), the set-aside protocols delivered.
class KilledLesson : public SetAside, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledLesson, EveryAttemptBeforeTheKillReachesTheClassFolder) {
  const bool shareUp = GetParam();
  const fs::path journals = dir_ / "journals", expected = dir_ / "expected";
  fs::create_directories(expected);
  fs::remove_all(share_);
  if (shareUp) fs::create_directories(share_);  // else not mounted during the lesson
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(CLASS_KILL_DRIVER, CLASS_KILL_DRIVER, journals.c_str(), share_.c_str(), aside_.c_str(),
          expected.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string said;
  char buf[64];
  for (ssize_t n; said.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<size_t>(n));
  close(out[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(said, "ready\n");
  ASSERT_TRUE(WIFSIGNALED(status));

  // The next start, with the share there.
  fs::create_directories(share_);
  const auto outcomes = RecoverJournals(journals, aside_);
  ASSERT_EQ(outcomes.size(), 1u);  // the second box; the first one was left in order
  EXPECT_EQ(outcomes[0].result, RecoveryOutcome::Result::Recovered) << outcomes[0].reason;
  {
    DiskWriter writer;
    ClassCourier next(writer, share_ / kClass, share_ / kClass / kStudent, mine_, nullptr,
                      LessonCodeForm, std::chrono::milliseconds(20));
    next.DeliverSetAside(aside_);
    next.Settle(std::chrono::seconds(10));
    EXPECT_FALSE(next.Pending());
  }
  EXPECT_TRUE(Tree(aside_).empty());
  const auto there = Tree(share_ / kClass / kStudent);
  std::set<std::string> contents;
  for (const auto& [name, bytes] : there) contents.insert(bytes);
  for (const char* file : {"21101.tes", "21101.pro", "11101.tes", "11101.pro"}) {
    const std::string saved = ReadFile(expected / file);
    ASSERT_FALSE(saved.empty()) << file;
    EXPECT_TRUE(contents.count(saved)) << file << " is not in the class folder byte for byte";
  }
  // Each box once: what was delivered live and recovered again counts as delivered.
  EXPECT_TRUE(there.count("21101.tes") && there.count("11101.tes"));
  EXPECT_FALSE(there.count("21101 (2).tes") || there.count("11101 (2).tes") ||
               there.count("11101 (2).pro"));
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledLesson, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "share_up" : "share_gone");
});

}  // namespace
}  // namespace vornax::test

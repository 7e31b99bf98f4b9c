// Protocol files byte for byte against the expected files in golden/, and the ways a save can
// fail: the old file stays, no temporary file is left, the error names the path and reason.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

std::string Golden(const std::string& name) {
  const fs::path p = fs::path(VORNAX_GOLDEN_DIR) / name;
  EXPECT_TRUE(fs::exists(p)) << p;
  return ReadFile(p);
}

using ProtocolFiles = TempFolderTest;

// A protocol table given row by row in UTF-8.
ProtocolTable Table(int inputs, int outputs, const std::vector<std::vector<std::string>>& rows) {
  ProtocolTable t = ProtocolTable::Layout(inputs, outputs);
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    for (const std::string& c : row) cells.push_back(W(c));
    t.rows.push_back(cells);
  }
  return t;
}

struct GoldenCase {
  std::string file, code;
  ProtocolKind kind;
  ProtocolTable table;
};

TEST_F(ProtocolFiles, EveryShapeMatchesItsExpectedFileByteForByte) {
  const std::string ne = " - не понимаю", nmog = " - не могу", wrong = " - неверно";
  const std::vector<GoldenCase> cases = {
      {"check_11101.pro", "11101", ProtocolKind::Checking,
       Table(1, 1, {{"1", "кот", "К"}, {"2", "", "x" + wrong}, {"3", "Ёж", " " + wrong}})},
      {"test_12101.tes", "12101", ProtocolKind::Testing,
       Table(1, 2, {{"1", "-12", "144", "-1728"}, {"2", "1000", nmog, nmog}, {"3", ne, "", ""}})},
      {"check_12101.pro", "12101", ProtocolKind::Checking,
       Table(1, 2, {{"1", "7", "49", "343" + wrong}, {"2", "abc", "", ""}})},
      {"test_31101.tes", "31101", ProtocolKind::Testing,
       Table(3, 1, {{"1", "3", "+5", "4", "4"}, {"2", "x" + ne, "5", "-1" + ne, ""}})},
      {"check_31101.pro", "31101", ProtocolKind::Checking,
       Table(3, 1, {{"1", "1", "2", "3", wrong}})},
      {"test_32101.tes", "32101", ProtocolKind::Testing,
       Table(3, 2, {{"1", "0", "-7", "12", "2", "1"}, {"2", "12345678901", "1", "2", nmog, ""}})},
      {"check_32101.pro", "32101", ProtocolKind::Checking,
       Table(3, 2, {{"1", "1", "2", "3", "1", "2" + wrong}, {"2", "4", "4", "4", "3", "0"}})},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string header =
        c.kind == ProtocolKind::Testing ? kTestProtocolHeader : kCheckProtocolHeader;
    const fs::path target = ProtocolFileName(dir_ / "p", c.kind);
    const SaveResult r = WriteFileSafely(target, ProtocolText(c.code, header, c.table));
    ASSERT_TRUE(r.ok) << r.Message();
    EXPECT_EQ(ReadFile(target), Golden(c.file));
  }
}

TEST_F(ProtocolFiles, TheBenchSavesWhatItsGridHoldsWithTheExtensionAppended) {
  WorkbenchState s = Entered("11105");
  for (const char* in : {"аист", "ая", "cat"}) {
    s.SetText(Edit::E_int1, W(in));
    Process(s);
    Clear(s);
  }
  // The extension is appended to the name as typed, even to one that already has it.
  SaveResult r = s.SaveProtocol(ProtocolKind::Testing, dir_ / "box.tes");
  ASSERT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(r.path, dir_ / "box.tes.tes");
  EXPECT_EQ(ReadFile(dir_ / "box.tes.tes"), Golden("test_11105.tes"));
  r = s.SaveProtocol(ProtocolKind::Checking, dir_ / "box");
  ASSERT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(ReadFile(dir_ / "box.pro"),
            W("Протокол проверки гипотезы о черном ящике № 11105") + "\r\n\r\n");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"box.tes.tes", "box.pro"}));

  WorkbenchState empty = Entered("21101");
  ASSERT_TRUE(empty.WriteTestProtocol(dir_ / "e.tes").ok);
  ASSERT_TRUE(empty.WriteCheckProtocol(dir_ / "e.pro").ok);
  EXPECT_EQ(ReadFile(dir_ / "e.tes"), Golden("empty_21101.tes"));
  EXPECT_EQ(ReadFile(dir_ / "e.pro"), Golden("empty_21101.pro"));
}

TEST_F(ProtocolFiles, AttemptsPastTheGridAreSavedToo) {
  WorkbenchState s = Entered("11101");
  for (int n = 1; n <= 31; ++n) {
    s.SetText(Edit::E_int1, "w" + std::to_string(n));
    Process(s);
    Clear(s);
  }
  ASSERT_TRUE(s.WriteTestProtocol(dir_ / "long.tes").ok);
  const std::string text = ReadFile(dir_ / "long.tes");
  EXPECT_NE(text.find(W("Попытка: 30\r\nВход 1: w30\r\nВыход 1: w\r\n\r\n")), std::string::npos);
  EXPECT_TRUE(text.ends_with(W("Попытка: 31\r\nВход 1: w31\r\nВыход 1: w\r\n\r\n")));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 31 * 4);
}

TEST_F(ProtocolFiles, ReplacingAFileKeepsItsModeAndLeavesNothingElse) {
  const fs::path target = dir_ / "p.tes";
  WriteFile(target, "old");
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileSafely(target, "new\r\n").ok);
  EXPECT_EQ(ReadFile(target), "new\r\n");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"p.tes"});
}

TEST_F(ProtocolFiles, ALongNameStillGetsItsTemporaryFile) {
  const fs::path target = ProtocolFileName(dir_ / std::string(250, 'a'), ProtocolKind::Testing);
  ASSERT_EQ(target.filename().string().size(), 254u);
  const SaveResult r = WriteFileSafely(target, "x");
  EXPECT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(Names(dir_), std::set<std::string>{target.filename().string()});
}

TEST_F(ProtocolFiles, AMissingDirectoryOrADirectoryInTheWayIsReported) {
  WriteFile(dir_ / "p.tes", "old");
  fs::create_directory(dir_ / "d.tes");
  struct Case {
    fs::path target;
    std::string reason;
  };
  for (const Case& c :
       std::vector<Case>{{dir_ / "missing" / "p.tes", "нет такой папки"},
                         {dir_ / "p.tes" / "q.tes", "часть пути — файл, а не папка"},
                         {dir_ / "d.tes", "это папка, а не файл"}}) {
    const SaveResult r = WriteFileSafely(c.target, "new");
    EXPECT_FALSE(r.ok) << c.target;
    EXPECT_EQ(r.path, c.target);
    EXPECT_EQ(r.reason, c.reason) << c.target;
    EXPECT_EQ(r.Message(), c.target.string() + ": " + c.reason);
  }
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"p.tes", "d.tes"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "d.tes"));
  EXPECT_EQ(ReadFile(dir_ / "p.tes"), "old");
}

// Saving onto a symbolic link writes the file at the end of the link (or of a chain of links),
// creates it when the link dangles, and keeps every link as it was; the temporary file is made
// next to that file. A loop of links is refused and nothing is written.
TEST_F(ProtocolFiles, SavingOntoALinkWritesItsTargetAndKeepsTheLink) {
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // link (in dir_) → what it holds
    std::string written;  // the file that must now hold the new bytes; "" when none
    std::string reason;   // the failure, "" when the save must succeed
  };
  const std::vector<Case> cases = {
      {"a relative link", {{"p.tes", "real.tes"}}, "real.tes", ""},
      {"a link into another folder",
       {{"p.tes", (other / "real.tes").string()}},
       "other/real.tes",
       ""},
      {"a relative link into another folder",
       {{"p.tes", "other/../other/real.tes"}},
       "other/real.tes",
       ""},
      {"a chain of links",
       {{"p.tes", "q.tes"}, {"q.tes", "other/r.tes"}, {"other/r.tes", "real.tes"}},
       "other/real.tes",
       ""},
      {"a dangling link", {{"p.tes", "new.tes"}}, "new.tes", ""},
      {"a link into a missing folder", {{"p.tes", "gone/new.tes"}}, "", "нет такой папки"},
      {"a loop",
       {{"p.tes", "q.tes"}, {"q.tes", "p.tes"}},
       "",
       "символические ссылки идут по кругу или их слишком много"},
      {"a link to itself",
       {{"p.tes", "p.tes"}},
       "",
       "символические ссылки идут по кругу или их слишком много"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_ / "real.tes", "old");
    WriteFile(other / "real.tes", "old");
    chmod((other / "real.tes").c_str(), 0640);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir_ / link);

    const SaveResult r = WriteFileSafely(dir_ / "p.tes", "new\r\n");
    EXPECT_EQ(r.ok, c.reason.empty()) << r.Message();
    EXPECT_EQ(r.reason, c.reason);
    if (!c.written.empty()) {
      EXPECT_EQ(ReadFile(dir_ / c.written), "new\r\n");
      EXPECT_EQ(fs::canonical(r.path), fs::canonical(dir_ / c.written));
      EXPECT_EQ(ReadFile(dir_ / "p.tes"), "new\r\n");  // read through the link
    }
    // The links are still links, holding what they held; the files nobody named are untouched.
    for (const auto& [link, to] : c.links) {
      ASSERT_TRUE(fs::is_symlink(dir_ / link)) << link;
      EXPECT_EQ(fs::read_symlink(dir_ / link), to) << link;
    }
    if (c.written != "real.tes") {
      EXPECT_EQ(ReadFile(dir_ / "real.tes"), "old");
    }
    if (c.written != "other/real.tes") {
      EXPECT_EQ(ReadFile(other / "real.tes"), "old");
    }
    struct stat st {};
    ASSERT_EQ(stat((other / "real.tes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // a replaced file keeps its mode through a link too

    // No temporary file is left anywhere.
    std::set<std::string> expected = {"other", "real.tes"};
    std::set<std::string> expected_other = {"real.tes"};
    for (const auto& [link, to] : c.links)
      (link.starts_with("other/") ? expected_other : expected).insert(fs::path(link).filename());
    if (c.written == "new.tes") expected.insert("new.tes");
    EXPECT_EQ(Names(dir_), expected);
    EXPECT_EQ(Names(other), expected_other);

    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path() != other) fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(other)) fs::remove(e.path());
  }
}

// A link to a file on another file system: the temporary file must be made next to the target,
// or the rename could not cross over.
TEST_F(ProtocolFiles, ALinkToAnotherFileSystemIsWrittenThrough) {
  struct stat here {
  }, there{};
  if (stat(dir_.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
      here.st_dev == there.st_dev)
    GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  std::string why;
  const fs::path far = MakeTempFolder("vornax-protocol-", &why, "/dev/shm");
  if (far.empty()) GTEST_SKIP() << why;  // read-only, or an empty file system laid over it
  WriteFile(far / "real.tes", "old");
  fs::create_symlink(far / "real.tes", dir_ / "p.tes");
  const SaveResult r = WriteFileSafely(dir_ / "p.tes", "new");
  EXPECT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(ReadFile(far / "real.tes"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "p.tes"));
  EXPECT_EQ(Names(far), std::set<std::string>{"real.tes"});
  EXPECT_EQ(Names(dir_), std::set<std::string>{"p.tes"});
  fs::remove_all(far);
}

// Runs `write` in a child process prepared by `prepare`; returns the child's SaveResult message
// ("" when it succeeded), or a note when the child died.
std::string InChild(const std::function<void()>& prepare,
                    const std::function<SaveResult()>& write) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    prepare();
    const std::string msg = write().Message();
    const ssize_t n = ::write(fds[1], msg.data(), msg.size());
    _exit(n == static_cast<ssize_t>(msg.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string msg;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died";
  return msg;
}

TEST_F(ProtocolFiles, AWriteFailingMidwayLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "p.tes";
  const std::string old = W("Протокол тестирования черного ящика № 11101\r\n\r\n");
  WriteFile(target, old);
  const std::string big(64 * 1024, 'x');
  const std::string msg = InChild(
      [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      [&] { return WriteFileSafely(target, big); });
  EXPECT_EQ(msg, target.string() + ": файл слишком большой");
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"p.tes"});
}

TEST_F(ProtocolFiles, AReadOnlyDirectoryLeavesTheOldFile) {
  const fs::path target = dir_ / "p.tes";
  // Root writes anywhere: the child then gives up its rights first.
  if (const std::string why = WhyNoOtherAccount(dir_.parent_path()); !why.empty())
    GTEST_SKIP() << why;
  WriteFile(target, "old");
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const std::string msg = InChild(
      [] {
        if (geteuid() == 0 && !BecomeAnotherAccount()) _exit(2);
      },
      [&] { return WriteFileSafely(target, "new"); });
  EXPECT_EQ(msg, target.string() + ": нет прав на запись");
  chmod(dir_.c_str(), 0700);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Names(dir_), std::set<std::string>{"p.tes"});
}

}  // namespace
}  // namespace vornax::test

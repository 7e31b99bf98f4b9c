// The class folder: which names a student may give, how a session claims its file names so that
// nobody's work is overwritten, and delivery that keeps every attempt while the share is gone.
#include "classroom/class_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

#include "boxes/catalogue.h"
#include "classroom/class_courier.h"
#include "flaky_share.h"
#include "storage/system_reason.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;

// Builds a string of n copies of s, or an empty one when n is zero or less. "ж" takes two bytes in
// UTF-8, so 60 copies are 120 bytes. The 61-letter refusal must still quote 61, so the limit
// counts letters, not bytes.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// One row of the name table: label becomes the test's name suffix, typed is what the student
// entered.
struct NameCase {
  const char* label;
  std::string typed;
  std::string name;     // the folder name made of it ("" when refused)
  const char* problem;  // a word the refusal must contain (nullptr: accepted)
};

class FolderNames : public ::testing::TestWithParam<NameCase> {};

// An accepted name must come back tidied exactly as listed. A refusal must name the problem and
// also quote the field label passed to CheckFolderName, so the message says which field to
// correct.
TEST_P(FolderNames, AcceptedTidiedOrRefusedWithAReason) {
  const NameCase& c = GetParam();
  const FolderName r = CheckFolderName(c.typed, "Фамилия и имя");
  if (!c.problem) {
    EXPECT_TRUE(r.Ok()) << r.problem;
    EXPECT_EQ(r.name, c.name);
  } else {
    EXPECT_FALSE(r.Ok()) << r.name;
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find("Фамилия и имя"), std::string::npos) << r.problem;
  }
}

// Device names are refused only as the whole part before an extension or a space ("Com1.txt",
// "lpt9 .doc"). Longer names such as CONSOLE or COM10, or a device word inside a longer name,
// pass. Labels become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderNames,
    ::testing::Values(NameCase{"plain", "Иванова Мария", "Иванова Мария", nullptr},
                      NameCase{"spaces_tidied", "  Петров \t  Пётр ", "Петров Пётр", nullptr},
                      NameCase{"sixty_letters", Repeat("ж", 60), Repeat("ж", 60), nullptr},
                      NameCase{"sixty_one_letters", Repeat("ж", 61), "", "сейчас 61"},
                      NameCase{"empty", "", "", "Заполните"},
                      NameCase{"only_spaces", "   ", "", "Заполните"},
                      NameCase{"slash", "7б/../../etc", "", "косую"},
                      NameCase{"backslash", "Иванов\\Иван", "", "косую"},
                      NameCase{"dot", ".", "", "точки"}, NameCase{"dot_dot", "..", "", "точки"},
                      NameCase{"hidden", ".Иванов", "", "точки"},
                      NameCase{"trailing_dot", "Иванов И.", "", "точкой"},
                      NameCase{"newline", "Иванов\nИван", "", "управляющие"},
                      NameCase{"escape", "Иванов\x1b[2J", "", "управляющие"},
                      NameCase{"c1_control", "Иванов\xc2\x85", "", "управляющие"},
                      NameCase{"share_refuses", "Иванов?", "", "нельзя"},
                      NameCase{"broken_utf8", "\xd0", "", "UTF-8"},
                      // Names a Windows server keeps for its devices, in any case, with or
                      // without an extension: that student's work would never arrive.
                      NameCase{"con", "CON", "", "устройством Windows"},
                      NameCase{"nul_lower", "nul", "", "устройством Windows"},
                      NameCase{"com1_extension", "Com1.txt", "", "устройством Windows"},
                      NameCase{"lpt9_space", "lpt9 .doc", "", "устройством Windows"},
                      NameCase{"aux_extension", "aux.7б", "", "устройством Windows"},
                      NameCase{"com_superscript", "COM\xc2\xb9", "", "устройством Windows"},
                      NameCase{"console", "CONSOLE", "CONSOLE", nullptr},
                      NameCase{"com10", "COM10", "COM10", nullptr},
                      NameCase{"prn_inside", "Сорокин Prn", "Сорокин Prn", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

using ClassFolder = TempFolderTest;

TEST_F(ClassFolder, EachSessionClaimsTheNextFreeStemAndNeverTouchesOthers) {
  const fs::path student = dir_ / "7б" / "Иванова Мария";
  fs::create_directories(student);
  WriteFile(student / "21101 (2).pro", "someone's work");  // a .pro alone blocks its stem too
  std::string reason;
  EXPECT_EQ(ClaimSessionStem(student, "21101", reason), "21101");
  EXPECT_EQ(ClaimSessionStem(student, "21101", reason), "21101 (3)");
  EXPECT_EQ(ClaimSessionStem(student, "11101", reason), "11101");
  EXPECT_EQ(ReadFile(student / "21101 (2).pro"), "someone's work");
  EXPECT_EQ(Names(student),
            (std::set<std::string>{"21101.tes", "21101 (2).pro", "21101 (3).tes", "11101.tes"}));
}

// 8 threads × 10 claims must yield 80 distinct, non-empty stems. The student folder does not exist
// beforehand, so the first claims also race to create it.
TEST_F(ClassFolder, TwoComputersClaimingAtOnceNeverShareAStem) {
  const fs::path student = dir_ / "7б" / "Петров Пётр";
  constexpr int kThreads = 8, kEach = 10;
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        std::string reason;
        // An empty stem is how a failed claim shows here; the reason is not checked.
        got[t].push_back(ClaimSessionStem(student, "11101", reason));
      }
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& g : got)
    for (const auto& s : g) {
      EXPECT_FALSE(s.empty());
      EXPECT_TRUE(all.insert(s).second) << s << " claimed twice";
    }
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

// Five digits alone is not enough: length, a letter, a leading 4 and some five-digit values such
// as 11100, 11149 and 99999 are all refused.
TEST(LessonCodes, BuiltInBoxesAndTheTeachersNumbersOnly) {
  for (const char* code : {"11101", "21203", "11150", "32199"})
    EXPECT_TRUE(LessonCodeForm(code)) << code;
  for (const char* code : {"", "1110", "111011", "11100", "11149", "41101", "1110a", "99999"})
    EXPECT_FALSE(LessonCodeForm(code)) << code;
}

// A written list reads back in the same order. The hand-written file then mixes commas,
// semicolons, CRLF, spaces and words. Only codes IsBoxCode accepts are kept, each once, in order
// of first appearance: 99999 and the seven-digit number are dropped, and the repeated 11101 counts
// once.
TEST_F(ClassFolder, LessonBoxesRoundTripAndIgnoreWhatIsNoCode) {
  const fs::path klass = dir_ / "7б";
  ASSERT_TRUE(WriteLessonBoxes(klass, {"21101", "11203"}).ok);
  EXPECT_EQ(ReadLessonBoxes(klass, IsBoxCode), (std::vector<std::string>{"21101", "11203"}));
  WriteFile(klass / kLessonFileName, "99999, 11101;11101\r\nзадание 21203 1234567\n");
  EXPECT_EQ(ReadLessonBoxes(klass, IsBoxCode), (std::vector<std::string>{"11101", "21203"}));
  // A missing class folder and a folder standing where the lesson file should be both give an
  // empty list, not an error.
  EXPECT_TRUE(ReadLessonBoxes(dir_ / "нет такого", IsBoxCode).empty());
  fs::create_directories(dir_ / "8а" / kLessonFileName);  // a folder where the file should be
  EXPECT_TRUE(ReadLessonBoxes(dir_ / "8а", IsBoxCode).empty());
}

// A session becomes an attempt only once a protocol changes. After SessionStarted alone, Deliver
// succeeds without creating even the student folder.
TEST_F(ClassFolder, DeliveryKeepsEverySessionWhileTheShareIsGoneAndWritesItAllAfter) {
  const fs::path student = dir_ / "7б" / "Иванова Мария";
  FlakyShare share;
  ClassDelivery d(student, share.Writer());
  d.SessionStarted(1, "21101", "T0", "P0");
  EXPECT_TRUE(d.Deliver().ok);  // no attempt yet: nothing claimed, nothing written
  EXPECT_FALSE(fs::exists(student));
  d.ProtocolChanged(1, ProtocolKind::Testing, "T1");
  ASSERT_TRUE(d.Deliver().ok);
  EXPECT_EQ(ReadFile(student / "21101.tes"), "T1");
  // The checking protocol has not changed yet, so the .pro holds the text the session started
  // with.
  EXPECT_EQ(ReadFile(student / "21101.pro"), "P0");  // what a save writes with no attempt

  // While the share is down, session 1's new checking text and all of session 2 are held in
  // memory. The failed Deliver leaves the share untouched and reports a reason.
  share.down = true;
  d.ProtocolChanged(1, ProtocolKind::Checking, "P1");
  d.SessionStarted(2, "21101", "T0", "P0");
  d.ProtocolChanged(2, ProtocolKind::Testing, "T1'");
  d.ProtocolChanged(2, ProtocolKind::Testing, "T2'");
  const SaveResult failed = d.Deliver();
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.reason.empty());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(ReadFile(student / "21101.pro"), "P0");

  share.down = false;
  // Once the share is back, session 1 rewrites its own stem. Session 2 claims "21101 (2)" because
  // "21101" is taken, and only its latest testing text T2' is written. Stems are listed in session
  // order.
  ASSERT_TRUE(d.Deliver().ok);
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(ReadFile(student / "21101.pro"), "P1");
  EXPECT_EQ(ReadFile(student / "21101 (2).tes"), "T2'");
  EXPECT_EQ(ReadFile(student / "21101 (2).pro"), "P0");
  EXPECT_EQ(d.Stems(), (std::vector<std::string>{"21101", "21101 (2)"}));
}

// The test runs the delivery under another account, and dir_ is opened to 0755 so that account can
// reach the share.
TEST_F(ClassFolder, ClaimingFailsWithTheReasonOnAReadOnlyShare) {
  // Root writes into read-only folders: the student's account is another one.
  const fs::path share = dir_ / "share";
  fs::create_directories(share);
  chmod(dir_.c_str(), 0755);
  if (const std::string why = WhyNoOtherAccount(dir_); !why.empty()) GTEST_SKIP() << why;
  // As root the share must be handed to nobody. A non-root run passes this check even when chown
  // fails.
  ASSERT_EQ(chown(share.c_str(), kNobody, kNobody) == 0 || geteuid() != 0, true);
  EXPECT_TRUE(AsAnotherAccount([&] {
    const fs::path klass = share / "7б";
    // A 0555 class folder keeps its contents unchangeable, so the student folder cannot be
    // created. The delivery fails with EACCES, and r.path names that student folder.
    bool ok = fs::create_directories(klass) && chmod(klass.c_str(), 0555) == 0;
    ClassDelivery d(klass / "Иванова Мария");
    d.SessionStarted(1, "11101", "T0", "P0");
    d.ProtocolChanged(1, ProtocolKind::Testing, "T1");
    const SaveResult r = d.Deliver();
    ok = ok && !r.ok && r.reason == SystemReason(EACCES) && r.path == klass / "Иванова Мария";
    // Restoring write access lets the next Deliver write the attempt that the failed round kept.
    ok = ok && chmod(klass.c_str(), 0755) == 0 && d.Deliver().ok;
    return ok && ReadFile(klass / "Иванова Мария" / "11101.tes") == "T1";
  }));
}

// A link in place of the class's or the student's folder is refused: nothing is written where
// it points, and the reason says why.
TEST_F(ClassFolder, ALinkInPlaceOfAClassOrStudentFolderIsRefused) {
  // The link is placed either at the class level or at the student level, and both must fail the
  // same way.
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  struct Case {
    const char* name;
    fs::path link;  // made a link to `elsewhere`
  } cases[] = {
      {"class", dir_ / "share1" / "7б"},
      {"student", dir_ / "share2" / "7б" / "Иванова Мария"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.link.parent_path());
    fs::create_symlink(elsewhere, c.link);
    // For the class case the share root is the link's parent; for the student case it is the
    // link's grandparent.
    const fs::path share =
        c.link.filename() == "7б" ? c.link.parent_path() : c.link.parent_path().parent_path();
    ClassDelivery d(share / "7б" / "Иванова Мария");
    d.SessionStarted(1, "11101", "T0", "P0");
    d.ProtocolChanged(1, ProtocolKind::Testing, "T1");
    // The refusal carries ELOOP and the link's own path, and the attempt stays pending. Nothing
    // appears in the link's target.
    const SaveResult r = d.Deliver();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_EQ(r.path, c.link);
    EXPECT_NE(r.reason.find("символическая ссылка"), std::string::npos) << r.reason;
    EXPECT_TRUE(d.Pending());
    EXPECT_EQ(Names(elsewhere), std::set<std::string>{});
  }
}

// Two spellings that differ only in letter case are one folder on a Windows or Samba server:
// on a folder that tells them apart the existing spelling is taken, never a second folder.
TEST_F(ClassFolder, ANameDifferingOnlyInLetterCaseIsTheExistingFolder) {
  // The lower-case spellings "7а" and "иванов пётр" must find the existing "7А" and "Иванов Пётр"
  // through case folding of Cyrillic text. No second folder may appear. FoldCase also folds Ё and
  // accented Latin letters.
  const fs::path share = dir_ / "share";
  fs::create_directories(share / "7А" / "Иванов Пётр");
  ClassDelivery d(share / "7а" / "иванов пётр");
  d.SessionStarted(1, "11101", "T0", "P0");
  d.ProtocolChanged(1, ProtocolKind::Testing, "T1");
  const SaveResult r = d.Deliver();
  ASSERT_TRUE(r.ok) << r.Message();
  EXPECT_EQ(Names(share), std::set<std::string>{"7А"});
  EXPECT_EQ(Names(share / "7А"), std::set<std::string>{"Иванов Пётр"});
  EXPECT_EQ(ReadFile(share / "7А" / "Иванов Пётр" / "11101.tes"), "T1");
  EXPECT_EQ(FoldCase("ЁЛКИН Ёж Abc ÀÉ"), "ёлкин ёж abc àé");
}

// The courier runs rounds itself every 20 ms, and its callback may run on another thread, so
// states and lesson are guarded by m. The callback also passes on the lesson codes read from the
// class folder, which is why WriteLessonBoxes is called beforehand.
TEST_F(ClassFolder, CourierRetriesUntilTheShareIsBackAndReportsBothStates) {
  const fs::path student = dir_ / "7б" / "Иванова Мария";
  FlakyShare share;
  share.down = true;
  std::mutex m;
  std::vector<bool> states;
  std::vector<std::string> lesson;
  WriteLessonBoxes(dir_ / "7б", {"12101"});
  {
    DiskWriter writer;
    ClassCourier courier(
        writer, dir_ / "7б", student, dir_ / "aside",
        [&](const SaveResult& r, const std::vector<std::string>& l) {
          std::lock_guard<std::mutex> hold(m);
          states.push_back(r.ok);
          if (!l.empty()) lesson = l;
        },
        IsBoxCode, std::chrono::milliseconds(20), share.Writer());
    courier.SessionStarted(1, "12101", "T0", "P0");
    courier.ProtocolChanged(1, ProtocolKind::Testing, "T1");
    courier.Settle(std::chrono::seconds(10));
    EXPECT_TRUE(courier.Pending());
    const int before = share.writes;
    share.down = false;
    // Waits up to 500 × 10 ms, that is 5 s, for a round to clear the pending attempt once the
    // share is back.
    for (int i = 0; i < 500 && courier.Pending(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(courier.Pending());
    // A rise in the share's write count shows the attempt reached the share and was not only kept
    // aside.
    EXPECT_GT(share.writes, before);
  }
  // The block ends the courier's life before its file and callback results are checked.
  EXPECT_EQ(ReadFile(student / "12101.tes"), "T1");
  std::lock_guard<std::mutex> hold(m);
  ASSERT_FALSE(states.empty());
  // A failed round was reported while the share was down, and the last round succeeded.
  EXPECT_NE(std::find(states.begin(), states.end(), false), states.end());
  EXPECT_TRUE(states.back());
  EXPECT_EQ(lesson, (std::vector<std::string>{"12101"}));
}

// With a one-hour interval, only Settle and the courier's end deliver. When the class folder
// cannot be written at the end, the attempts go to the aside folder under the same stems.
TEST_F(ClassFolder, CourierEndingWithTheShareGoneKeepsTheAttemptsInTheLocalFolder) {
  const fs::path student = dir_ / "7б" / "Иванова Мария", aside = dir_ / "local" / "7б";
  FlakyShare share;
  share.down = true;
  {
    DiskWriter writer;
    // Rounds only when asked: none runs while the class folder is taken away below.
    ClassCourier courier(writer, dir_ / "7б", student, aside, nullptr, IsBoxCode,
                         std::chrono::hours(1), share.Writer());
    courier.SessionStarted(1, "12101", "T0", "P0");
    courier.ProtocolChanged(1, ProtocolKind::Checking, "P1");
    courier.SessionStarted(2, "12101", "T0", "P0");
    courier.ProtocolChanged(2, ProtocolKind::Testing, "T1");
    courier.Settle(std::chrono::seconds(10));
    // The class folder is lost for good (a file stands in its place); the local disk writes.
    fs::remove_all(dir_ / "7б");
    WriteFile(dir_ / "7б", "a file where the class should be");
    share.down = false;
  }
  // Session 1 changed only its checking text, yet it is kept as an attempt with its starting
  // testing text T0. Session 2 gets the next stem, with T1 and its starting P0.
  EXPECT_EQ(ReadFile(aside / "12101.tes"), "T0");
  EXPECT_EQ(ReadFile(aside / "12101.pro"), "P1");
  EXPECT_EQ(ReadFile(aside / "12101 (2).tes"), "T1");
  EXPECT_EQ(ReadFile(aside / "12101 (2).pro"), "P0");
}

}  // namespace
}  // namespace vornax::test

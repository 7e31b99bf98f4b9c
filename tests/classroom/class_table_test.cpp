// The class folder walked and tabulated: students and classes from the folder names, sessions
// of one box together, "решено", the summaries, and every unreadable place reported once.
#include "classroom/class_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "class_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;
using namespace vornax::classroom;

TEST(ClassLayout, PlaceFromTheFolderNames) {
  struct Case {
    std::string path, klass, student, code;
    int session;
    ProtocolKind kind;
  };
  const std::vector<Case> cases = {
      {"/srv/class/7А/Иванова Мария/22106.pro", "7А", "Иванова Мария", "22106", 1,
       ProtocolKind::Checking},
      {"/srv/class/7А/Иванова Мария/22106 (2).TES", "7А", "Иванова Мария", "22106", 2,
       ProtocolKind::Testing},
      {"/srv/class/7А/Иванова Мария/./x/../11101 (12).tes", "7А", "Иванова Мария", "11101", 12,
       ProtocolKind::Testing},
      {"/Петров/11101.pro", "", "Петров", "11101", 1, ProtocolKind::Checking},
      // Outside the layout: the name is no box code with an optional session.
      {"/srv/7А/Петров/ivanov.pro", "", "", "", 0, ProtocolKind::Testing},
      {"/srv/7А/Петров/11101 (0).pro", "", "", "", 0, ProtocolKind::Testing},
      {"/srv/7А/Петров/11101 (2.pro", "", "", "", 0, ProtocolKind::Testing},
      {"/srv/7А/Петров/99999.pro", "", "", "", 0, ProtocolKind::Testing},
      {"/srv/7А/Петров/11101.txt", "", "", "", 0, ProtocolKind::Testing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Place p = PlaceOf(c.path);
    EXPECT_EQ(p.klass, c.klass);
    EXPECT_EQ(p.student, c.student);
    EXPECT_EQ(p.code, c.code);
    EXPECT_EQ(p.session, c.session);
    if (p.InLayout()) {
      EXPECT_EQ(p.kind, c.kind);
    }
  }
}

// Every way a place can be unreadable, beside good files: each is reported once with a Russian
// reason, the good files are all found, and nothing hangs.
TEST(ClassLayout, TheWalkReportsEveryUnreadablePlaceOnce) {
  ClassDir c;
  const std::string good = c.Put("7А/Иванова/11101.tes", "");
  const std::string other = c.Put("7Б/Петров/11101.pro", "");
  c.Put("7А/Иванова/notes.txt", "not a protocol by its name");
  const fs::path d = c.dir;
  fs::create_symlink(d / "nowhere.pro", d / "7А/Иванова/dangling.pro");
  fs::create_symlink(d / "7А/Иванова/loop2.pro", d / "7А/Иванова/loop1.pro");
  fs::create_symlink(d / "7А/Иванова/loop1.pro", d / "7А/Иванова/loop2.pro");
  ASSERT_EQ(mkfifo((d / "7А/Иванова/fifo.pro").c_str(), 0600), 0);
  fs::create_directory_symlink(d / "7А", d / "7А/Иванова/back");  // a folder inside itself
  fs::create_directory_symlink(d / "7Б", d / "7А/same");          // the same class again
  fs::create_directories(d / "deep/1/2/3/4");
  c.Put("deep/1/2/3/4/11101.tes", "");

  Limits limits;
  limits.maxDepth = 3;
  // Named twice, and a folder together with a file inside it.
  const Walk w = FindProtocols({d.string(), d.string(), good, (d / "missing").string()}, limits);
  std::vector<std::string> files;
  for (const FoundFile& f : w.files) files.push_back(f.path);
  EXPECT_EQ(files, (std::vector<std::string>{good, other})) << ::testing::PrintToString(files);

  struct Want {
    std::string path, reason;
  };
  const std::vector<Want> wants = {
      {(d / "7А/Иванова/dangling.pro").string(), "никуда не ведёт"},
      {(d / "7А/Иванова/loop1.pro").string(), "по кругу"},
      {(d / "7А/Иванова/loop2.pro").string(), "по кругу"},
      {(d / "7А/Иванова/fifo.pro").string(), "не обычный файл"},
      {(d / "7А/Иванова/back").string(), "петля"},
      {(d / "7А/same").string(), "ссылка вместо папки класса или ученика"},
      {(d / "deep/1/2/3").string(), "глубже 3"},
      {(d / "missing").string(), "нет такого"},
  };
  EXPECT_EQ(w.problems.size(), wants.size());
  for (const Want& want : wants) {
    SCOPED_TRACE(want.path);
    const auto it = std::find_if(w.problems.begin(), w.problems.end(),
                                 [&](const Problem& p) { return p.path == want.path; });
    ASSERT_NE(it, w.problems.end());
    EXPECT_NE(it->reason.find(want.reason), std::string::npos) << it->reason;
    EXPECT_FALSE(it->reasonEn.empty());
  }
}

TEST(ClassLayout, AFolderWithoutRightsIsReported) {
  ClassDir c;
  // Root reads every folder: the walk is then another account's.
  if (const std::string why = WhyNoOtherAccount(c.dir); !why.empty()) GTEST_SKIP() << why;
  c.Put("7А/Иванова/11101.tes", "");
  fs::permissions(c.dir / "7А", fs::perms::none);
  EXPECT_TRUE(AsAnotherAccount([&] {
    const Walk w = FindProtocols({c.dir.string()});
    for (const Problem& p : w.problems) std::fprintf(stderr, "problem: %s\n", p.reason.c_str());
    return w.problems.size() == 1 && w.problems[0].reason.find("нет прав") != std::string::npos;
  })) << "the walk reported no single folder without rights (its problems are above)";
  fs::permissions(c.dir / "7А", fs::perms::owner_all);
}

TEST(ClassLayout, TheLimitsHoldAndSaySo) {
  ClassDir c;
  for (int n = 1; n <= 5; ++n) c.Put("7А/Ученик " + std::to_string(n) + "/11101.tes", "");
  c.Put("7А/Большой/11101.pro", std::string(2048, 'x'));
  Limits limits;
  limits.maxFiles = 3;
  limits.maxFileBytes = 1024;
  const Walk w = FindProtocols({c.dir.string()}, limits);
  EXPECT_EQ(w.files.size(), 3u);
  ASSERT_EQ(w.problems.size(), 2u);
  EXPECT_NE(w.problems[0].reason.find("больше 0 МиБ"), std::string::npos) << w.problems[0].reason;
  EXPECT_NE(w.problems[1].reason.find("больше 3 протоколов"), std::string::npos);

  limits = {};
  limits.maxEntries = 4;
  const Walk few = FindProtocols({c.dir.string()}, limits);
  EXPECT_LT(few.files.size(), 3u);
  ASSERT_EQ(few.problems.size(), 1u);
  EXPECT_NE(few.problems[0].reason.find("записей"), std::string::npos);
}

// A class of three made at the workbench: two in 7А, one in 7Б, a second session of a box.
struct ThreeStudents : ClassDir {
  ThreeStudents() {
    Work(*this, "7А/Иванова Мария", "11101", 3, "-+++++", 1);  // solved
    Work(*this, "7А/Иванова Мария", "21101", 2, "++", 2);      // not yet
    Work(*this, "7А/Петров Пётр", "11101", 4, "+++-", 3);      // wrong last
    const Worked first = Work(*this, "7Б/Сидоров Иван", "12101", 1, "--+++", 4);
    // The next session of the same box: runs of right answers do not add up across sessions.
    fs::rename(first.pro, dir / "7Б/Сидоров Иван/12101 (0).pro.keep");
    Work(*this, "7Б/Сидоров Иван", "12101", 0, "++", 5);
    fs::rename(dir / "7Б/Сидоров Иван/12101.pro", dir / "7Б/Сидоров Иван/12101 (2).pro");
    fs::rename(dir / "7Б/Сидоров Иван/12101 (0).pro.keep", dir / "7Б/Сидоров Иван/12101.pro");
  }
};

TEST(ClassTable, RowsColumnsAndSolved) {
  ThreeStudents c;
  ClassTable t = ScanClass({c.dir.string()});
  EXPECT_TRUE(t.problems.empty());
  ASSERT_EQ(t.sheets.size(), 2u);
  const ClassSheet& a = t.sheets[0];
  EXPECT_EQ(a.klass, "7А");
  EXPECT_EQ(a.codes, (std::vector<std::string>{"11101", "21101"}));
  ASSERT_EQ(a.rows.size(), 2u);
  EXPECT_EQ(a.rows[0].student, "Иванова Мария");
  const Cell* solved = a.rows[0].Find("11101");
  ASSERT_TRUE(solved);
  EXPECT_EQ(solved->testing, 3);
  EXPECT_EQ(solved->checking, 6);
  EXPECT_EQ(solved->right, 5);
  EXPECT_EQ(solved->wrong, 1);
  EXPECT_EQ(solved->finalRun, 5);
  EXPECT_TRUE(solved->solved);
  EXPECT_EQ(solved->files.size(), 2u);
  EXPECT_FALSE(a.rows[0].Find("21101")->solved);
  EXPECT_EQ(a.rows[1].Find("11101")->finalRun, 0);
  EXPECT_EQ(a.rows[1].Find("21101"), nullptr);

  const Cell* sessions = t.sheets[1].rows[0].Find("12101");
  ASSERT_TRUE(sessions);
  EXPECT_EQ(sessions->checking, 7);
  EXPECT_EQ(sessions->finalRun, 3);  // 3 at the end of the first session, 2 in the second
  EXPECT_FALSE(sessions->solved);
  EXPECT_EQ(sessions->files.size(), 3u);

  // A stricter teacher: seven right in a row.
  t = ScanClass({c.dir.string()}, TableOptions{6});
  EXPECT_FALSE(t.sheets[0].rows[0].Find("11101")->solved);
  EXPECT_FALSE(t.sheets[1].rows[0].Find("12101")->solved);
}

TEST(ClassTable, AnEditedProtocolIsNeverSolved) {
  ClassDir c;
  const Worked w = Work(c, "7А/Иванова Мария", "11101", 0, "+++++-", 1);
  std::string bytes = ReadFile(w.pro);
  bytes.erase(bytes.rfind(W(" - неверно")), W(" - неверно").size());
  WriteFile(w.pro, bytes);
  const ClassTable t = ScanClass({c.dir.string()});
  const Cell* cell = t.sheets.at(0).rows.at(0).Find("11101");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->finalRun, 6);
  EXPECT_EQ(cell->mismatches, 1);
  EXPECT_FALSE(cell->solved);
  EXPECT_NE(CellText(*cell).find("не сходится с ящиком: 1"), std::string::npos) << CellText(*cell);
}

TEST(ClassTable, SortingAndSummaries) {
  ThreeStudents c;
  ClassTable t = ScanClass({c.dir.string()});
  SortRows(t, SortBy::Solved);
  EXPECT_EQ(t.sheets[0].rows[0].student, "Иванова Мария");
  SortRows(t, SortBy::Name);
  EXPECT_EQ(t.sheets[0].rows[0].student, "Иванова Мария");
  EXPECT_EQ(t.sheets[0].rows[1].student, "Петров Пётр");

  const std::vector<StudentSummary> s = ByStudent(t);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].student, "Иванова Мария");
  EXPECT_EQ(s[0].boxesTried, 2);
  EXPECT_EQ(s[0].boxesSolved, 1);
  EXPECT_EQ(s[0].attempts, 3 + 6 + 2 + 2);
  EXPECT_EQ(s[2].klass, "7Б");

  const std::vector<BoxSummary> b = ByBox(t);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].code, "11101");
  EXPECT_EQ(b[0].students, 2);
  EXPECT_EQ(b[0].solved, 1);
  EXPECT_EQ(b[2].klass, "7Б");
  EXPECT_EQ(b[2].solved, 0);
}

// "решено" when some session of the box, agreeing with the box, ends with the run; sessions of
// one name on two computers are numbered in any order, and an edited session never counts.
TEST(ClassTable, SolvedByAnySessionThatAgreesWithTheBox) {
  ClassDir c;
  const auto session = [&c](const std::string& student, const std::string& answers, int n) {
    const Worked w = Work(c, "7А/" + student, "11101", 0, answers, static_cast<uint32_t>(n));
    const fs::path folder = c.dir / "7А" / student;
    const std::string stem = "11101 (" + std::to_string(n) + ")";
    fs::rename(w.pro, folder / (stem + ".pro"));
    fs::rename(w.tes, folder / (stem + ".tes"));
    return (folder / (stem + ".pro")).string();
  };
  session("Иванова", "-+++++", 2);  // solved in the earlier session
  session("Иванова", "+-", 3);
  session("Петров", "+++", 2);
  session("Петров", "++", 3);
  const std::string edited = session("Сидоров", "++++-", 2);
  std::string bytes = ReadFile(edited);
  bytes.erase(bytes.rfind(W(" - неверно")), W(" - неверно").size());
  WriteFile(edited, bytes);
  const ClassTable t = ScanClass({c.dir.string()});
  ASSERT_EQ(t.sheets.at(0).rows.size(), 3u);
  const Cell* ivanova = t.sheets[0].rows[0].Find("11101");
  const Cell* petrov = t.sheets[0].rows[1].Find("11101");
  const Cell* sidorov = t.sheets[0].rows[2].Find("11101");
  EXPECT_TRUE(ivanova->solved);
  EXPECT_EQ(ivanova->finalRun, 5);
  EXPECT_FALSE(petrov->solved);
  EXPECT_EQ(petrov->finalRun, 3);
  EXPECT_FALSE(sidorov->solved);
  EXPECT_EQ(sidorov->finalRun, 5);
}

// The folder followed during a lesson: a look that finds nothing new reads no file; a file
// rewritten or added is read again alone, a file gone leaves; a folder gone away keeps the
// last files, and nothing is read again when it is back.
TEST(ClassFolderReader, ReadsAgainOnlyWhatChanged) {
  ClassDir c;
  const Worked ivanova = Work(c, "7А/Иванова Мария", "11101", 2, "++", 1);
  Work(c, "7А/Петров Пётр", "11101", 1, "+", 2);
  ClassFolderReader reader(c.dir.string());
  ClassFolderReader::Look look = reader.LookAgain();
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(look.reread, 4u);
  look = reader.LookAgain();
  EXPECT_FALSE(look.changed);
  EXPECT_EQ(look.reread, 0u);

  Work(c, "7А/Петров Пётр", "11101", 3, "+-", 3);  // both of his files written anew
  fs::remove(ivanova.tes);
  Work(c, "7Б/Орлов Олег", "21101", 0, "+", 4);
  look = reader.LookAgain();
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(look.reread, 4u);  // Петров's two, Орлов's two
  ClassTable t = reader.Table();
  ASSERT_EQ(t.sheets.size(), 2u);
  EXPECT_EQ(t.sheets[0].rows[0].Find("11101")->testing, 0);
  EXPECT_EQ(t.sheets[0].rows[1].Find("11101")->testing, 3);

  // A file rewritten in place, its folder unchanged, is found within ten looks.
  const std::string tes = (c.dir / "7А/Петров Пётр/11101.tes").string();
  WriteFile(tes, ReadFile(tes) + "\r\n");
  int looks = 0;
  do {
    look = reader.LookAgain();
  } while (!look.changed && ++looks < 20);
  EXPECT_TRUE(look.changed);
  EXPECT_LT(looks, 10);
  EXPECT_EQ(look.reread, 1u);

  fs::rename(c.dir, c.dir.string() + "-away");
  look = reader.LookAgain();
  fs::rename(c.dir.string() + "-away", c.dir);
  EXPECT_TRUE(look.unreachable);
  EXPECT_FALSE(look.reason.empty());
  EXPECT_EQ(reader.Table().sheets.size(), 2u);
  look = reader.LookAgain();
  EXPECT_FALSE(look.unreachable);
  EXPECT_FALSE(look.changed);
  EXPECT_EQ(look.reread, 0u);
}

}  // namespace
}  // namespace vornax::test

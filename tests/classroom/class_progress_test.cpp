// The class's way to the rule in numbers: each student's hypothesis answers in order, the answer
// that made "решено", the attempts needed, per box and per student; and the same figures as
// `vornax-box report --by box` on a generated class.
#include "classroom/class_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "class_util.h"
#include "generated_class.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;
using namespace vornax::classroom;

// Turns a way's kept answers into '+' and '-' in their order, so a way can be compared with the
// answer strings the sessions were written from.
std::string Strip(const Way& w) {
  std::string s;
  for (const classroom::Verdict& a : w.answers) s += a.right ? '+' : '-';
  return s;
}

// Each case writes one student's sessions of box 11101, scans the class with its own run length
// and checks the single way. For example, with "--+++" then "-+++++" the numbering goes on across
// sessions, so the run of five ends at answer 5 + 6 = 11.
TEST(ClassProgress, EachStudentsWayToTheRule) {
  struct Session {
    std::string answers;
    int testing = 0;
  };
  struct Case {
    const char* what;
    std::vector<Session> sessions;
    int solvedRun;
    int solvedAt;  // 0: not solved
    int firstNumber;
  };
  // Seventy answers, 60 wrong then 10 right: the run of five is reached at 65, and only answers 7
  // to 70 stay in the way.
  const std::string seventy = std::string(60, '-') + std::string(10, '+');
  const std::vector<Case> cases = {
      {"solved at the sixth answer", {{"-+++++", 2}}, 5, 6, 1},
      {"right on past the run: solved where the run reached it", {{"++++++++", 0}}, 5, 5, 1},
      {"found, then slipped at the end", {{"-++++++-", 1}}, 5, 0, 1},
      {"a run shorter than asked", {{"-+++", 3}}, 5, 0, 1},
      {"a stricter teacher", {{"-+++++", 0}}, 7, 0, 1},
      {"a kinder one", {{"-+++++", 0}}, 3, 4, 1},
      {"runs do not add up across sessions", {{"--+++", 1}, {"++", 0}}, 5, 0, 1},
      {"solved in the second session, numbered on", {{"--+++", 1}, {"-+++++", 2}}, 5, 11, 1},
      {"a long session keeps its last answers, numbered where they stood",
       {{seventy, 0}},
       5,
       65,
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassDir dir;
    int testing = 0;
    std::string all;
    for (size_t n = 0; n < c.sessions.size(); ++n) {
      // The first session takes the plain code as its stem and later ones take "11101 (2)", "11101
      // (3)" and so on, as the class folder names repeated sessions.
      const std::string stem = n == 0 ? "11101" : "11101 (" + std::to_string(n + 1) + ")";
      // An empty string back is what the test requires of a written session.
      ASSERT_EQ(WriteSession(dir.dir / "7А" / "Иванова Мария", "11101", c.sessions[n].testing,
                             c.sessions[n].answers, stem, 5 + static_cast<uint32_t>(n)),
                "");
      testing += c.sessions[n].testing;
      all += c.sessions[n].answers;
    }
    const ClassTable table = ScanClass({dir.dir.string()}, TableOptions{c.solvedRun});
    ASSERT_TRUE(table.problems.empty());
    const ClassProgress p = ProgressOf(table);
    ASSERT_EQ(p.ways.size(), 1u);
    const Way& w = p.ways[0];
    EXPECT_EQ(w.klass, "7А");
    EXPECT_EQ(w.student, "Иванова Мария");
    // Every hypothesis answer from every session counts toward checking, and attempts add the
    // testing tasks on top.
    EXPECT_EQ(w.checking, static_cast<int>(all.size()));
    EXPECT_EQ(w.attempts, testing + w.checking);
    EXPECT_EQ(w.solvedAt, c.solvedAt);
    EXPECT_EQ(w.solved, c.solvedAt > 0);
    ASSERT_FALSE(w.answers.empty());
    EXPECT_EQ(w.answers.front().number, c.firstNumber);
    EXPECT_EQ(w.answers.back().number, w.checking);
    // The kept answers are the tail of all answers. In the seventy case, substr(6) leaves the 64
    // answers numbered 7 to 70.
    EXPECT_EQ(Strip(w), all.substr(c.firstNumber - 1));
  }
}

TEST(ClassProgress, AnEditedSessionNeverMakesSolved) {
  ClassDir c;
  const fs::path folder = c.dir / "7А" / "Иванова Мария";
  ASSERT_EQ(WriteSession(folder, "11101", 0, "+++++-", "11101", 1), "");
  // The last "неверно" taken out: the file now ends with six right answers the box denies.
  std::string bytes = ReadFile(folder / "11101.pro");
  // rfind takes the verdict of the last answer, the wrong one, so the file now claims six right
  // answers that the box's own check does not give.
  bytes.erase(bytes.rfind(W(" - неверно")), W(" - неверно").size());
  WriteFile(folder / "11101.pro", bytes);
  // A later honest session solves it.
  ASSERT_EQ(WriteSession(folder, "11101", 0, "+++++", "11101 (2)", 2), "");
  const ClassProgress p = ProgressOf(ScanClass({c.dir.string()}));
  ASSERT_EQ(p.ways.size(), 1u);
  // The edited session still shows six '+' from its file, but it counts as one mismatch and never
  // solves. The honest second session solves at 6 + 5 = 11.
  EXPECT_EQ(Strip(p.ways[0]), "+++++++++++");
  EXPECT_EQ(p.ways[0].mismatches, 1);
  EXPECT_EQ(p.ways[0].solvedAt, 11);
}

// `vornax-box report --by box --format json` on `dir`.
nlohmann::json ReportByBox(const fs::path& dir) {
  // The folder is wrapped in single quotes so a path with spaces reaches the tool as one argument.
  const std::string command =
      std::string(VORNAX_BOX_EXE) + " report --by box --format json '" + dir.string() + "'";
  // pclose is the deleter, so the pipe is closed on every way out of the function.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (pipe && !feof(pipe.get())) out.append(buffer, fread(buffer, 1, sizeof buffer, pipe.get()));
  // Only the bytes that fread actually returned were appended. If popen failed, `out` stays empty
  // and the parse throws.
  return nlohmann::json::parse(out);
}

TEST(ClassProgress, AgreesWithTheReportByBox) {
  ClassDir c;
  const std::vector<std::string> codes = {"11101", "11102", "11103"};
  ASSERT_EQ(WriteGeneratedClass(c.dir, "7А", 30, codes), "");
  ASSERT_EQ(WriteGeneratedClass(c.dir, "7Б", 4, {"11104"}, 2), "");
  const ClassTable table = ScanClass({c.dir.string()});
  ASSERT_TRUE(table.problems.empty());
  const ClassProgress p = ProgressOf(table);
  EXPECT_EQ(p.Classes(), (std::vector<std::string>{"7А", "7Б"}));
  EXPECT_EQ(p.Codes("7А"), codes);
  EXPECT_EQ(p.Students("7А").size(), 30u);

  const nlohmann::json report = ReportByBox(c.dir);
  // Four boxes: three codes in 7А and one in 7Б.
  ASSERT_EQ(report["boxes"].size(), 4u);
  int solvedSomewhere = 0, unsolved = 0;
  for (const auto& row : report["boxes"]) {
    SCOPED_TRACE(row.dump());
    const BoxProgress box = p.Box(row["class"], row["box"]);
    EXPECT_EQ(box.students, row["students"]);
    EXPECT_EQ(static_cast<int>(box.ways.size()), box.students);
    EXPECT_EQ(box.solved, row["solved"]);
    EXPECT_EQ(box.attempts, row["attempts"]);
    EXPECT_EQ(box.mismatches, row["mismatches"]);
    EXPECT_DOUBLE_EQ(box.Share(), row["solved"].get<double>() / row["students"].get<double>());
    int attempts = 0;
    for (const Way& w : box.ways) {
      attempts += w.attempts;
      EXPECT_EQ(w.solved, w.solvedAt > 0) << w.student;
      // "решено" comes at a right answer that ends a run of them.
      if (w.solved) {
        ++solvedSomewhere;
        // A solved way has at least a run's worth of answers before its solving one.
        ASSERT_GE(w.solvedAt, p.solvedRun);
        for (const classroom::Verdict& a : w.answers) {
          // These are the answers numbered from solvedAt − solvedRun + 1 through solvedAt. With a
          // run of 5 and solvedAt 11, that is answers 7 to 11, and each must be right.
          if (a.number > w.solvedAt - p.solvedRun && a.number <= w.solvedAt) {
            EXPECT_TRUE(a.right) << w.student << " " << a.number;
          }
        }
      } else {
        ++unsolved;
      }
    }
    // A box's attempts are the sum of its ways' attempts.
    EXPECT_EQ(attempts, box.attempts);
  }
  EXPECT_GT(solvedSomewhere, 0);  // the generated class has both kinds of ways
  EXPECT_GT(unsolved, 0);

  // A student's boxes side by side are the same ways as the boxes'.
  for (const std::string& student : p.Students("7А")) {
    // The per-student view must hold the same way as the per-box view, found in the box by the
    // student's name.
    const StudentProgress s = p.Student("7А", student);
    for (const Way& w : s.ways) {
      const BoxProgress box = p.Box("7А", w.code);
      const auto it = std::find_if(box.ways.begin(), box.ways.end(),
                                   [&](const Way& b) { return b.student == student; });
      ASSERT_NE(it, box.ways.end());
      EXPECT_EQ(it->solvedAt, w.solvedAt);
      EXPECT_EQ(Strip(*it), Strip(w));
    }
  }

  // The folder reader the teacher's window follows the class with gives the same numbers.
  ClassFolderReader reader(c.dir.string());
  // Table holds what the last LookAgain read, so the folder is looked at before the progress is
  // built from it.
  reader.LookAgain();
  const ClassProgress followed = ProgressOf(reader.Table(), reader);
  ASSERT_EQ(followed.ways.size(), p.ways.size());
  // Ways are compared by position, so both builds must give them in the same order.
  for (size_t n = 0; n < p.ways.size(); ++n) {
    EXPECT_EQ(Strip(followed.ways[n]), Strip(p.ways[n]));
    EXPECT_EQ(followed.ways[n].solvedAt, p.ways[n].solvedAt);
    EXPECT_EQ(followed.ways[n].attempts, p.ways[n].attempts);
  }
}

}  // namespace
}  // namespace vornax::test

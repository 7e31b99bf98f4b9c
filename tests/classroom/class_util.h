// A class made at the workbench: students' protocols written into a class folder exactly as the
// program writes them, and a scratch folder that cleans up after itself.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boxes/testsluch.h"
#include "workbench_util.h"

namespace vornax::test {

struct ClassDir {
  std::filesystem::path dir;
  ClassDir() {
    dir = std::filesystem::temp_directory_path() /
          ("vornax-class-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ClassDir() {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(dir, ec);
  }
  std::string Put(const std::string& rel, const std::string& bytes) const {
    const std::filesystem::path p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p, bytes);
    return p.string();
  }
};

// The box's own answer set on the bench for the task it shows: the marks it calls for and its
// outputs; `right` false types an answer the box does not give, its marks still right. Only a
// box of several answers that refuses the task takes any answer with the right marks: there a
// wrong attempt leaves the marks off, and true is returned (wrong by its marks alone).
inline bool AnswerTask(WorkbenchState& s, const std::string& code, bool right) {
  const std::string in[3] = {s.Field(Edit::E_int1).text, s.Field(Edit::E_int2).text,
                             s.Field(Edit::E_int3).text};
  bool ne[3] = {false, false, false}, nm[2] = {false, false};
  std::string out[2];
  RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1], in[2]);
  const bool refused = ne[0] || ne[1] || ne[2] || nm[0];
  const bool byMark = !right && refused && AnswerCheckerFor(code);
  const Mark neMarks[3] = {Mark::Ne1, Mark::Ne2, Mark::Ne3};
  if (!byMark) {
    for (int k = 0; k < 3; ++k)
      if (ne[k]) s.SetMark(neMarks[k]);
    if (nm[0]) s.SetMark(Mark::Nmog);
  }
  std::string answer[2] = {out[0], out[1]};
  if (!right && !byMark) {
    answer[0] += "7";
    answer[1] += "7";
    // A box of several answers may accept a changed answer too: its checker picks a wrong one.
    if (const AnswerChecker check = AnswerCheckerFor(code)) {
      for (const std::string& a : {out[0] + "7", std::string("7"), W("ъ")}) {
        bool v1 = false, v2 = false;
        check(ne[0], ne[1], ne[2], nm[0], nm[0], a, "", in[0], in[1], in[2], v1, v2);
        answer[0] = a;
        if (!v1) break;
      }
    }
  }
  s.SetText(Edit::E_out1, answer[0]);
  if (OutputCount(code) == 2) s.SetText(Edit::E_out2, answer[1]);
  return byMark;
}

// A student at the workbench: `testing` tasks of the box typed in testing mode, then hypothesis
// answers right or wrong as `answers` says ('+' right, '-' wrong); both protocols written.
struct Worked {
  std::string tes, pro;
  std::vector<int> wrongByMark;  // hypothesis attempts wrong by their marks alone
};
inline Worked Work(const ClassDir& c, const std::string& folder, const std::string& code,
                   int testing, const std::string& answers, uint32_t seed = 7) {
  SeedRandom(seed);
  WorkbenchState s = Entered(code);
  for (int n = 0; n < testing; ++n) {
    const Task t = DrawTask(code);
    const Edit fields[3] = {Edit::E_int1, Edit::E_int2, Edit::E_int3};
    for (int k = 0; k < InputCount(code); ++k) s.SetText(fields[k], t.in[k]);
    Process(s);
    Clear(s);
  }
  s.SwitchToChecking();
  Worked w;
  for (const char a : answers) {
    if (AnswerTask(s, code, a == '+')) w.wrongByMark.push_back(s.CheckAttempts() + 1);
    Process(s);
    Clear(s);
  }
  std::filesystem::create_directories(c.dir / folder);
  w.tes = (c.dir / folder / (code + ".tes")).string();
  w.pro = (c.dir / folder / (code + ".pro")).string();
  EXPECT_TRUE(s.WriteTestProtocol(w.tes).ok);
  EXPECT_TRUE(s.WriteCheckProtocol(w.pro).ok);
  return w;
}

}  // namespace vornax::test

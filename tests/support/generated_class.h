// A generated class for the class's pictures and summaries: students' sessions made through the
// workbench's own logic and saved with its protocol writer into a class folder, each student's
// way drawn from a seed (some find the rule at once, some guess a long time, some slip after
// finding it, some start again in a second session). Needs no test framework: the Qt tests and
// the logic's tests share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "workbench/workbench_state.h"

namespace vornax::test {

// One session on box `code` in `folder`: `testing` testing attempts, then the hypothesis
// answers of `answers` ('+' right, '-' wrong); "<stem>.tes" and "<stem>.pro" written. Returns
// what went wrong, empty when nothing did.
inline std::string WriteSession(const std::filesystem::path& folder, const std::string& code,
                                int testing, const std::string& answers, const std::string& stem,
                                std::uint32_t seed) {
  SeedRandom(seed);
  WorkbenchState s;
  if (!s.EnterBox(code, "no")) return "box " + code + " does not open";
  const Edit fields[3] = {Edit::E_int1, Edit::E_int2, Edit::E_int3};
  const auto attempt = [&s] {
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  };
  for (int n = 0; n < testing; ++n) {
    for (int k = 0; k < InputCount(code); ++k) s.SetText(fields[k], std::to_string(10 + n + k));
    attempt();
  }
  s.SwitchToChecking();
  for (const char a : answers) {
    bool ne[3] = {}, nm1 = false, nm2 = false;
    std::string out1, out2;
    RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm1, nm2, out1, out2, s.Field(Edit::E_int1).text,
            s.Field(Edit::E_int2).text, s.Field(Edit::E_int3).text);
    const bool refused = nm1 || ne[0] || ne[1] || ne[2];
    if (a == '+') {
      if (nm1) s.SetMark(Mark::Nmog);
      if (ne[0]) s.SetMark(Mark::Ne1);
      if (ne[1]) s.SetMark(Mark::Ne2);
      if (ne[2]) s.SetMark(Mark::Ne3);
      s.SetText(Edit::E_out1, refused ? std::string() : out1);
    } else {
      s.SetText(Edit::E_out1, out1 + "\xFA");  // one letter too many (or a refusal not marked)
    }
    attempt();
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!s.WriteTestProtocol(folder / (stem + ".tes")).ok) return "cannot write " + stem + ".tes";
  if (!s.WriteCheckProtocol(folder / (stem + ".pro")).ok) return "cannot write " + stem + ".pro";
  return {};
}

// Boxes of one input and one output whose answer is unique: a generated class works on them.
inline std::vector<std::string> GeneratedClassBoxes() {
  return {"11101", "11102", "11103", "11104", "11105", "11106", "11107", "11108", "11109", "11110"};
}

// Class `klass` in `dir`: `students` students ("Ученик 01", …) on each of `codes`. Returns what
// went wrong, empty when nothing did.
inline std::string WriteGeneratedClass(const std::filesystem::path& dir, const std::string& klass,
                                       int students, const std::vector<std::string>& codes,
                                       std::uint32_t seed = 1) {
  std::mt19937 random(seed);
  const auto below = [&random](int n) { return static_cast<int>(random() % n); };
  for (int i = 1; i <= students; ++i) {
    const std::string name = std::string("Ученик ") + (i < 10 ? "0" : "") + std::to_string(i);
    for (const std::string& code : codes) {
      if (&code != &codes.front() && below(10) == 0) continue;  // not started (the first is)
      std::string answers;
      switch (below(5)) {
        case 0:  // finds the rule at once
          answers = "+++++";
          break;
        case 1:  // guesses, then finds it
          for (int n = below(12); n > 0; --n) answers += below(2) ? '+' : '-';
          answers += "+++++";
          break;
        case 2:  // finds it, then slips
          answers = "-++++++-";
          break;
        case 3:  // still guessing
          for (int n = 1 + below(15); n > 0; --n) answers += below(3) ? '-' : '+';
          answers += '-';
          break;
        default:  // only tried the box so far
          break;
      }
      const std::filesystem::path folder = dir / klass / name;
      std::string error = WriteSession(folder, code, below(4), answers, code, random());
      if (error.empty() && below(4) == 0)  // a second session
        error = WriteSession(folder, code, 0, below(2) ? "-+++++" : "++-", code + " (2)", random());
      if (!error.empty()) return error;
    }
  }
  return {};
}

}  // namespace vornax::test

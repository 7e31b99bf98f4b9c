// Helpers for driving WorkbenchState as a student would.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "box_util.h"
#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "machine.h"
#include "workbench/workbench_state.h"

namespace vornax::test {

// A file's bytes, exactly as they stand on disk.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The names in a folder; none when there is no such folder.
inline std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.insert(e.path().filename().string());
  return names;
}

// A fresh folder `dir_` for each test, removed afterwards with all that is in it: rights a test
// took away are given back first.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    dir_ = MakeTempFolder("vornax-test-", &why);
    if (dir_.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    chmod(dir_.c_str(), 0755);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (!e.is_symlink()) chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    fs::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

// The sounds a reaction asked for, and those the screen is to play now.
inline std::vector<std::string> Requested(const Reaction& r) {
  std::vector<std::string> names;
  for (const SoundRequest& s : r.sounds) names.push_back(s.file);
  return names;
}
inline std::vector<std::string> Played(const Reaction& r) {
  std::vector<std::string> names;
  for (const SoundRequest& s : r.sounds)
    if (s.play) names.push_back(s.file);
  return names;
}

// A protocol row in UTF-8, for readable comparisons.
inline std::vector<std::string> RowU(const ProtocolTable& t, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < t.ColumnCount(); ++c) cells.push_back(U(t.Cell(c, row)));
  return cells;
}

inline std::string TextU(const WorkbenchState& s, Edit e) {
  return U(s.Field(e).text);
}

// Enters box `code` as the selection screen hands it over.
inline WorkbenchState Entered(const std::string& code, const std::string& soundSwitch = "yes") {
  WorkbenchState s;
  const auto r = s.EnterBox(code, soundSwitch);
  EXPECT_TRUE(r.has_value()) << code;
  return s;
}

// Starts processing and lets Timer1 fire: the attempt. Returns the attempt's reaction.
inline Reaction Process(WorkbenchState& s) {
  const Reaction click = s.StartProcessing();
  EXPECT_EQ(click.startTimer, Timer::Timer1);
  EXPECT_EQ(s.GetPhase(), Phase::Processing);
  return s.FinishProcessing();
}

// Clicks the broom and lets Timer2 fire.
inline void Clear(WorkbenchState& s) {
  const Reaction click = s.StartClearing();
  EXPECT_EQ(click.startTimer, Timer::Timer2);
  EXPECT_EQ(s.GetPhase(), Phase::Clearing);
  s.FinishClearing();
  EXPECT_EQ(s.GetPhase(), Phase::Ready);
}

// Sets the environment variable `name` to `value`; a null `value` removes it.
inline void SetEnv(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

// Box `code` on the bench, the sound off, and one testing attempt with `input` in its first
// field.
inline void FirstAttempt(WorkbenchState& s, const std::string& code, const char* input) {
  s.EnterBox(code, "no");
  s.SetText(Edit::E_int1, W(input));
  Process(s);
}

// Box 21101 (two inputs, one output) on the bench, the sound off, and a testing attempt for
// each of `firsts`: it in input 1, «2» in input 2.
inline void TwoInputAttempts(WorkbenchState& s, std::initializer_list<const char*> firsts) {
  s.EnterBox("21101", "no");
  for (const char* in : firsts) {
    s.SetText(Edit::E_int1, W(in));
    s.SetText(Edit::E_int2, W("2"));
    Process(s);
    Clear(s);
  }
}

// A session of box 11105 that made one testing attempt («аист») into `sink` and then died: the
// journal stays as that attempt left it.
inline void OneAttemptThenCrash(AttemptSink& sink) {
  WorkbenchState s;
  s.SetAttemptSink(&sink);
  FirstAttempt(s, "11105", "аист");
  s.SetAttemptSink(nullptr);
}

// Into a journal that cannot be kept: two testing attempts («3») on box 11105, then on 12101,
// `afterBox` run after each box's attempts.
inline void AttemptsOnTwoBoxes(WorkbenchState& s, const std::function<void()>& afterBox = {}) {
  for (const char* code : {"11105", "12101"}) {
    s.EnterBox(code, "no");
    for (int n = 0; n < 2; ++n) {
      s.SetText(Edit::E_int1, W("3"));
      Process(s);
      Clear(s);
    }
    if (afterBox) afterBox();
  }
}

// Seeds Random so that the next task of box `code` satisfies `wanted`, and returns that task.
inline Task SeedForTask(const std::string& code, const std::function<bool(const Task&)>& wanted) {
  for (uint32_t seed = 1; seed < 200000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask(code);
    if (wanted(t)) {
      SeedRandom(seed);
      return t;
    }
  }
  ADD_FAILURE() << "no seed gives the wanted task of box " << code;
  return {};
}

// The box's own answer to a task.
inline Answer RuleAnswer(const std::string& code, const Task& t) {
  return RunBox(code, U(t.in[0]), U(t.in[1]), U(t.in[2]));
}

// Runs `check` in a child process under another account than root's (nobody), so that what a
// student's account meets (a read-only folder) is met under root too; as it is under any other
// account. Whether the check held. A case calls WhyNoOtherAccount first, to skip where root
// cannot become another account.
inline bool AsAnotherAccount(const std::function<bool()>& check) {
  return InChildProcess([&] {
           if (geteuid() == 0 && !BecomeAnotherAccount()) return 3;
           return check() ? 0 : 1;
         }) == 0;
}

// The box is registered: a box that goes missing fails here instead of passing.
#define ASSERT_REGISTERED(code) \
  ASSERT_TRUE(IsBoxCode(code)) << "box " << code << " is not registered"

}  // namespace vornax::test

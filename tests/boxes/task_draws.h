// Drawing many test tasks of one box, for tests of generator shapes.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "box_util.h"
#include "digits.h"
#include "helpers.h"

namespace vornax::test {

// `n` tasks of box `code`, drawn one after the other from a fixed seed.
inline std::vector<Task> Draws(const std::string& code, int n, uint32_t seed = 2024) {
  SeedRandom(seed);
  std::vector<Task> tasks;
  for (int i = 0; i < n; ++i) tasks.push_back(DrawTask(code));
  return tasks;
}

inline int CountIf(const std::vector<Task>& tasks, const std::function<bool(const Task&)>& pred) {
  return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), pred));
}

inline bool AnyOf(const std::vector<Task>& tasks, const std::function<bool(const Task&)>& pred) {
  return CountIf(tasks, pred) > 0;
}

inline double Share(const std::vector<Task>& tasks, const std::function<bool(const Task&)>& pred) {
  return static_cast<double>(CountIf(tasks, pred)) / static_cast<double>(tasks.size());
}

// A task that is a number text (sign allowed) tagged "Rus".
inline bool IsNumberTask(const Task& t) {
  return !BadInteger(t.in[0]) && t.lang[0] == "Rus";
}

// Boxes that hand their work on draw exactly what the generator they call draws.
inline void ExpectSameDraws(const std::string& code, TestGenerator base) {
  for (uint32_t seed : {1u, 77u, 4242u, 123456u, 99999999u}) {
    SeedRandom(seed);
    const Task x = DrawTask(code);
    const uint32_t after = RandomState();
    SeedRandom(seed);
    Task y;
    base(y.in[0], y.in[1], y.in[2], y.lang[0], y.lang[1], y.lang[2]);
    EXPECT_EQ(x.in[0], y.in[0]) << code << " seed " << seed;
    EXPECT_EQ(x.lang[0], y.lang[0]) << code << " seed " << seed;
    EXPECT_EQ(after, RandomState()) << code << " draws as many numbers, seed " << seed;
  }
}

}  // namespace vornax::test

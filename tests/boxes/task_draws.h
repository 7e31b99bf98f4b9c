// Drawing many test tasks of one box, for tests of generator shapes.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "box_util.h"
#include "boxes/digits.h"
#include "boxes/helpers.h"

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

}  // namespace vornax::test

// The box registry: one row per box, written at the end of its group's myalg_<group>.cpp, next
// to the rules (the generators the rows name are in testy_<group>.cpp). Everything the program
// knows about a box comes from its row: the catalogue, the rule and generator lookups, the
// answer checkers and the judging of attempts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "boxes/box.h"
#include "boxes/runtime_boxes.h"

namespace vornax {

// Where a box's test tasks come from: its own generator, or the generator of another box
// named by code (TasksOf("11301")), for boxes whose tasks are those of another.
struct TaskSource {
  constexpr TaskSource(TestGenerator own) : generator(own) {}
  TestGenerator generator = nullptr;
  const char* from = nullptr;

 private:
  constexpr TaskSource() = default;
  friend constexpr TaskSource TasksOf(const char* code);
};

constexpr TaskSource TasksOf(const char* code) {
  TaskSource s;
  s.from = code;
  return s;
}

// Facts about a box that the code around the boxes needs to know.
enum BoxFact : unsigned {
  kNoFacts = 0,
  kLettersInAnyOrder = 1u << 0,  // an answer is right with the letters of output 1 in any order
  kNmogOut1Alone = 1u << 1,      // a two-output box that can refuse output 1 and still answer 2
};

// A registration row: {code, rule, generator, checker, facts}. The checker is set for the
// boxes whose rule draws one of several right answers.
struct BoxEntry {
  const char* code;
  BoxRule rule;
  TaskSource tasks;
  AnswerChecker checker = nullptr;
  unsigned facts = kNoFacts;
};

// A box as the program sees it, its generator found. A run-time box has no rule or generator
// pointer: `runtime` answers for it.
struct Box {
  std::string code;
  BoxRule rule;
  TestGenerator generator;
  AnswerChecker checker;
  unsigned facts;
  RuntimeBox* runtime = nullptr;

  bool Has(BoxFact fact) const { return (facts & fact) != 0; }
};

// Every built-in box, in catalogue order.
const std::vector<Box>& Boxes();

// The box with this code, built-in or run-time; nullptr when there is none. A run-time box's
// entry lasts until the next SetRuntimeBoxes.
const Box* FindBox(const std::string& code);

// The rows of each group's myalg_<group>.cpp, in catalogue order.
std::span<const BoxEntry> Boxes111();
std::span<const BoxEntry> Boxes112();
std::span<const BoxEntry> Boxes113();
std::span<const BoxEntry> Boxes113b();
std::span<const BoxEntry> Boxes121();
std::span<const BoxEntry> Boxes122();
std::span<const BoxEntry> Boxes123();
std::span<const BoxEntry> Boxes211();
std::span<const BoxEntry> Boxes212();
std::span<const BoxEntry> Boxes212b();
std::span<const BoxEntry> Boxes213();
std::span<const BoxEntry> Boxes221();
std::span<const BoxEntry> Boxes222();
std::span<const BoxEntry> Boxes223();
std::span<const BoxEntry> Boxes311();
std::span<const BoxEntry> Boxes312();
std::span<const BoxEntry> Boxes313();
std::span<const BoxEntry> Boxes321();
std::span<const BoxEntry> Boxes322();
std::span<const BoxEntry> Boxes323();

}  // namespace vornax

// The teacher's key to every box: what the rule does, when it refuses, worked examples.
// vornax-box and the teacher's window show it; the student's screens never do.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vornax {

// One worked example: the inputs as the student types them and what the box answers, all in
// UTF-8. Each output is its text, or kCannot when the box says "не могу" on it. When the box
// does not understand some inputs, `not_understood` lists them (1-based) and `out` is empty.
// For a box with several right answers, `out` is one of the answers its checker accepts.
struct KeyExample {
  std::vector<std::string> in;
  std::vector<std::string> out;
  std::vector<int> not_understood = {};
};

inline constexpr const char* kCannot = "не могу";

// The key to one box, in Russian.
struct BoxKey {
  const char* code;
  const char* rule;      // what the box does, one to three sentences
  const char* refusals;  // when it answers "не понимаю" and when "не могу"
  const char* answers;   // boxes with several right answers: which answers count; else nullptr
  std::vector<KeyExample> examples;  // two or three
};

// The keys of the one-input one-output boxes (groups 111, 112, 113), in catalogue order.
std::span<const BoxKey> OneInputKeys();
// The keys of every other box (groups 121 to 323), in catalogue order.
std::span<const BoxKey> OtherKeys();

// All keys in catalogue order.
std::vector<const BoxKey*> AllBoxKeys();
// The key of box `code`, or nullptr.
const BoxKey* FindBoxKey(const std::string& code);

}  // namespace vornax

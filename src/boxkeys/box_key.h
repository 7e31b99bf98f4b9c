// The teacher's key to every box: what the rule does, when it refuses, worked examples.
// vornax-box and the teacher's window show it; the student's screens never do.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornax {

// A list of at most N items, built only at compile time: the keys are constant data, so the
// program pays nothing for them at start-up. A list with more than N items does not compile
// (the throw cannot happen in a constant expression); it is never cut short.
template <class T, std::size_t N>
class ShortList {
 public:
  constexpr ShortList() = default;
  consteval ShortList(std::initializer_list<T> items) {
    if (items.size() > N) throw std::length_error("ShortList: more items than it has room for");
    for (const T& item : items) items_[size_++] = item;
  }

  constexpr const T* begin() const { return items_.data(); }
  constexpr const T* end() const { return items_.data() + size_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const T& operator[](std::size_t i) const { return items_[i]; }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

// One worked example: the inputs as the student types them and what the box answers, all in
// UTF-8. Each output is its text, or kCannot when the box says "не могу" on it. When the box
// does not understand some inputs, `not_understood` lists them (1-based) and `out` is empty.
// For a box with several right answers, `out` is one of the answers its checker accepts.
struct KeyExample {
  ShortList<std::string_view, 3> in;
  ShortList<std::string_view, 2> out;
  ShortList<int, 3> not_understood = {};
};

inline constexpr const char* kCannot = "не могу";

// The key to one box, in Russian.
struct BoxKey {
  const char* code;
  const char* rule;      // what the box does, one to three sentences
  const char* refusals;  // when it answers "не понимаю" and when "не могу"
  const char* answers;   // boxes with several right answers: which answers count; else nullptr
  ShortList<KeyExample, 3> examples;  // two or three
};

// The keys of the one-input one-output boxes (groups 111, 112, 113), in catalogue order.
std::span<const BoxKey> OneInputKeys();
// The keys of every other box (groups 121 to 323), in catalogue order.
std::span<const BoxKey> OtherKeys();

// All keys in catalogue order.
std::vector<const BoxKey*> AllBoxKeys();
// The key of box `code`, or nullptr.
const BoxKey* FindBoxKey(const std::string& code);

// `describe`: the key to box `code` (nullptr: not written yet) with its examples run through
// the box now: the outputs shown are the box's own. A box with several right answers runs
// from a fixed seed, so the key prints the same every time.
std::string DescribeBox(const std::string& code, const BoxKey* key, bool markdown);
// Every box in catalogue order under its group's heading.
std::string DescribeAll(const std::function<const BoxKey*(const std::string&)>& keyOf,
                        bool markdown);

}  // namespace vornax

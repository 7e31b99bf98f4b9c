// Box 21301: two inputs, one output, level 3.
// The rules, then one registration row per box; the test generators are in testy_213.cpp.
#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/multi_input.h"
#include "boxes/registry.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// In1 (up to three characters) written in base In2 (a single digit 2..9): «255», «8» → «377».
void DoAlg21301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Refuse(Len(In1) > 3 || Len(In2) != 1 || In2[0] < '2', NmogOut1)) return;
  int64_t d = NumberValue(In1);
  const int64_t base = In2[0] - '0';
  while (d > 0) {
    Out1.insert(Out1.begin(), static_cast<char>('0' + d % base));
    d /= base;
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes213() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"21301", DoAlg21301, DoTest21301},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

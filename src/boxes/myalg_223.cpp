// Box 22301: two inputs, two outputs, level 3.
// The rules, then one registration row per box; the test generators are in testy_223.cpp.
#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/multi_input.h"
#include "boxes/registry.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// The next two terms of the progression the two numbers begin: «1», «4» → «7», «10».
void DoAlg22301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return;
  if (Refuse(DigitCount(In1) > 3 || DigitCount(In2) > 3, NmogOut1, NmogOut2)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2), d = b - a;
  Out1 = std::to_string(b + d);
  Out2 = std::to_string(b + 2 * d);
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes223() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"22301", DoAlg22301, DoTest22301},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

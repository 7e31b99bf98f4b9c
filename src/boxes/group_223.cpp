// Box 22301: two inputs, two outputs, level 3.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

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

// Half the tasks numbers 1..999; a quarter numbers of up to ten digits; a quarter two texts.
void DoTest22301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k <= 1) {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
  } else if (k == 2) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  } else {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
  }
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

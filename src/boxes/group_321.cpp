// Box 32101: three inputs, two outputs, level 1.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// How many of the three numbers are even and how many odd: «0», «-7», «12» → «2», «1».
// A text over ten characters refuses output 1 alone.
void DoAlg32101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadInteger(In1), BadInteger(In2), BadInteger(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(Len(In1) > 10 || Len(In2) > 10 || Len(In3) > 10, NmogOut1)) return;
  const int even = EvenText(In1) + EvenText(In2) + EvenText(In3);
  Out1 = std::to_string(even);
  Out2 = std::to_string(3 - even);
}

// Three texts of 0..27 characters, or three numbers of up to ten digits.
void DoTest32101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
  } else {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    DrawNumber(In3, Lang3, RandomNumber10);
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes321() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"32101", DoAlg32101, DoTest32101, nullptr, kNmogOut1Alone},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

// Boxes 32201–32202: three inputs, two outputs, level 2.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>

#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// The input and size checks both boxes share: three whole numbers of at most three digits,
// a sign not counted. Fills `v` and answers true when the box may go on.
bool ThreeSmallIntegers(RULE_PARAMS, int64_t (&v)[3]) {
  if (RejectThree(BadInteger(In1), BadInteger(In2), BadInteger(In3), NeInt1, NeInt2, NeInt3))
    return false;
  if (Refuse(DigitCount(In1) > 3 || DigitCount(In2) > 3 || DigitCount(In3) > 3, NmogOut1, NmogOut2))
    return false;
  v[0] = NumberValue(In1);
  v[1] = NumberValue(In2);
  v[2] = NumberValue(In3);
  return true;
}

// The two gaps between the numbers put in order: «5», «-1», «3» → «4», «2».
void DoAlg32201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int64_t v[3];
  if (!ThreeSmallIntegers(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2, In1, In2, In3, v))
    return;
  std::sort(v, v + 3);
  Out1 = std::to_string(v[1] - v[0]);
  Out2 = std::to_string(v[2] - v[1]);
}

// The whole numbers around the mean: the sum divided by 3 truncated toward zero, and the next
// number when 3 does not divide the sum: «1», «2», «4» → «2», «3»; «-1», «-1», «-2» → «-1», «0».
void DoAlg32202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int64_t v[3];
  if (!ThreeSmallIntegers(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2, In1, In2, In3, v))
    return;
  const int64_t sum = v[0] + v[1] + v[2];
  const int64_t low = sum / 3;  // C++ division truncates toward zero
  Out1 = std::to_string(low);
  Out2 = std::to_string(sum % 3 == 0 ? low : low + 1);
}

// Half the tasks are three numbers 1..999; a quarter numbers of up to ten digits; a quarter
// texts of 0..27 characters.
void DoTest32201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k <= 1) {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
    DrawNumber(In3, Lang3, RandomNumber3);
  } else if (k == 2) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    DrawNumber(In3, Lang3, RandomNumber10);
  } else {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes322() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"32201", DoAlg32201, DoTest32201},
    {"32202", DoAlg32202, DoTest32201},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

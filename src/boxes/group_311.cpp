// Boxes 31101–31102: three numbers, one output, level 1.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// The number lying strictly between the other two, as typed: «5», «+7», «9» → «+7».
// Texts over three characters, or two equal values, have no such number.
void DoAlg31101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadPositive(In1), BadPositive(In2), BadPositive(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3 || Len(In3) > 3, NmogOut1)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2), c = NumberValue(In3);
  if (Refuse(a == b || b == c || a == c, NmogOut1)) return;
  if ((b < a && a < c) || (c < a && a < b)) {
    Out1 = In1;
  } else if ((a < b && b < c) || (c < b && b < a)) {
    Out1 = In2;
  } else {
    Out1 = In3;
  }
}

// Most of the three numbers even, read from their last digits: «-3», «4», «10» → «чет».
void DoAlg31102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadInteger(In1), BadInteger(In2), BadInteger(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(Len(In1) > 10 || Len(In2) > 10 || Len(In3) > 10, NmogOut1)) return;
  const int even = EvenText(In1) + EvenText(In2) + EvenText(In3);
  Out1 = even >= 2 ? kEven : kOdd;
}

// One input of a mixed task: a text, a number up to ten digits, or a small signed number.
void MixedInput(std::string& text, std::string& tag) {
  switch (Random(3)) {
    case 0:
      AnyText(text, tag);
      break;
    case 1:
      DrawNumber(text, tag, RandomNumber10);
      break;
    default:
      DrawNumber(text, tag, RandomSigned2);
      break;
  }
}

// Half the time each input in turn is a text or a number of any size or sign; otherwise three
// numbers 1..999.
void DoTest31101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    MixedInput(In1, Lang1);
    MixedInput(In2, Lang2);
    MixedInput(In3, Lang3);
  } else {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
    DrawNumber(In3, Lang3, RandomNumber3);
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes311() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"31101", DoAlg31101, DoTest31101},
    {"31102", DoAlg31102, TasksOf("32101")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

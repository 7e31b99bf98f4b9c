// Box 21301: two inputs, one output, level 3.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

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

// Half the tasks a number 1..999 and a base 2..9; the rest two texts, two numbers 1..999, or
// two numbers of up to ten digits.
void DoTest21301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(6);
  if (k == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
  } else if (k == 1) {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
  } else if (k <= 4) {
    DrawNumber(In1, Lang1, RandomNumber3);
    PutNumber(In2, Lang2, Random(8) + 2);
  } else {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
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

// Boxes 31201–31202: three inputs, one output, level 2.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// A positive number of at most ten characters, a leading "+" counted.
bool BadPosition(const std::string& s) {
  return BadPositive(s) || Len(s) > 10;
}

// From In1, the In3 characters beginning at position In2: «привет», «2», «3» → «рив».
// A piece reaching past the end of the text cannot be cut.
void DoAlg31201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadText(In1), BadPosition(In2), BadPosition(In3), NeInt1, NeInt2, NeInt3)) return;
  // At most ten digits each: the sum cannot overflow 64 bits.
  const int64_t p = NumberValue(In2), c = NumberValue(In3);
  if (Refuse(p + c - 1 > Len(In1), NmogOut1)) return;
  Out1 = In1.substr(static_cast<size_t>(p - 1), static_cast<size_t>(c));
}

// Is the third number below the sum of the first two: «2», «3», «4» → «да».
void DoAlg31202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadInteger(In1), BadInteger(In2), BadInteger(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(DigitCount(In1) > 3 || DigitCount(In2) > 3 || DigitCount(In3) > 3, NmogOut1)) return;
  Out1 = YesNo(NumberValue(In3) < NumberValue(In1) + NumberValue(In2));
}

// A third of the tasks are three texts; a third cut a piece that always exists, never from
// position 1; a third ask for pieces at positions 1..999. Numbers carry the text's own tag.
void DoTest31201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(3);
  if (k == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
    return;
  }
  const int n = 3 + Random(22);
  RandomText(In1, Lang1, n);
  if (k == 1) {
    const int p = 2 + Random(n - 1);
    const int r = n + 1 - p;
    const int c = r < 2 ? 1 : 1 + Random(r);
    In2 = std::to_string(p);
    In3 = std::to_string(c);
  } else {
    In2 = std::to_string(RandomNumber3());
    In3 = std::to_string(RandomNumber3());
  }
  Lang2 = Lang1;
  Lang3 = Lang1;
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes312() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"31201", DoAlg31201, DoTest31201},
    {"31202", DoAlg31202, TasksOf("32201")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

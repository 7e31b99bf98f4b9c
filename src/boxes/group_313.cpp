// Box 31301: three inputs, one output, level 3.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// Can the three numbers be the sides of a triangle: «3», «4», «5» → «да»; «1», «2», «3» → «нет».
void DoAlg31301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadPositive(In1), BadPositive(In2), BadPositive(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3 || Len(In3) > 3, NmogOut1)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2), c = NumberValue(In3);
  Out1 = YesNo(c < a + b && b < a + c && a < b + c);
}

// Half the tasks are sides 3..22, 3..22 and 3..a+b+2 (a triangle or not); a quarter numbers
// 0..29; a quarter texts.
void DoTest31301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k <= 1) {
    const int a = 3 + Random(20);
    const int b = 3 + Random(20);
    const int c = 3 + Random(a + b);
    PutNumber(In1, Lang1, a);
    PutNumber(In2, Lang2, b);
    PutNumber(In3, Lang3, c);
  } else if (k == 2) {
    PutNumber(In1, Lang1, Random(30));
    PutNumber(In2, Lang2, Random(30));
    PutNumber(In3, Lang3, Random(30));
  } else {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes313() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"31301", DoAlg31301, DoTest31301},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

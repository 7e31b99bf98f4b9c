// Box 32301: three inputs, two outputs, level 3.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>

#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// Is the triangle with these sides acute, and is it obtuse: «2», «2», «2» → «да», «нет»;
// «2», «2», «3» → «нет», «да»; a right triangle «3», «4», «5» → «нет», «нет».
// Sides that make no triangle («1», «2», «3») refuse both outputs.
void DoAlg32301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadPositive(In1), BadPositive(In2), BadPositive(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3 || Len(In3) > 3, NmogOut1, NmogOut2)) return;
  int64_t v[3] = {NumberValue(In1), NumberValue(In2), NumberValue(In3)};
  std::sort(v, v + 3);
  const int64_t p = v[0], q = v[1], l = v[2];
  if (Refuse(l >= p + q, NmogOut1, NmogOut2)) return;
  Out1 = YesNo(l * l < p * p + q * q);
  Out2 = YesNo(l * l > p * p + q * q);
}

// Two in five tasks are obtuse triangles a, b, a + b − 1 (sides 3..22); one in five numbers
// 0..29; one in five two short sides 0..7 and a long one 20..27 (no triangle); one in five texts.
void DoTest32301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(5);
  if (k <= 1) {
    const int a = 3 + Random(20);
    const int b = 3 + Random(20);
    PutNumber(In1, Lang1, a);
    PutNumber(In2, Lang2, b);
    PutNumber(In3, Lang3, a + b - 1);
  } else if (k == 2) {
    PutNumber(In1, Lang1, Random(30));
    PutNumber(In2, Lang2, Random(30));
    PutNumber(In3, Lang3, Random(30));
  } else if (k == 3) {
    PutNumber(In1, Lang1, Random(8));
    PutNumber(In2, Lang2, Random(8));
    PutNumber(In3, Lang3, 20 + Random(8));
  } else {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes323() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"32301", DoAlg32301, DoTest32301},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

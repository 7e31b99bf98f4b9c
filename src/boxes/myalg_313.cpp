// Box 31301: three inputs, one output, level 3.
// The rules, then one registration row per box; the test generators are in testy_313.cpp.
#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/multi_input.h"
#include "boxes/registry.h"
#include "boxes/testy.h"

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

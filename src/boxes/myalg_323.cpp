// Box 32301: three inputs, two outputs, level 3.
// The rules, then one registration row per box; the test generators are in testy_323.cpp.
#include <algorithm>

#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/multi_input.h"
#include "boxes/registry.h"
#include "boxes/testy.h"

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

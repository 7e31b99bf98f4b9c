// Box 22201: two inputs, two outputs, level 2.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// Greatest common divisor and least common multiple: «12», «18» → «6», «36».
void DoAlg22201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3, NmogOut1, NmogOut2)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2), gcd = Euclid(a, b);
  Out1 = std::to_string(gcd);
  Out2 = std::to_string(a * b / gcd);
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes222() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"22201", DoAlg22201, TasksOf("22101")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

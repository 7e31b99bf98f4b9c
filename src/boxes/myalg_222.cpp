// Rule of box 22201: two inputs, two outputs, level 2.
#include "multi_input.h"
#include "myalg.h"

namespace vornax {

// Greatest common divisor and least common multiple: «12», «18» → «6», «36».
void DoAlg22201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Len(In1) > 3 || Len(In2) > 3) {
    NmogOut1 = NmogOut2 = true;
    return;
  }
  const int64_t a = NumberValue(In1), b = NumberValue(In2), gcd = Euclid(a, b);
  Out1 = std::to_string(gcd);
  Out2 = std::to_string(a * b / gcd);
}

std::span<const RuleEntry> Rules222() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg22201", DoAlg22201},
  };
  return kTable;
}

}  // namespace vornax

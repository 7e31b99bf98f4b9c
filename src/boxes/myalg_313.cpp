// Rule of box 31301: three inputs, one output, level 3.
#include "multi_input.h"
#include "myalg.h"

namespace vornax {

// Can the three numbers be the sides of a triangle: «3», «4», «5» → «да»; «1», «2», «3» → «нет».
void DoAlg31301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadPositive(In1), BadPositive(In2), BadPositive(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Len(In1) > 3 || Len(In2) > 3 || Len(In3) > 3) {
    NmogOut1 = true;
    return;
  }
  const int64_t a = NumberValue(In1), b = NumberValue(In2), c = NumberValue(In3);
  Out1 = YesNo(c < a + b && b < a + c && a < b + c);
}

std::span<const RuleEntry> Rules313() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg31301", DoAlg31301},
  };
  return kTable;
}

}  // namespace vornax

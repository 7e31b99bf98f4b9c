// Rule of box 32101: three inputs, two outputs, level 1.
#include "multi_input.h"
#include "myalg.h"

namespace vornax {

// How many of the three numbers are even and how many odd: «0», «-7», «12» → «2», «1».
// A text over ten characters refuses output 1 alone.
void DoAlg32101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (RejectThree(BadInteger(In1), BadInteger(In2), BadInteger(In3), NeInt1, NeInt2, NeInt3))
    return;
  if (Len(In1) > 10 || Len(In2) > 10 || Len(In3) > 10) {
    NmogOut1 = true;
    return;
  }
  const int even = EvenText(In1) + EvenText(In2) + EvenText(In3);
  Out1 = std::to_string(even);
  Out2 = std::to_string(3 - even);
}

std::span<const RuleEntry> Rules321() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg32101", DoAlg32101},
  };
  return kTable;
}

}  // namespace vornax

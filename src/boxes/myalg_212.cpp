// Rules of boxes 21201–21210.
#include "myalg.h"
#include "two_inputs.h"

namespace vornax {

// Next term of the progression a, b: 2b − a. «1» and «4» → «7»; «5» and «2» → «-1».
void DoAlg21201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(2 * b - a);
}

// Is In1 shorter than In2? «ab» and «abc» → «да»; equal lengths → «нет».
void DoAlg21209(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  Out1 = YesNo(Len(In1) < Len(In2));
}

std::span<const RuleEntry> Rules212() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg21201", DoAlg21201},
      {"DoAlg21209", DoAlg21209},
  };
  return kTable;
}

}  // namespace vornax

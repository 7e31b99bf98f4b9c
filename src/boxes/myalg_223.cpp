// Rule of box 22301: two inputs, two outputs, level 3.
#include "multi_input.h"
#include "myalg.h"

namespace vornax {

// The next two terms of the progression the two numbers begin: «1», «4» → «7», «10».
void DoAlg22301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return;
  if (DigitCount(In1) > 3 || DigitCount(In2) > 3) {
    NmogOut1 = NmogOut2 = true;
    return;
  }
  const int64_t a = NumberValue(In1), b = NumberValue(In2), d = b - a;
  Out1 = std::to_string(b + d);
  Out2 = std::to_string(b + 2 * d);
}

std::span<const RuleEntry> Rules223() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg22301", DoAlg22301},
  };
  return kTable;
}

}  // namespace vornax

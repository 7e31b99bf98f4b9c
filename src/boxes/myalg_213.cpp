// Rule of box 21301: two inputs, one output, level 3.
#include "multi_input.h"
#include "myalg.h"

namespace vornax {

// In1 (up to three characters) written in base In2 (a single digit 2..9): «255», «8» → «377».
void DoAlg21301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Len(In1) > 3 || Len(In2) != 1 || In2[0] < '2') {
    NmogOut1 = true;
    return;
  }
  int64_t d = NumberValue(In1);
  const int64_t base = In2[0] - '0';
  while (d > 0) {
    Out1.insert(Out1.begin(), static_cast<char>('0' + d % base));
    d /= base;
  }
}

std::span<const RuleEntry> Rules213() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg21301", DoAlg21301},
  };
  return kTable;
}

}  // namespace vornax

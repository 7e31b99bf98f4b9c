// Rules of boxes 11301–11313: one input, one output, level 3.
#include "digits.h"
#include "myalg.h"

namespace vornax {

namespace {

// Answer words, in Windows-1251.
const std::string kYes = "\xE4\xE0";     // «да»
const std::string kNo = "\xED\xE5\xF2";  // «нет»

}  // namespace

// Digits weighted 1, 2, 4 from the left: «123» → 1 + 4 + 12 = «17»; «+101» → «5».
void DoAlg11311(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadCardinal(In1)) {
    NeInt1 = true;
    return;
  }
  if (DigitCount(In1) > 3) {
    NmogOut1 = true;
    return;
  }
  std::string digits = In1;
  int len = Len(digits);
  DropPlus(digits, len);
  int sum = 0, weight = 1;
  for (char c : digits) {
    sum += weight * DigitValue(c);
    weight *= 2;
  }
  Out1 = std::to_string(sum);
}

// Even digit count and equal digit sums of both halves: «1230» → «да», «12» → «нет».
void DoAlg11313(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadPositive(In1)) {
    NeInt1 = true;
    return;
  }
  std::string digits = In1;
  int len = Len(digits);
  DropPlus(digits, len);
  if (len % 2 != 0 || len > 10) {
    NmogOut1 = true;
    return;
  }
  const int half = len / 2;
  Out1 = DigitSum(digits.substr(0, half)) == DigitSum(digits.substr(half)) ? kYes : kNo;
}

std::span<const RuleEntry> Rules113() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg11311", DoAlg11311},
      {"DoAlg11313", DoAlg11313},
  };
  return kTable;
}

}  // namespace vornax

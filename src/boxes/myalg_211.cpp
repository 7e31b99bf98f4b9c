// Rules of boxes 21101–21116.
#include "myalg.h"
#include "two_inputs.h"

namespace vornax {

namespace {

// Boxes 21113 and 21114: a text of 1..24 characters and a positive number of 1..10 characters
// as typed; one character cannot be rotated. The shift k is the number modulo the length, the
// number read at its true value (up to 9999999999).
bool RotationShift(bool& NeInt1, bool& NeInt2, bool& NmogOut1, const std::string& In1,
                   const std::string& In2, size_t& k) {
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2, 10) || BadPositive(In2))) return false;
  if (Len(In1) == 1) {
    NmogOut1 = true;
    return false;
  }
  k = static_cast<size_t>(NumberValue(In2) % Len(In1));
  return true;
}

}  // namespace

// Rotated k places right: «абвгд» and «2» → «гдабв».
void DoAlg21113(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  size_t k;
  if (!RotationShift(NeInt1, NeInt2, NmogOut1, In1, In2, k)) return;
  Out1 = In1.substr(In1.size() - k) + In1.substr(0, In1.size() - k);
}

// Every n-th character: «abcdefg» and «3» → «cf»; n = 0 or past the end cannot be done.
void DoAlg21115(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), Len(In2) > 10 || BadCardinal(In2))) return;
  const int64_t n = NumberValue(In2);
  if (n == 0 || n > Len(In1)) {
    NmogOut1 = true;
    return;
  }
  for (int64_t i = n; i <= Len(In1); i += n) Out1 += In1[i - 1];
}

std::span<const RuleEntry> Rules211() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg21113", DoAlg21113},
      {"DoAlg21115", DoAlg21115},
  };
  return kTable;
}

}  // namespace vornax

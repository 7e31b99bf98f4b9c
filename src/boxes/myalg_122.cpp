// Rules of boxes 12201–12202: one input, two outputs, level 2.
#include "myalg.h"

namespace vornax {

// Letters (Russian or Latin) and everything else: «a1б-2» → «aб» and «1-2»; an output may be
// empty («123» → «» and «123»).
void DoAlg12201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadText(In1)) {
    NeInt1 = true;
    return;
  }
  for (char c : In1) (IsRusLetter(c) || IsLatLetter(c) ? Out1 : Out2) += c;
}

// Number of vowels and of consonants: «Ёлка 2» → «2» and «2»; Й, Ъ, Ь count for neither.
void DoAlg12202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadText(In1)) {
    NeInt1 = true;
    return;
  }
  int vowels = 0, consonants = 0;
  for (char c : In1) {
    if (IsRusVowel(c)) ++vowels;
    if (IsRusConsonant(c)) ++consonants;
  }
  Out1 = std::to_string(vowels);
  Out2 = std::to_string(consonants);
}

std::span<const RuleEntry> Rules122() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg12201", DoAlg12201},
      {"DoAlg12202", DoAlg12202},
  };
  return kTable;
}

}  // namespace vornax

// Rules of boxes 12101–12104: one input, two outputs, level 1.
#include "digits.h"
#include "myalg.h"

namespace vornax {

namespace {

// Both outputs refused together, as every box of this group refuses.
void CannotAnswer(bool& NmogOut1, bool& NmogOut2, std::string& Out1, std::string& Out2) {
  NmogOut1 = NmogOut2 = true;
  Out1.clear();
  Out2.clear();
}

}  // namespace

// Square and cube: «-12» → «144» and «-1728»; more than three digits cannot be done.
void DoAlg12101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadInteger(In1)) {
    NeInt1 = true;
    return;
  }
  if (DigitCount(In1) > 3) {
    NmogOut1 = NmogOut2 = true;
    return;
  }
  const int n = static_cast<int>(NumberValue(In1));  // |n| ≤ 999, so n³ fits in 32 bits
  Out1 = std::to_string(n * n);
  Out2 = std::to_string(n * n * n);
}

// Vowels and consonants, each in order: «Москва» → «оа» and «Мскв»; Й, Ъ, Ь go nowhere.
void DoAlg12102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadRusText(In1)) {
    NeInt1 = true;
    return;
  }
  for (char c : In1) {
    if (IsRusVowel(c)) Out1 += c;
    if (IsRusConsonant(c)) Out2 += c;
  }
  if (Out1.empty() || Out2.empty()) CannotAnswer(NmogOut1, NmogOut2, Out1, Out2);
}

// First vowel and first consonant: «Москва» → «о» and «М», «йод» → «о» and «д».
void DoAlg12103(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadRusText(In1)) {
    NeInt1 = true;
    return;
  }
  for (char c : In1) {
    if (Out1.empty() && IsRusVowel(c)) Out1 = c;
    if (Out2.empty() && IsRusConsonant(c)) Out2 = c;
  }
  if (Out1.empty() || Out2.empty()) CannotAnswer(NmogOut1, NmogOut2, Out1, Out2);
}

// First and last character: «кот» → «к» and «т»; «я» → «я» and «я».
void DoAlg12104(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (BadText(In1)) {
    NeInt1 = true;
    return;
  }
  Out1 = In1.substr(0, 1);
  Out2 = In1.substr(In1.size() - 1);
}

std::span<const RuleEntry> Rules121() {
  static constexpr RuleEntry kTable[] = {
      {"DoAlg12101", DoAlg12101},
      {"DoAlg12102", DoAlg12102},
      {"DoAlg12103", DoAlg12103},
      {"DoAlg12104", DoAlg12104},
  };
  return kTable;
}

}  // namespace vornax

// Boxes 12101–12104: one input, two outputs, level 1.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "digits.h"
#include "registry.h"

namespace vornax {

namespace {

// Both outputs refused together, as every box of this group refuses.
void CannotAnswer(bool& NmogOut1, bool& NmogOut2, std::string& Out1, std::string& Out2) {
  NmogOut1 = NmogOut2 = true;
  Out1.clear();
  Out2.clear();
}

// Square and cube: «-12» → «144» and «-1728»; more than three digits cannot be done.
void DoAlg12101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadInteger(In1), NeInt1)) return;
  if (Refuse(DigitCount(In1) > 3, NmogOut1, NmogOut2)) return;
  const int n = static_cast<int>(NumberValue(In1));  // |n| ≤ 999, so n³ fits in 32 bits
  Out1 = std::to_string(n * n);
  Out2 = std::to_string(n * n * n);
}

// Vowels and consonants, each in order: «Москва» → «оа» and «Мскв»; Й, Ъ, Ь go nowhere.
void DoAlg12102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadRusText(In1), NeInt1)) return;
  for (char c : In1) {
    if (IsRusVowel(c)) Out1 += c;
    if (IsRusConsonant(c)) Out2 += c;
  }
  if (Out1.empty() || Out2.empty()) CannotAnswer(NmogOut1, NmogOut2, Out1, Out2);
}

// First vowel and first consonant: «Москва» → «о» and «М», «йод» → «о» and «д».
void DoAlg12103(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadRusText(In1), NeInt1)) return;
  for (char c : In1) {
    if (Out1.empty() && IsRusVowel(c)) Out1 = c;
    if (Out2.empty() && IsRusConsonant(c)) Out2 = c;
  }
  if (Out1.empty() || Out2.empty()) CannotAnswer(NmogOut1, NmogOut2, Out1, Out2);
}

// First and last character: «кот» → «к» and «т»; «я» → «я» and «я».
void DoAlg12104(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  Out1 = In1.substr(0, 1);
  Out2 = In1.substr(In1.size() - 1);
}

// Half the time a number −99..99; otherwise any text of 0..27 characters or a number of up
// to ten digits.
void DoTest12101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    In1 = std::to_string(RandomSigned2());
    Lang1 = "Rus";
  } else if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    In1 = std::to_string(RandomNumber10());
    Lang1 = "Rus";
  }
}

// Any text of 0..27 characters.
void DoTest12104(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes121() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"12101", DoAlg12101, DoTest12101},
    {"12102", DoAlg12102, TasksOf("11301")},
    {"12103", DoAlg12103, TasksOf("11301")},
    {"12104", DoAlg12104, DoTest12104},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

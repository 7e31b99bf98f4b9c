// Boxes 12201–12202: one input, two outputs, level 2.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "registry.h"

namespace vornax {

namespace {

// Letters (Russian or Latin) and everything else: «a1б-2» → «aб» and «1-2»; an output may be
// empty («123» → «» and «123»).
void DoAlg12201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  for (char c : In1) (IsRusLetter(c) || IsLatLetter(c) ? Out1 : Out2) += c;
}

// Number of vowels and of consonants: «Ёлка 2» → «2» and «2»; Й, Ъ, Ь count for neither.
void DoAlg12202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  int vowels = 0, consonants = 0;
  for (char c : In1) {
    if (IsRusVowel(c)) ++vowels;
    if (IsRusConsonant(c)) ++consonants;
  }
  Out1 = std::to_string(vowels);
  Out2 = std::to_string(consonants);
}

// A third 1..15 Russian letters and symbols, a third 1..15 Latin letters and symbols, a third
// any text of 0..27 characters.
void DoTest12201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      Lang1 = "Rus";
      RandomRusMixed(In1, 1 + Random(15));
      break;
    case 1:
      Lang1 = "Lat";
      RandomLatMixed(In1, 1 + Random(15));
      break;
    default:
      RandomText(In1, Lang1, Random(28));
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes122() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"12201", DoAlg12201, DoTest12201},
    {"12202", DoAlg12202, DoTest12201},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

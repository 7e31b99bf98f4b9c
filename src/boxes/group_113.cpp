// Boxes 11301–11313: one input, one output, level 3.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>
#include <iterator>
#include <vector>

#include "box_params.h"
#include "checks.h"
#include "cp1251_literal.h"
#include "digits.h"
#include "registry.h"

namespace vornax {

namespace {

// Я Ю Э Ы У О И Е А: the vowels from the end of the alphabet, Ё left out.
constexpr std::string_view kVowelsBackwards = Cp1251<"ЯЮЭЫУОИЕА">;

// Shared by 11301 and 11306–11308: the letters (upper case) from `first` to `last` are tried
// in turn; at the first one that occurs in the Russian word In1, case ignored, Out1 is that
// character as written.
template <typename It>
void PickLetter(const std::string& In1, It first, It last, bool& NeInt1, bool& NmogOut1,
                std::string& Out1) {
  if (Refuse(BadRusText(In1), NeInt1)) return;
  for (It it = first; it != last; ++it) {
    int pos = 0;
    PosOfLetter(In1, static_cast<char>(*it), pos);
    if (pos > 0) {
      Out1 = In1.substr(pos - 1, 1);
      return;
    }
  }
  NmogOut1 = true;
}

// Shared by 11304 and 11305: alphabet positions of 1..24 letters, all Russian or all Latin;
// false for any other text.
bool AlphabetPositions(const std::string& s, std::vector<int>& positions) {
  if (BadText(s)) return false;
  const bool rus = AllRus(s);
  if (!rus && !AllLat(s)) return false;
  for (char c : s) {
    const std::string one(1, c);
    positions.push_back(rus ? RusIndex(one) : LatIndex(one));
  }
  return true;
}

// Shared by 11311 and 11312: a number of 1..3 digits, its digits weighted by the row of
// `weights` for that many digits, leftmost digit first.
void WeightedDigits(const std::string& In1, const int (&weights)[3][3], bool& NeInt1,
                    bool& NmogOut1, std::string& Out1) {
  if (!TakeNumber(In1, BadCardinal, 3, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  const int n = Len(digits);
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += weights[n - 1][i] * DigitValue(digits[i]);
  Out1 = std::to_string(sum);
}

// Earliest vowel of the alphabet, as written: «ВЗГЛЯД» → «Я», «мама» → «а», «ЁЖ» → «Ё».
void DoAlg11301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  PickLetter(In1, RusVowels.begin(), RusVowels.end(), NeInt1, NmogOut1, Out1);
}

// First character up to 12 characters, last character from 13 on: «кот» → «к».
void DoAlg11302(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  Out1 = Len(In1) <= 12 ? In1.substr(0, 1) : In1.substr(In1.size() - 1);
}

// How often the first character occurs, case ignored: «Абба» → «2».
void DoAlg11303(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  const std::string up = UpCase(In1);
  Out1 = std::to_string(std::count(up.begin(), up.end(), up[0]));
}

// Alphabet positions written one after the other: «Ёж» → «78», «abz» → «1226».
void DoAlg11304(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::vector<int> positions;
  if (Refuse(!AlphabetPositions(In1, positions), NeInt1)) return;
  for (int p : positions) Out1 += std::to_string(p);
}

// Sum of the alphabet positions: «abz» → «29», «Ёж» → «15».
void DoAlg11305(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::vector<int> positions;
  if (Refuse(!AlphabetPositions(In1, positions), NeInt1)) return;
  int sum = 0;
  for (int p : positions) sum += p;
  Out1 = std::to_string(sum);
}

// Latest vowel of the alphabet, Ё never tried: «ЕЁ» → «Е»; «ЁЖ» cannot.
void DoAlg11306(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  PickLetter(In1, std::begin(kVowelsBackwards), std::end(kVowelsBackwards), NeInt1, NmogOut1, Out1);
}

// Earliest consonant of the alphabet, Й Ъ Ь not counted: «ёлка» → «к»; «ЙЬЪ» cannot.
void DoAlg11307(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  PickLetter(In1, RusConsonants.begin(), RusConsonants.end(), NeInt1, NmogOut1, Out1);
}

// Latest consonant of the alphabet: «абв» → «в».
void DoAlg11308(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  PickLetter(In1, RusConsonants.rbegin(), RusConsonants.rend(), NeInt1, NmogOut1, Out1);
}

// Every other character, ending with the last one: «abcde» → «ace», «abcd» → «bd».
void DoAlg11309(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  for (size_t i = In1.size() % 2 == 1 ? 0 : 1; i < In1.size(); i += 2) Out1 += In1[i];
}

// Largest divisor below the number: «100» → «50», «97» → «1»; «+1» is given back as typed.
void DoAlg11310(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 3, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  const int n = static_cast<int>(NumberValue(digits));
  if (n == 1) {
    Out1 = In1;
    return;
  }
  int d = n - 1;
  while (n % d != 0) --d;
  Out1 = std::to_string(d);
}

// Digits weighted 1, 2, 4 from the left: «123» → 1 + 4 + 12 = «17»; «+101» → «5».
void DoAlg11311(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  static constexpr int kWeights[3][3] = {{1}, {1, 2}, {1, 2, 4}};
  WeightedDigits(In1, kWeights, NeInt1, NmogOut1, Out1);
}

// Digits weighted 4, 2, 1 from the left: «123» → 4 + 4 + 3 = «11»; «101» → «5».
void DoAlg11312(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  static constexpr int kWeights[3][3] = {{1}, {2, 1}, {4, 2, 1}};
  WeightedDigits(In1, kWeights, NeInt1, NmogOut1, Out1);
}

// Even digit count and equal digit sums of both halves: «1230» → «да», «12» → «нет».
void DoAlg11313(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadPositive(In1), NeInt1)) return;
  std::string digits = WithoutPlus(In1);
  int len = Len(digits);
  if (Refuse(len % 2 != 0 || len > 10, NmogOut1)) return;
  const int half = len / 2;
  Out1 = YesNo(DigitSum(digits.substr(0, half)) == DigitSum(digits.substr(half)));
}

// Half the time any text of 0..27 characters, half the time 0..23 Russian letters.
void DoTest11301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    Lang1 = "Rus";
    RandomRusWord(In1, Random(24));
  }
}

// Around the 12/13 boundary: 0..12 characters or 13..27 characters, equally often.
void DoTest11302(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(13));
  } else {
    RandomText(In1, Lang1, 13 + Random(15));
  }
}

// Any text, or a text of 3..9 characters with 1..7 more copies of its first character put
// inside it (never first, never last at the time of insertion).
void DoTest11303(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  RandomText(In1, Lang1, 3 + Random(7));
  const char c = In1[0];
  const int copies = Random(7) + 1;
  for (int i = 0; i < copies; ++i) {
    const int p = 1 + Random(Len(In1) - 1);
    In1.insert(In1.begin() + p, c);
  }
}

// Any text, or a word of 1..10 letters, Latin or Russian.
void DoTest11304(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      RandomText(In1, Lang1, Random(28));
      break;
    case 1:
      Lang1 = "Lat";
      RandomLatWord(In1, 1 + Random(10));
      break;
    default:
      Lang1 = "Rus";
      RandomRusWord(In1, 1 + Random(10));
      break;
  }
}

// A text of 0..27 characters, or a number: 1..999, -99..99, or up to ten digits.
void DoTest11311(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  Lang1 = "Rus";
  if (k == 1) {
    In1 = std::to_string(RandomNumber3());
  } else if (k == 2) {
    In1 = std::to_string(RandomSigned2());
  } else {
    In1 = std::to_string(RandomNumber10());
  }
}

// Two times in three a number of up to ten digits, otherwise a text of 0..27 characters.
void DoTest11313(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    Lang1 = "Rus";
    In1 = std::to_string(RandomNumber10());
  } else {
    RandomText(In1, Lang1, Random(28));
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes113() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"11301", DoAlg11301, DoTest11301},
    {"11302", DoAlg11302, DoTest11302},
    {"11303", DoAlg11303, DoTest11303},
    {"11304", DoAlg11304, DoTest11304},
    {"11305", DoAlg11305, DoTest11304},
    {"11306", DoAlg11306, DoTest11301},
    {"11307", DoAlg11307, DoTest11301},
    {"11308", DoAlg11308, DoTest11301},
    {"11309", DoAlg11309, TasksOf("11101")},
    {"11310", DoAlg11310, DoTest11311},
    {"11311", DoAlg11311, DoTest11311},
    {"11312", DoAlg11312, DoTest11311},
    {"11313", DoAlg11313, DoTest11313},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

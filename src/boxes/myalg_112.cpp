// Boxes 11201–11217: one input, one output, level 2.
// The rules, then one registration row per box; the test generators are in testy_112.cpp.
#include <cstdint>

#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/digits.h"
#include "boxes/registry.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// Shared by 11201 and 11202: every Latin letter moved `step` (+1 or -1) along its alphabet,
// the case kept, z and a wrapping round.
void ShiftLatin(const std::string& In1, int step, bool& NeInt1, std::string& Out1) {
  if (Refuse(BadText(In1) || !AllLat(In1), NeInt1)) return;
  for (char c : In1) {
    const char base = c >= 'a' ? 'a' : 'A';
    Out1 += static_cast<char>(base + (c - base + step + 26) % 26);
  }
}

// Shared by 11210 and 11211 (at most 24 letters): the letters sorted by `index`, neighbours swapped
// pass after pass until a pass swaps nothing, so equal positions keep their order and case.
void SortLetters(std::string& s, int (*index)(const std::string&)) {
  int keys[24];
  for (size_t i = 0; i < s.size(); ++i) keys[i] = index(std::string(1, s[i]));
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(s[i], s[i + 1]);
        swapped = true;
      }
    }
  }
}

// Next Latin letter, z wrapping to a: «Buzz» → «Cvaa».
void DoAlg11201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  ShiftLatin(In1, 1, NeInt1, Out1);
}

// Previous Latin letter, a wrapping to z: «Abba» → «Zaaz».
void DoAlg11202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  ShiftLatin(In1, -1, NeInt1, Out1);
}

// Number of characters, blanks included: «a b» → «3».
void DoAlg11203(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  Out1 = std::to_string(Len(In1));
}

// Place of one Russian letter in the alphabet, Ё seventh: «ё» → «7», «Я» → «33».
void DoAlg11204(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(Len(In1) != 1 || !AllRus(In1), NeInt1)) return;
  Out1 = std::to_string(RusIndex(In1));
}

// Neighbouring equal pairs, case ignored: «ааа» → «2», «abab» → «0».
void DoAlg11205(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  const std::string up = UpCase(In1);
  int pairs = 0;
  for (size_t i = 0; i + 1 < up.size(); ++i)
    if (up[i] == up[i + 1]) ++pairs;
  Out1 = std::to_string(pairs);
}

// Every digit one up, 9 to 0, a leading 9 dropped: «123» → «234», «990» → «01». At most ten
// characters as typed; a «+» is then dropped, so «+123» → «234», and «9» or «+9» cannot.
void DoAlg11206(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadPositive(In1), NeInt1)) return;
  if (Refuse(Len(In1) > 10, NmogOut1)) return;
  std::string digits = WithoutPlus(In1);
  int len = Len(digits);
  if (Refuse(digits == "9", NmogOut1)) return;
  for (int i = 0; i < len; ++i) {
    if (digits[i] != '9')
      Out1 += static_cast<char>(digits[i] + 1);
    else if (i > 0)
      Out1 += '0';
  }
}

// Count of the key character, case ignored; the key is the last character of an odd-length
// text, the first of an even-length one: «abca» → «2», «aBa» → «2».
void DoAlg11207(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  const std::string up = UpCase(In1);
  const char key = Len(up) % 2 == 1 ? up.back() : up.front();
  int count = 0;
  for (char c : up)
    if (c == key) ++count;
  Out1 = std::to_string(count);
}

// Odd numbers one up, even numbers halved: «7» → «8», «-3» → «-2», «-4» → «-2».
void DoAlg11208(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadInteger(In1), NeInt1)) return;
  if (Refuse(DigitCount(In1) > 3, NmogOut1)) return;
  const int n = static_cast<int>(NumberValue(In1));
  Out1 = std::to_string(n % 2 != 0 ? n + 1 : n / 2);
}

// Last character moved to the front, or dropped if it is «0»; copied as typed: «123» → «312»,
// «120» → «12», «+12» → «2+1».
void DoAlg11209(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadPositive(In1), NeInt1)) return;
  if (Refuse(Len(In1) == 1 || Len(In1) > 10, NmogOut1)) return;
  const std::string head = In1.substr(0, In1.size() - 1);
  Out1 = In1.back() == '0' ? head : In1.back() + head;
}

// Russian letters in alphabetical order, each keeping its case: «Ёлка» → «аЁкл».
void DoAlg11210(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1) || !AllRus(In1), NeInt1)) return;
  Out1 = In1;
  SortLetters(Out1, RusIndex);
}

// Latin letters in alphabetical order, each keeping its case: «Banana» → «aaaBnn».
void DoAlg11211(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1) || !AllLat(In1), NeInt1)) return;
  Out1 = In1;
  SortLetters(Out1, LatIndex);
}

// Digit sum of a whole number of up to ten digits: «-509» → «14».
void DoAlg11212(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadInteger(In1), NeInt1)) return;
  if (Refuse(DigitCount(In1) > 10, NmogOut1)) return;
  Out1 = std::to_string(DigitSum(In1.substr(In1.size() - DigitCount(In1))));
}

// As many whole copies as fit in 24 characters: «abcde» → four copies, «ab» → twelve.
void DoAlg11213(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1), NeInt1)) return;
  for (int q = 24 / Len(In1); q > 0; --q) Out1 += In1;
}

// Square root rounded to the nearest whole number: «3» → «2», «999» → «32».
// At most three characters, «+» counted.
void DoAlg11214(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadPositive(In1), NeInt1)) return;
  if (Refuse(Len(In1) > 3, NmogOut1)) return;
  const int n = static_cast<int>(NumberValue(In1));
  int r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  // sqrt(n) >= r + 1/2 exactly when n > r² + r.
  Out1 = std::to_string(n > r * r + r ? r + 1 : r);
}

// The halves of an even count of digits read as numbers; for an odd count false, and `out`
// holds the digit sum.
bool Halves(const std::string& digits, std::string& out, int64_t& left, int64_t& right) {
  if (digits.size() % 2 == 1) {
    out = std::to_string(DigitSum(digits));
    return false;
  }
  const size_t half = digits.size() / 2;
  left = NumberValue(digits.substr(0, half));
  right = NumberValue(digits.substr(half));
  return true;
}

// Odd digit count: the digit sum; even: the sum of both halves read as numbers.
// «123» → «6», «1234» → 12 + 34 = «46».
void DoAlg11215(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 10, NeInt1, NmogOut1)) return;
  int64_t left = 0, right = 0;
  if (Halves(WithoutPlus(In1), Out1, left, right)) Out1 = std::to_string(left + right);
}

// The odd part: halved while even, «24» → «3», «-12» → «-3»; odd numbers given back as typed
// («+7» → «+7»). Ten digits are held at their true value: «2147483648» → «1». «0» cannot:
// halving it never ends.
void DoAlg11216(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadInteger(In1), NeInt1)) return;
  if (Refuse(DigitCount(In1) > 10, NmogOut1)) return;
  int64_t n = NumberValue(In1);
  if (Refuse(n == 0, NmogOut1)) return;
  if (n % 2 != 0) {
    Out1 = In1;
    return;
  }
  while (n % 2 == 0) n /= 2;
  Out1 = std::to_string(n);
}

// Odd digit count: the digit sum; even: the difference of both halves read as numbers.
// «123» → «6», «1234» → |12 - 34| = «22», «9119» → «72».
void DoAlg11217(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 10, NeInt1, NmogOut1)) return;
  int64_t left = 0, right = 0;
  if (Halves(WithoutPlus(In1), Out1, left, right))
    Out1 = std::to_string(left < right ? right - left : left - right);
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes112() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"11201", DoAlg11201, DoTest11201},
    {"11202", DoAlg11202, DoTest11201},
    {"11203", DoAlg11203, TasksOf("11101")},
    {"11204", DoAlg11204, DoTest11204},
    {"11205", DoAlg11205, DoTest11205},
    {"11206", DoAlg11206, DoTest11206},
    {"11207", DoAlg11207, DoTest11207},
    {"11208", DoAlg11208, TasksOf("11311")},
    {"11209", DoAlg11209, DoTest11209},
    {"11210", DoAlg11210, TasksOf("11301")},
    {"11211", DoAlg11211, DoTest11201},
    {"11212", DoAlg11212, DoTest11212},
    {"11213", DoAlg11213, TasksOf("11121")},
    {"11214", DoAlg11214, TasksOf("11311")},
    {"11215", DoAlg11215, TasksOf("11313")},
    {"11216", DoAlg11216, DoTest11216},
    {"11217", DoAlg11217, TasksOf("11313")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

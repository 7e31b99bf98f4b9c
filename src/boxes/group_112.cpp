// Boxes 11201–11217: one input, one output, level 2.
// The rules first, then the test generators, then one registration row per box.
#include <cstdint>

#include "box_params.h"
#include "checks.h"
#include "digits.h"
#include "registry.h"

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

// Odd digit count: the digit sum; even: the sum of both halves read as numbers.
// «123» → «6», «1234» → 12 + 34 = «46».
void DoAlg11215(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 10, NeInt1, NmogOut1)) return;
  const std::string d = WithoutPlus(In1);
  if (d.size() % 2 == 1) {
    Out1 = std::to_string(DigitSum(d));
    return;
  }
  const size_t half = d.size() / 2;
  Out1 = std::to_string(NumberValue(d.substr(0, half)) + NumberValue(d.substr(half)));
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
  const std::string d = WithoutPlus(In1);
  if (d.size() % 2 == 1) {
    Out1 = std::to_string(DigitSum(d));
    return;
  }
  const size_t half = d.size() / 2;
  const int64_t diff = NumberValue(d.substr(0, half)) - NumberValue(d.substr(half));
  Out1 = std::to_string(diff < 0 ? -diff : diff);
}

// A number in decimal, tagged as the number tasks are.
void NumberTask(std::string& In1, std::string& Lang1, const std::string& number) {
  Lang1 = "Rus";
  In1 = number;
}

// Any text half the time, else a Latin word of 0..23 letters.
void DoTest11201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    Lang1 = "Lat";
    RandomLatWord(In1, Random(24));
  }
}

// A Russian letter half the time; else any text, a Latin letter, a symbol or 1..999.
void DoTest11204(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    Lang1 = "Rus";
    In1 = std::string(1, RandomRusLetter());
    return;
  }
  switch (Random(4)) {
    case 0:
      RandomText(In1, Lang1, Random(28));
      break;
    case 1:
      Lang1 = "Lat";
      In1 = std::string(1, RandomLatLetter());
      break;
    case 2:
      Lang1 = "Lat";
      In1 = std::string(1, RandomSymbol());
      break;
    default:
      NumberTask(In1, Lang1, std::to_string(RandomNumber3()));
      break;
  }
}

// Any text, or a text of 3..9 characters into which 1..7 doubled copies of its own
// characters are put (at most 23 characters).
void DoTest11205(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  RandomText(In1, Lang1, 3 + Random(7));
  const int times = Random(7) + 1;
  for (int i = 0; i < times; ++i) {
    const int len = Len(In1);
    const int p = Random(len - 2) + 1;
    const char c = In1[p - 1];
    const int e = Random(len - 1) + 1;
    In1.insert(static_cast<size_t>(e), 2, c);
  }
}

// Numbers of up to ten digits, some led by 9; texts of 1..28 characters; «9» alone; or two
// numbers written one after the other (up to twenty digits).
void DoTest11206(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    if (Random(4) < 3) {
      NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
    } else {
      NumberTask(In1, Lang1, "9" + std::to_string(RandomNumber10()));
    }
    return;
  }
  switch (Random(4)) {
    case 0:
    case 1:
      RandomText(In1, Lang1, Random(28) + 1);
      break;
    case 2:
      NumberTask(In1, Lang1, "9");
      break;
    default: {
      const std::string first = std::to_string(RandomNumber10());
      const std::string second = std::to_string(RandomNumber10());
      NumberTask(In1, Lang1, first + second);
      break;
    }
  }
}

// Any text, or 1..7 beginnings of a base text of 1..10 characters, each followed by the key
// character (the base's last character for an odd length, its first for an even one).
void DoTest11207(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  const int n = Random(10) + 1;
  std::string base;
  RandomText(base, Lang1, n);
  const char key = n % 2 == 1 ? base.back() : base.front();
  const int times = Random(7) + 1;
  for (int i = 0; i < times; ++i) {
    const int k = Random(n - 1) + 1;
    In1 += base.substr(0, static_cast<size_t>(k));
    In1 += key;
  }
}

// Any text half the time; else a number of up to ten digits, half of them with a «0» added.
void DoTest11209(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else if (Random(2) == 0) {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
  } else {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()) + "0");
  }
}

// Any text or a number of up to ten digits, equally often.
void DoTest11212(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
  }
}

// Two times in three a number of up to ten digits, plain, with «-» or with «+»; else any text.
void DoTest11216(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    const int e = Random(4);
    const std::string sign = e == 2 ? "-" : e == 3 ? "+" : "";
    NumberTask(In1, Lang1, sign + std::to_string(RandomNumber10()));
  } else {
    RandomText(In1, Lang1, Random(28));
  }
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

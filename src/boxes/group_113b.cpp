// Boxes 11314–11326: one input, one output, level 3. Seven of them (11316, 11318 to
// 11322, 11325) draw one of several right answers; their checkers are in testsluch.cpp.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "cp1251_literal.h"
#include "digits.h"
#include "number_texts.h"
#include "registry.h"
#include "testsluch.h"

namespace vornax {

namespace {

// The digits of a checked number text, its sign left out.
std::string Digits(const std::string& in) {
  return in[0] == '+' || in[0] == '-' ? in.substr(1) : in;
}

std::string Sign(const std::string& in) {
  return in[0] == '+' || in[0] == '-' ? in.substr(0, 1) : std::string();
}

std::string Str(int v) {
  return std::to_string(v);
}

// The numbers whose Russian names begin with a letter, one way of drawing them per row entry:
// `first`, or `first` and a number below `span` added (subtracted when `span` is negative);
// `plus` writes the sign. The box draws a way first (unless there is only one), then the number.
struct NamedDraw {
  int first, span;
  bool plus = false;
};
struct NamedNumbers {
  char letter;  // upper case
  std::initializer_list<NamedDraw> draws;
};
// clang-format off
const NamedNumbers kNamedNumbers[] = {
    {Cp1251<"В">[0], {{8, 0}, {18, 0}, {80, 10}, {800, 100}}},  // восемь, восемнадцать, восемьдесят…, восемьсот…
    {Cp1251<"Д">[0], {{2, 0}, {10, 0}, {12, 0}, {9, 0}, {19, 0}, {20, 10}, {90, 10}, {200, 100}, {900, 100}}},  // два, десять, двенадцать, девять, девятнадцать, двадцать…, девяносто…, двести…, девятьсот…
    {Cp1251<"М">[0], {{-1, -999}}},  // минус…
    {Cp1251<"Н">[0], {{0, 0}}},  // ноль
    {Cp1251<"О">[0], {{1, 0}, {11, 0}}},  // один, одиннадцать
    {Cp1251<"П">[0], {{5, 0}, {15, 0}, {50, 10}, {500, 100}, {1, 999, true}}},  // пять, пятнадцать, пятьдесят…, пятьсот…, плюс…
    {Cp1251<"С">[0], {{7, 0}, {17, 0}, {40, 10}, {70, 10}, {100, 100}, {700, 100}}},  // семь, семнадцать, сорок…, семьдесят…, сто…, семьсот…
    {Cp1251<"Т">[0], {{3, 0}, {13, 0}, {30, 10}, {300, 100}}},  // три, тринадцать, тридцать…, триста…
    {Cp1251<"Ч">[0], {{4, 0}, {14, 0}, {400, 100}}},  // четыре, четырнадцать, четыреста…
    {Cp1251<"Ш">[0], {{6, 0}, {16, 0}, {60, 10}, {600, 100}}},  // шесть, шестнадцать, шестьдесят…, шестьсот…
};
// clang-format on

// A number whose Russian name begins with `upper` (an upper-case letter); empty for a letter
// that begins no number's name.
std::string DrawNamedNumber(char upper) {
  for (const NamedNumbers& named : kNamedNumbers) {
    if (named.letter != upper) continue;
    const int ways = static_cast<int>(named.draws.size());
    const NamedDraw& d = named.draws.begin()[ways == 1 ? 0 : Random(ways)];
    const int v = d.span > 0   ? d.first + Random(d.span)
                  : d.span < 0 ? d.first - Random(-d.span)
                               : d.first;
    return (d.plus ? "+" : "") + Str(v);
  }
  return {};
}

char CodeLetter(int index) {
  return static_cast<char>(CodeLetters[index]);
}
int DigitAt(const std::string& digits, int p) {
  return digits[p - 1] - '0';
}  // p from 1

// First letters of the names of the characters: «-205» → «мднп», «+10» → «пон».
void DoAlg11314(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadInteger, 10, NeInt1, NmogOut1)) return;
  // A single character's name starts as NameInitial says: «1» один, «4» четыре.
  for (char c : In1) Out1 += NameInitial(std::string(1, c));
}

// First letter of the number's name: «14» → «ч», «40» → «с», «-7» → «м».
void DoAlg11315(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadInteger, 3, NeInt1, NmogOut1)) return;
  Out1 = NameInitial(In1);
}

// A number whose name begins with the letter: «ч» → «4», «14» or «4xx»; «ж» cannot.
void DoAlg11316(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!Proceed(CheckNamedLetter(In1), NeInt1, NmogOut1)) return;
  Out1 = DrawNamedNumber(UpCase(In1[0]));
}

// A digit after the sign makes the number divisible by 9: «5» → «45», «-12» → «-612».
void DoAlg11317(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadInteger, 3, NeInt1, NmogOut1)) return;
  const int r = RemainderOf(In1, 9);
  Out1 = Sign(In1) + Str(r == 0 ? 9 : 9 - r) + Digits(In1);
}

// A digit appended makes the number divisible by 9: «18» → «189» or «180», «-5» → «-54».
void DoAlg11318(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!Proceed(CheckAppendable(In1), NeInt1, NmogOut1)) return;
  const int r = RemainderOf(In1, 9);
  Out1 = In1 + (r != 0 ? Str(9 - r) : Random(2) == 0 ? "9" : "0");
}

// A digit after the sign makes the number divisible by 3: «0» → «30», «60» or «90».
void DoAlg11319(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadInteger, 3, NeInt1, NmogOut1)) return;
  static const char* const kDigits[3] = {"369", "258", "147"};
  Out1 = Sign(In1) + kDigits[RemainderOf(In1, 3)][Random(3)] + Digits(In1);
}

// A digit appended makes the number divisible by 3: «25» → «252», «255» or «258».
void DoAlg11320(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!Proceed(CheckAppendable(In1), NeInt1, NmogOut1)) return;
  const int r = RemainderOf(In1, 3);
  Out1 = In1 + (r == 0 ? "3690"[Random(4)] : r == 1 ? "258"[Random(3)] : "147"[Random(3)]);
}

// A digit appended makes the number divisible by 8: «12» → «120» or «128», «999» → «9992».
void DoAlg11321(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!Proceed(CheckAppendable(In1), NeInt1, NmogOut1)) return;
  const std::string d = Digits(In1);
  const int t = static_cast<int>(NumberValue(d.size() > 2 ? d.substr(d.size() - 2) : d));
  const int r = 10 * t % 8;
  Out1 = In1 + (r != 0 ? Str(8 - r) : Random(2) == 0 ? "0" : "8");
}

// A digit appended makes the number divisible by 4: «7» → «72» or «76».
void DoAlg11322(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!Proceed(CheckAppendable(In1), NeInt1, NmogOut1)) return;
  const bool even = (In1.back() - '0') % 2 == 0;
  Out1 = In1 + (even ? "048"[Random(3)] : "26"[Random(2)]);
}

// Smallest prime factor: «91» → «7», «961» → «31», «+97» → «97»; «1» has none.
void DoAlg11323(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 3, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  if (Refuse(digits == "1", NmogOut1)) return;
  const int p = SmallPrimeFactor(static_cast<int>(NumberValue(digits)));
  Out1 = p ? Str(p) : digits;
}

// Number of divisors, 1 and the number included: «12» → «6», «97» → «2», «1» → «1».
void DoAlg11324(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 3, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  const int b = static_cast<int>(NumberValue(digits));
  if (b == 1) {
    Out1 = "1";
    return;
  }
  int count = 2;
  for (int d = 2; d < b; ++d)
    if (b % d == 0) ++count;
  Out1 = Str(count);
}

// Digits, alone or in pairs up to 33, as letters of the alphabet (0 a space): «123» → «АБВ»,
// «КВ» or «АХ»; «105» → «А Д». A pair starting with 0 is written digit by digit.
void DoAlg11325(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 10, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  const int len = Len(digits);
  if (len == 1 || Random(2) == 0) {
    for (int p = 1; p <= len; ++p) Out1 += CodeLetter(DigitAt(digits, p));
    return;
  }
  const int s = 1 + Random(len - 1);
  for (int p = 1; p < s; ++p) Out1 += CodeLetter(DigitAt(digits, p));
  for (int p = s; p <= len; p += 2) {
    if (p == len) {
      Out1 += CodeLetter(DigitAt(digits, p));
      continue;
    }
    const int v = 10 * DigitAt(digits, p) + DigitAt(digits, p + 1);
    if (DigitAt(digits, p) != 0 && v <= 33) {
      Out1 += CodeLetter(v);
    } else {
      Out1 += CodeLetter(DigitAt(digits, p));
      Out1 += CodeLetter(DigitAt(digits, p + 1));
    }
  }
}

// Sum of the divisors smaller than the number: «6» → «6», «12» → «16», «97» → «1», «1» → «0».
void DoAlg11326(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeNumber(In1, BadPositive, 3, NeInt1, NmogOut1)) return;
  const std::string digits = WithoutPlus(In1);
  const int b = static_cast<int>(NumberValue(digits));
  if (b == 1) {
    Out1 = "0";
    return;
  }
  int sum = 1;
  for (int d = 2; d < b; ++d)
    if (b % d == 0) sum += d;
  Out1 = Str(sum);
}

// Numbers of up to ten digits, bare or signed, and texts.

// Two times in three a number up to 999, bare, with «-» or with «+»; otherwise any text of
// 0..27 characters.
void DoTest11315(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) == 2) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  static const char* const kSigns[4] = {"", "", "-", "+"};
  const char* sign = kSigns[Random(4)];
  In1 = sign + std::to_string(RandomNumber3());
  Lang1 = "Rus";
}

// A third any Russian letter, a third one of the ten letters that begin number names, and a
// third something else: a text, a Latin letter, a symbol or a number.
void DoTest11316(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      switch (Random(4)) {
        case 0:
          RandomText(In1, Lang1, Random(28));
          break;
        case 1:
          In1 = std::string(1, RandomLatLetter());
          Lang1 = "Lat";
          break;
        case 2:
          In1 = std::string(1, RandomSymbol());
          Lang1 = "Lat";
          break;
        default:
          In1 = std::to_string(RandomNumber3());
          Lang1 = "Rus";
      }
      break;
    case 1:
      In1 = std::string(1, RandomRusLetter());
      Lang1 = "Rus";
      break;
    default: {
      static constexpr const char* kNamed = Cp1251<"вВдДмМнНоОпПсСтТчЧшШ">;
      In1 = std::string(1, kNamed[Random(20)]);
      Lang1 = "Rus";
    }
  }
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes113b() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"11314", DoAlg11314, TasksOf("11216")},
    {"11315", DoAlg11315, DoTest11315},
    {"11316", DoAlg11316, DoTest11316, CheckAnswer11316},
    {"11317", DoAlg11317, DoTest11315},
    {"11318", DoAlg11318, DoTest11315, CheckAnswer11318},
    {"11319", DoAlg11319, DoTest11315, CheckAnswer11319},
    {"11320", DoAlg11320, DoTest11315, CheckAnswer11320},
    {"11321", DoAlg11321, DoTest11315, CheckAnswer11321},
    {"11322", DoAlg11322, DoTest11315, CheckAnswer11322},
    {"11323", DoAlg11323, TasksOf("11311")},
    {"11324", DoAlg11324, TasksOf("11311")},
    {"11325", DoAlg11325, TasksOf("11313"), CheckAnswer11325},
    {"11326", DoAlg11326, TasksOf("11311")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

// Boxes 11314–11326: one input, one output, level 3. Seven of them (11316, 11318 to
// 11322, 11325) draw one of several right answers; their checkers are in testsluch.cpp.
// The rules first, then the test generators, then one registration row per box.
#include "digits.h"
#include "number_texts.h"
#include "registry.h"
#include "testsluch.h"

namespace vornax {

namespace {

// First steps of boxes 11314–11322: a whole number, sign allowed, of at most `max` digits.
// False when the box has refused.
bool TakeInteger(const std::string& in, int max, bool& NeInt1, bool& NmogOut1) {
  if (BadInteger(in)) {
    NeInt1 = true;
    return false;
  }
  if (DigitCount(in) > max) {
    NmogOut1 = true;
    return false;
  }
  return true;
}

// First steps of boxes 11323–11326: a positive number of at most `max` digits; `digits` gets
// its digits without the «+». False when the box has refused.
bool TakePositive(const std::string& in, int max, std::string& digits, bool& NeInt1,
                  bool& NmogOut1) {
  if (BadPositive(in)) {
    NeInt1 = true;
    return false;
  }
  digits = in;
  int len = Len(digits);
  DropPlus(digits, len);
  if (len > max) {
    NmogOut1 = true;
    return false;
  }
  return true;
}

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

// A number whose Russian name begins with `upper` (an upper-case letter), drawn as the box's
// table says.
std::string DrawNamedNumber(unsigned char upper) {
  switch (upper) {
    case 194:  // В: восемь, восемнадцать, восемьдесят…, восемьсот…
      switch (Random(4)) {
        case 0:
          return "8";
        case 1:
          return "18";
        case 2:
          return Str(80 + Random(10));
        default:
          return Str(800 + Random(100));
      }
    case 196:  // Д: два, десять, двенадцать, девять, девятнадцать, двадцать…, девяносто…
      switch (Random(9)) {
        case 0:
          return "2";
        case 1:
          return "10";
        case 2:
          return "12";
        case 3:
          return "9";
        case 4:
          return "19";
        case 5:
          return Str(20 + Random(10));
        case 6:
          return Str(90 + Random(10));
        case 7:
          return Str(200 + Random(100));
        default:
          return Str(900 + Random(100));
      }
    case 204:  // М: минус…
      return Str(-1 - Random(999));
    case 205:  // Н: ноль
      return "0";
    case 206:  // О: один, одиннадцать
      return Random(2) == 0 ? "1" : "11";
    case 207:  // П: пять, пятнадцать, пятьдесят…, пятьсот…, плюс…
      switch (Random(5)) {
        case 0:
          return "5";
        case 1:
          return "15";
        case 2:
          return Str(50 + Random(10));
        case 3:
          return Str(500 + Random(100));
        default:
          return "+" + Str(1 + Random(999));
      }
    case 209:  // С: семь, семнадцать, сорок…, семьдесят…, сто…, семьсот…
      switch (Random(6)) {
        case 0:
          return "7";
        case 1:
          return "17";
        case 2:
          return Str(40 + Random(10));
        case 3:
          return Str(70 + Random(10));
        case 4:
          return Str(100 + Random(100));
        default:
          return Str(700 + Random(100));
      }
    case 210:  // Т: три, тринадцать, тридцать…, триста…
      switch (Random(4)) {
        case 0:
          return "3";
        case 1:
          return "13";
        case 2:
          return Str(30 + Random(10));
        default:
          return Str(300 + Random(100));
      }
    case 215:  // Ч: четыре, четырнадцать, четыреста…
      switch (Random(3)) {
        case 0:
          return "4";
        case 1:
          return "14";
        default:
          return Str(400 + Random(100));
      }
    case 216:  // Ш: шесть, шестнадцать, шестьдесят…, шестьсот…
      switch (Random(4)) {
        case 0:
          return "6";
        case 1:
          return "16";
        case 2:
          return Str(60 + Random(10));
        default:
          return Str(600 + Random(100));
      }
    default:
      return {};
  }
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
  if (!TakeInteger(In1, 10, NeInt1, NmogOut1)) return;
  // A single character's name starts as NameInitial says: «1» один, «4» четыре.
  for (char c : In1) Out1 += NameInitial(std::string(1, c));
}

// First letter of the number's name: «14» → «ч», «40» → «с», «-7» → «м».
void DoAlg11315(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  Out1 = NameInitial(In1);
}

// A number whose name begins with the letter: «ч» → «4», «14» or «4xx»; «ж» cannot.
void DoAlg11316(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Len(In1) != 1 || !AllRus(In1)) {
    NeInt1 = true;
    return;
  }
  if (!BeginsNumberName(In1[0])) {
    NmogOut1 = true;
    return;
  }
  Out1 = DrawNamedNumber(static_cast<unsigned char>(UpCase(In1[0])));
}

// A digit after the sign makes the number divisible by 9: «5» → «45», «-12» → «-612».
void DoAlg11317(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  const int r = RemainderOf(In1, 9);
  Out1 = Sign(In1) + Str(r == 0 ? 9 : 9 - r) + Digits(In1);
}

// A digit appended makes the number divisible by 9: «18» → «189» or «180», «-5» → «-54».
void DoAlg11318(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  if (In1 == "0") {
    NmogOut1 = true;
    return;
  }
  const int r = RemainderOf(In1, 9);
  Out1 = In1 + (r != 0 ? Str(9 - r) : Random(2) == 0 ? "9" : "0");
}

// A digit after the sign makes the number divisible by 3: «0» → «30», «60» or «90».
void DoAlg11319(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  static const char* const kDigits[3] = {"369", "258", "147"};
  Out1 = Sign(In1) + kDigits[RemainderOf(In1, 3)][Random(3)] + Digits(In1);
}

// A digit appended makes the number divisible by 3: «25» → «252», «255» or «258».
void DoAlg11320(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  if (In1 == "0") {
    NmogOut1 = true;
    return;
  }
  const int r = RemainderOf(In1, 3);
  Out1 = In1 + (r == 0 ? "3690"[Random(4)] : r == 1 ? "258"[Random(3)] : "147"[Random(3)]);
}

// A digit appended makes the number divisible by 8: «12» → «120» or «128», «999» → «9992».
void DoAlg11321(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  if (In1 == "0") {
    NmogOut1 = true;
    return;
  }
  const std::string d = Digits(In1);
  const int t = static_cast<int>(NumberValue(d.size() > 2 ? d.substr(d.size() - 2) : d));
  const int r = 10 * t % 8;
  Out1 = In1 + (r != 0 ? Str(8 - r) : Random(2) == 0 ? "0" : "8");
}

// A digit appended makes the number divisible by 4: «7» → «72» or «76».
void DoAlg11322(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TakeInteger(In1, 3, NeInt1, NmogOut1)) return;
  if (In1 == "0") {
    NmogOut1 = true;
    return;
  }
  const bool even = (In1.back() - '0') % 2 == 0;
  Out1 = In1 + (even ? "048"[Random(3)] : "26"[Random(2)]);
}

// Smallest prime factor: «91» → «7», «961» → «31», «+97» → «97»; «1» has none.
void DoAlg11323(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  if (!TakePositive(In1, 3, digits, NeInt1, NmogOut1)) return;
  if (digits == "1") {
    NmogOut1 = true;
    return;
  }
  const int p = SmallPrimeFactor(static_cast<int>(NumberValue(digits)));
  Out1 = p ? Str(p) : digits;
}

// Number of divisors, 1 and the number included: «12» → «6», «97» → «2», «1» → «1».
void DoAlg11324(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  if (!TakePositive(In1, 3, digits, NeInt1, NmogOut1)) return;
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
  std::string digits;
  if (!TakePositive(In1, 10, digits, NeInt1, NmogOut1)) return;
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
  std::string digits;
  if (!TakePositive(In1, 3, digits, NeInt1, NmogOut1)) return;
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
      // в В д Д м М н Н о О п П с С т Т ч Ч ш Ш
      static const char kNamed[] =
          "\xE2\xC2\xE4\xC4\xEC\xCC\xED\xCD\xEE\xCE\xEF\xCF\xF1\xD1\xF2\xD2\xF7\xD7\xF8\xD8";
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

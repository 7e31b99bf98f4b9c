// The input checks shared by the rules and the answer checkers, and the Windows-1251 literals
// converted while compiling.
#include "checks.h"

#include "box_util.h"
#include "cp1251_literal.h"

namespace vornax::test {
namespace {

// Gives a readable label for a refusal in the failure messages below: kNone prints "goes on",
// kNeInt prints "не понимаю" and kNmog prints "не могу".
const char* Name(Refusal r) {
  return r == Refusal::kNone ? "goes on" : r == Refusal::kNeInt ? "не понимаю" : "не могу";
}

// Each row pairs a text with one of three kind predicates and a digit limit. The kind test wins
// over the digit count: "-5" under BadPositive is kNeInt even though it has one digit. The limit
// counts digits only, never the sign, so "-999" passes at 3 and "-1000" is kNmog. Leading zeros
// and signed zero are refused by kind, so "007", "-0" and "+0" are kNeInt, while a plain "0"
// passes BadCardinal.
TEST(NumberCheck, RefusesByKindThenByDigits) {
  struct Case {
    std::string text;
    // The predicate that decides which kind of number the text must be: BadInteger, BadPositive or
    // BadCardinal in these rows.
    bool (*bad)(const std::string&);
    int max_digits;
    Refusal expected;
  };
  // The ten-digit rows show the limit reaches ten-digit values: "+9999999999" passes at 10 and
  // "10000000000" is kNmog. The 23-digit row is kNmog too, so a digit string far too long for any
  // integer type is reported as too many digits rather than as unreadable.
  const Case cases[] = {
      {"", BadInteger, 3, Refusal::kNeInt},
      {"-0", BadInteger, 3, Refusal::kNeInt},
      {"007", BadInteger, 3, Refusal::kNeInt},
      {"1a", BadCardinal, 3, Refusal::kNeInt},
      {"-999", BadInteger, 3, Refusal::kNone},
      {"-1000", BadInteger, 3, Refusal::kNmog},  // the sign is not a digit
      {"+999", BadPositive, 3, Refusal::kNone},
      {"+1000", BadPositive, 3, Refusal::kNmog},
      {"0", BadPositive, 3, Refusal::kNeInt},
      {"0", BadCardinal, 3, Refusal::kNone},
      {"+0", BadCardinal, 3, Refusal::kNeInt},
      {"-5", BadPositive, 3, Refusal::kNeInt},
      {"+9999999999", BadPositive, 10, Refusal::kNone},
      {"10000000000", BadPositive, 10, Refusal::kNmog},
      {"12345678901234567890123", BadCardinal, 3, Refusal::kNmog},
  };
  for (const Case& c : cases) {
    const Refusal r = CheckNumber(c.text, c.bad, c.max_digits);
    EXPECT_EQ(r, c.expected) << "«" << c.text << "» " << Name(r);
    // As a rule's first step: exactly the flag of the refusal is set, the other is left alone.
    bool ne = false, nmog = false;
    // TakeNumber returns true only when there is no refusal. Both flags start false, so any flag
    // found set afterwards was set by this call.
    EXPECT_EQ(TakeNumber(c.text, c.bad, c.max_digits, ne, nmog), c.expected == Refusal::kNone)
        << c.text;
    EXPECT_EQ(ne, c.expected == Refusal::kNeInt) << c.text;
    EXPECT_EQ(nmog, c.expected == Refusal::kNmog) << c.text;
  }
}

// Only a first '+' is removed. "+" becomes empty, "1+" keeps its trailing '+', and '-' is never
// touched.
TEST(NumberCheck, WithoutPlusDropsOnlyALeadingPlus) {
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"+120", "120"}, {"-7", "-7"}, {"7", "7"}, {"+", ""}, {"", ""}, {"1+", "1+"}})
    EXPECT_EQ(WithoutPlus(in), out) << in;
}

// In these rows "ч" and "Ш" are accepted as named letters and "ж" is a letter the check refuses
// with kNmog. Two letters, a Latin letter or empty text are kNeInt. For appending, "0" and "1000"
// are kNmog, signed three-digit numbers pass, and "-0" is kNeInt.
TEST(TaskChecks, NamedLetterAndAppendableNumber) {
  struct Case {
    std::string text;  // UTF-8
    Refusal letter, appendable;
  };
  const Case cases[] = {
      {"ч", Refusal::kNone, Refusal::kNeInt},   {"Ш", Refusal::kNone, Refusal::kNeInt},
      {"ж", Refusal::kNmog, Refusal::kNeInt},   {"чт", Refusal::kNeInt, Refusal::kNeInt},
      {"z", Refusal::kNeInt, Refusal::kNeInt},  {"", Refusal::kNeInt, Refusal::kNeInt},
      {"0", Refusal::kNeInt, Refusal::kNmog},   {"-999", Refusal::kNeInt, Refusal::kNone},
      {"+25", Refusal::kNeInt, Refusal::kNone}, {"1000", Refusal::kNeInt, Refusal::kNmog},
      {"-0", Refusal::kNeInt, Refusal::kNeInt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckNamedLetter(W(c.text)), c.letter) << c.text;
    EXPECT_EQ(CheckAppendable(W(c.text)), c.appendable) << c.text;
  }
}

// The literal converted while compiling gives the bytes the program's own conversion gives.
#define EXPECT_CONVERTED(utf8) EXPECT_EQ(std::string(Cp1251<utf8>), W(utf8))

// Cp1251<...> is built at compile time, so the static_asserts are checked while compiling. "нечет"
// has five letters and five bytes, so each Russian letter takes exactly one byte.
TEST(Cp1251Literal, MatchesTheConversionAtRunTime) {
  EXPECT_CONVERTED("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  EXPECT_CONVERTED("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_CONVERTED("«чет» № 1, Latin and !@#");
  // The empty literal must also give the same bytes as the run-time path.
  EXPECT_CONVERTED("");
  static_assert(Cp1251<"нечет">.size() == 5);
  static_assert(Cp1251<"я">[0] == '\xFF' && Cp1251<"Ё">[0] == '\xA8');
}

}  // namespace
}  // namespace vornax::test

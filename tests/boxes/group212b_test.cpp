// Boxes 21212–21219: two inputs, one output, level 2.
#include "box_util.h"

namespace vornax::test {
namespace {

// A character in common, upper and lower case alike, blanks and digits as they are.
TEST(Box21211, CharacterInCommon) {
  // Each row gives the box code, three inputs (the third unused here) and the expected answer.
  // Case is folded within a letter, but «е» and «ё» differ, as do Latin a and Russian а.
  // Twenty-four characters pass; twenty-five reject that input alone.
  ExpectRules({
      {"21211", "кот", "ЛЕС", "", Out("нет")},
      {"21211", "Кот", "ток", "", Out("да")},
      {"21211", "a1", "21", "", Out("да")},
      {"21211", "ё", "Ё", "", Out("да")},
      {"21211", "Z", "z", "", Out("да")},
      {"21211", "ab", "cd", "", Out("нет")},
      {"21211", "a b", "c d", "", Out("да")},
      {"21211", "е", "ё", "", Out("нет")},
      {"21211", "a", "а", "", Out("нет")},  // Latin a and Russian а
      {"21211", Repeat("x", 24), "yx", "", Out("да")},
      {"21211", "abc", Repeat("x", 25), "", NeInt(2)},
      {"21211", "", "", "", NeInt(1, 2)},
  });
}

// Parity with the sign of the number, read at the true value of up to ten digits.
TEST(Box21212, SameSignedParity) {
  // «да» when both numbers leave the same remainder on division by two, sign kept: -3 leaves -1
  // and 5 leaves 1, so they differ, while 4 and -6 both leave 0. Eleven digits are refused, with
  // or without a sign.
  ExpectRules({
      {"21212", "4", "-6", "", Out("да")},
      {"21212", "-3", "5", "", Out("нет")},
      {"21212", "-3", "-5", "", Out("да")},
      {"21212", "7", "+9", "", Out("да")},
      {"21212", "0", "1", "", Out("нет")},
      {"21212", "0", "-2", "", Out("да")},
      {"21212", "-1", "0", "", Out("нет")},
      // Values beyond 32 bits: 4294967295 would wrap to −1.
      {"21212", "4294967295", "1", "", Out("да")},
      {"21212", "-4294967295", "-1", "", Out("да")},
      {"21212", "9999999999", "-9999999999", "", Out("нет")},
      {"21212", "+1234567890", "-2", "", Out("да")},
      {"21212", "-2147483648", "2147483648", "", Out("да")},
      {"21212", "12345678901", "1", "", Nmog(1)},
      {"21212", "1", "-12345678901", "", Nmog(1)},
      {"21212", "+12345678901", "1", "", Nmog(1)},
      {"21212", "-0", "1", "", NeInt(1)},
      {"21212", "1", "1.5", "", NeInt(2)},
  });
}

TEST(Boxes21213and21214, DigitByDigit) {
  // 21213 aligns digits from the right and keeps the larger of each pair, plus the longer number's
  // extra digits: 105 and 99 give 1, max(0,9), max(5,9) = 199. 21214 keeps the smaller, over the
  // shorter length only, leading zeros kept («05»). The limit is ten characters with the sign, so
  // «+1234567890» is rejected.
  ExpectRules({
      {"21213", "105", "99", "", Out("199")},
      {"21213", "99", "105", "", Out("199")},
      {"21213", "19", "81", "", Out("89")},
      {"21213", "+7", "123", "", Out("127")},
      {"21213", "1000", "1", "", Out("1001")},
      {"21213", "5", "5", "", Out("5")},
      {"21213", "+10", "9", "", Out("19")},
      {"21213", "9999999999", "1", "", Out("9999999999")},
      {"21213", "+123456789", "9", "", Out("123456789")},
      {"21213", "0", "5", "", NeInt(1)},
      {"21213", "12345678901", "1", "", NeInt(1)},
      {"21213", "1", "+1234567890", "", NeInt(2)},
      {"21213", "-5", "x", "", NeInt(1, 2)},
      {"21214", "105", "99", "", Out("05")},
      {"21214", "99", "105", "", Out("05")},
      {"21214", "19", "81", "", Out("11")},
      {"21214", "7", "123", "", Out("3")},
      {"21214", "1000", "1", "", Out("0")},
      {"21214", "+10", "9", "", Out("0")},
      {"21214", "+10", "+10", "", Out("10")},
      {"21214", "9876543210", "1234567890", "", Out("1234543210")},
      {"21214", "0", "5", "", NeInt(1)},
      {"21214", "5", "12345678901", "", NeInt(2)},
  });
}

TEST(Boxes21215to21218, LetterByLetter) {
  // r24 sits at the length limit and is accepted; r25 is one letter over and rejects its input.
  const std::string r24 = Repeat("я", 24), r25 = Repeat("я", 25);
  // Letters pair from the left. 21215 and 21217 keep the later letter and the longer word's rest;
  // 21216 and 21218 keep the earlier one, over the shorter length. Case is ignored, «ё» falls
  // between «е» and «ж», and a tie keeps the second input's letter: «Да», «дА» give «дА».
  ExpectRules({
      {"21215", "лиса", "кот", "", Out("лота")}, {"21215", "кот", "лиса", "", Out("лота")},
      {"21215", "ёж", "ель", "", Out("ёль")},    {"21215", "А", "а", "", Out("а")},
      {"21215", "Да", "дА", "", Out("дА")},      {"21215", "ЖЁ", "ёЕ", "", Out("ЖЁ")},
      {"21215", r24, "а", "", Out(r24)},         {"21215", "кот1", "мышь", "", NeInt(1)},
      {"21215", "кот", r25, "", NeInt(2)},       {"21215", "cat", "", "", NeInt(1, 2)},
      {"21216", "лиса", "кот", "", Out("кис")},  {"21216", "ёж", "ель", "", Out("еж")},
      {"21216", "Да", "дА", "", Out("дА")},      {"21216", "ЖЁ", "ёЕ", "", Out("ёЕ")},
      {"21216", "я", r24, "", Out("я")},         {"21216", "кот", "дом 1", "", NeInt(2)},
      {"21217", "cat", "bird", "", Out("citd")}, {"21217", "Ab", "aZ", "", Out("aZ")},
      {"21217", "zzz", "A", "", Out("zzz")},     {"21217", "abc", "абв", "", NeInt(2)},
      {"21217", "", "abc", "", NeInt(1)},        {"21218", "cat", "bird", "", Out("bar")},
      {"21218", "Ab", "aZ", "", Out("ab")},      {"21218", "zzz", "A", "", Out("A")},
      {"21218", "a-b", "ab", "", NeInt(1)},
  });
}

TEST(Box21219, Coprime) {
  // «да» when the greatest common divisor is 1. The limit is three characters with the sign: «+99»
  // passes, «+100» is refused.
  ExpectRules({
      {"21219", "8", "15", "", Out("да")},
      {"21219", "12", "18", "", Out("нет")},
      {"21219", "1", "1", "", Out("да")},
      {"21219", "7", "7", "", Out("нет")},
      {"21219", "15", "8", "", Out("да")},
      {"21219", "999", "998", "", Out("да")},
      {"21219", "+99", "33", "", Out("нет")},
      {"21219", "1000", "1", "", Nmog(1)},
      {"21219", "1", "+100", "", Nmog(1)},
      {"21219", "0", "5", "", NeInt(1)},
      {"21219", "0", "1000", "", NeInt(1)},
  });
}

// Generators that hand their work on draw exactly what the one they call draws.
TEST(Boxes21212to21219, SharedGeneratorsDrawTheSame) {
  // Each pair names a box and the box whose draws it must reproduce.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"21214", "21213"},
                                                        {"21215", "22106"},
                                                        {"21216", "22106"},
                                                        {"21217", "22107"},
                                                        {"21218", "22107"},
                                                        {"21219", "22101"}}) {
    ExpectSameDraws(code, base);
  }
}

// 21212: half the tasks two numbers, always answered; the others put a text on one input or
// both. 21213: texts always come as a pair of one length.
TEST(Boxes21212to21219, TaskShapes) {
  // A task that sets both rejection flags falls in none of the three counts.
  int answered = 0, text_first = 0, text_second = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("21212");
    const Answer a = RunBox("21212", U(t.in[0]), U(t.in[1]));
    // No drawn number exceeds ten digits, so the size refusal never fires.
    EXPECT_FALSE(a.nm1) << "ten digits at most";
    if (!a.ne1 && !a.ne2) ++answered;
    if (a.ne1 && !a.ne2) ++text_first;
    if (a.ne2 && !a.ne1) ++text_second;
  }
  // Over 1400 of 3000 is nearly half answered; 150 is five percent for each one-text shape.
  EXPECT_GT(answered, 1400);
  EXPECT_GT(text_first, 150);
  EXPECT_GT(text_second, 150);

  int pairs = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("21213");
    // A text task is one where either input fails the positive-number check or has a tag other
    // than «Rus»; its two inputs must then have the same size in bytes.
    if (BadPositive(t.in[0]) || BadPositive(t.in[1]) || t.lang[0] != "Rus" || t.lang[1] != "Rus") {
      EXPECT_EQ(t.in[0].size(), t.in[1].size()) << seed;
      ++pairs;
    }
  }
  EXPECT_GT(pairs, 800);
}

}  // namespace
}  // namespace vornax::test

// Boxes 11201–11217: one input, one output, level 2.
#include <algorithm>
#include <map>

#include "box_util.h"
#include "task_draws.h"

namespace vornax::test {
namespace {

// 11201 and 11202 shift Latin letters forward and back, keeping case and wrapping at the
// alphabet's ends: "Buzz" gives "Cvaa". Digits, spaces and Cyrillic are kNeInt. In 11204, ё is
// 7th, so Ж is 8 and Я is 33, whatever the case. 11205 counts overlapping pairs, so "ааа" gives 2;
// ё stays distinct from е, so "Её" gives 0. 11207's "Яbcя" has even length, so the key is Я, found
// twice regardless of case.
TEST(Boxes11201to11217, LetterShiftsAndCounts) {
  // These are 24- and 25-character texts, either of Latin letters or of any character.
  const std::string lat24(24, 'a'), lat25(25, 'a'), any24(24, '#'), any25(25, '#');
  ExpectRules({
      {"11201", "Zz", "", "", Out("Aa")},
      {"11201", "Buzz", "", "", Out("Cvaa")},
      {"11201", "AbYz", "", "", Out("BcZa")},
      {"11201", lat24, "", "", Out(std::string(24, 'b'))},
      {"11201", lat25, "", "", NeInt(1)},
      {"11201", "abc1", "", "", NeInt(1)},
      {"11201", "кот", "", "", NeInt(1)},
      {"11201", "a b", "", "", NeInt(1)},
      {"11201", "", "", "", NeInt(1)},
      {"11202", "Aa", "", "", Out("Zz")},
      {"11202", "Abba", "", "", Out("Zaaz")},
      {"11202", "Zz", "", "", Out("Yy")},
      {"11202", "abc1", "", "", NeInt(1)},
      {"11202", "кот", "", "", NeInt(1)},
      {"11202", lat25, "", "", NeInt(1)},
      // 11203: length in characters.
      {"11203", "a b", "", "", Out("3")},
      {"11203", "ё", "", "", Out("1")},
      {"11203", any24, "", "", Out("24")},
      {"11203", any25, "", "", NeInt(1)},
      {"11203", "", "", "", NeInt(1)},
      // 11204: one Russian letter, its place in the alphabet.
      {"11204", "а", "", "", Out("1")},
      {"11204", "А", "", "", Out("1")},
      {"11204", "е", "", "", Out("6")},
      {"11204", "ё", "", "", Out("7")},
      {"11204", "Ж", "", "", Out("8")},
      {"11204", "Й", "", "", Out("11")},
      {"11204", "Я", "", "", Out("33")},
      {"11204", "аб", "", "", NeInt(1)},
      {"11204", "A", "", "", NeInt(1)},
      {"11204", "5", "", "", NeInt(1)},
      {"11204", "", "", "", NeInt(1)},
      // 11205: neighbouring equal pairs after upper-casing.
      {"11205", "Аа", "", "", Out("1")},
      {"11205", "ааа", "", "", Out("2")},
      {"11205", "abab", "", "", Out("0")},
      {"11205", "aabb", "", "", Out("2")},
      {"11205", "Ёё", "", "", Out("1")},
      {"11205", "Её", "", "", Out("0")},
      {"11205", "  ", "", "", Out("1")},
      {"11205", any24, "", "", Out("23")},
      {"11205", "x", "", "", Nmog(1)},
      {"11205", any25, "", "", NeInt(1)},
      {"11205", "", "", "", NeInt(1)},
      // 11207: key last for odd length, first for even; counted case-insensitively.
      {"11207", "Ab", "", "", Out("1")},
      {"11207", "aBa", "", "", Out("2")},
      {"11207", "abca", "", "", Out("2")},
      {"11207", "Abcda", "", "", Out("2")},
      {"11207", "xyz", "", "", Out("1")},
      {"11207", "Яbcя", "", "", Out("2")},
      {"11207", "q", "", "", Out("1")},
      {"11207", any24, "", "", Out("24")},
      {"11207", any25, "", "", NeInt(1)},
      {"11207", "", "", "", NeInt(1)},
  });
}

// 11206 adds one to each digit, turning 9 into 0. It then drops the first character only when that
// character became 0: "95" gives "06" and then "6", but "990" gives "001" and then "01". "9" alone
// would leave nothing and is kNmog. "12345678901x" is kNeInt although it is too long, so the kind
// test comes first.
TEST(Boxes11201to11217, DigitShift) {
  ExpectRules({
      {"11206", "123", "", "", Out("234")},
      {"11206", "19", "", "", Out("20")},
      {"11206", "95", "", "", Out("6")},
      {"11206", "99", "", "", Out("0")},
      {"11206", "909", "", "", Out("10")},
      {"11206", "990", "", "", Out("01")},
      {"11206", "89", "", "", Out("90")},
      {"11206", "1234567890", "", "", Out("2345678901")},
      {"11206", "9", "", "", Nmog(1)},
      {"11206", "12345678901", "", "", Nmog(1)},
      {"11206", "0", "", "", NeInt(1)},
      {"11206", "012", "", "", NeInt(1)},
      {"11206", "-12", "", "", NeInt(1)},
      {"11206", "", "", "", NeInt(1)},
      {"11206", "12345678901x", "", "", NeInt(1)},
      // A leading «+»: ten characters as typed at most, then the digits alone.
      {"11206", "+123", "", "", Out("234")},
      {"11206", "+9", "", "", Nmog(1)},
      {"11206", "+95", "", "", Out("6")},
      {"11206", "+123456789", "", "", Out("234567890")},
      {"11206", "+1234567890", "", "", Nmog(1)},
  });
}

// 11208 applies odd to n + 1 and even to n / 2, so "-3" and "-4" both give -2. 11214 rounds the
// square root: 2 gives 1 (√2 ≈ 1.41), 3 gives 2 (≈ 1.73), 7 gives 3 (≈ 2.65) and 999 gives 32 (≈
// 31.6). "+100" is refused while "100" is answered, because the three-character limit counts the
// '+'.
TEST(Boxes11201to11217, SmallNumbers) {
  ExpectRules({
      // 11208: odd one up, even halved; at most three digits.
      {"11208", "7", "", "", Out("8")},
      {"11208", "-3", "", "", Out("-2")},
      {"11208", "10", "", "", Out("5")},
      {"11208", "-4", "", "", Out("-2")},
      {"11208", "0", "", "", Out("0")},
      {"11208", "-999", "", "", Out("-998")},
      {"11208", "+999", "", "", Out("1000")},
      {"11208", "1000", "", "", Nmog(1)},
      {"11208", "-1000", "", "", Nmog(1)},
      {"11208", std::string(30, '4'), "", "", Nmog(1)},
      {"11208", "-0", "", "", NeInt(1)},
      {"11208", "", "", "", NeInt(1)},
      {"11208", "x7", "", "", NeInt(1)},
      // 11214: square root to the nearest whole number, three characters at most.
      {"11214", "1", "", "", Out("1")},
      {"11214", "2", "", "", Out("1")},
      {"11214", "3", "", "", Out("2")},
      {"11214", "6", "", "", Out("2")},
      {"11214", "7", "", "", Out("3")},
      {"11214", "16", "", "", Out("4")},
      {"11214", "999", "", "", Out("32")},
      {"11214", "+99", "", "", Out("10")},
      {"11214", "100", "", "", Out("10")},
      {"11214", "+100", "", "", Nmog(1)},
      {"11214", "1000", "", "", Nmog(1)},
      {"11214", "0", "", "", NeInt(1)},
      {"11214", "-4", "", "", NeInt(1)},
      {"11214", "", "", "", NeInt(1)},
  });
}

// 11209 moves the last character to the front, then drops a leading '0': "120" gives "012" and
// then "12", "+10" gives "0+1" and then "+1". Up to ten characters are accepted, counting the '+'.
// A single character is kNmog.
TEST(Boxes11201to11217, MovedLastCharacter) {
  ExpectRules({
      {"11209", "123", "", "", Out("312")},
      {"11209", "120", "", "", Out("12")},
      {"11209", "10", "", "", Out("1")},
      {"11209", "+12", "", "", Out("2+1")},
      {"11209", "+10", "", "", Out("+1")},
      {"11209", "1234567890", "", "", Out("123456789")},
      {"11209", "1234567891", "", "", Out("1123456789")},
      {"11209", "+123456789", "", "", Out("9+12345678")},
      {"11209", "+1234567890", "", "", Nmog(1)},
      {"11209", "12345678901", "", "", Nmog(1)},
      {"11209", "5", "", "", Nmog(1)},
      {"11209", "0", "", "", NeInt(1)},
      {"11209", "-12", "", "", NeInt(1)},
      {"11209", "", "", "", NeInt(1)},
  });
}

// Both sorts ignore case and keep the input order for the same letter: "Мама" gives "ааМм" and
// "zZaA" gives "aAzZ". In 11210, ё sorts between е and ж and ъ sorts before ь. Letters of the
// wrong alphabet, or digits, are kNeInt.
TEST(Boxes11201to11217, SortedLetters) {
  ExpectRules({
      {"11210", "ЯяА", "", "", Out("АЯя")},
      {"11210", "Ёлка", "", "", Out("аЁкл")},
      {"11210", "Мама", "", "", Out("ааМм")},
      {"11210", "жёеЕ", "", "", Out("еЕёж")},
      {"11210", "ьъ", "", "", Out("ъь")},
      {"11210", "я", "", "", Out("я")},
      {"11210", Repeat("яа", 12), "", "", Out(Repeat("а", 12) + Repeat("я", 12))},
      {"11210", Repeat("я", 25), "", "", NeInt(1)},
      {"11210", "кот1", "", "", NeInt(1)},
      {"11210", "cat", "", "", NeInt(1)},
      {"11210", "", "", "", NeInt(1)},
      {"11211", "Banana", "", "", Out("aaaBnn")},
      {"11211", "bA", "", "", Out("Ab")},
      {"11211", "zZaA", "", "", Out("aAzZ")},
      {"11211", "x", "", "", Out("x")},
      {"11211", "ab1", "", "", NeInt(1)},
      {"11211", "кот", "", "", NeInt(1)},
      {"11211", std::string(25, 'a'), "", "", NeInt(1)},
  });
}

// 11212 sums the digits and ignores the sign, so "-509" gives 14. In 11215, "1234" gives 12 + 34 =
// 46 and "9999999999" gives 99999 + 99999 = 199998. In 11217 the halves' difference is given
// without a sign: "1234" gives 22 and "1000099999" gives 99999 − 10000 = 89999.
TEST(Boxes11201to11217, DigitSums) {
  ExpectRules({
      {"11212", "-509", "", "", Out("14")},
      {"11212", "0", "", "", Out("0")},
      {"11212", "+99", "", "", Out("18")},
      {"11212", "9999999999", "", "", Out("90")},
      {"11212", "-9999999999", "", "", Out("90")},
      {"11212", "12345678901", "", "", Nmog(1)},
      {"11212", "-0", "", "", NeInt(1)},
      {"11212", "", "", "", NeInt(1)},
      {"11212", "1 2", "", "", NeInt(1)},
      // 11215: halves added for an even count of digits, digits summed for an odd one.
      {"11215", "123", "", "", Out("6")},
      {"11215", "1234", "", "", Out("46")},
      {"11215", "1005", "", "", Out("15")},
      {"11215", "7", "", "", Out("7")},
      {"11215", "+1234", "", "", Out("46")},
      {"11215", "9999999999", "", "", Out("199998")},
      {"11215", "99999", "", "", Out("45")},
      {"11215", "+9999999999", "", "", Out("199998")},
      {"11215", "12345678901", "", "", Nmog(1)},
      {"11215", "0", "", "", NeInt(1)},
      {"11215", "-12", "", "", NeInt(1)},
      // 11217: halves subtracted instead.
      {"11217", "123", "", "", Out("6")},
      {"11217", "1234", "", "", Out("22")},
      {"11217", "9119", "", "", Out("72")},
      {"11217", "55", "", "", Out("0")},
      {"11217", "+1234", "", "", Out("22")},
      {"11217", "1000099999", "", "", Out("89999")},
      {"11217", "12345678901", "", "", Nmog(1)},
      {"11217", "0", "", "", NeInt(1)},
      {"11217", "", "", "", NeInt(1)},
  });
}

// Only whole copies that fit in 24 characters are kept. Five characters give four copies (20
// characters), seven give three (21), and 13 give just one.
TEST(Boxes11201to11217, WholeCopies) {
  ExpectRules({
      {"11213", "abcde", "", "", Out(Repeat("abcde", 4))},
      {"11213", "ab", "", "", Out(Repeat("ab", 12))},
      {"11213", "x", "", "", Out(std::string(24, 'x'))},
      {"11213", "1234567", "", "", Out(Repeat("1234567", 3))},
      {"11213", std::string(12, 'k'), "", "", Out(std::string(24, 'k'))},
      {"11213", std::string(13, 'k'), "", "", Out(std::string(13, 'k'))},
      {"11213", std::string(24, 'k'), "", "", Out(std::string(24, 'k'))},
      {"11213", std::string(25, 'k'), "", "", NeInt(1)},
      {"11213", "", "", "", NeInt(1)},
  });
}

// An odd number comes back as typed, so "+7" keeps its '+'. Otherwise 2 is divided out and the
// value is written without '+': "+8" gives 1 and "-12" gives -3. 6442450944 is 3 × 2³¹, giving 3.
// Zero has no odd part and is kNmog.
TEST(Boxes11201to11217, OddPart) {
  ExpectRules({
      {"11216", "-7", "", "", Out("-7")},
      {"11216", "+7", "", "", Out("+7")},
      {"11216", "1024", "", "", Out("1")},
      {"11216", "24", "", "", Out("3")},
      {"11216", "-12", "", "", Out("-3")},
      {"11216", "+8", "", "", Out("1")},
      {"11216", "1", "", "", Out("1")},
      // Ten digits at their true value, beyond 32 bits.
      {"11216", "2147483648", "", "", Out("1")},
      {"11216", "-4294967296", "", "", Out("-1")},
      {"11216", "+9999999998", "", "", Out("4999999999")},
      {"11216", "-2147483648", "", "", Out("-1")},
      {"11216", "6442450944", "", "", Out("3")},
      {"11216", "9999999999", "", "", Out("9999999999")},
      {"11216", "0", "", "", Nmog(1)},
      {"11216", "12345678901", "", "", Nmog(1)},
      {"11216", "-12345678902", "", "", Nmog(1)},
      {"11216", "-0", "", "", NeInt(1)},
      {"11216", "", "", "", NeInt(1)},
      {"11216", "2x", "", "", NeInt(1)},
  });
}

// Generators that hand their work on draw what the generator they call draws.
TEST(Boxes11201to11217, SharedGenerators) {
  // Each pair names a box and the box whose generator it must match draw for draw.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"11202", "11201"},
                                                        {"11211", "11201"},
                                                        {"11203", "11101"},
                                                        {"11208", "11311"},
                                                        {"11214", "11311"},
                                                        {"11210", "11301"},
                                                        {"11215", "11313"},
                                                        {"11217", "11313"},
                                                        {"11213", "11121"}})
    ExpectSameDraws(code, base);
}

// 11201: any text half the time, else Latin words of 0..23 letters tagged "Lat".
TEST(Boxes11201to11217, LatinWordTasks) {
  // More than half of the draws must be "Lat" tasks of Latin letters only, with 23-letter words
  // among them.
  const std::vector<Task> t = Draws("11201", 4000);
  const auto lat_word = [](const Task& x) { return x.lang[0] == "Lat" && AllLat(x.in[0]); };
  EXPECT_GT(Share(t, lat_word), 0.5);
  EXPECT_TRUE(AnyOf(t, [&](const Task& x) { return lat_word(x) && x.in[0].size() == 23; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
}

// 11204: single Russian letters half the time; also Latin letters and symbols tagged "Lat",
// numbers 1..999 and any text.
TEST(Boxes11201to11217, SingleLetterTasks) {
  // The share of single Russian letters tagged "Rus" must be near 0.5 + 0.5/4/28/4, about 0.501,
  // with a tolerance of 0.03.
  const std::vector<Task> t = Draws("11204", 4000);
  EXPECT_NEAR(Share(t,
                    [](const Task& x) {
                      return x.lang[0] == "Rus" && AllRus(x.in[0]) && x.in[0].size() == 1;
                    }),
              0.5 + 0.5 / 4 / 28 / 4, 0.03);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) {
    return x.lang[0] == "Lat" && AllLat(x.in[0]) && x.in[0].size() == 1;
  }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) {
    // Bytes 33 to 64 are ASCII '!' through '@': punctuation, digits and symbols.
    return x.lang[0] == "Lat" && x.in[0].size() == 1 && x.in[0][0] >= 33 && x.in[0][0] <= 64;
  }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 3; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
}

// 11205: half the tasks are 3..9 characters with 1..7 doubled copies of one of their
// characters inserted: 5..23 characters, with at least one equal neighbouring pair.
TEST(Boxes11201to11217, InsertedPairTasks) {
  const std::vector<Task> t = Draws("11205", 4000);
  // Counts the pairs the box reports; a refusal leaves out1 empty and counts as 0.
  const auto pairs = [](const Task& x) {
    const Answer a = RunBox("11205", U(x.in[0]));
    return a.out1.empty() ? 0 : std::stoi(a.out1);
  };
  EXPECT_GT(Share(t, [&](const Task& x) { return pairs(x) >= 1; }), 0.5);
  // 9 characters with 7 pairs: 23 characters, at least 7 neighbouring pairs.
  EXPECT_TRUE(AnyOf(t, [&](const Task& x) { return x.in[0].size() == 23 && pairs(x) >= 7; }));
  EXPECT_TRUE(AnyOf(t, [&](const Task& x) { return x.in[0].size() == 5 && pairs(x) >= 1; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
}

// 11206: numbers, numbers led by 9, «9» alone, texts of 1..28 characters, and two numbers
// run together (more than ten digits).
TEST(Boxes11201to11217, DigitShiftTasks) {
  // 11206 never draws empty text, though its texts run from 1 to 28 characters.
  const std::vector<Task> t = Draws("11206", 6000);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0] == "9" && x.lang[0] == "Rus"; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 28; }));
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  // Numbers longer than 11 characters come from two numbers run together, and none exceeds 20
  // characters.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() > 11; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 11; }));
  EXPECT_GT(Share(t, [](const Task& x) { return IsNumberTask(x) && x.in[0][0] == '9'; }), 0.15);
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() > 20; }));
}

// 11207: half the tasks repeat a key character after 1..7 beginnings of a base text; such a
// task may run past 24 characters.
TEST(Boxes11201to11217, KeyRepeatTasks) {
  // Tasks may pass 27 characters but never 70.
  const std::vector<Task> t = Draws("11207", 4000);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() > 27; }));
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return x.in[0].size() > 7 * 10; }));
  // A base of one character gives that character doubled 1..7 times.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) {
    const std::string& s = x.in[0];
    // A run of one repeated character, of even length of at least 4, can come only from a
    // one-character base.
    return s.size() >= 4 && s.size() % 2 == 0 && s == std::string(s.size(), s[0]);
  }));
  // In most tasks the key occurs at least twice: the box's answer is then 2 or more.
  EXPECT_GT(Share(t,
                  [](const Task& x) {
                    const Answer a = RunBox("11207", U(x.in[0]));
                    return !a.out1.empty() && std::stoi(a.out1) >= 2;
                  }),
            0.4);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11207", U(x.in[0])) == NeInt(1); }));
}

// 11209: any text half the time; else numbers, half of them ending in an added «0».
TEST(Boxes11201to11217, MovedCharacterTasks) {
  // About half the draws are numbers, and more than a quarter of all draws are numbers ending in
  // '0'.
  const std::vector<Task> t = Draws("11209", 4000);
  EXPECT_NEAR(Share(t, IsNumberTask), 0.5, 0.03);
  EXPECT_GT(Share(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].back() == '0'; }), 0.25);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 11; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
}

// 11212: any text or a positive number of up to ten digits.
TEST(Boxes11201to11217, DigitSumTasks) {
  const std::vector<Task> t = Draws("11212", 4000);
  EXPECT_NEAR(Share(t, IsNumberTask), 0.5, 0.03);
  // Ten-digit numbers, the largest this box accepts, must appear.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 10; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
}

// 11216: numbers plain, with «-» and with «+», all three beyond nine digits too.
TEST(Boxes11201to11217, SignedNumberTasks) {
  // Both signs must occur on 11-character numbers, a sign and ten digits. Negative numbers make up
  // about 2/3/4, roughly 0.167, of all draws.
  const std::vector<Task> t = Draws("11216", 6000);
  for (char sign : {'-', '+'}) {
    EXPECT_TRUE(AnyOf(t, [sign](const Task& x) {
      return IsNumberTask(x) && x.in[0][0] == sign && x.in[0].size() == 11;
    })) << sign;
  }
  EXPECT_NEAR(Share(t, [](const Task& x) { return IsNumberTask(x) && x.in[0][0] == '-'; }),
              2.0 / 3 / 4, 0.03);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  // Every number task converts and is answered.
  for (const Task& x : t) {
    if (IsNumberTask(x)) {
      // The box refuses zero and numbers of more than ten digits, so a drawn number always gets a
      // non-empty answer only if the generator never draws those.
      EXPECT_FALSE(RunBox("11216", U(x.in[0])).out1.empty()) << x.in[0];
    }
  }
}

}  // namespace
}  // namespace vornax::test

// Boxes 11301–11313: one input, one output, level 3.
#include <algorithm>

#include "box_util.h"
#include "task_draws.h"

namespace vornax::test {
namespace {

TEST(Boxes11301to11313, LetterPicks) {
  const std::string r24 = Repeat("б", 24), r25 = Repeat("б", 25);
  ExpectRules({
      // 11301: the vowel earliest in the alphabet, at its first occurrence, as written.
      {"11301", "ЁЖ", "", "", Out("Ё")},
      {"11301", "мама", "", "", Out("а")},
      {"11301", "ШКАФ", "", "", Out("А")},
      {"11301", "ВЗГЛЯД", "", "", Out("Я")},
      {"11301", "ёлкА", "", "", Out("А")},
      {"11301", "еЁ", "", "", Out("е")},
      {"11301", "юЮ", "", "", Out("ю")},
      {"11301", "ЩЬ", "", "", Nmog(1)},
      {"11301", "Й", "", "", Nmog(1)},
      {"11301", "", "", "", NeInt(1)},
      {"11301", r25, "", "", NeInt(1)},
      {"11301", r24, "", "", Nmog(1)},
      {"11301", "мама1", "", "", NeInt(1)},
      {"11301", "mama", "", "", NeInt(1)},
      // 11306: nine vowels from Я down to А, Ё never tried.
      {"11306", "ЁЖ", "", "", Nmog(1)},
      {"11306", "ЕЁ", "", "", Out("Е")},
      {"11306", "аоя", "", "", Out("я")},
      {"11306", "ВЗГЛЯД", "", "", Out("Я")},
      {"11306", "мАмаУ", "", "", Out("У")},
      {"11306", "ёёё", "", "", Nmog(1)},
      {"11306", r25, "", "", NeInt(1)},
      {"11306", "", "", "", NeInt(1)},
      // 11307: the consonant earliest in the alphabet; Й, Ъ and Ь are none.
      {"11307", "ЙЬЪ", "", "", Nmog(1)},
      {"11307", "абв", "", "", Out("б")},
      {"11307", "ёлКа", "", "", Out("К")},
      {"11307", "щупальцеБ", "", "", Out("Б")},
      {"11307", "аэ", "", "", Nmog(1)},
      {"11307", "кот!", "", "", NeInt(1)},
      // 11308: the consonant latest in the alphabet.
      {"11308", "абв", "", "", Out("в")},
      {"11308", "ЩЬ", "", "", Out("Щ")},
      {"11308", "кот", "", "", Out("т")},
      {"11308", "шарфШ", "", "", Out("ш")},
      {"11308", "ЙЬЪ", "", "", Nmog(1)},
      {"11308", r24, "", "", Out("б")},
      {"11308", r25, "", "", NeInt(1)},
  });
}

TEST(Boxes11301to11313, TextRules) {
  const std::string s12 = "abcdefghijkl", s13 = s12 + "m";
  const std::string s24(24, 'x'), s25(25, 'x');
  ExpectRules({
      // 11302: first character up to 12 characters, the last one from 13.
      {"11302", s12, "", "", Out("a")},
      {"11302", s13, "", "", Out("m")},
      {"11302", "к", "", "", Out("к")},
      {"11302", " ab", "", "", Out(" ")},
      {"11302", s24, "", "", Out("x")},
      {"11302", s25, "", "", NeInt(1)},
      {"11302", "", "", "", NeInt(1)},
      // 11303: copies of the first character, case ignored, the first one counted.
      {"11303", "Абба", "", "", Out("2")},
      {"11303", "x", "", "", Out("1")},
      {"11303", "ЁёеЕ", "", "", Out("2")},
      {"11303", "aAbAa", "", "", Out("4")},
      {"11303", "  a ", "", "", Out("3")},
      {"11303", s24, "", "", Out("24")},
      {"11303", s25, "", "", NeInt(1)},
      {"11303", "", "", "", NeInt(1)},
      // 11309: odd positions for an odd length, even positions for an even length.
      {"11309", "abcde", "", "", Out("ace")},
      {"11309", "abcd", "", "", Out("bd")},
      {"11309", "a", "", "", Out("a")},
      {"11309", "ab", "", "", Out("b")},
      {"11309", "к о т", "", "", Out("кот")},
      {"11309", s24, "", "", Out(std::string(12, 'x'))},
      {"11309", s25, "", "", NeInt(1)},
      {"11309", "", "", "", NeInt(1)},
  });
}

TEST(Boxes11301to11313, AlphabetPositions) {
  const std::string lat24(24, 'z'), lat25(25, 'z');
  ExpectRules({
      {"11304", "Ёж", "", "", Out("78")},
      {"11304", "abz", "", "", Out("1226")},
      {"11304", "АЯ", "", "", Out("133")},
      {"11304", "йЪь", "", "", Out("112830")},
      {"11304", "Z", "", "", Out("26")},
      {"11304", lat24, "", "", Out(Repeat("26", 24))},
      {"11304", "Ё1", "", "", NeInt(1)},
      {"11304", "aБ", "", "", NeInt(1)},
      {"11304", "ab c", "", "", NeInt(1)},
      {"11304", lat25, "", "", NeInt(1)},
      {"11304", "", "", "", NeInt(1)},
      {"11305", "abz", "", "", Out("29")},
      {"11305", "Ёж", "", "", Out("15")},
      {"11305", "я", "", "", Out("33")},
      {"11305", "Aa", "", "", Out("2")},
      {"11305", lat24, "", "", Out("624")},
      {"11305", Repeat("Я", 24), "", "", Out("792")},
      {"11305", "aБ", "", "", NeInt(1)},
      {"11305", lat25, "", "", NeInt(1)},
      {"11305", "", "", "", NeInt(1)},
  });
}

TEST(Boxes11301to11313, LargestProperDivisor) {
  ExpectRules({
      {"11310", "1", "", "", Out("1")},
      {"11310", "+1", "", "", Out("+1")},
      {"11310", "2", "", "", Out("1")},
      {"11310", "97", "", "", Out("1")},
      {"11310", "100", "", "", Out("50")},
      {"11310", "+999", "", "", Out("333")},
      {"11310", "997", "", "", Out("1")},
      {"11310", "961", "", "", Out("31")},
      {"11310", "1000", "", "", Nmog(1)},
      {"11310", "+1000", "", "", Nmog(1)},
      {"11310", "0", "", "", NeInt(1)},
      {"11310", "012", "", "", NeInt(1)},
      {"11310", "-4", "", "", NeInt(1)},
      {"11310", "", "", "", NeInt(1)},
      {"11310", "12345678901234567890", "", "", Nmog(1)},
  });
}

TEST(Boxes11301to11313, ReversedWeights) {
  ExpectRules({
      {"11312", "101", "", "", Out("5")},
      {"11312", "123", "", "", Out("11")},
      {"11312", "+12", "", "", Out("4")},
      {"11312", "0", "", "", Out("0")},
      {"11312", "9", "", "", Out("9")},
      {"11312", "999", "", "", Out("63")},
      {"11312", "1000", "", "", Nmog(1)},
      {"11312", "-5", "", "", NeInt(1)},
      {"11312", "+0", "", "", NeInt(1)},
  });
}

TEST(Boxes11301to11313, WeightedDigits) {
  ExpectRules({
      {"11311", "0", "", "", Out("0")},
      {"11311", "7", "", "", Out("7")},
      {"11311", "+101", "", "", Out("5")},
      {"11311", "123", "", "", Out("17")},
      {"11311", "999", "", "", Out("63")},
      {"11311", "+12", "", "", Out("5")},
      {"11311", "90", "", "", Out("9")},
      {"11311", "1234", "", "", Nmog(1)},
      {"11311", "+1234", "", "", Nmog(1)},
      {"11311", "", "", "", NeInt(1)},
      {"11311", "-1", "", "", NeInt(1)},
      {"11311", "+0", "", "", NeInt(1)},
      {"11311", "012", "", "", NeInt(1)},
      {"11311", "12a", "", "", NeInt(1)},
      // Not a number at all outranks being too long.
      {"11311", "12345x", "", "", NeInt(1)},
  });
}

TEST(Boxes11301to11313, EqualHalves) {
  ExpectRules({
      {"11313", "1230", "", "", Out("да")},
      {"11313", "12", "", "", Out("нет")},
      {"11313", "11", "", "", Out("да")},
      {"11313", "+1001", "", "", Out("да")},
      {"11313", "1100", "", "", Out("нет")},
      {"11313", "+1111", "", "", Out("да")},
      {"11313", "9999999999", "", "", Out("да")},
      {"11313", "9999999998", "", "", Out("нет")},
      {"11313", "123", "", "", Nmog(1)},
      {"11313", "+123", "", "", Nmog(1)},
      {"11313", "7", "", "", Nmog(1)},
      {"11313", "123456123456", "", "", Nmog(1)},
      // «+» not counted: ten digits after it are still within the limit.
      {"11313", "+1234512345", "", "", Out("да")},
      {"11313", "", "", "", NeInt(1)},
      {"11313", "0", "", "", NeInt(1)},
      {"11313", "0110", "", "", NeInt(1)},
      {"11313", "-11", "", "", NeInt(1)},
      {"11313", "12 21", "", "", NeInt(1)},
  });
}

// Generators that hand their work on draw what the generator they call draws.
TEST(Boxes11301to11313, SharedGenerators) {
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"11305", "11304"},
                                                        {"11306", "11301"},
                                                        {"11307", "11301"},
                                                        {"11308", "11301"},
                                                        {"11309", "11101"},
                                                        {"11310", "11311"},
                                                        {"11312", "11311"}})
    ExpectSameDraws(code, base);
}

// 11301: any text half the time, else Russian words of 0..23 letters.
TEST(Boxes11301to11313, RussianWordTasks) {
  const std::vector<Task> t = Draws("11301", 4000);
  const auto rus_word = [](const Task& x) { return x.lang[0] == "Rus" && AllRus(x.in[0]); };
  EXPECT_GT(Share(t, rus_word), 0.5);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty() && x.lang[0] == "Rus"; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty() && x.lang[0] == "Lat"; }));
  // The rule's three answers all occur.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return !RunBox("11301", U(x.in[0])).out1.empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11301", U(x.in[0])) == Nmog(1); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11301", U(x.in[0])) == NeInt(1); }));
}

// 11302: both sides of the 12/13 boundary, each about half the time.
TEST(Boxes11301to11313, BoundaryTasks) {
  const std::vector<Task> t = Draws("11302", 4000);
  EXPECT_NEAR(Share(t, [](const Task& x) { return x.in[0].size() <= 12; }), 0.5, 0.03);
  for (size_t len : {0u, 12u, 13u, 24u, 25u, 27u})
    EXPECT_TRUE(AnyOf(t, [len](const Task& x) { return x.in[0].size() == len; })) << len;
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return x.in[0].size() > 27; }));
}

// 11303: half the tasks carry 1..7 inserted copies of their first character, which then
// occurs at least twice and at most 8 + 7 times in 4..16 characters.
TEST(Boxes11301to11313, RepeatedFirstCharacterTasks) {
  const std::vector<Task> t = Draws("11303", 4000);
  const auto count_first = [](const Task& x) {
    const std::string up = UpCase(x.in[0]);
    return x.in[0].empty() ? 0 : static_cast<int>(std::count(up.begin(), up.end(), up[0]));
  };
  EXPECT_GT(Share(t, [&](const Task& x) { return count_first(x) >= 2; }), 0.5);
  EXPECT_TRUE(AnyOf(t, [&](const Task& x) {
    return x.in[0].size() == 16 && count_first(x) >= 8;  // 9 characters with 7 copies
  }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 4; }));  // 3 + 1 copy
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
}

// 11304: any text a third of the time, else a Latin or a Russian word of 1..10 letters.
TEST(Boxes11301to11313, WordTasks) {
  const std::vector<Task> t = Draws("11304", 4000);
  const auto lat = [](const Task& x) { return x.lang[0] == "Lat" && AllLat(x.in[0]); };
  const auto rus = [](const Task& x) { return x.lang[0] == "Rus" && AllRus(x.in[0]); };
  EXPECT_GT(Share(t, lat), 1.0 / 3 - 0.03);
  EXPECT_GT(Share(t, rus), 1.0 / 3 - 0.03);
  for (size_t len : {1u, 10u})
    EXPECT_TRUE(AnyOf(t, [&](const Task& x) { return lat(x) && x.in[0].size() == len; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
}

// 11311: texts of 0..27 characters and numbers of three kinds, every number tagged "Rus".
TEST(Boxes11301to11313, NumberOrTextTasks) {
  const std::vector<Task> t = Draws("11311", 4000);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 10 && IsNumberTask(x); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0] == "-99" && IsNumberTask(x); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0] == "0" && IsNumberTask(x); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 3 && IsNumberTask(x); }));
  // Three draws in four are numbers (a text of digits alone is rare enough to ignore).
  EXPECT_NEAR(Share(t, IsNumberTask), 0.75, 0.03);
  for (const Task& x : t) {
    EXPECT_LE(x.in[0].size(), 27u);
    EXPECT_TRUE(x.in[1].empty() && x.in[2].empty() && x.lang[1].empty() && x.lang[2].empty());
    if (IsNumberTask(x)) {
      EXPECT_NE(x.in[0][0], '+');
      EXPECT_GE(NumberValue(x.in[0]), -99);
      EXPECT_LE(NumberValue(x.in[0]), 1410065407);
    }
  }
}

// 11313: two draws in three a positive number of 1..10 digits, else a text of 0..27 characters.
TEST(Boxes11301to11313, PositiveNumberOrTextTasks) {
  const std::vector<Task> t = Draws("11313", 4000);
  EXPECT_NEAR(Share(t, IsNumberTask), 2.0 / 3, 0.03);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 10 && IsNumberTask(x); }));
  // Both answers and the odd-length refusal all occur among the tasks.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11313", U(x.in[0])) == Out("да"); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11313", U(x.in[0])) == Out("нет"); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11313", U(x.in[0])) == Nmog(1); }));
  EXPECT_FALSE(AnyOf(t, [](const Task& x) {
    return IsNumberTask(x) && (x.in[0][0] == '-' || x.in[0][0] == '+' || x.in[0] == "0");
  }));
}

}  // namespace
}  // namespace vornax::test

// Boxes 11101–11121: one input, one output, level 1.
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

// 11101 to 11104 accept up to 23 characters. They take the first character, take the last
// character, drop the first, and drop the last; a single character leaves nothing and gives kNmog.
// 11105 takes Russian letters only. Going by these rows it drops а, и, ё, о, я and Ы and keeps й,
// ъ and ь; "ая" leaves nothing and gives kNmog. 11107 moves the last character to the front ("кот"
// gives "тко"), and 11108 moves the first character to the back ("отк").
TEST(Boxes11101to11110, Rules) {
  const std::string s23(23, 'x'), s24(24, 'x'), s25(25, 'x');
  // r24 and r25 are Russian texts at the 24-character limit and one letter past it.
  const std::string r24 = Repeat("б", 24), r25 = Repeat("б", 25);
  ExpectRules({
      {"11101", "кот", "", "", Out("к")},
      {"11101", "  x", "", "", Out(" ")},
      {"11101", "", "", "", NeInt(1)},
      {"11101", s23, "", "", Out("x")},
      {"11101", s24, "", "", NeInt(1)},
      {"11102", "кот", "", "", Out("т")},
      {"11102", "a", "", "", Out("a")},
      {"11102", s24, "", "", NeInt(1)},
      {"11102", "", "", "", NeInt(1)},
      {"11103", "кот", "", "", Out("от")},
      {"11103", "я", "", "", Nmog(1)},
      {"11103", "ab", "", "", Out("b")},
      {"11103", s24, "", "", NeInt(1)},
      {"11103", "", "", "", NeInt(1)},
      {"11104", "кот", "", "", Out("ко")},
      {"11104", "!", "", "", Nmog(1)},
      {"11104", "ab", "", "", Out("a")},
      {"11104", s24, "", "", NeInt(1)},
      {"11104", "", "", "", NeInt(1)},
      {"11105", "аист", "", "", Out("ст")},
      {"11105", "ёж", "", "", Out("ж")},
      {"11105", "ая", "", "", Nmog(1)},
      {"11105", "дом1", "", "", NeInt(1)},
      {"11105", "йога", "", "", Out("йг")},
      {"11105", "ЪЬйЫ", "", "", Out("ЪЬй")},
      {"11105", r24, "", "", Out(r24)},
      {"11105", r25, "", "", NeInt(1)},
      {"11105", "", "", "", NeInt(1)},
      {"11105", "cat", "", "", NeInt(1)},
      {"11106", "абв", "", "", Out("вба")},
      {"11106", "a b!", "", "", Out("!b a")},
      {"11106", s24, "", "", Out(s24)},
      {"11106", s25, "", "", NeInt(1)},
      {"11106", "", "", "", NeInt(1)},
      {"11107", "кот", "", "", Out("тко")},
      {"11107", "ab", "", "", Out("ba")},
      {"11107", "z", "", "", Nmog(1)},
      {"11107", s25, "", "", NeInt(1)},
      {"11107", "", "", "", NeInt(1)},
      {"11108", "кот", "", "", Out("отк")},
      {"11108", "ab", "", "", Out("ba")},
      {"11108", "z", "", "", Nmog(1)},
      {"11108", s24, "", "", Out(s24)},
      {"11108", s25, "", "", NeInt(1)},
      {"11109", "ЯЁЕ", "", "", Out("АЖЁ")},
      {"11109", "ящик", "", "", Out("аъйл")},
      {"11109", "еЖЮю", "", "", Out("ёЗЯя")},
      {"11109", "Москва 2", "", "", NeInt(1)},
      {"11109", r25, "", "", NeInt(1)},
      {"11109", "", "", "", NeInt(1)},
      {"11110", "АЖё", "", "", Out("ЯЁе")},
      {"11110", "бак", "", "", Out("аяй")},
      {"11110", "Ёж", "", "", Out("Её")},
      {"11110", "Москва 2", "", "", NeInt(1)},
      {"11110", r24, "", "", Out(Repeat("а", 24))},
  });
}

// 11109 and 11110 undo each other on every Russian letter.
TEST(Boxes11101to11110, NextAndPreviousLetterAreInverse) {
  // RusLetters is walked byte by byte. 11109 moves each letter forward with ё between е and ж,
  // wrapping Я to А. The result must be all Russian, and 11110 must bring it back to the starting
  // letter.
  for (unsigned char c : RusLetters) {
    const std::string letter = U(std::string(1, static_cast<char>(c)));
    const Answer next = RunBox("11109", letter);
    ASSERT_TRUE(AllRus(W(next.out1))) << letter;
    EXPECT_EQ(RunBox("11110", next.out1), Out(letter));
  }
}

// Lengths and single characters the generators must be able to produce.
struct Shapes {
  // The distinct lengths of the first input; a sorted set, so begin and rbegin give the shortest
  // and the longest.
  std::set<size_t> lengths;
  std::set<std::string> tags;
  // singles counts one-character tasks. rus_words counts "Rus" tasks whose text is empty or all
  // Russian letters. total counts every draw.
  int singles = 0, rus_words = 0, total = 0;
};

// A fixed seed makes each call draw the same tasks every run.
Shapes Sample(const std::string& code, int n) {
  Shapes s;
  SeedRandom(2024);
  for (int i = 0; i < n; ++i) {
    const Task t = DrawTask(code);
    s.lengths.insert(t.in[0].size());
    s.tags.insert(t.lang[0]);
    if (t.in[0].size() == 1) ++s.singles;
    // Empty text counts as a Russian word, so zero-length words are included.
    if (t.lang[0] == "Rus" && (t.in[0].empty() || AllRus(t.in[0]))) ++s.rus_words;
    ++s.total;
  }
  return s;
}

TEST(Boxes11101to11110, Generators) {
  // 11101: 0..27 characters, so empty and over-long tasks occur.
  const Shapes a = Sample("11101", 3000);
  EXPECT_EQ(*a.lengths.begin(), 0u);
  EXPECT_EQ(*a.lengths.rbegin(), 27u);
  // 28 distinct lengths between 0 and 27 means every length in that range occurs.
  EXPECT_EQ(a.lengths.size(), 28u);
  EXPECT_EQ(a.tags, (std::set<std::string>{"Rus", "Lat"}));
  // The boxes that pass their work on draw exactly what the box they call draws.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"11102", "11101"},
                                                        {"11103", "11101"},
                                                        {"11106", "11101"},
                                                        {"11104", "11118"},
                                                        {"11105", "11301"},
                                                        {"11109", "11301"},
                                                        {"11110", "11301"},
                                                        {"11108", "11107"}}) {
    ExpectSameDraws(code, base);
  }
  // 11104 (via 11118): a single character about a quarter of the time plus the short draws.
  const Shapes b = Sample("11104", 8000);
  // This is the same share as 11118: a quarter single characters plus 0.75/28 from the spread of
  // lengths.
  EXPECT_NEAR(static_cast<double>(b.singles) / b.total, 0.25 + 0.75 / 28, 0.03);
  EXPECT_EQ(*b.lengths.rbegin(), 27u);
  // 11107: 4..8 characters half the time, a single one a quarter of the time.
  const Shapes c = Sample("11107", 8000);
  // The 4..8-character half never gives a single character. Only the remaining quarter spreads
  // over 28 lengths, which adds 0.25/28.
  EXPECT_NEAR(static_cast<double>(c.singles) / c.total, 0.25 + 0.25 / 28, 0.03);
  EXPECT_EQ(*c.lengths.rbegin(), 27u);
  // 11105 (via 11301): half the tasks are Russian words of 0..23 letters.
  const Shapes d = Sample("11105", 8000);
  // rus_words must exceed half of all draws.
  EXPECT_GT(d.rus_words, d.total / 2);
  EXPECT_TRUE(d.lengths.count(0));
}

}  // namespace
}  // namespace vornax::test

// Boxes 21101–21116: two inputs, one output, level 1.
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

const std::string s12(12, 'a'), s13(13, 'b'), s24(24, 'c'), s25(25, 'd');

TEST(Boxes21101to21116, JoiningAndCommonCharacters) {
  ExpectRules({
      {"21101", "ab", "cd", "", Out("abcd")},
      {"21101", "кот", " 1!", "", Out("кот 1!")},
      {"21101", s12, s12, "", Out(s12 + s12)},
      {"21101", s12, s13, "", Nmog(1)},
      {"21101", "a", s24, "", Nmog(1)},
      // 21102: distinct characters kept at their last occurrence; the shorter reduction
      // (In2's on a tie) gives the order; the answer is upper case.
      {"21102", "hello", "world", "", Out("LO")},
      {"21102", "banana", "ant", "", Out("AN")},
      {"21102", "abcabc", "cab", "", Out("CAB")},
      {"21102", "aba", "abc", "", Out("BA")},
      {"21102", "ab", "xbyaz", "", Out("AB")},
      {"21102", "xbyaz", "ba", "", Out("BA")},
      {"21102", "Кот", "ток", "", Out("ТОК")},
      {"21102", "ёж", "ЁЖИК", "", Out("ЁЖ")},
      {"21102", "a a", " ", "", Out(" ")},
      {"21102", "abc", "xyz", "", Nmog(1)},
      {"21102", "A", "a", "", Out("A")},
  });
}

TEST(Boxes21101to21116, Arithmetic) {
  const std::string huge(30, '9');
  ExpectRules({
      {"21103", "-999", "-999", "", Out("-1998")},
      {"21103", "+12", "5", "", Out("17")},
      {"21103", "5", "+123", "", Out("128")},
      {"21103", "7", "-7", "", Out("0")},
      {"21103", "+999", "-1", "", Out("998")},
      {"21103", "1000", "1", "", Nmog(1)},
      {"21103", "1", "-1000", "", Nmog(1)},
      {"21103", "+1000", "1", "", Nmog(1)},
      {"21103", "1", huge, "", Nmog(1)},
      {"21103", "1000", "x", "", NeInt(2)},  // the pair check comes before the refusal
      {"21103", "07", "1", "", NeInt(1)},
      {"21103", "-0", "x", "", NeInt(1, 2)},
      {"21104", "3", "10", "", Out("7")},
      {"21104", "10", "3", "", Out("7")},
      {"21104", "-5", "5", "", Out("10")},
      {"21104", "-999", "999", "", Out("1998")},
      {"21104", "4", "4", "", Out("0")},
      {"21105", "-999", "999", "", Out("-998001")},
      {"21105", "-999", "-999", "", Out("998001")},
      {"21105", "0", "-7", "", Out("0")},
      {"21105", "12", "1234", "", Nmog(1)},
  });
}

TEST(Boxes21101to21116, ComparisonAndDivisibility) {
  ExpectRules({
      {"21106", "5", "5", "", Out("нет")},
      {"21106", "-3", "2", "", Out("да")},
      {"21106", "2", "-3", "", Out("нет")},
      {"21106", "-10", "-9", "", Out("да")},
      {"21107", "5", "5", "", Out("нет")},
      {"21107", "2", "-3", "", Out("да")},
      {"21107", "-3", "2", "", Out("нет")},
      {"21108", "0", "7", "", Out("да")},
      {"21108", "-14", "7", "", Out("да")},
      {"21108", "14", "-7", "", Out("да")},
      {"21108", "-14", "-7", "", Out("да")},
      {"21108", "7", "3", "", Out("нет")},
      {"21108", "7", "14", "", Out("нет")},
      {"21108", "7", "0", "", Nmog(1)},  // no remainder by zero
      {"21108", "0", "0", "", Nmog(1)},
      {"21108", "9801", "99", "", Nmog(1)},
      {"21109", "7", "-14", "", Out("да")},
      {"21109", "3", "7", "", Out("нет")},
      {"21109", "-7", "0", "", Out("да")},
      {"21109", "0", "5", "", Nmog(1)},
      {"21109", "0", "0", "", Nmog(1)},
  });
}

TEST(Boxes21101to21116, Occurrence) {
  ExpectRules({
      {"21110", "ab", "xaby", "", Out("да")},
      {"21110", "AB", "xaby", "", Out("нет")},
      {"21110", "кот", "КОТ", "", Out("нет")},
      {"21110", "a b", "a b", "", Out("да")},
      {"21110", "xaby", "ab", "", Out("нет")},
      {"21110", "ay", "xaby", "", Out("нет")},
      {"21110", "y", s24 + "", "", Out("нет")},
      {"21111", "xaby", "ab", "", Out("да")},
      {"21111", "ab", "xaby", "", Out("нет")},
      {"21111", "xaby", "AB", "", Out("нет")},
      {"21111", "кот", "кот", "", Out("да")},
  });
}

// 21112 has its own order: empty inputs, then a Latin letter against a Russian one, then two
// letters of one alphabet; anything else refuses both inputs.
TEST(Boxes21101to21116, LetterOrderAndItsCheckOrder) {
  ExpectRules({
      {"21112", "а", "Б", "", Out("да")},    {"21112", "Б", "а", "", Out("нет")},
      {"21112", "Е", "ё", "", Out("да")},    {"21112", "ё", "Ж", "", Out("да")},
      {"21112", "я", "Я", "", Out("нет")},   {"21112", "Й", "к", "", Out("да")},
      {"21112", "b", "B", "", Out("нет")},   {"21112", "a", "Z", "", Out("да")},
      {"21112", "z", "A", "", Out("нет")},   {"21112", "a", "б", "", Nmog(1)},
      {"21112", "б", "a", "", Nmog(1)},      {"21112", "ab", "c", "", NeInt(1, 2)},
      {"21112", "c", "ab", "", NeInt(1, 2)}, {"21112", "ab", "б", "", NeInt(1, 2)},
      {"21112", "1", "2", "", NeInt(1, 2)},  {"21112", "a", "1", "", NeInt(1, 2)},
      {"21112", "а", " ", "", NeInt(1, 2)},  {"21112", "", "a", "", NeInt(1)},
      {"21112", "", "ab", "", NeInt(1)},     {"21112", "1", "", "", NeInt(2)},
      {"21112", "", "", "", NeInt(1, 2)},    {"21112", s25, "a", "", NeInt(1, 2)},
  });
}

// Numbers are taken at their true value: 9999999999 and 4294967297 do not wrap.
TEST(Boxes21101to21116, RotationAndSteps) {
  ExpectRules({
      {"21113", "абвгд", "2", "", Out("гдабв")},
      {"21113", "абв", "3", "", Out("абв")},
      {"21113", "абв", "+1", "", Out("ваб")},
      {"21113", "абвгдеж", "9999999999", "", Out("дежабвг")},
      {"21113", "абв", "+123456789", "", Out("абв")},
      {"21113", "x", "5", "", Nmog(1)},
      {"21113", "x", "0", "", NeInt(2)},
      {"21113", "абв", "0", "", NeInt(2)},
      {"21113", "абв", "12345678901", "", NeInt(2)},
      {"21113", "абв", "+1234567890", "", NeInt(2)},  // eleven characters as typed
      {"21114", "абвгд", "2", "", Out("вгдаб")},
      {"21114", "абвгд", "7", "", Out("вгдаб")},
      {"21114", "абвгд", "5", "", Out("абвгд")},
      {"21114", "абвгд", "4294967297", "", Out("вгдаб")},
      {"21114", "ab", "1", "", Out("ba")},
      {"21114", "!", "3", "", Nmog(1)},
      {"21115", "abcdefg", "3", "", Out("cf")},
      {"21115", "abc", "1", "", Out("abc")},
      {"21115", "abc", "3", "", Out("c")},
      {"21115", "abc", "+2", "", Out("b")},
      {"21115", s24, "24", "", Out("c")},
      {"21115", "abc", "4", "", Nmog(1)},
      {"21115", "abc", "0", "", Nmog(1)},
      {"21115", "abc", "+0", "", NeInt(2)},
      {"21115", "abc", "4294967298", "", Nmog(1)},
      {"21115", "abc", "9999999999", "", Nmog(1)},
      {"21115", "abc", "00", "", NeInt(2)},
      {"21115", "abc", "99999999999", "", NeInt(2)},
      {"21115", "abc", "+999999999", "", Nmog(1)},
  });
}

TEST(Boxes21101to21116, JoinOverOverlap) {
  ExpectRules({
      {"21116", "abcd", "cdef", "", Out("abef")},
      {"21116", "xab", "ab", "", Out("x")},
      {"21116", "ab", "abc", "", Out("c")},
      {"21116", "abc", "xyz", "", Out("abcxyz")},
      {"21116", "abab", "ababx", "", Out("x")},
      {"21116", "aaa", "aab", "", Out("ab")},  // the longest overlap wins
      {"21116", "aB", "bc", "", Out("aBbc")},
      {"21116", "Ab", "bc", "", Out("Ac")},
      {"21116", "ab", "ab", "", Nmog(1)},
      {"21116", "ab", "AB", "", Out("abAB")},
      {"21116", s24, s24 + "", "", Nmog(1)},
  });
}

// Each input failing alone sets its own flag; both failing set both; a failing input is never
// answered with a refusal.
struct PairCase {
  std::string code, good1, good2, bad1, bad2;
};

TEST(Boxes21101to21116, PairCheck) {
  const std::vector<PairCase> cases = {
      {"21101", "ab", "cd", s25, ""},
      {"21101", s24, s24, "", s25},
      {"21102", "ab", "b", "", s25},
      {"21103", "5", "7", "x", "-0"},
      {"21104", "5", "7", "1.5", "+"},
      {"21105", "5", "7", " 5", "5 "},
      {"21106", "5", "7", "--5", "007"},
      {"21107", "5", "7", "", "+0"},
      {"21108", "6", "3", "a", "-"},
      {"21109", "3", "6", "1e3", "№5"},
      {"21110", "a", "a", s25, ""},
      {"21111", "a", "a", "", s25},
      {"21113", "абв", "2", s25, "0"},
      {"21113", "x", "1", "", "-1"},
      {"21114", "абв", "2", "", "+"},
      {"21115", "абв", "2", "", "-1"},
      {"21115", "абв", "4", s25, "12345678901"},
      {"21116", "ab", "bc", s25, ""},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_FALSE(RunBox(c.code, c.good1, c.good2).ne1);
    EXPECT_EQ(RunBox(c.code, c.bad1, c.good2), NeInt(1)) << c.bad1;
    EXPECT_EQ(RunBox(c.code, c.good1, c.bad2), NeInt(2)) << c.bad2;
    EXPECT_EQ(RunBox(c.code, c.bad1, c.bad2), NeInt(1, 2));
  }
}

Task Draw(const std::string& code, uint32_t seed) {
  SeedRandom(seed);
  return DrawTask(code);
}

// Generators that hand their work on draw exactly what the generator they call draws.
TEST(Boxes21101to21116, SharedGenerators) {
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"21103", "21201"},
                                                        {"21104", "21201"},
                                                        {"21105", "21201"},
                                                        {"21106", "21201"},
                                                        {"21107", "21201"},
                                                        {"21114", "21113"}}) {
    ExpectSameDraws(code, base);
  }
}

bool IsRusWord(const std::string& s) {
  return AllRus(s);
}

// 21102: most tasks are two Russian words p1 + M + s1 and p2 + M + s2 sharing a middle M of
// 1..5 letters, with ends of 1..3 letters; such a task always has a common letter.
TEST(Boxes21101to21116, Generator21102SharesAMiddle) {
  int shared = 0, total = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed, ++total) {
    const Task t = Draw("21102", seed);
    const std::string &a = t.in[0], &b = t.in[1];
    if (!(t.lang[0] == "Rus" && t.lang[1] == "Rus" && IsRusWord(a) && IsRusWord(b))) continue;
    bool found = false;
    for (size_t p1 = 1; p1 <= 3 && !found; ++p1)
      for (size_t p2 = 1; p2 <= 3 && !found; ++p2)
        for (size_t m = 1; m <= 5 && !found; ++m) {
          if (p1 + m >= a.size() || p2 + m >= b.size()) continue;
          if (a.size() - p1 - m > 3 || b.size() - p2 - m > 3) continue;
          found = a.compare(p1, m, b, p2, m) == 0;
        }
    if (!found) continue;
    ++shared;
    EXPECT_FALSE(RunBox("21102", U(a), U(b)).nm1) << U(a) << " " << U(b);
  }
  EXPECT_NEAR(static_cast<double>(shared) / total, 2.0 / 3, 0.07);
}

// 21110 and 21111: about half the tasks put the one input inside the other, between mixed
// texts of its own alphabet of at most 7 characters each; those are answered «да».
TEST(Boxes21101to21116, Generators21110And21111EmbedAText) {
  for (const auto& [code, part] :
       std::vector<std::pair<std::string, int>>{{"21110", 0}, {"21111", 1}}) {
    int embedded = 0, total = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed, ++total) {
      const Task t = Draw(code, seed);
      const std::string &p = t.in[part], &w = t.in[1 - part];
      if (t.lang[0] != t.lang[1] || w.size() > p.size() + 14) continue;
      const size_t at = w.find(p);
      if (at == std::string::npos || at > 7 || w.size() - at - p.size() > 7) continue;
      ++embedded;
      EXPECT_EQ(RunBox(code, U(t.in[0]), U(t.in[1])).out1, p.empty() ? "" : "да");
    }
    EXPECT_NEAR(static_cast<double>(embedded) / total, 0.5, 0.08) << code;
  }
}

// 21116: about half the tasks are «before» + M and M + «after», M of 0..7 characters and the
// ends of 0..7; joining such a pair over its overlap never makes it longer.
TEST(Boxes21101to21116, Generator21116Overlaps) {
  int overlapping = 0, total = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed, ++total) {
    const Task t = Draw("21116", seed);
    const std::string &a = t.in[0], &b = t.in[1];
    if (t.lang[0] != t.lang[1]) continue;
    bool found = false;
    for (size_t m = 1; m <= 7 && !found; ++m)
      found = m <= a.size() && m <= b.size() && a.size() - m <= 7 && b.size() - m <= 7 &&
              a.compare(a.size() - m, m, b, 0, m) == 0;
    if (!found) continue;
    ++overlapping;
    const Answer r = RunBox("21116", U(a), U(b));
    if (!r.ne1 && !r.ne2 && !r.nm1) {
      EXPECT_LT(W(r.out1).size(), a.size() + b.size());
    }
  }
  // M is empty an eighth of the time, and those pairs do not count here.
  EXPECT_NEAR(static_cast<double>(overlapping) / total, 0.5 * 7 / 8, 0.08);
}

// 21108 and 21109: a third of the tasks pair a divisor of −99..99 with a multiple of it;
// 21109's task is 21108's with the inputs exchanged exactly in those cases.
TEST(Boxes21101to21116, Generators21108And21109DrawMultiples) {
  int multiples = 0, four_digits = 0, total = 0;
  for (uint32_t seed = 1; seed <= 900; ++seed, ++total) {
    const Task x = Draw("21108", seed), y = Draw("21109", seed);
    const bool same = x.in[0] == y.in[0] && x.in[1] == y.in[1];
    const bool swapped = x.in[0] == y.in[1] && x.in[1] == y.in[0];
    EXPECT_TRUE(same || swapped) << seed;
    if (!swapped || same) continue;
    ++multiples;
    const int d = std::stoi(x.in[1]);
    const long long product = std::stoll(x.in[0]);
    EXPECT_LE(std::abs(d), 99);
    if (d != 0) {
      EXPECT_EQ(product % d, 0);
    }
    if (std::abs(product) > 999) {
      ++four_digits;
      EXPECT_EQ(RunBox("21108", x.in[0], x.in[1]), Nmog(1));
    } else if (d != 0) {
      EXPECT_EQ(RunBox("21108", x.in[0], x.in[1]), Out("да"));
      EXPECT_EQ(RunBox("21109", y.in[0], y.in[1]), Out("да"));
    }
  }
  EXPECT_NEAR(static_cast<double>(multiples) / total, 1.0 / 3, 0.06);
  EXPECT_GT(four_digits, 0);
}

// 21101: the second kind of task always fits in 24 characters.
TEST(Boxes21101to21116, Generator21101MixesFittingAndLongPairs) {
  int refused = 0, joined = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const Task t = Draw("21101", seed);
    const Answer r = RunBox("21101", U(t.in[0]), U(t.in[1]));
    if (r.nm1) ++refused;
    if (!r.out1.empty()) ++joined;
  }
  EXPECT_GT(joined, 200);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vornax::test

// Boxes 21201–21210: two inputs, one output, level 2.
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

// s24 is the longest accepted text, and s25, one character longer, is rejected on whichever input
// it is given.
const std::string s24(24, 'c'), s25(25, 'd');

// 21201 answers 2·In2 − In1, so 1 and 4 give 7. 21206 and 21207 answer the mean when the sum is
// even. When the sum is odd, 21206 answers the larger input and 21207 the smaller, so 3 and 8 give
// 8 and 3. A rejected "01" beside an out-of-range 1000 still gives only the rejection.
TEST(Boxes21201to21210, ThreeDigitNumbers) {
  ExpectRules({
      {"21201", "1", "4", "", Out("7")},         {"21201", "5", "2", "", Out("-1")},
      {"21201", "-999", "999", "", Out("2997")}, {"21201", "5", "-999", "", Out("-2003")},
      {"21201", "+3", "+3", "", Out("3")},       {"21201", "1000", "1", "", Nmog(1)},
      {"21201", "1", "-1000", "", Nmog(1)},      {"21201", "01", "1", "", NeInt(1)},
      {"21201", "01", "1000", "", NeInt(1)},     {"21206", "3", "7", "", Out("5")},
      {"21206", "-3", "-5", "", Out("-4")},      {"21206", "-4", "2", "", Out("-1")},
      {"21206", "-3", "1", "", Out("-1")},       {"21206", "2", "3", "", Out("3")},
      {"21206", "3", "8", "", Out("8")},         {"21206", "-999", "998", "", Out("998")},
      {"21206", "0", "0", "", Out("0")},         {"21206", "999", "999", "", Out("999")},
      {"21206", "1234", "1", "", Nmog(1)},       {"21207", "2", "3", "", Out("2")},
      {"21207", "3", "8", "", Out("3")},         {"21207", "3", "7", "", Out("5")},
      {"21207", "-999", "998", "", Out("-999")}, {"21207", "-999", "-997", "", Out("-998")},
      {"21207", "1", "+1000", "", Nmog(1)},
  });
}

// A position of any length is read at its true value: 4294967297 is far past every end.
TEST(Boxes21201to21210, Positions) {
  // huge is a 40-digit number, far beyond any integer type, and must still be refused rather than
  // rejected.
  const std::string huge(40, '9');
  // 21202 answers the In2-th character counted from 1 at the front, and 21203 counts from the end:
  // "кошка" with 2 gives "к". A position past the end is refused, a position of zero or below is
  // rejected on input 2, and an empty text is rejected on input 1.
  ExpectRules({
      {"21202", "кошка", "3", "", Out("ш")},
      {"21202", "кошка", "1", "", Out("к")},
      {"21202", "кошка", "5", "", Out("а")},
      {"21202", "кошка", "+2", "", Out("о")},
      {"21202", s24 + "", "24", "", Out("c")},
      {"21202", "кошка", "6", "", Nmog(1)},
      {"21202", "кошка", "4294967297", "", Nmog(1)},
      {"21202", "кошка", huge, "", Nmog(1)},
      {"21202", "кошка", "0", "", NeInt(2)},
      {"21202", "", "0", "", NeInt(1, 2)},
      {"21202", "", "9", "", NeInt(1)},
      {"21203", "кошка", "1", "", Out("а")},
      {"21203", "кошка", "2", "", Out("к")},
      {"21203", "кошка", "5", "", Out("к")},
      {"21203", "a b", "+2", "", Out(" ")},
      {"21203", "кошка", "6", "", Nmog(1)},
      {"21203", "кошка", huge, "", Nmog(1)},
      {"21203", "кошка", "-1", "", NeInt(2)},
  });
}

// Lengths of 1..10 count the text as typed; a «+» before In1 is dropped before its digits
// are counted.
TEST(Boxes21201to21210, SumOfFirstDigits) {
  // 21204 sums the first In2 digits of In1: 907 with 3 gives 16. "+123" has only three digits, so
  // a count of 4 is refused. An input of eleven typed characters is rejected even when only ten of
  // them are digits. Zero and negatives are rejected.
  ExpectRules({
      {"21204", "12345", "3", "", Out("6")},
      {"21204", "907", "3", "", Out("16")},
      {"21204", "12345", "5", "", Out("15")},
      {"21204", "5", "1", "", Out("5")},
      {"21204", "9999999999", "10", "", Out("90")},
      {"21204", "12", "+2", "", Out("3")},
      {"21204", "+123", "2", "", Out("3")},
      {"21204", "+123", "3", "", Out("6")},
      {"21204", "+123", "4", "", Nmog(1)},
      {"21204", "+123456789", "9", "", Out("45")},
      {"21204", "123", "4", "", Nmog(1)},
      {"21204", "123", "9999999999", "", Nmog(1)},
      {"21204", "12345678901", "1", "", NeInt(1)},
      {"21204", "+1234567890", "1", "", NeInt(1)},
      {"21204", "123", "+123456789", "", Nmog(1)},
      {"21204", "123", "+1234567890", "", NeInt(2)},
      {"21204", "0", "1", "", NeInt(1)},
      {"21204", "5", "0", "", NeInt(2)},
      {"21204", "-5", "1", "", NeInt(1)},
      {"21204", "12a", "x", "", NeInt(1, 2)},
  });
}

// 21205 keeps the odd positions when In2 is odd and the even positions when In2 is even, including
// negatives and zero. "я" has no even position, so the answer is empty. An In2 of eleven
// characters is refused, not rejected, but a rejected In1 beside it wins.
TEST(Boxes21201to21210, OddOrEvenPositions) {
  ExpectRules({
      {"21205", "абвгд", "7", "", Out("авд")},
      {"21205", "абвгд", "-10", "", Out("бг")},
      {"21205", "абвгд", "0", "", Out("бг")},
      {"21205", "абвгд", "-3", "", Out("авд")},
      {"21205", "абвгд", "+5", "", Out("авд")},
      {"21205", "a b c", "2", "", Out("  ")},
      {"21205", "я", "4", "", Out("")},  // nothing at even positions, and no refusal
      {"21205", "я", "-123456789", "", Out("я")},
      {"21205", "я", "11111111111", "", Nmog(1)},
      {"21205", "я", "-1234567890", "", Nmog(1)},
      {"21205", "я", "x", "", NeInt(2)},
      {"21205", "я", "-0", "", NeInt(2)},
      {"21205", s25, "11111111111", "", NeInt(1)},
  });
}

// 21208 answers «да» for equal lengths and 21209 when In1 is shorter. 21210 answers «да» only when
// no character is common, ignoring letter case, so "abc" and "ABC" share all three. Spaces and
// digits count as characters, while е and Ё are different letters.
TEST(Boxes21201to21210, LengthsAndCommonCharacters) {
  ExpectRules({
      {"21208", "abc", "xyz", "", Out("да")},
      {"21208", "abc", "xy", "", Out("нет")},
      {"21208", s24, s24, "", Out("да")},
      {"21209", "ab", "abc", "", Out("да")},
      {"21209", "abc", "abc", "", Out("нет")},
      {"21209", "abcd", "abc", "", Out("нет")},
      {"21210", "кот", "ЛЕС", "", Out("да")},
      {"21210", "кот", "ТОК", "", Out("нет")},
      {"21210", "Кот", "ток", "", Out("нет")},
      {"21210", "ёж", "ЁЛКА", "", Out("нет")},
      {"21210", "a1", "21", "", Out("нет")},
      {"21210", "1", "2", "", Out("да")},
      {"21210", "a b", "c d", "", Out("нет")},
      {"21210", "abc", "abc", "", Out("нет")},
      {"21210", "abc", "ABC", "", Out("нет")},
      {"21210", "е", "Ё", "", Out("да")},
  });
}

// A box code, a pair of accepted inputs, and one rejected value for each input.
struct PairCase {
  std::string code, good1, good2, bad1, bad2;
};

// Each input failing alone sets its own flag; both failing set both; a failing input is never
// answered with a refusal.
TEST(Boxes21201to21210, PairCheck) {
  const std::vector<PairCase> cases = {
      {"21201", "1", "2", "01", "+"},
      {"21201", "1000", "1", "x", "-0"},
      {"21202", "кот", "2", "", "0"},
      {"21202", "к", "9", s25, "+"},
      {"21203", "кот", "2", s25, "-2"},
      {"21204", "123", "2", "0", "12345678901"},
      {"21204", "9", "2", "12345678901", "+0"},
      {"21205", "абв", "3", s25, "3.5"},
      {"21205", "я", "11111111111", "", "--1"},
      {"21206", "1", "2", " 1", "1 "},
      {"21207", "1", "2", "+01", "-"},
      {"21208", "a", "b", "", s25},
      {"21209", "a", "b", s25, ""},
      {"21210", "a", "b", "", s25},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.code);
    // The good pair must pass the check on input 1, or the single-flag expectations below would
    // mean nothing. Some good pairs, such as 1000 with 1, are refused after passing.
    ASSERT_FALSE(RunBox(c.code, c.good1, c.good2).ne1);
    // A bad In1 beside a good In2 must set only the first flag, with no refusal even when the good
    // pair is refused.
    EXPECT_EQ(RunBox(c.code, c.bad1, c.good2), NeInt(1)) << c.bad1;
    EXPECT_EQ(RunBox(c.code, c.good1, c.bad2), NeInt(2)) << c.bad2;
    EXPECT_EQ(RunBox(c.code, c.bad1, c.bad2), NeInt(1, 2));
  }
}

// Seeding before the draw makes each seed give one fixed task, so two boxes drawn with the same
// seed can be compared.
Task Draw(const std::string& code, uint32_t seed) {
  SeedRandom(seed);
  return DrawTask(code);
}

// Generators that hand their work on draw exactly what the generator they call draws.
TEST(Boxes21201to21210, SharedGenerators) {
  for (const auto& [code, gen] : std::vector<std::pair<std::string, std::string>>{
           {"21203", "21115"}, {"21206", "21201"}, {"21207", "21201"}, {"21210", "21211"}}) {
    // Each listed box must draw exactly what the generator it names draws.
    ExpectSameDraws(code, gen);
  }
}

// What the boxes answer to their own generators' tasks: every box meets inputs it rejects, and
// the boxes that can refuse meet such tasks too.
TEST(Boxes21201to21210, GeneratedTasksReachEveryKindOfAnswer) {
  // refusals says whether the box can refuse at all, so that the expectation below checks either
  // that refusals occur or that none do.
  struct Kinds {
    std::string code;
    bool refusals;
  };
  for (const Kinds& k : std::vector<Kinds>{{"21201", true},
                                           {"21202", true},
                                           {"21203", true},
                                           {"21204", true},
                                           {"21205", false},
                                           {"21206", true},
                                           {"21207", true},
                                           {"21208", false},
                                           {"21209", false},
                                           {"21210", false}}) {
    // Each task counts as rejected if either input flag is set and as refused if Out1 is refused.
    // It counts as answered only if neither happens.
    int rejected = 0, refused = 0, answered = 0;
    for (uint32_t seed = 1; seed <= 500; ++seed) {
      const Task t = Draw(k.code, seed);
      const Answer a = RunBox(k.code, U(t.in[0]), U(t.in[1]));
      rejected += a.ne1 || a.ne2;
      refused += a.nm1;
      answered += !(a.ne1 || a.ne2 || a.nm1);
    }
    EXPECT_GT(rejected, 0) << k.code;
    // More than 100 answers in 500 tasks shows the generator does not mostly produce bad input.
    EXPECT_GT(answered, 100) << k.code;
    if (k.refusals) {
      EXPECT_GT(refused, 0) << k.code;
    } else {
      EXPECT_EQ(refused, 0) << k.code;
    }
  }
}

// 21204: two tasks in three are a number and a count within its digits, always answered; the
// rest include numbers of 11 to 20 digits.
TEST(Boxes21201to21210, Generator21204CountsWithinTheDigits) {
  int within = 0, total = 0;
  std::set<size_t> lengths;
  for (uint32_t seed = 1; seed <= 900; ++seed, ++total) {
    const Task t = Draw("21204", seed);
    lengths.insert(t.in[0].size());
    // The count is limited to two characters before std::stoi, so the conversion cannot overflow;
    // malformed tasks are skipped.
    if (BadPositive(t.in[0]) || BadPositive(t.in[1]) || t.in[1].size() > 2) continue;
    // A count within a number of at most ten characters must be answered, never refused.
    if (std::stoi(t.in[1]) <= static_cast<int>(t.in[0].size()) && t.in[0].size() <= 10) {
      ++within;
      EXPECT_FALSE(RunBox("21204", t.in[0], t.in[1]).nm1) << t.in[0] << " " << t.in[1];
    }
  }
  // Two thirds, and a few of the other tasks by chance.
  EXPECT_GE(within, total * 6 / 10);
  EXPECT_LE(within, total * 8 / 10);
  // Some drawn numbers must be longer than 10 characters, the longest In1 accepted.
  EXPECT_GT(*lengths.rbegin(), 10u);
}

// 21202: half the tasks are a position inside a text of 2..21 characters.
TEST(Boxes21201to21210, Generator21202PositionsInsideAText) {
  int inside = 0, total = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed, ++total) {
    const Task t = Draw("21202", seed);
    // A task is inside when the text has 2..21 characters and the position is a positive number of
    // at most two characters not past the end; the size limit lets std::stoi run safely.
    if (t.in[0].size() < 2 || t.in[0].size() > 21 || BadPositive(t.in[1]) || t.in[1].size() > 2 ||
        std::stoi(t.in[1]) > static_cast<int>(t.in[0].size()))
      continue;
    ++inside;
    // Positions start at 1, so "кошка" with 3 must give substr(2, 1), which is "ш".
    EXPECT_EQ(W(RunBox("21202", U(t.in[0]), U(t.in[1])).out1),
              t.in[0].substr(std::stoi(t.in[1]) - 1, 1));
  }
  EXPECT_NEAR(static_cast<double>(inside) / total, 0.5, 0.07);
}

// 21211 (shared by 21210): half the tasks put In1 inside In2, so the boxes meet common
// characters; the other half are two texts of one length.
TEST(Boxes21201to21210, Generator21211EmbedsIn1OrMatchesLengths) {
  int embedded = 0, same_length = 0, total = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed, ++total) {
    const Task t = Draw("21210", seed);
    const std::string &a = t.in[0], &b = t.in[1];
    if (a.size() == b.size()) ++same_length;
    const size_t at = b.find(a);
    // In1 counts as embedded when it has at most four characters and lies in In2 of the same
    // language, with at most four characters before and after it.
    if (a.size() <= 4 && t.lang[0] == t.lang[1] && at != std::string::npos && at <= 4 &&
        b.size() - at - a.size() <= 4) {
      ++embedded;
      // An empty In1 shares no character, so only a non-empty embedded In1 must give «нет».
      if (!a.empty()) {
        EXPECT_EQ(RunBox("21210", U(a), U(b)), Out("нет"));
      }
    }
  }
  EXPECT_NEAR(static_cast<double>(embedded) / total, 0.5, 0.08);
  // Equal lengths are counted over all tasks, so a chance match among the embedded half can only
  // raise the count.
  EXPECT_GE(same_length, total * 4 / 10);
}

}  // namespace
}  // namespace vornax::test

// Boxes 22101–22301: two inputs, two outputs; and the pair check of every two-input box here.
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

// One good pair of inputs per box, a text the box rejects on either input and, for boxes
// with a size refusal, an acceptable text that is over the limit.
struct PairBox {
  // good1 and good2 are answered, bad is rejected on either input, and too_long passes the input
  // check but exceeds the size limit. An empty too_long marks a box with no size refusal, which
  // both loops below skip.
  std::string code, good1, good2, bad, too_long;
};

// For 21211 the bad text is twenty-five characters, one past the twenty-four its rules accept.
const std::vector<PairBox> kPairBoxes = {
    {"21211", "Кот", "ток", std::string(25, '!'), ""},
    {"21212", "4", "-6", "-0", "12345678901"},
    {"21213", "105", "99", "0", ""},
    {"21214", "105", "99", "0", ""},
    {"21215", "лиса", "кот", "кот1", ""},
    {"21216", "лиса", "кот", "кот1", ""},
    {"21217", "cat", "bird", "абв", ""},
    {"21218", "cat", "bird", "абв", ""},
    {"21219", "8", "15", "0", "1000"},
    {"21301", "10", "2", "x", "1000"},
    {"22101", "3", "-2", "05", "-100"},
    {"22102", "17", "5", "0", "1000"},
    {"22103", "3", "-2", "05", "-100"},
    {"22104", "abc", "de", std::string(25, 'x'), ""},
    {"22105", "7", "-3", "-0", "1000"},
    {"22106", "ёж", "ель", "дом1", ""},
    {"22107", "Bed", "apple", "абв", ""},
    {"22201", "12", "18", "0", "+100"},
    {"22301", "1", "4", "+0", "-1000"},
};

// Each input is judged by itself; a failing input ends the box with its flag alone, even when
// the other input would be refused for its size.
TEST(TwoInputBoxes, PairCheck) {
  for (const PairBox& b : kPairBoxes) {
    SCOPED_TRACE(b.code);
    const Answer good = RunBox(b.code, b.good1, b.good2);
    // The good pair must set no flag and give a first output.
    EXPECT_FALSE(good.ne1 || good.ne2 || good.nm1 || good.nm2) << good;
    EXPECT_FALSE(good.out1.empty());
    // A rejection names only the failing input; both bad, or both empty, names both.
    EXPECT_EQ(RunBox(b.code, b.bad, b.good2), NeInt(1));
    EXPECT_EQ(RunBox(b.code, b.good1, b.bad), NeInt(2));
    EXPECT_EQ(RunBox(b.code, b.bad, b.bad), NeInt(1, 2));
    EXPECT_EQ(RunBox(b.code, "", ""), NeInt(1, 2));
    if (!b.too_long.empty()) {
      // A rejected input hides the other input's size refusal: only the rejection flag is set.
      EXPECT_EQ(RunBox(b.code, b.bad, b.too_long), NeInt(1));
      EXPECT_EQ(RunBox(b.code, b.too_long, b.bad), NeInt(2));
    }
  }
}

// A size refusal: one flag for a one-output box, both flags for a two-output box; either
// input over the limit gives the same refusal.
TEST(TwoInputBoxes, SizeRefusalFlags) {
  for (const PairBox& b : kPairBoxes) {
    if (b.too_long.empty()) continue;
    SCOPED_TRACE(b.code);
    // The code's second digit separates the groups: «22105»[1] is '2', so both outputs are
    // refused; «21301»[1] is '1', so only the first.
    const Answer refused = b.code[1] == '2' ? Nmog(1, 2) : Nmog(1);
    EXPECT_EQ(RunBox(b.code, b.too_long, b.good2), refused);
    EXPECT_EQ(RunBox(b.code, b.good1, b.too_long), refused);
    EXPECT_EQ(RunBox(b.code, b.too_long, b.too_long), refused);
  }
}

TEST(Boxes22101to22103, OrderQuotientRemainder) {
  // 22101 orders the numbers upward and 22103 downward, each output as typed («+5» keeps its
  // sign). Equal values are refused on both outputs. 22102 gives quotient and remainder: 999 by 10
  // is 99 remainder 9, and 5 by 17 is 0 remainder 5. Four characters, sign counted, exceed the
  // limit.
  ExpectRules({
      {"22101", "3", "-2", "", Out("-2", "3")},  {"22101", "+5", "7", "", Out("+5", "7")},
      {"22101", "7", "+5", "", Out("+5", "7")},  {"22101", "-99", "+99", "", Out("-99", "+99")},
      {"22101", "5", "+5", "", Nmog(1, 2)},      {"22101", "-0", "0", "", NeInt(1)},
      {"22101", "-100", "1", "", Nmog(1, 2)},    {"22101", "999", "1", "", Out("1", "999")},
      {"22101", "05", "x", "", NeInt(1, 2)},     {"22103", "3", "-2", "", Out("3", "-2")},
      {"22103", "-2", "3", "", Out("3", "-2")},  {"22103", "+5", "7", "", Out("7", "+5")},
      {"22103", "0", "0", "", Nmog(1, 2)},       {"22102", "17", "5", "", Out("3", "2")},
      {"22102", "5", "17", "", Out("0", "5")},   {"22102", "7", "7", "", Out("1", "0")},
      {"22102", "+99", "1", "", Out("99", "0")}, {"22102", "999", "+10", "", Out("99", "9")},
      {"22102", "+100", "1", "", Nmog(1, 2)},    {"22102", "0", "5", "", NeInt(1)},
      {"22102", "5", "-5", "", NeInt(2)},
  });
}

// 22104 puts the shorter text first and refuses equal lengths. 22105 gives the sum and the
// distance: 7 and -3 give 4 and 10, and 5 and +123 give 128 and 118.
TEST(Boxes22104and22105, LengthsSumAndDistance) {
  const std::string s24(24, 'x'), s25(25, 'x');
  ExpectRules({
      {"22104", "abc", "de", "", Out("de", "abc")},
      {"22104", "de", "abc", "", Out("de", "abc")},
      {"22104", "a b", "кот 1", "", Out("a b", "кот 1")},
      {"22104", "ab", "cd", "", Nmog(1, 2)},
      {"22104", "a", s24, "", Out("a", s24)},
      {"22104", s25, "a", "", NeInt(1)},
      {"22104", "", s25, "", NeInt(1, 2)},
      {"22105", "-999", "999", "", Out("0", "1998")},
      {"22105", "7", "-3", "", Out("4", "10")},
      {"22105", "-3", "7", "", Out("4", "10")},
      {"22105", "5", "+123", "", Out("128", "118")},
      {"22105", "-999", "-999", "", Out("-1998", "0")},
      {"22105", "+999", "-1", "", Out("998", "1000")},
      {"22105", "1000", "1", "", Nmog(1, 2)},
      {"22105", "1", "-1000", "", Nmog(1, 2)},
      {"22105", "1", "+1000", "", Nmog(1, 2)},
  });
}

TEST(Boxes22106and22107, AlphabeticalOrder) {
  // Case is ignored, «ё» sorts after «е» and before «ж», and a word precedes its extensions («до»
  // before «дом»). Words equal but for case keep their input order, so «Дом» and «дом» swap with
  // the inputs.
  ExpectRules({
      {"22106", "ёж", "ель", "", Out("ель", "ёж")},
      {"22106", "ель", "ёж", "", Out("ель", "ёж")},
      {"22106", "Дом", "дом", "", Out("Дом", "дом")},
      {"22106", "дом", "Дом", "", Out("дом", "Дом")},
      {"22106", "дом", "до", "", Out("до", "дом")},
      {"22106", "до", "дом", "", Out("до", "дом")},
      {"22106", "Жук", "ёж", "", Out("ёж", "Жук")},
      {"22106", "яма", "Аист", "", Out("Аист", "яма")},
      {"22106", "дом1", "кот", "", NeInt(1)},
      {"22107", "Bed", "apple", "", Out("apple", "Bed")},
      {"22107", "abc", "ABC", "", Out("abc", "ABC")},
      {"22107", "abc", "ab", "", Out("ab", "abc")},
      {"22107", "Zoo", "zebra", "", Out("zebra", "Zoo")},
      {"22107", "abc", "абв", "", NeInt(2)},
  });
}

TEST(Boxes22201and22301, DivisorMultipleProgression) {
  // 22201 gives the greatest common divisor and the least common multiple: 999 and 998 give 1 and
  // 997002. 22301 continues the pair as an arithmetic progression: 1 and 4 step by 3 to 7 and 10,
  // and 5 and 2 step by -3 to -1 and -4.
  ExpectRules({
      {"22201", "12", "18", "", Out("6", "36")},
      {"22201", "18", "12", "", Out("6", "36")},
      {"22201", "999", "998", "", Out("1", "997002")},
      {"22201", "7", "7", "", Out("7", "7")},
      {"22201", "1", "999", "", Out("1", "999")},
      {"22201", "+4", "6", "", Out("2", "12")},
      {"22201", "0", "5", "", NeInt(1)},
      {"22201", "1000", "5", "", Nmog(1, 2)},
      {"22301", "1", "4", "", Out("7", "10")},
      {"22301", "5", "2", "", Out("-1", "-4")},
      {"22301", "-999", "999", "", Out("2997", "4995")},
      {"22301", "999", "-999", "", Out("-2997", "-4995")},
      {"22301", "5", "5", "", Out("5", "5")},
      {"22301", "+0", "1", "", NeInt(1)},
      {"22301", "-0", "+1", "", NeInt(1)},
      {"22301", "+1000", "1", "", Nmog(1, 2)},
      {"22301", "+999", "1000", "", Nmog(1, 2)},
  });
}

// Each box's draws must equal those of the box named beside it.
TEST(TwoOutputGenerators, SharedGeneratorsDrawTheSame) {
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"22102", "22101"},
                                                        {"22103", "22101"},
                                                        {"22201", "22101"},
                                                        {"22104", "21209"},
                                                        {"22105", "21201"}}) {
    ExpectSameDraws(code, base);
  }
}

// The word-pair draw of 22106 and 22107, replayed from the same seed: half the tasks two words
// of the box's alphabet; the other half one of six mixed pairs, drawn in the order given (the
// second input first where the mixed pair says so).
TEST(TwoOutputGenerators, WordPairDraws) {
  // Each helper fills one input and its tag, evaluating Random(28) before the word's own draws, so
  // the replay consumes random numbers in the generator's order.
  const auto rus = [](std::string& t, std::string& l) {
    RandomRusWord(t, Random(28));
    l = "Rus";
  };
  const auto lat = [](std::string& t, std::string& l) {
    RandomLatWord(t, Random(28));
    l = "Lat";
  };
  const auto text = [](std::string& t, std::string& l) { RandomText(t, l, Random(28)); };
  const auto number = [](std::string& t, std::string& l) {
    t = std::to_string(RandomNumber10());
    l = "Rus";
  };
  std::set<int> cases;
  for (const std::string code : {"22106", "22107"}) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      // Seeding alike before the real draw and before the replay gives both the same random
      // sequence.
      SeedRandom(seed * 13u);
      const Task t = DrawTask(code);
      SeedRandom(seed * 13u);
      Task r;
      std::string &a = r.in[0], &b = r.in[1], &la = r.lang[0], &lb = r.lang[1];
      // Random(2) == 1 is the same-alphabet half, recorded as case -1.
      if (Random(2) == 1) {
        // Unary plus turns each captureless lambda into a function pointer, so both arms of the
        // conditional have one type.
        const auto word = code == "22106" ? +rus : +lat;
        word(a, la);
        word(b, lb);
        cases.insert(-1);
      } else {
        const int j = Random(6);
        cases.insert(j);
        switch (j) {
          case 0:
            // The comma operator sequences the calls, so the first-named input draws first; cases
            // 2 and 4 fill the second input before the first.
            text(a, la), text(b, lb);
            break;
          case 1:
            rus(a, la), lat(b, lb);
            break;
          case 2:
            rus(b, lb), lat(a, la);
            break;
          case 3:
            number(a, la), text(b, lb);
            break;
          case 4:
            number(b, lb), text(a, la);
            break;
          default:
            number(a, la), number(b, lb);
            break;
        }
      }
      // The third input is compared too: the replay leaves it as a fresh Task has it.
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.in[k], r.in[k]) << code << " seed " << seed;
        EXPECT_EQ(t.lang[k], r.lang[k]) << code << " seed " << seed;
      }
    }
  }
  // All seven cases, -1 and the six mixed pairs, must come up across the 800 draws.
  EXPECT_EQ(cases.size(), 7u);
}

// The number-pair draw and 22301's: small pairs answered, long ones refused, texts rejected.
TEST(TwoOutputGenerators, NumberPairShapes) {
  // Each threshold is a count out of 3000 seeds.
  for (const std::string code : {"22101", "22301"}) {
    int answered = 0, refused = 0, rejected = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
      SeedRandom(seed);
      const Task t = DrawTask(code);
      const Answer a = RunBox(code, U(t.in[0]), U(t.in[1]));
      if (a.ne1 || a.ne2) {
        ++rejected;
      } else if (a.nm1) {
        // A refusal on a two-output box sets both flags.
        EXPECT_TRUE(a.nm2);
        ++refused;
      } else {
        ++answered;
      }
    }
    EXPECT_GT(answered, 1300) << code;
    EXPECT_GT(refused, 500) << code;
    EXPECT_GT(rejected, 500) << code;
  }
}

}  // namespace
}  // namespace vornax::test

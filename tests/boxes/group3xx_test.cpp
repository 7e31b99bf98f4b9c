// Boxes 31101–32301: three inputs; input check, size check, then the rule.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "box_util.h"
#include "boxes/multi_input.h"

namespace vornax::test {
namespace {

const std::vector<std::string> kThreeInputBoxes = {"31101", "31102", "31201", "31202", "31301",
                                                   "32101", "32201", "32202", "32301"};

// Stage 1 comes alone: a failing input sets its own flag and nothing else, even where another
// input is far over the size limit; several failing inputs set several flags.
TEST(ThreeInputBoxes, FailingInputsSetOnlyTheirOwnFlags) {
  const std::string huge = "123456789012";  // passes every number check, fails every size check
  struct Shape {
    std::string in1, in2, in3;
    Answer expected;
  };
  // «-0» fails BadPositive and BadInteger; an empty text fails every check of every box.
  const std::vector<Shape> shapes = {
      {"", "7", "9", NeInt(1)},     {"5", "", "9", NeInt(2)},    {"5", "7", "", NeInt(3)},
      {"", huge, "9", NeInt(1)},    {huge, "-0", "9", NeInt(2)}, {huge, huge, "x", NeInt(3)},
      {"", "", "", NeInt(1, 2, 3)}, {"", huge, "", NeInt(1, 3)}, {"5", "-0", "0x1", NeInt(2, 3)},
  };
  for (const std::string& code : kThreeInputBoxes)
    for (const Shape& s : shapes) {
      if (code == "31201") continue;  // its own inputs: a text and two positions (below)
      EXPECT_EQ(RunBox(code, s.in1, s.in2, s.in3), s.expected)
          << code << " «" << s.in1 << "» «" << s.in2 << "» «" << s.in3 << "»";
    }
}

// Stage 2: the flags each box names for a number over its size limit.
TEST(ThreeInputBoxes, SizeRefusalFlagsPerBox) {
  const std::map<std::string, Answer> refusal = {
      {"31101", Nmog(1)}, {"31102", Nmog(1)},    {"31202", Nmog(1)},    {"31301", Nmog(1)},
      {"32101", Nmog(1)}, {"32201", Nmog(1, 2)}, {"32202", Nmog(1, 2)}, {"32301", Nmog(1, 2)},
  };
  // Too long for every box: eleven characters.
  for (const auto& [code, expected] : refusal)
    for (int k = 0; k < 3; ++k) {
      std::string in[3] = {"1", "2", "4"};
      in[k] = "10000000000";
      EXPECT_EQ(RunBox(code, in[0], in[1], in[2]), expected) << code << " input " << k + 1;
    }
}

TEST(ThreeInputBoxes, SizeLimitsCountTheSignWhereTheBoxSaysSo) {
  ExpectRules({
      // 31101, 31301, 32301: three characters, a "+" counted.
      {"31101", "+99", "1", "2", Out("2")},
      {"31101", "+100", "1", "2", Nmog(1)},
      {"31101", "1", "2", "1000", Nmog(1)},
      {"31301", "999", "998", "997", Out("да")},
      {"31301", "+100", "1", "1", Nmog(1)},
      {"31301", "1000", "1", "1", Nmog(1)},
      {"32301", "+10", "6", "8", Out("нет", "нет")},
      {"32301", "+100", "60", "80", Nmog(1, 2)},
      // 31202, 32201, 32202: three digits, a sign not counted.
      {"31202", "-100", "5", "5", Out("нет")},
      {"31202", "+999", "-999", "-1", Out("да")},
      {"31202", "1000", "1", "1", Nmog(1)},
      {"31202", "1", "1", "-1000", Nmog(1)},
      {"32201", "-999", "+999", "0", Out("999", "999")},
      {"32201", "-1000", "0", "0", Nmog(1, 2)},
      {"32202", "999", "999", "998", Out("998", "999")},
      {"32202", "0", "0", "+1000", Nmog(1, 2)},
      // 31102 and 32101: ten characters, the sign counted.
      {"31102", "1234567890", "-123456789", "+123456789", Out("нечет")},
      {"31102", "-1234567890", "2", "4", Nmog(1)},
      {"31102", "2", "+1234567890", "4", Nmog(1)},
      {"32101", "9999999998", "-999999999", "+123456780", Out("2", "1")},
      {"32101", "1", "1", "-1234567890", Nmog(1)},
  });
}

TEST(Box31101, MiddleValueAsTyped) {
  ExpectRules({
      {"31101", "5", "+7", "9", Out("+7")},
      {"31101", "9", "5", "7", Out("7")},
      {"31101", "7", "9", "5", Out("7")},
      {"31101", "6", "2", "3", Out("3")},
      {"31101", "2", "6", "3", Out("3")},
      {"31101", "3", "2", "6", Out("3")},
      {"31101", "+3", "6", "2", Out("+3")},
      {"31101", "1", "1", "2", Nmog(1)},
      {"31101", "1", "2", "+2", Nmog(1)},
      {"31101", "4", "2", "4", Nmog(1)},
      {"31101", "0", "5000", "7", NeInt(1)},
      {"31101", "5", "", "7", NeInt(2)},
      {"31101", "-5", "1", "7", NeInt(1)},
  });
}

TEST(Box31102, MostNumbersEvenByTheLastDigit) {
  ExpectRules({
      {"31102", "-3", "4", "10", Out("чет")},
      {"31102", "1", "3", "4", Out("нечет")},
      {"31102", "0", "-0", "2", NeInt(2)},
      {"31102", "0", "0", "0", Out("чет")},
      {"31102", "-1", "-2", "+3", Out("нечет")},
      {"31102", "+2", "-6", "7", Out("чет")},
      {"31102", "1", "3", "5", Out("нечет")},
      {"31102", "1.0", "2", "4", NeInt(1)},
  });
}

TEST(Box31201, PieceOfTheFirstInput) {
  ExpectRules({
      {"31201", "привет", "2", "3", Out("рив")},
      {"31201", "abc", "3", "1", Out("c")},
      {"31201", "abc", "1", "3", Out("abc")},
      {"31201", "a b!", "+2", "+2", Out(" b")},
      {"31201", "abc", "3", "2", Nmog(1)},
      {"31201", "abc", "4", "1", Nmog(1)},
      {"31201", "abc", "0", "1", NeInt(2)},
      {"31201", "abc", "1", "0", NeInt(3)},
      {"31201", "abc", "9999999999", "1", Nmog(1)},
      {"31201", "abc", "1", "9999999999", Nmog(1)},
      {"31201", "abc", "9999999999", "9999999999", Nmog(1)},
      {"31201", "abc", "10000000000", "1", NeInt(2)},
      {"31201", "abc", "+999999999", "1", Nmog(1)},
      {"31201", "abc", "+9999999999", "1", NeInt(2)},
      {"31201", Repeat("я", 24), "24", "1", Out("я")},
      {"31201", Repeat("я", 25), "1", "1", NeInt(1)},
      {"31201", "", "1", "1", NeInt(1)},
      {"31201", "", "0", "x", NeInt(1, 2, 3)},
      {"31201", "", "9999999999", "1", NeInt(1)},
      {"31201", Repeat("x", 30), "9999999999", "0", NeInt(1, 3)},
  });
}

TEST(Box31202, ThirdBelowTheSumOfTheFirstTwo) {
  ExpectRules({
      {"31202", "2", "3", "4", Out("да")},
      {"31202", "2", "3", "5", Out("нет")},
      {"31202", "-1", "-1", "-3", Out("да")},
      {"31202", "-1", "-1", "-2", Out("нет")},
      {"31202", "-100", "5", "5", Out("нет")},
      {"31202", "999", "999", "-999", Out("да")},
      {"31202", "+2", "+3", "+4", Out("да")},
      {"31202", "007", "1", "1", NeInt(1)},
  });
}

TEST(Box31301, SidesOfATriangle) {
  ExpectRules({
      {"31301", "3", "4", "5", Out("да")},
      {"31301", "1", "2", "3", Out("нет")},
      {"31301", "100", "1", "1", Out("нет")},
      {"31301", "1", "100", "1", Out("нет")},
      {"31301", "1", "1", "100", Out("нет")},
      {"31301", "1", "1", "1", Out("да")},
      {"31301", "5", "3", "2", Out("нет")},
      {"31301", "2", "5", "3", Out("нет")},
      {"31301", "1000", "1", "1", Nmog(1)},
      {"31301", "0", "1", "1", NeInt(1)},
  });
}

TEST(Box32101, EvenAndOddCounts) {
  ExpectRules({
      {"32101", "0", "-7", "12", Out("2", "1")},
      {"32101", "1", "3", "5", Out("0", "3")},
      {"32101", "2", "4", "-6", Out("3", "0")},
      {"32101", "+9", "8", "-1", Out("1", "2")},
      {"32101", "1", "2", "+", NeInt(3)},
  });
}

TEST(Boxes32201and32202, GapsAndMean) {
  ExpectRules({
      {"32201", "5", "-1", "3", Out("4", "2")},
      {"32201", "7", "7", "7", Out("0", "0")},
      {"32201", "1", "1", "9", Out("0", "8")},
      {"32201", "9", "1", "9", Out("8", "0")},
      {"32201", "-5", "-9", "-1", Out("4", "4")},
      {"32202", "1", "2", "4", Out("2", "3")},
      {"32202", "3", "3", "3", Out("3", "3")},
      {"32202", "-1", "-1", "-2", Out("-1", "0")},
      {"32202", "-1", "0", "0", Out("0", "1")},
      {"32202", "-3", "0", "0", Out("-1", "-1")},
      {"32202", "-999", "-999", "-998", Out("-998", "-997")},
      {"32202", "1", "1", "0", Out("0", "1")},
      {"32202", "+5", "0", "0", Out("1", "2")},
  });
}

// The whole-number reading agrees with the floating-point one (m = S / 3, f its fraction: m
// truncated and the next number when f ≠ 0, m twice otherwise) for every sum the box can see.
TEST(Box32202, WholeNumbersAroundTheMeanForEverySum) {
  for (int sum = -2997; sum <= 2997; ++sum) {
    const int a = std::clamp(sum, -999, 999);
    const int b = std::clamp(sum - a, -999, 999);
    const int c = sum - a - b;
    const double m = sum / 3.0, f = m - std::trunc(m);
    const long long first = std::llround(m - f), second = f != 0 ? first + 1 : first;
    EXPECT_EQ(RunBox("32202", std::to_string(a), std::to_string(b), std::to_string(c)),
              Out(std::to_string(first), std::to_string(second)))
        << sum;
  }
}

TEST(Box32301, KindOfTriangle) {
  ExpectRules({
      {"32301", "3", "4", "5", Out("нет", "нет")},
      {"32301", "5", "3", "4", Out("нет", "нет")},
      {"32301", "4", "5", "3", Out("нет", "нет")},
      {"32301", "2", "2", "2", Out("да", "нет")},
      {"32301", "2", "2", "3", Out("нет", "да")},
      {"32301", "3", "2", "2", Out("нет", "да")},
      {"32301", "2", "3", "2", Out("нет", "да")},
      {"32301", "999", "999", "999", Out("да", "нет")},
      {"32301", "25", "3", "10", Nmog(1, 2)},
      {"32301", "1", "2", "3", Nmog(1, 2)},
      {"32301", "3", "1", "2", Nmog(1, 2)},
      {"32301", "1", "1", "1", Out("да", "нет")},
  });
}

// Every task of a generator that hands its work on equals the task of the one it calls.
TEST(ThreeInputGenerators, SharedGeneratorsDrawTheSame) {
  for (const auto& [code, base] : std::vector<std::pair<std::string, std::string>>{
           {"31102", "32101"}, {"31202", "32201"}, {"32202", "32201"}}) {
    ExpectSameDraws(code, base);
  }
}

// 31101's mixed tasks: each input draws its kind and then its content before the next input
// draws. Replayed here from the same seed with the shared helpers.
TEST(ThreeInputGenerators, Box31101DrawsInputByInput) {
  int mixed = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed * 7u);
    const Task t = DrawTask("31101");
    SeedRandom(seed * 7u);
    Task r;
    if (Random(2) == 0) {
      ++mixed;
      for (int k = 0; k < 3; ++k) {
        const int kind = Random(3);
        if (kind == 0) {
          RandomText(r.in[k], r.lang[k], Random(28));
        } else {
          r.in[k] = std::to_string(kind == 1 ? RandomNumber10() : RandomSigned2());
          r.lang[k] = "Rus";
        }
      }
    } else {
      for (int k = 0; k < 3; ++k) {
        r.in[k] = std::to_string(RandomNumber3());
        r.lang[k] = "Rus";
      }
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t.in[k], r.in[k]) << "seed " << seed << " input " << k + 1;
      EXPECT_EQ(t.lang[k], r.lang[k]) << "seed " << seed << " input " << k + 1;
    }
  }
  EXPECT_GT(mixed, 100);
}

// 31201: a third of the tasks always have an answer, and the number inputs carry the first
// input's tag.
TEST(ThreeInputGenerators, Box31201Tasks) {
  int cut = 0, texts = 0, refused = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("31201");
    const bool numbers = !BadPositive(t.in[1]) && !BadPositive(t.in[2]);
    const bool shaped = Len(t.in[0]) >= 3 && Len(t.in[0]) <= 24 && numbers;
    if (!shaped) {
      ++texts;
      continue;
    }
    EXPECT_EQ(t.lang[1], t.lang[0]) << seed;
    EXPECT_EQ(t.lang[2], t.lang[0]) << seed;
    const Answer a = RunBox("31201", U(t.in[0]), U(t.in[1]), U(t.in[2]));
    EXPECT_FALSE(a.ne1 || a.ne2 || a.ne3) << seed;
    if (a.nm1) {
      ++refused;
    } else {
      ++cut;
      EXPECT_EQ(W(a.out1), t.in[0].substr(std::stoi(t.in[1]) - 1, std::stoi(t.in[2])));
    }
  }
  // A third always cut (plus a few of the next third), a third mostly refuse (positions and
  // lengths 1..999 on texts of 3..24), a third are texts.
  EXPECT_GT(cut, 950);
  EXPECT_GT(refused, 600);
  EXPECT_GT(texts, 600);
}

// 31301 and 32301: the shapes of the number tasks.
TEST(ThreeInputGenerators, TriangleTasks) {
  std::set<std::string> answers;
  int obtuse_third_longest = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("32301");
    if (t.lang[0] != "Rus" || BadCardinal(t.in[0]) || BadCardinal(t.in[1]) || BadCardinal(t.in[2]))
      continue;
    const int a = std::stoi(t.in[0]), b = std::stoi(t.in[1]), c = std::stoi(t.in[2]);
    EXPECT_LE(c, 43);
    if (a >= 3 && b >= 3 && c == a + b - 1) ++obtuse_third_longest;
    const Answer r = RunBox("32301", U(t.in[0]), U(t.in[1]), U(t.in[2]));
    answers.insert(r.nm1 ? "refused" : r.ne1 || r.ne2 || r.ne3 ? "zero" : r.out1 + r.out2);
  }
  EXPECT_GT(obtuse_third_longest, 1000);  // two tasks in five
  EXPECT_TRUE(answers.count("refused"));
  EXPECT_TRUE(answers.count("zero"));
  EXPECT_TRUE(answers.count("нетда"));

  std::set<std::string> verdicts;
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("31301");
    const Answer r = RunBox("31301", U(t.in[0]), U(t.in[1]), U(t.in[2]));
    verdicts.insert(r.ne1 || r.ne2 || r.ne3 ? "ne" : r.out1);
  }
  EXPECT_EQ(verdicts, (std::set<std::string>{"ne", "да", "нет"}));
}

// 32201's tasks: small numbers, numbers of up to ten digits (over the limit) and texts.
TEST(ThreeInputGenerators, Box32201Mix) {
  int small = 0, large = 0, texts = 0;
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("32201");
    const Answer r = RunBox("32201", U(t.in[0]), U(t.in[1]), U(t.in[2]));
    if (r.nm1) {
      ++large;
      EXPECT_TRUE(r.nm2);
    } else if (r.ne1 || r.ne2 || r.ne3) {
      ++texts;
    } else {
      ++small;
    }
  }
  EXPECT_GT(small, 900);
  EXPECT_GT(large, 200);
  EXPECT_GT(texts, 300);
}

}  // namespace
}  // namespace vornax::test

// Box 21301: a number written in another base.
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

TEST(Box21301, NumberInBase) {
  ExpectRules({
      {"21301", "10", "2", "", Out("1010")},
      {"21301", "255", "8", "", Out("377")},
      {"21301", "+7", "7", "", Out("10")},
      {"21301", "1", "9", "", Out("1")},
      {"21301", "999", "9", "", Out("1330")},
      {"21301", "1", "2", "", Out("1")},
      {"21301", "+99", "2", "", Out("1100011")},
      {"21301", "999", "2", "", Out("1111100111")},
      {"21301", "8", "8", "", Out("10")},
      {"21301", "80", "9", "", Out("88")},
      // Refused, not rejected: a base outside 2..9 or written otherwise, a long number.
      {"21301", "5", "10", "", Nmog(1)},
      {"21301", "5", "1", "", Nmog(1)},
      {"21301", "5", "+5", "", Nmog(1)},
      {"21301", "1000", "2", "", Nmog(1)},
      {"21301", "+100", "2", "", Nmog(1)},
      {"21301", "x", "2", "", NeInt(1)},
      {"21301", "5", "x", "", NeInt(2)},
      {"21301", "x", "y", "", NeInt(1, 2)},
      {"21301", "0", "2", "", NeInt(1)},
      {"21301", "5", "0", "", NeInt(2)},
      {"21301", "1000", "-2", "", NeInt(2)},
  });
}

// Every value 1..999 in every base 2..9 reads back to itself, its digits below the base.
TEST(Box21301, EveryAnswerReadsBack) {
  for (int base = 2; base <= 9; ++base)
    for (int d = 1; d <= 999; ++d) {
      const Answer a = RunBox("21301", std::to_string(d), std::to_string(base));
      ASSERT_FALSE(a.out1.empty()) << d << " " << base;
      EXPECT_NE(a.out1[0], '0');
      int value = 0;
      for (char c : a.out1) {
        ASSERT_TRUE(c >= '0' && c < '0' + base) << a.out1;
        value = value * base + (c - '0');
      }
      EXPECT_EQ(value, d) << base;
    }
}

// Half the tasks are a number 1..999 with a base 2..9, which the box always answers; the rest
// give every other kind of answer too.
TEST(Box21301, TaskShapes) {
  int answered = 0;
  std::set<std::string> kinds;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SeedRandom(seed);
    const Task t = DrawTask("21301");
    const Answer a = RunBox("21301", U(t.in[0]), U(t.in[1]));
    if (a.ne1 || a.ne2) {
      kinds.insert("ne");
    } else if (a.nm1) {
      kinds.insert("nmog");
    } else {
      ++answered;
      EXPECT_EQ(t.lang[1], "Rus");
    }
  }
  EXPECT_GT(answered, 1400);
  EXPECT_EQ(kinds, (std::set<std::string>{"ne", "nmog"}));
}

}  // namespace
}  // namespace vornax::test

// Boxes 11301–11313: one input, one output, level 3.
#include "box_util.h"
#include "task_draws.h"

namespace vornax::test {
namespace {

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

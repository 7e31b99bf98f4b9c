// The catalogue, the registry and the dispatchers.
#include <set>

#include "box_util.h"
#include "catalogue.h"

namespace vornax::test {
namespace {

// Each group key is three digit characters, turned into numbers by subtracting '0'. Inside a
// group, box numbers run from 1 to size. Number size + 1 and the two-digit suffix "00" must not be
// box codes, so numbering starts at 1 and has no gaps.
TEST(Catalogue, EighteenGroupsOf128BoxesNumberedWithoutGaps) {
  EXPECT_EQ(Groups().size(), 18u);
  // If the set and the list both hold 128 codes, no code appears twice.
  std::set<std::string> unique(AllCodes().begin(), AllCodes().end());
  EXPECT_EQ(AllCodes().size(), 128u);
  EXPECT_EQ(unique.size(), 128u);
  for (const Group& g : Groups()) {
    // The MakeBoxCode arguments are inputs, outputs, level and the box number within its group.
    for (int i = 1; i <= g.size; ++i)
      EXPECT_TRUE(unique.count(MakeBoxCode(g.key[0] - '0', g.key[1] - '0', g.key[2] - '0', i)))
          << g.key << " " << i;
    EXPECT_FALSE(
        IsBoxCode(MakeBoxCode(g.key[0] - '0', g.key[1] - '0', g.key[2] - '0', g.size + 1)));
    EXPECT_FALSE(IsBoxCode(std::string(g.key) + "00"));
  }
  // Every combination of inputs, outputs and level has a group.
  for (int i = 1; i <= 3; ++i)
    for (int o = 1; o <= 2; ++o)
      for (int l = 1; l <= 3; ++l) EXPECT_GT(GroupSize(MakeBoxCode(i, o, l, 0).substr(0, 3)), 0);
  // GroupSize takes the three-character key. "111" holds 21 boxes and "213" a single one. "114"
  // gives 0, because no group exists for level 4.
  EXPECT_EQ(GroupSize("111"), 21);
  EXPECT_EQ(GroupSize("213"), 1);
  EXPECT_EQ(GroupSize("114"), 0);
}

// In "32101" the first digit is the input count, the second the output count and the third the
// level. "11121" is valid because it is the 21st box of group 111. "11122" is past that group's
// end, a letter is not a digit, and six characters is one too many.
TEST(Catalogue, CodeDigits) {
  EXPECT_EQ(InputCount("32101"), 3);
  EXPECT_EQ(OutputCount("32101"), 2);
  EXPECT_EQ(Level("32101"), 1);
  EXPECT_TRUE(IsBoxCode("11121"));
  EXPECT_FALSE(IsBoxCode("11122"));
  EXPECT_FALSE(IsBoxCode("1110a"));
  EXPECT_FALSE(IsBoxCode("111011"));
}

// The rows are in catalogue order, and each is found by its code and by the two names through
// which the program reaches it.
TEST(Registry, RowsInOrderFoundByCodeAndName) {
  // previous starts empty, so it sorts before the first code. The strict EXPECT_LT then demands
  // ascending order with no repeats.
  std::string previous;
  for (const Box& box : Boxes()) {
    EXPECT_LT(previous, box.code);
    previous = box.code;
    EXPECT_TRUE(IsBoxCode(box.code)) << box.code;
    // FindBox must return a pointer to the row inside Boxes() itself, not to a copy of it.
    EXPECT_EQ(FindBox(box.code), &box);
    EXPECT_NE(box.rule, nullptr) << box.code;
    EXPECT_NE(box.generator, nullptr) << box.code;
    EXPECT_EQ(FindRule("DoAlg" + box.code), box.rule) << box.code;
    EXPECT_EQ(FindTest("DoTest" + box.code), box.generator) << box.code;
  }
  EXPECT_EQ(Boxes().size(), AllCodes().size());
  // Every lookup needs an exact match. Short or long codes, codes past a group's end, the wrong
  // prefix, and different letter case all find nothing.
  for (const char* other : {"", "1110", "11122", "111011", "DoAlg11101"})
    EXPECT_EQ(FindBox(other), nullptr) << other;
  for (const char* other : {"DoTest11101", "DoAlg1110", "DoAlg11122", "DoAlg111011", "11101"})
    EXPECT_EQ(FindRule(other), nullptr) << other;
  for (const char* other : {"DoAlg11101", "DoTest1110", "DoTest11122", "dotest11101"})
    EXPECT_EQ(FindTest(other), nullptr) << other;
}

// After one known name is shown working, each unknown name must blank both outputs and leave every
// flag exactly as it was passed. A trailing space or lower-case letters are enough to miss.
TEST(Dispatch, RunRuleFindsExactNamesOnly) {
  EXPECT_EQ(RunBox("11101", "кот"), Out("к"));
  struct Case {
    std::string name;
    bool flag_in;
  };
  for (const Case& c : std::vector<Case>{{"DoAlg11122", false},
                                         {"doalg11101", false},
                                         {"DoAlg11101 ", false},
                                         {"", false},
                                         {"DoAlg99999", true}}) {
    // ne1, ne3 and nm1 take flag_in, so the "DoAlg99999" row proves that an unknown name leaves
    // flags set to true untouched.
    bool ne1 = c.flag_in, ne2 = false, ne3 = c.flag_in, nm1 = c.flag_in, nm2 = false;
    std::string out1 = "old", out2 = "old";
    // The arguments are five flags, then two outputs, then three inputs.
    RunRule(c.name, ne1, ne2, ne3, nm1, nm2, out1, out2, "x", "y", "z");
    EXPECT_EQ(out1, "") << c.name;
    EXPECT_EQ(out2, "") << c.name;
    EXPECT_EQ(ne1, c.flag_in) << c.name;
    EXPECT_EQ(ne3, c.flag_in) << c.name;
    EXPECT_EQ(nm1, c.flag_in) << c.name;
    EXPECT_FALSE(ne2);
    EXPECT_FALSE(nm2);
  }
}

// A known rule resets all five flags, even those passed in as true, and then writes its answer:
// 11101 on "xyz" gives "x".
TEST(Dispatch, RuleClearsFlagsPassedInTrue) {
  bool ne1 = true, ne2 = true, ne3 = true, nm1 = true, nm2 = true;
  std::string out1 = "a", out2 = "b";
  RunRule("DoAlg11101", ne1, ne2, ne3, nm1, nm2, out1, out2, "xyz", "", "");
  EXPECT_EQ(out1, "x");
  EXPECT_FALSE(ne1 || ne2 || ne3 || nm1 || nm2);
}

// The name "DoTest00000" and the lower-case "dotest11101" both miss, and each miss must blank all
// six strings.
TEST(Dispatch, RunTestWithUnknownNameEmptiesAllSix) {
  std::string r[6] = {"a", "b", "c", "d", "e", "f"};
  RunTest("DoTest00000", r[0], r[1], r[2], r[3], r[4], r[5]);
  for (const auto& s : r) EXPECT_EQ(s, "");
  RunTest("dotest11101", r[0], r[1], r[2], r[3], r[4], r[5]);
  for (const auto& s : r) EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace vornax::test

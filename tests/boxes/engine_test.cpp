// The catalogue, the two tables and the dispatchers.
#include <set>

#include "box_util.h"
#include "catalogue.h"

namespace vornax::test {
namespace {

TEST(Catalogue, EighteenGroupsOf128BoxesNumberedWithoutGaps) {
  EXPECT_EQ(Groups().size(), 18u);
  std::set<std::string> unique(AllCodes().begin(), AllCodes().end());
  EXPECT_EQ(AllCodes().size(), 128u);
  EXPECT_EQ(unique.size(), 128u);
  for (const Group& g : Groups()) {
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
  EXPECT_EQ(GroupSize("111"), 21);
  EXPECT_EQ(GroupSize("213"), 1);
  EXPECT_EQ(GroupSize("114"), 0);
}

TEST(Catalogue, CodeDigits) {
  EXPECT_EQ(InputCount("32101"), 3);
  EXPECT_EQ(OutputCount("32101"), 2);
  EXPECT_EQ(Level("32101"), 1);
  EXPECT_TRUE(IsBoxCode("11121"));
  EXPECT_FALSE(IsBoxCode("11122"));
  EXPECT_FALSE(IsBoxCode("1110a"));
  EXPECT_FALSE(IsBoxCode("111011"));
}

TEST(Tables, NamesAreUniqueAndEveryEntryIsACatalogueBox) {
  std::set<std::string> rules, tests;
  for (const RuleEntry& e : RuleTable()) {
    EXPECT_TRUE(rules.insert(e.name).second) << e.name;
    EXPECT_TRUE(IsBoxCode(std::string(e.name).substr(5))) << e.name;
    EXPECT_EQ(std::string(e.name).substr(0, 5), "DoAlg");
  }
  for (const TestEntry& e : TestTable()) {
    EXPECT_TRUE(tests.insert(e.name).second) << e.name;
    EXPECT_TRUE(IsBoxCode(std::string(e.name).substr(6))) << e.name;
    EXPECT_EQ(std::string(e.name).substr(0, 6), "DoTest");
  }
  // A box is either built whole, rule and generator, or not at all.
  for (const std::string& code : AllCodes())
    EXPECT_EQ(rules.count("DoAlg" + code), tests.count("DoTest" + code)) << code;
}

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
    bool ne1 = c.flag_in, ne2 = false, ne3 = c.flag_in, nm1 = c.flag_in, nm2 = false;
    std::string out1 = "old", out2 = "old";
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

TEST(Dispatch, RuleClearsFlagsPassedInTrue) {
  bool ne1 = true, ne2 = true, ne3 = true, nm1 = true, nm2 = true;
  std::string out1 = "a", out2 = "b";
  RunRule("DoAlg11101", ne1, ne2, ne3, nm1, nm2, out1, out2, "xyz", "", "");
  EXPECT_EQ(out1, "x");
  EXPECT_FALSE(ne1 || ne2 || ne3 || nm1 || nm2);
}

TEST(Dispatch, RunTestWithUnknownNameEmptiesAllSix) {
  std::string r[6] = {"a", "b", "c", "d", "e", "f"};
  RunTest("DoTest00000", r[0], r[1], r[2], r[3], r[4], r[5]);
  for (const auto& s : r) EXPECT_EQ(s, "");
  RunTest("dotest11101", r[0], r[1], r[2], r[3], r[4], r[5]);
  for (const auto& s : r) EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace vornax::test

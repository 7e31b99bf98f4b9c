// The whole catalogue is built: every code has its rule and its generator in the tables, so the
// generated-task checks of property_test.cpp walk all 128 boxes.
#include <set>

#include "box_util.h"
#include "catalogue.h"

namespace vornax::test {
namespace {

TEST(CatalogueComplete, EveryCodeIsInBothTables) {
  std::set<std::string> rules, tests;
  for (const RuleEntry& e : RuleTable()) rules.insert(e.name);
  for (const TestEntry& e : TestTable()) tests.insert(e.name);
  for (const std::string& code : AllCodes()) {
    EXPECT_TRUE(rules.count("DoAlg" + code)) << code;
    EXPECT_TRUE(tests.count("DoTest" + code)) << code;
    EXPECT_NE(FindRule("DoAlg" + code), nullptr) << code;
    EXPECT_NE(FindTest("DoTest" + code), nullptr) << code;
  }
  EXPECT_EQ(RuleTable().size(), AllCodes().size());
  EXPECT_EQ(TestTable().size(), AllCodes().size());
}

// Every generator, run from many seeds, fills exactly the inputs its box has and no others,
// and no generator leaves every task of a box empty.
TEST(CatalogueComplete, EveryGeneratorFillsItsBoxInputs) {
  for (const std::string& code : AllCodes()) {
    const int ins = InputCount(code);
    std::set<int> filled;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      SeedRandom(seed * 40503u);
      const Task t = DrawTask(code);
      for (int k = 0; k < 3; ++k) {
        if (k < ins && !t.in[k].empty()) filled.insert(k);
        if (k >= ins) {
          EXPECT_EQ(t.in[k], "") << code << " input " << k + 1;
        }
      }
    }
    EXPECT_EQ(static_cast<int>(filled.size()), ins) << code;
  }
}

}  // namespace
}  // namespace vornax::test

// The list the selection screen offers: whole groups in catalogue order, and in random mode one
// drawn code whose draws from the shared random source come in a fixed order.
#include "selection_list.h"

#include <set>

#include "box_util.h"
#include "catalogue.h"
#include "random.h"

namespace vornax::test {
namespace {

TEST(SelectionList, GivenCountsOfferTheWholeGroupWithoutDrawing) {
  struct Case {
    int inputs, outputs, level;
    size_t count;
    std::string first, last;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 21, "11101", "11121"}, {2, 2, 2, 1, "22201", "22201"},
      {1, 2, 3, 4, "12301", "12304"},  {3, 1, 1, 2, "31101", "31102"},
      {2, 1, 2, 19, "21201", "21219"}, {1, 1, 3, 26, "11301", "11326"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MakeBoxCode(c.inputs, c.outputs, c.level, 0));
    SeedRandom(42);
    const std::vector<std::string> codes = SelectionList(c.inputs, c.outputs, c.level);
    EXPECT_EQ(RandomState(), 42u) << "nothing drawn";
    ASSERT_EQ(codes.size(), c.count);
    EXPECT_EQ(codes.front(), c.first);
    EXPECT_EQ(codes.back(), c.last);
    for (size_t i = 1; i < codes.size(); ++i) EXPECT_LT(codes[i - 1], codes[i]);
    for (const std::string& code : codes) EXPECT_TRUE(IsBoxCode(code)) << code;
  }
}

// The draws of the linear congruential source worked out by hand: the inputs' count first
// (of 3), then the outputs' (of 2), then the box of the group; a given count draws nothing.
TEST(SelectionList, RandomModeDrawsCountsThenTheBoxInThisOrder) {
  struct Case {
    uint32_t seed;
    int inputs, outputs, level;
    std::string code;
    uint32_t stateAfter;
  };
  const std::vector<Case> cases = {
      {1, kRandomCount, kRandomCount, 1, "12101", 870078620u},
      {2, kRandomCount, kRandomCount, 1, "12103", 2336949529u},
      {12345, kRandomCount, kRandomCount, 2, "21202", 342459380u},
      {987654321, kRandomCount, kRandomCount, 3, "21301", 745256588u},
      {7, kRandomCount, 1, 1, "11118", 3603733685u},
      {99, 2, kRandomCount, 2, "21204", 723977649u},
      {4000000000u, kRandomCount, 2, 3, "12304", 3602869254u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    SeedRandom(c.seed);
    EXPECT_EQ(SelectionList(c.inputs, c.outputs, c.level), std::vector<std::string>{c.code});
    EXPECT_EQ(RandomState(), c.stateAfter);
  }
}

// Random inputs, one output, level 1: groups 111, 211 and 311 by turns; every box of the
// two-box group 311 comes up, and nothing outside the three groups.
TEST(SelectionList, RandomModeReachesEveryBoxOfTheDrawnGroup) {
  SeedRandom(2024);
  std::set<std::string> seen;
  for (int i = 0; i < 600; ++i) {
    const std::vector<std::string> codes = SelectionList(kRandomCount, 1, 1);
    ASSERT_EQ(codes.size(), 1u);
    ASSERT_TRUE(IsBoxCode(codes[0])) << codes[0];
    ASSERT_EQ(codes[0].substr(1, 2), "11") << codes[0];
    seen.insert(codes[0]);
  }
  EXPECT_EQ(seen.size(), size_t{21 + 16 + 2});
}

TEST(SelectionList, NoSuchGroupOffersNothingButStillDrawsTheCounts) {
  SeedRandom(5);
  EXPECT_TRUE(SelectionList(1, 1, 4).empty());
  EXPECT_EQ(RandomState(), 5u);
  EXPECT_TRUE(SelectionList(kRandomCount, 1, 0).empty());
  EXPECT_EQ(RandomState(), 5u * 134775813u + 1u) << "one draw, for the inputs";
}

}  // namespace
}  // namespace vornax::test

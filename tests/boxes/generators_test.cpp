// Every box's generator draws tasks that fit its box.
#include <set>

#include "box_util.h"
#include "catalogue.h"

namespace vornax::test {
namespace {

// Every generator, run from many seeds, fills exactly the inputs its box has and no others,
// and no generator leaves every task of a box empty.
TEST(Generators, EveryGeneratorFillsItsBoxInputs) {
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

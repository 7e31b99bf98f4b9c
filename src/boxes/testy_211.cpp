// Test generators of boxes 21101–21116.
#include "testy.h"
#include "two_inputs.h"

namespace vornax {

// In1 is any text of 0..27 characters, drawn first; In2 a text, a number 1..10 or one of
// 1..999. Also the generator of box 21114.
void DoTest21113(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(3);
  RandomText(In1, Lang1, Random(28));
  if (k == 0) {
    RandomText(In2, Lang2, Random(28));
    return;
  }
  In2 = std::to_string(k == 1 ? Random(10) + 1 : RandomNumber3());
  Lang2 = "Rus";
}

// A text of m = 1..28 characters, and a step within 1..m half the time; otherwise a step of
// m..m+27 or «0». Also the generator of box 21203.
void DoTest21115(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int m = Random(28) + 1;
  RandomText(In1, Lang1, m);
  if (Random(2) == 0) {
    In2 = std::to_string(Random(m) + 1);
  } else if (Random(2) == 0) {
    In2 = std::to_string(m + Random(28));
  } else {
    In2 = "0";
  }
  Lang2 = "Rus";
}

std::span<const TestEntry> Tests211() {
  static constexpr TestEntry kTable[] = {
      {"DoTest21113", DoTest21113},
      {"DoTest21115", DoTest21115},
  };
  return kTable;
}

}  // namespace vornax

// Test generators of boxes 12201–12202.
#include "testy.h"

namespace vornax {

// A third 1..15 Russian letters and symbols, a third 1..15 Latin letters and symbols, a third
// any text of 0..27 characters.
void DoTest12201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      Lang1 = "Rus";
      RandomRusMixed(In1, 1 + Random(15));
      break;
    case 1:
      Lang1 = "Lat";
      RandomLatMixed(In1, 1 + Random(15));
      break;
    default:
      RandomText(In1, Lang1, Random(28));
  }
}

void DoTest12202(TEST_PARAMS) {
  PASS_TEST(DoTest12201);
}

std::span<const TestEntry> Tests122() {
  static constexpr TestEntry kTable[] = {
      {"DoTest12201", DoTest12201},
      {"DoTest12202", DoTest12202},
  };
  return kTable;
}

}  // namespace vornax

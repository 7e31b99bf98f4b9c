// Test generators of boxes 12101–12104.
#include "testy.h"

namespace vornax {

// Half the time a number −99..99; otherwise any text of 0..27 characters or a number of up
// to ten digits.
void DoTest12101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    In1 = std::to_string(RandomSigned2());
    Lang1 = "Rus";
  } else if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    In1 = std::to_string(RandomNumber10());
    Lang1 = "Rus";
  }
}

void DoTest12102(TEST_PARAMS) {
  PASS_TEST(DoTest11301);
}
void DoTest12103(TEST_PARAMS) {
  PASS_TEST(DoTest11301);
}

// Any text of 0..27 characters.
void DoTest12104(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
}

std::span<const TestEntry> Tests121() {
  static constexpr TestEntry kTable[] = {
      {"DoTest12101", DoTest12101},
      {"DoTest12102", DoTest12102},
      {"DoTest12103", DoTest12103},
      {"DoTest12104", DoTest12104},
  };
  return kTable;
}

}  // namespace vornax

// Test generators of boxes 11301–11313.
#include "testy.h"

namespace vornax {

// Half the time any text of 0..27 characters, half the time 0..23 Russian letters.
void DoTest11301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    Lang1 = "Rus";
    RandomRusWord(In1, Random(24));
  }
}

std::span<const TestEntry> Tests113() { return {}; }

}  // namespace vornax

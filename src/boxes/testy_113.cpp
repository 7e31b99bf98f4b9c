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

// A text of 0..27 characters, or a number: 1..999, -99..99, or up to ten digits.
void DoTest11311(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  Lang1 = "Rus";
  if (k == 1) {
    In1 = std::to_string(RandomNumber3());
  } else if (k == 2) {
    In1 = std::to_string(RandomSigned2());
  } else {
    In1 = std::to_string(RandomNumber10());
  }
}

// Two times in three a number of up to ten digits, otherwise a text of 0..27 characters.
void DoTest11313(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    Lang1 = "Rus";
    In1 = std::to_string(RandomNumber10());
  } else {
    RandomText(In1, Lang1, Random(28));
  }
}

std::span<const TestEntry> Tests113() {
  static constexpr TestEntry kTable[] = {
      {"DoTest11311", DoTest11311},
      {"DoTest11313", DoTest11313},
  };
  return kTable;
}

}  // namespace vornax

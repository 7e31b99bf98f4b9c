// Test generators of boxes 11101–11121; their rules and registration rows are in myalg_111.cpp.
#include "boxes/box_params.h"
#include "boxes/testy.h"

namespace vornax {

// 0..27 characters of one kind: empty and over-long texts included.
void DoTest11101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
}

// Mostly 4..8 characters; otherwise 0..27 characters or a single one.
void DoTest11107(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    RandomText(In1, Lang1, 4 + Random(5));
  } else if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    RandomText(In1, Lang1, 1);
  }
}

// Any text or a number of up to ten digits half the time, -999..999 otherwise.
void DoTest11114(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    if (Random(2) == 0) {
      RandomText(In1, Lang1, Random(28));
    } else {
      Lang1 = "Rus";
      In1 = std::to_string(RandomNumber10());
    }
  } else {
    Lang1 = "Rus";
    In1 = std::to_string(RandomSigned3());
  }
}

// 0..27 characters three times in four, a single character otherwise.
void DoTest11118(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(4) < 3) {
    RandomText(In1, Lang1, Random(28));
  } else {
    RandomText(In1, Lang1, 1);
  }
}

// Mostly 1..999; otherwise up to ten digits, any text, or a single digit 0..9.
void DoTest11119(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    Lang1 = "Rus";
    In1 = std::to_string(RandomNumber3());
    return;
  }
  switch (Random(3)) {
    case 0:
      Lang1 = "Rus";
      In1 = std::to_string(RandomNumber10());
      break;
    case 1:
      RandomText(In1, Lang1, Random(28));
      break;
    default:
      Lang1 = "Rus";
      In1 = std::to_string(Random(10));
      break;
  }
}

// Short texts of 0..9 characters.
void DoTest11121(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(10));
}

}  // namespace vornax

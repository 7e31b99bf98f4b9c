// Test generators of boxes 11301–11313; their rules and registration rows are in myalg_113.cpp.
#include "boxes/box_params.h"
#include "boxes/cp1251_literal.h"
#include "boxes/testy.h"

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

// Around the 12/13 boundary: 0..12 characters or 13..27 characters, equally often.
void DoTest11302(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(13));
  } else {
    RandomText(In1, Lang1, 13 + Random(15));
  }
}

// Any text, or a text of 3..9 characters with 1..7 more copies of its first character put
// inside it (never first, never last at the time of insertion).
void DoTest11303(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  RandomText(In1, Lang1, 3 + Random(7));
  const char c = In1[0];
  const int copies = Random(7) + 1;
  for (int i = 0; i < copies; ++i) {
    const int p = 1 + Random(Len(In1) - 1);
    In1.insert(In1.begin() + p, c);
  }
}

// Any text, or a word of 1..10 letters, Latin or Russian.
void DoTest11304(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      RandomText(In1, Lang1, Random(28));
      break;
    case 1:
      Lang1 = "Lat";
      RandomLatWord(In1, 1 + Random(10));
      break;
    default:
      Lang1 = "Rus";
      RandomRusWord(In1, 1 + Random(10));
      break;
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

}  // namespace vornax

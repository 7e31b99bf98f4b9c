// Test generators of boxes 21211–21219; their rules and registration rows are in myalg_212b.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// A quarter of the tasks a text and a number, a quarter two texts (either order decided first),
// half two numbers of up to ten digits.
void DoTest21212(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    return;
  }
  switch (Random(3)) {
    case 0:
      AnyText(In1, Lang1);
      DrawNumber(In2, Lang2, RandomNumber10);
      break;
    case 1:
      DrawNumber(In1, Lang1, RandomNumber10);
      AnyText(In2, Lang2);
      break;
    default:
      AnyText(In1, Lang1);
      AnyText(In2, Lang2);
      break;
  }
}

// Two thirds two numbers of up to ten digits; a third two texts of one length 0..27.
void DoTest21213(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) <= 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  } else {
    RandomTextsOfOneLength(In1, Lang1, In2, Lang2);
  }
}

// Also the generator of box 21210: two texts of one length, or a short In1 set inside In2 between
// mixed texts of its own alphabet.
void DoTest21211(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomTextsOfOneLength(In1, Lang1, In2, Lang2);
  } else {
    RandomText(In1, Lang1, Random(5));
    Surround(In2, Lang2, In1, Lang1, 5);
  }
}

}  // namespace vornax

// Test generators of box 21301; their rules and registration rows are in myalg_213.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Half the tasks a number 1..999 and a base 2..9; the rest two texts, two numbers 1..999, or
// two numbers of up to ten digits.
void DoTest21301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(6);
  if (k == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
  } else if (k == 1) {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
  } else if (k <= 4) {
    DrawNumber(In1, Lang1, RandomNumber3);
    PutNumber(In2, Lang2, Random(8) + 2);
  } else {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  }
}

}  // namespace vornax

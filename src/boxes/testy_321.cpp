// Test generators of box 32101; their rules and registration rows are in myalg_321.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Three texts of 0..27 characters, or three numbers of up to ten digits.
void DoTest32101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
    AnyText(In3, Lang3);
  } else {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    DrawNumber(In3, Lang3, RandomNumber10);
  }
}

}  // namespace vornax

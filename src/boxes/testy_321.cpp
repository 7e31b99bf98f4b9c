// Test generators of box 32101; their rules and registration rows are in myalg_321.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Three texts of 0..27 characters, or three numbers of up to ten digits.
void DoTest32101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    AnyTexts(In1, In2, In3, Lang1, Lang2, Lang3);
  } else {
    DrawNumbers(In1, In2, In3, Lang1, Lang2, Lang3, RandomNumber10);
  }
}

}  // namespace vornax

// Test generators of boxes 32201–32202; their rules and registration rows are in myalg_322.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Half the tasks are three numbers 1..999; a quarter numbers of up to ten digits; a quarter
// texts of 0..27 characters.
void DoTest32201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k <= 1) {
    DrawNumbers(In1, In2, In3, Lang1, Lang2, Lang3, RandomNumber3);
  } else if (k == 2) {
    DrawNumbers(In1, In2, In3, Lang1, Lang2, Lang3, RandomNumber10);
  } else {
    AnyTexts(In1, In2, In3, Lang1, Lang2, Lang3);
  }
}

}  // namespace vornax

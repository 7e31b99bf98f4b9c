// Test generators of boxes 31101–31102; their rules and registration rows are in myalg_311.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// One input of a mixed task: a text, a number up to ten digits, or a small signed number.
void MixedInput(std::string& text, std::string& tag) {
  switch (Random(3)) {
    case 0:
      AnyText(text, tag);
      break;
    case 1:
      DrawNumber(text, tag, RandomNumber10);
      break;
    default:
      DrawNumber(text, tag, RandomSigned2);
      break;
  }
}

}  // namespace

// Half the time each input in turn is a text or a number of any size or sign; otherwise three
// numbers 1..999.
void DoTest31101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    MixedInput(In1, Lang1);
    MixedInput(In2, Lang2);
    MixedInput(In3, Lang3);
  } else {
    DrawNumbers(In1, In2, In3, Lang1, Lang2, Lang3, RandomNumber3);
  }
}

}  // namespace vornax

// Test generators of boxes 12101–12104; their rules and registration rows are in myalg_121.cpp.
#include "boxes/box_params.h"
#include "boxes/testy.h"

namespace vornax {

// Half the time a number −99..99; otherwise any text of 0..27 characters or a number of up
// to ten digits.
void DoTest12101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    In1 = std::to_string(RandomSigned2());
    Lang1 = "Rus";
  } else if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    In1 = std::to_string(RandomNumber10());
    Lang1 = "Rus";
  }
}

// Any text of 0..27 characters.
void DoTest12104(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
}

}  // namespace vornax

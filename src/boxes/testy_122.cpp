// Test generators of boxes 12201–12202; their rules and registration rows are in myalg_122.cpp.
#include "boxes/box_params.h"
#include "boxes/testy.h"

namespace vornax {

// A third 1..15 Russian letters and symbols, a third 1..15 Latin letters and symbols, a third
// any text of 0..27 characters.
void DoTest12201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      Lang1 = "Rus";
      RandomRusMixed(In1, 1 + Random(15));
      break;
    case 1:
      Lang1 = "Lat";
      RandomLatMixed(In1, 1 + Random(15));
      break;
    default:
      RandomText(In1, Lang1, Random(28));
  }
}

}  // namespace vornax

// Test generators of boxes 31201–31202; their rules and registration rows are in myalg_312.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// A third of the tasks are three texts; a third cut a piece that always exists, never from
// position 1; a third ask for pieces at positions 1..999. Numbers carry the text's own tag.
void DoTest31201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(3);
  if (k == 0) {
    AnyTexts(In1, In2, In3, Lang1, Lang2, Lang3);
    return;
  }
  const int n = 3 + Random(22);
  RandomText(In1, Lang1, n);
  if (k == 1) {
    const int p = 2 + Random(n - 1);
    const int r = n + 1 - p;
    const int c = r < 2 ? 1 : 1 + Random(r);
    In2 = std::to_string(p);
    In3 = std::to_string(c);
  } else {
    In2 = std::to_string(RandomNumber3());
    In3 = std::to_string(RandomNumber3());
  }
  Lang2 = Lang1;
  Lang3 = Lang1;
}

}  // namespace vornax

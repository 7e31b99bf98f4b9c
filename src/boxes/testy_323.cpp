// Test generators of box 32301; their rules and registration rows are in myalg_323.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Two in five tasks are obtuse triangles a, b, a + b − 1 (sides 3..22); one in five numbers
// 0..29; one in five two short sides 0..7 and a long one 20..27 (no triangle); one in five texts.
void DoTest32301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(5);
  if (k <= 1) {
    const int a = 3 + Random(20);
    const int b = 3 + Random(20);
    PutNumber(In1, Lang1, a);
    PutNumber(In2, Lang2, b);
    PutNumber(In3, Lang3, a + b - 1);
  } else if (k == 2) {
    PutNumber(In1, Lang1, Random(30));
    PutNumber(In2, Lang2, Random(30));
    PutNumber(In3, Lang3, Random(30));
  } else if (k == 3) {
    PutNumber(In1, Lang1, Random(8));
    PutNumber(In2, Lang2, Random(8));
    PutNumber(In3, Lang3, 20 + Random(8));
  } else {
    AnyTexts(In1, In2, In3, Lang1, Lang2, Lang3);
  }
}

}  // namespace vornax

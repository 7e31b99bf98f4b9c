// Test generators of box 31301; their rules and registration rows are in myalg_313.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

// Half the tasks are sides 3..22, 3..22 and 3..a+b+2 (a triangle or not); a quarter numbers
// 0..29; a quarter texts.
void DoTest31301(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k <= 1) {
    const int a = 3 + Random(20);
    const int b = 3 + Random(20);
    const int c = 3 + Random(a + b);
    PutNumber(In1, Lang1, a);
    PutNumber(In2, Lang2, b);
    PutNumber(In3, Lang3, c);
  } else if (k == 2) {
    PutNumber(In1, Lang1, Random(30));
    PutNumber(In2, Lang2, Random(30));
    PutNumber(In3, Lang3, Random(30));
  } else {
    AnyTexts(In1, In2, In3, Lang1, Lang2, Lang3);
  }
}

}  // namespace vornax

// Test generators of boxes 21211–21219 (21211's is written with box 21210, which shares it).
#include "multi_input.h"
#include "testy.h"

namespace vornax {

// A quarter of the tasks a text and a number, a quarter two texts (either order decided first),
// half two numbers of up to ten digits.
void DoTest21212(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    return;
  }
  switch (Random(3)) {
    case 0:
      AnyText(In1, Lang1);
      DrawNumber(In2, Lang2, RandomNumber10);
      break;
    case 1:
      DrawNumber(In1, Lang1, RandomNumber10);
      AnyText(In2, Lang2);
      break;
    default:
      AnyText(In1, Lang1);
      AnyText(In2, Lang2);
      break;
  }
}

// Two thirds two numbers of up to ten digits; a third two texts of one length 0..27.
void DoTest21213(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) <= 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  } else {
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
  }
}

void DoTest21214(TEST_PARAMS) {
  PASS_TEST(DoTest21213);
}
void DoTest21215(TEST_PARAMS) {
  PASS_TEST(DoTest22106);
}
void DoTest21216(TEST_PARAMS) {
  PASS_TEST(DoTest22106);
}
void DoTest21217(TEST_PARAMS) {
  PASS_TEST(DoTest22107);
}
void DoTest21218(TEST_PARAMS) {
  PASS_TEST(DoTest22107);
}
void DoTest21219(TEST_PARAMS) {
  PASS_TEST(DoTest22101);
}

std::span<const TestEntry> Tests212b() {
  static constexpr TestEntry kTable[] = {
      {"DoTest21211", DoTest21211}, {"DoTest21212", DoTest21212}, {"DoTest21213", DoTest21213},
      {"DoTest21214", DoTest21214}, {"DoTest21215", DoTest21215}, {"DoTest21216", DoTest21216},
      {"DoTest21217", DoTest21217}, {"DoTest21218", DoTest21218}, {"DoTest21219", DoTest21219},
  };
  return kTable;
}

}  // namespace vornax

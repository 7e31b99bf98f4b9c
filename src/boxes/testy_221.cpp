// Test generators of boxes 22101–22107; their rules and registration rows are in myalg_221.cpp.
#include "boxes/box_params.h"
#include "boxes/multi_input.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// A word of Random(28) letters (0..27) on an input, with its tag.
void RusWord(std::string& text, std::string& tag) {
  RandomRusWord(text, Random(28));
  tag = "Rus";
}

void LatWord(std::string& text, std::string& tag) {
  RandomLatWord(text, Random(28));
  tag = "Lat";
}

// The half of the word-pair tasks that mostly miss: two texts, a Russian and a Latin word
// either way round, or numbers on one input or both.
void MixedPair(TEST_PARAMS) {
  switch (Random(6)) {
    case 0:
      AnyText(In1, Lang1);
      AnyText(In2, Lang2);
      break;
    case 1:
      RusWord(In1, Lang1);
      LatWord(In2, Lang2);
      break;
    case 2:
      RusWord(In2, Lang2);
      LatWord(In1, Lang1);
      break;
    case 3:
      DrawNumber(In1, Lang1, RandomNumber10);
      AnyText(In2, Lang2);
      break;
    case 4:
      DrawNumber(In2, Lang2, RandomNumber10);
      AnyText(In1, Lang1);
      break;
    default:
      DrawNumber(In1, Lang1, RandomNumber10);
      DrawNumber(In2, Lang2, RandomNumber10);
      break;
  }
}

}  // namespace

// The number-pair draw: a quarter two texts, a quarter numbers of up to ten digits, half
// numbers 1..999.
void DoTest22101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(4);
  if (k == 0) {
    AnyText(In1, Lang1);
    AnyText(In2, Lang2);
  } else if (k == 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  } else {
    DrawNumber(In1, Lang1, RandomNumber3);
    DrawNumber(In2, Lang2, RandomNumber3);
  }
}

// Half the tasks two Russian words of 0..27 letters; half a mixed pair.
void DoTest22106(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    RusWord(In1, Lang1);
    RusWord(In2, Lang2);
  } else {
    MixedPair(In1, In2, In3, Lang1, Lang2, Lang3);
  }
}

// Half the tasks two Latin words of 0..27 letters; half a mixed pair.
void DoTest22107(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    LatWord(In1, Lang1);
    LatWord(In2, Lang2);
  } else {
    MixedPair(In1, In2, In3, Lang1, Lang2, Lang3);
  }
}

}  // namespace vornax

// Test generators of boxes 21201–21210, and of box 21211, which box 21210 shares.
#include "testy.h"
#include "two_inputs.h"

namespace vornax {

namespace {

// One input of DoTest21201: any text of 0..27 characters, or a number of up to ten digits.
void TextOrLongNumber(std::string& in, std::string& lang) {
  if (Random(2) == 0) {
    RandomText(in, lang, Random(28));
  } else {
    in = std::to_string(RandomNumber10());
    lang = "Rus";
  }
}

}  // namespace

// Half the time two numbers of −999..999, else texts or numbers of up to ten digits per input.
// Also the generator of boxes 21103–21107, 21206, 21207 and 22105.
void DoTest21201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    TextOrLongNumber(In1, Lang1);
    TextOrLongNumber(In2, Lang2);
  } else {
    In1 = std::to_string(RandomSigned3());
    Lang1 = "Rus";
    In2 = std::to_string(RandomSigned3());
    Lang2 = "Rus";
  }
}

// Two texts of 0..27 characters each. Also the generator of box 22104.
void DoTest21209(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
  RandomText(In2, Lang2, Random(28));
}

// Generator of box 21211 (registered with that box's file) and of box 21210: two texts of one
// length, or a short In1 set inside In2 between mixed texts of its own alphabet.
void DoTest21211(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
  } else {
    RandomText(In1, Lang1, Random(5));
    Surround(In2, Lang2, In1, Lang1, 5);
  }
}

std::span<const TestEntry> Tests212() {
  static constexpr TestEntry kTable[] = {
      {"DoTest21201", DoTest21201},
      {"DoTest21209", DoTest21209},
  };
  return kTable;
}

}  // namespace vornax

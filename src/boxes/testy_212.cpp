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

// Half the time a position within a text of 2..21 characters; otherwise two texts, or a long
// number and a text.
void DoTest21202(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    if (Random(2) == 0) {
      RandomText(In1, Lang1, Random(28));
    } else {
      In1 = std::to_string(RandomNumber10());
      Lang1 = "Rus";
    }
    RandomText(In2, Lang2, Random(28));
  } else {
    const int m = Random(20) + 2;
    RandomText(In1, Lang1, m);
    In2 = std::to_string(Random(m) + 1);
    Lang2 = "Rus";
  }
}

void DoTest21203(TEST_PARAMS) {
  PASS_TEST(DoTest21115);
}

// Mostly a number and a count within its digits; otherwise two numbers, texts, numbers of up
// to twenty digits, a count of 0, or a count from the number's length up.
void DoTest21204(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  Lang1 = Lang2 = "Rus";
  if (Random(3) < 2) {
    In1 = std::to_string(RandomNumber10());
    In2 = std::to_string(Random(Len(In1)) + 1);
    return;
  }
  switch (Random(6)) {
    case 0:
      In1 = std::to_string(RandomNumber10());
      In2 = std::to_string(RandomNumber10());
      break;
    case 1:
    case 2:
      RandomText(In1, Lang1, Random(28));
      RandomText(In2, Lang2, Random(28));
      break;
    case 3:
      In1 = std::to_string(RandomNumber10());
      In1 += std::to_string(RandomNumber10());
      In2 = std::to_string(RandomNumber10());
      In2 += std::to_string(RandomNumber10());
      break;
    case 4:
      In1 = std::to_string(RandomNumber10());
      In2 = "0";
      break;
    default:
      In1 = std::to_string(RandomNumber10());
      In2 = std::to_string(Len(In1) + Random(25));
      break;
  }
}

// Two texts of one length, or a text of 0..19 characters and a number of up to ten digits.
void DoTest21205(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
  } else {
    RandomText(In1, Lang1, Random(20));
    In2 = std::to_string(RandomNumber10());
    Lang2 = "Rus";
  }
}

void DoTest21206(TEST_PARAMS) {
  PASS_TEST(DoTest21201);
}
void DoTest21207(TEST_PARAMS) {
  PASS_TEST(DoTest21201);
}

// Half the time two texts of one length, else of 0..27 characters each.
void DoTest21208(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
  } else {
    RandomText(In1, Lang1, Random(28));
    RandomText(In2, Lang2, Random(28));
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

void DoTest21210(TEST_PARAMS) {
  PASS_TEST(DoTest21211);
}

// DoTest21211 is listed with its own box, in the table of boxes 21211–21219.
std::span<const TestEntry> Tests212() {
  static constexpr TestEntry kTable[] = {
      {"DoTest21201", DoTest21201}, {"DoTest21202", DoTest21202}, {"DoTest21203", DoTest21203},
      {"DoTest21204", DoTest21204}, {"DoTest21205", DoTest21205}, {"DoTest21206", DoTest21206},
      {"DoTest21207", DoTest21207}, {"DoTest21208", DoTest21208}, {"DoTest21209", DoTest21209},
      {"DoTest21210", DoTest21210},
  };
  return kTable;
}

}  // namespace vornax

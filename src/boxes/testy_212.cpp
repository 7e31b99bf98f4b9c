// Test generators of boxes 21201–21210; their rules and registration rows are in myalg_212.cpp.
#include "boxes/box_params.h"
#include "boxes/testy.h"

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
    RandomTextsOfOneLength(In1, Lang1, In2, Lang2);
  } else {
    RandomText(In1, Lang1, Random(20));
    In2 = std::to_string(RandomNumber10());
    Lang2 = "Rus";
  }
}

// Half the time two texts of one length, else of 0..27 characters each.
void DoTest21208(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomTextsOfOneLength(In1, Lang1, In2, Lang2);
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

}  // namespace vornax

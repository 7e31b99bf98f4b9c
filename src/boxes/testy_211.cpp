// Test generators of boxes 21101–21116; their rules and registration rows are in myalg_211.cpp.
#include "boxes/box_params.h"
#include "boxes/checks.h"
#include "boxes/testy.h"
#include "boxes/two_inputs.h"

namespace vornax {

namespace {

// Boxes 21108 and 21109: mostly two texts or two numbers of −999..999; otherwise a divisor d
// and a multiple d × e, which may have four digits.
void DivisibilityTask(TEST_PARAMS, bool divisor_first) {
  CLEAR_TEST_RESULTS();
  const int k = Random(3);
  if (k == 0) {
    RandomText(In1, Lang1, Random(28));
    RandomText(In2, Lang2, Random(28));
    return;
  }
  Lang1 = Lang2 = "Rus";
  if (k == 1) {
    In1 = std::to_string(RandomSigned3());
    In2 = std::to_string(RandomSigned3());
    return;
  }
  const int d = RandomSigned2();
  const int e = RandomSigned2();
  (divisor_first ? In1 : In2) = std::to_string(d);
  (divisor_first ? In2 : In1) = std::to_string(d * e);
}

// Boxes 21110 and 21111: two short texts, or a text of 0..7 characters (In1 or In2) set
// inside the other input between mixed texts of its own alphabet.
void OccurrenceTask(TEST_PARAMS, bool part_is_in1) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(10));
    RandomText(In2, Lang2, Random(10));
  } else if (part_is_in1) {
    RandomText(In1, Lang1, Random(8));
    Surround(In2, Lang2, In1, Lang1, 8);
  } else {
    RandomText(In2, Lang2, Random(8));
    Surround(In1, Lang1, In2, Lang2, 8);
  }
}

}  // namespace

// Two texts of 0..27 characters, or two that fit together in 23 characters.
void DoTest21101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    RandomText(In2, Lang2, Random(28));
  } else {
    const int p = Random(20) + 1;
    RandomText(In1, Lang1, p);
    const int q = Random(23 - p) + 1;
    RandomText(In2, Lang2, q);
  }
}

// Two short texts, or two Russian words sharing a middle part: «аб» + «вгд» + «е» and «ж» +
// «вгд» + «зи».
void DoTest21102(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) == 0) {
    RandomText(In1, Lang1, Random(10));
    RandomText(In2, Lang2, Random(10));
    return;
  }
  std::string middle, tail;
  RandomRusWord(In1, Random(3) + 1);
  RandomRusWord(In2, Random(3) + 1);
  RandomRusWord(middle, Random(5) + 1);
  In1 += middle;
  In2 += middle;
  RandomRusWord(tail, Random(3) + 1);
  In1 += tail;
  RandomRusWord(tail, Random(3) + 1);
  In2 += tail;
  Lang1 = Lang2 = "Rus";
}

// A third of the tasks put a divisor in In2 and a multiple of it in In1.
void DoTest21108(TEST_PARAMS) {
  DivisibilityTask(In1, In2, In3, Lang1, Lang2, Lang3, false);
}

// A third of the tasks put a divisor in In1 and a multiple of it in In2.
void DoTest21109(TEST_PARAMS) {
  DivisibilityTask(In1, In2, In3, Lang1, Lang2, Lang3, true);
}

// Half the time In1 is part of In2.
void DoTest21110(TEST_PARAMS) {
  OccurrenceTask(In1, In2, In3, Lang1, Lang2, Lang3, true);
}

// Half the time In2 is part of In1.
void DoTest21111(TEST_PARAMS) {
  OccurrenceTask(In1, In2, In3, Lang1, Lang2, Lang3, false);
}

// Two texts, a Latin letter against a Russian one, or two letters of one alphabet.
void DoTest21112(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(2);
  const int j = Random(2);
  if (k == 0 && j == 0) {
    RandomText(In1, Lang1, Random(28));
    RandomText(In2, Lang2, Random(28));
  } else if (k == 0) {
    In1 = RandomLatLetter();
    Lang1 = "Lat";
    In2 = RandomRusLetter();
    Lang2 = "Rus";
  } else if (j == 0) {
    In1 = RandomLatLetter();
    In2 = RandomLatLetter();
    Lang1 = Lang2 = "Lat";
  } else {
    In1 = RandomRusLetter();
    In2 = RandomRusLetter();
    Lang1 = Lang2 = "Rus";
  }
}

// In1 is any text of 0..27 characters, drawn after the case and before In2; In2 a text, a
// number 1..10 or one of 1..999. Also the generator of box 21114.
void DoTest21113(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int k = Random(3);
  RandomText(In1, Lang1, Random(28));
  if (k == 0) {
    RandomText(In2, Lang2, Random(28));
    return;
  }
  In2 = std::to_string(k == 1 ? Random(10) + 1 : RandomNumber3());
  Lang2 = "Rus";
}

// A text of m = 1..28 characters, and a step within 1..m half the time; otherwise a step of
// m..m+27 or «0». Also the generator of box 21203.
void DoTest21115(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  const int m = Random(28) + 1;
  RandomText(In1, Lang1, m);
  if (Random(2) == 0) {
    In2 = std::to_string(Random(m) + 1);
  } else if (Random(2) == 0) {
    In2 = std::to_string(m + Random(28));
  } else {
    In2 = "0";
  }
  Lang2 = "Rus";
}

// Two texts of 0..14 characters, or two that overlap: «x!» + M and M + «?y», M of 0..7
// characters.
void DoTest21116(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(15));
    RandomText(In2, Lang2, Random(15));
    return;
  }
  std::string middle, before, after;
  RandomText(middle, Lang1, Random(8));
  RandomMixedOf(Lang1, before, Random(8));
  RandomMixedOf(Lang1, after, Random(8));
  In1 = before + middle;
  In2 = middle + after;
  Lang2 = Lang1;
}

}  // namespace vornax

// Test generators of boxes 11101–11121.
#include "testy.h"

namespace vornax {

// 0..27 characters of one kind: empty and over-long texts included.
void DoTest11101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
}

void DoTest11102(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}
void DoTest11103(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}
void DoTest11104(TEST_PARAMS) {
  PASS_TEST(DoTest11118);
}
void DoTest11105(TEST_PARAMS) {
  PASS_TEST(DoTest11301);
}
void DoTest11106(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}

// Mostly 4..8 characters; otherwise 0..27 characters or a single one.
void DoTest11107(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    RandomText(In1, Lang1, 4 + Random(5));
  } else if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    RandomText(In1, Lang1, 1);
  }
}

void DoTest11108(TEST_PARAMS) {
  PASS_TEST(DoTest11107);
}
void DoTest11109(TEST_PARAMS) {
  PASS_TEST(DoTest11301);
}
void DoTest11110(TEST_PARAMS) {
  PASS_TEST(DoTest11301);
}

void DoTest11111(TEST_PARAMS) {
  PASS_TEST(DoTest11114);
}
void DoTest11112(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest11113(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}

// Any text or a number of up to ten digits half the time, -999..999 otherwise.
void DoTest11114(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    if (Random(2) == 0) {
      RandomText(In1, Lang1, Random(28));
    } else {
      Lang1 = "Rus";
      In1 = std::to_string(RandomNumber10());
    }
  } else {
    Lang1 = "Rus";
    In1 = std::to_string(RandomSigned3());
  }
}

void DoTest11115(TEST_PARAMS) {
  PASS_TEST(DoTest11114);
}
void DoTest11116(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}
void DoTest11117(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}

// 0..27 characters three times in four, a single character otherwise.
void DoTest11118(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(4) < 3) {
    RandomText(In1, Lang1, Random(28));
  } else {
    RandomText(In1, Lang1, 1);
  }
}

// Mostly 1..999; otherwise up to ten digits, any text, or a single digit 0..9.
void DoTest11119(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    Lang1 = "Rus";
    In1 = std::to_string(RandomNumber3());
    return;
  }
  switch (Random(3)) {
    case 0:
      Lang1 = "Rus";
      In1 = std::to_string(RandomNumber10());
      break;
    case 1:
      RandomText(In1, Lang1, Random(28));
      break;
    default:
      Lang1 = "Rus";
      In1 = std::to_string(Random(10));
      break;
  }
}

void DoTest11120(TEST_PARAMS) {
  PASS_TEST(DoTest11101);
}

// Short texts of 0..9 characters.
void DoTest11121(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(10));
}

std::span<const TestEntry> Tests111() {
  static constexpr TestEntry kTable[] = {
      {"DoTest11101", DoTest11101}, {"DoTest11102", DoTest11102}, {"DoTest11103", DoTest11103},
      {"DoTest11104", DoTest11104}, {"DoTest11105", DoTest11105}, {"DoTest11106", DoTest11106},
      {"DoTest11107", DoTest11107}, {"DoTest11108", DoTest11108}, {"DoTest11109", DoTest11109},
      {"DoTest11110", DoTest11110}, {"DoTest11111", DoTest11111}, {"DoTest11112", DoTest11112},
      {"DoTest11113", DoTest11113}, {"DoTest11114", DoTest11114}, {"DoTest11115", DoTest11115},
      {"DoTest11116", DoTest11116}, {"DoTest11117", DoTest11117}, {"DoTest11118", DoTest11118},
      {"DoTest11119", DoTest11119}, {"DoTest11120", DoTest11120}, {"DoTest11121", DoTest11121},
  };
  return kTable;
}

}  // namespace vornax

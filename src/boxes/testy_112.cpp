// Test generators of boxes 11201–11217; their rules and registration rows are in myalg_112.cpp.
#include "boxes/box_params.h"
#include "boxes/testy.h"

namespace vornax {

namespace {

// A number in decimal, tagged as the number tasks are.
void NumberTask(std::string& In1, std::string& Lang1, const std::string& number) {
  Lang1 = "Rus";
  In1 = number;
}

}  // namespace

// Any text half the time, else a Latin word of 0..23 letters.
void DoTest11201(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    Lang1 = "Lat";
    RandomLatWord(In1, Random(24));
  }
}

// A Russian letter half the time; else any text, a Latin letter, a symbol or 1..999.
void DoTest11204(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    Lang1 = "Rus";
    In1 = std::string(1, RandomRusLetter());
    return;
  }
  switch (Random(4)) {
    case 0:
      RandomText(In1, Lang1, Random(28));
      break;
    case 1:
      Lang1 = "Lat";
      In1 = std::string(1, RandomLatLetter());
      break;
    case 2:
      Lang1 = "Lat";
      In1 = std::string(1, RandomSymbol());
      break;
    default:
      NumberTask(In1, Lang1, std::to_string(RandomNumber3()));
      break;
  }
}

// Any text, or a text of 3..9 characters into which 1..7 doubled copies of its own
// characters are put (at most 23 characters).
void DoTest11205(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  RandomText(In1, Lang1, 3 + Random(7));
  const int times = Random(7) + 1;
  for (int i = 0; i < times; ++i) {
    const int len = Len(In1);
    const int p = Random(len - 2) + 1;
    const char c = In1[p - 1];
    const int e = Random(len - 1) + 1;
    In1.insert(static_cast<size_t>(e), 2, c);
  }
}

// Numbers of up to ten digits, some led by 9; texts of 1..28 characters; «9» alone; or two
// numbers written one after the other (up to twenty digits).
void DoTest11206(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    if (Random(4) < 3) {
      NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
    } else {
      NumberTask(In1, Lang1, "9" + std::to_string(RandomNumber10()));
    }
    return;
  }
  switch (Random(4)) {
    case 0:
    case 1:
      RandomText(In1, Lang1, Random(28) + 1);
      break;
    case 2:
      NumberTask(In1, Lang1, "9");
      break;
    default: {
      const std::string first = std::to_string(RandomNumber10());
      const std::string second = std::to_string(RandomNumber10());
      NumberTask(In1, Lang1, first + second);
      break;
    }
  }
}

// Any text, or 1..7 beginnings of a base text of 1..10 characters, each followed by the key
// character (the base's last character for an odd length, its first for an even one).
void DoTest11207(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  const int n = Random(10) + 1;
  std::string base;
  RandomText(base, Lang1, n);
  const char key = n % 2 == 1 ? base.back() : base.front();
  const int times = Random(7) + 1;
  for (int i = 0; i < times; ++i) {
    const int k = Random(n - 1) + 1;
    In1 += base.substr(0, static_cast<size_t>(k));
    In1 += key;
  }
}

// Any text half the time; else a number of up to ten digits, half of them with a «0» added.
void DoTest11209(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else if (Random(2) == 0) {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
  } else {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()) + "0");
  }
}

// Any text or a number of up to ten digits, equally often.
void DoTest11212(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 0) {
    RandomText(In1, Lang1, Random(28));
  } else {
    NumberTask(In1, Lang1, std::to_string(RandomNumber10()));
  }
}

// Two times in three a number of up to ten digits, plain, with «-» or with «+»; else any text.
void DoTest11216(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) < 2) {
    const int e = Random(4);
    const std::string sign = e == 2 ? "-" : e == 3 ? "+" : "";
    NumberTask(In1, Lang1, sign + std::to_string(RandomNumber10()));
  } else {
    RandomText(In1, Lang1, Random(28));
  }
}

}  // namespace vornax

// Boxes 11101–11121: one input, one output, level 1.
// The rules first, then the test generators, then one registration row per box.
#include "box_params.h"
#include "checks.h"
#include "digits.h"
#include "registry.h"

namespace vornax {

namespace {

// Shared by the arithmetic boxes 11111–11115: `max_len` (0 for none) bounds the text first,
// then it must be a whole number of at most three digits. True when `n` holds it.
bool SmallInteger(const std::string& In1, int max_len, bool& NeInt1, bool& NmogOut1, int& n) {
  if (Refuse(max_len > 0 && Len(In1) > max_len, NeInt1)) return false;
  if (!TakeNumber(In1, BadInteger, 3, NeInt1, NmogOut1)) return false;
  n = static_cast<int>(NumberValue(In1));
  return true;
}

// First character: «кот» → «к».
void DoAlg11101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 23), NeInt1)) return;
  Out1 = In1.substr(0, 1);
}

// Last character: «кот» → «т».
void DoAlg11102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 23), NeInt1)) return;
  Out1 = In1.substr(In1.size() - 1);
}

// Without the first character: «кот» → «от»; one character cannot lose it.
void DoAlg11103(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  if (Refuse(BadText(In1, 23), NeInt1)) return;
  Out1 = In1.substr(1);
}

// Without the last character: «кот» → «ко».
void DoAlg11104(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  if (Refuse(BadText(In1, 23), NeInt1)) return;
  Out1 = In1.substr(0, In1.size() - 1);
}

// Vowels removed: «аист» → «ст»; Й, Ъ and Ь stay («йога» → «йг»).
void DoAlg11105(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadRusText(In1), NeInt1)) return;
  for (char c : In1)
    if (!IsRusVowel(c)) Out1 += c;
  if (Out1.empty()) NmogOut1 = true;
}

// Backwards: «абв» → «вба».
void DoAlg11106(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  Out1.assign(In1.rbegin(), In1.rend());
}

// Rotated right by one: «кот» → «тко».
void DoAlg11107(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  Out1 = In1.back() + In1.substr(0, In1.size() - 1);
}

// Rotated left by one: «кот» → «отк».
void DoAlg11108(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  Out1 = In1.substr(1) + In1.front();
}

// Every letter moved `step` places along the alphabet А..Е, Ё, Ж..Я, the case kept, the ends
// wrapping round; `s` holds Russian letters only.
std::string ShiftRussian(const std::string& s, int step) {
  std::string r;
  for (char c : s) {
    const int lower = static_cast<unsigned char>(c) == 184 || static_cast<unsigned char>(c) >= 224;
    const int index = RusIndex(std::string(1, c)) - 1;  // 0..32
    r += static_cast<char>(RusLetters[33 * lower + (index + step + 33) % 33]);
  }
  return r;
}

// Next letter of the alphabet, Ё in its place, Я wrapping to А: «ящик» → «аъйл».
void DoAlg11109(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadRusText(In1), NeInt1)) return;
  Out1 = ShiftRussian(In1, 1);
}

// Previous letter of the alphabet, А wrapping to Я: «бак» → «аяй».
void DoAlg11110(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadRusText(In1), NeInt1)) return;
  Out1 = ShiftRussian(In1, -1);
}

// One more: «999» → «1000», «-1» → «0».
void DoAlg11111(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (SmallInteger(In1, 0, NeInt1, NmogOut1, n)) Out1 = std::to_string(n + 1);
}

// One less: «0» → «-1»; «-999» cannot, the result would have four digits.
void DoAlg11112(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (!SmallInteger(In1, 0, NeInt1, NmogOut1, n)) return;
  if (Refuse(n == -999, NmogOut1)) return;
  Out1 = std::to_string(n - 1);
}

// Square: «-999» → «998001».
void DoAlg11113(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (SmallInteger(In1, 0, NeInt1, NmogOut1, n)) Out1 = std::to_string(n * n);
}

// Twice plus one, at most 24 characters: «-999» → «-1997».
void DoAlg11114(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (SmallInteger(In1, 24, NeInt1, NmogOut1, n)) Out1 = std::to_string(2 * n + 1);
}

// Twice minus one, at most 24 characters: «0» → «-1».
void DoAlg11115(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (SmallInteger(In1, 24, NeInt1, NmogOut1, n)) Out1 = std::to_string(2 * n - 1);
}

// Characters at odd positions: «abcde» → «ace».
void DoAlg11116(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  for (size_t i = 0; i < In1.size(); i += 2) Out1 += In1[i];
}

// Characters at even positions: «abcde» → «bd».
void DoAlg11117(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  for (size_t i = 1; i < In1.size(); i += 2) Out1 += In1[i];
}

// First and last character: «a b» → «ab».
void DoAlg11118(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  if (Refuse(Len(In1) == 1, NmogOut1)) return;
  Out1 = In1.substr(0, 1) + In1.substr(In1.size() - 1);
}

// All but the last digit, plus the last digit: «123» → 12 + 3 = «15», «+12» → «3».
// Two or three characters only, «+» counted; «+5» cannot, as «5» cannot.
void DoAlg11119(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadPositive(In1), NeInt1)) return;
  if (Refuse(Len(In1) == 1 || Len(In1) > 3 || (Len(In1) == 2 && In1[0] == '+'), NmogOut1)) return;
  const int head = static_cast<int>(NumberValue(In1.substr(0, In1.size() - 1)));
  Out1 = std::to_string(head + DigitValue(In1.back()));
}

// Written twice up to 11 characters, given back from 12 on: «ab» → «abab».
void DoAlg11120(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  Out1 = Len(In1) <= 11 ? In1 + In1 : In1;
}

// Repeated round and round to exactly 24 characters: «abcde» → «abcdeabcdeabcdeabcdeabcd».
void DoAlg11121(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (Refuse(BadText(In1, 24), NeInt1)) return;
  for (size_t i = 0; i < 24; ++i) Out1 += In1[i % In1.size()];
}

// 0..27 characters of one kind: empty and over-long texts included.
void DoTest11101(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(28));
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

// Short texts of 0..9 characters.
void DoTest11121(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  RandomText(In1, Lang1, Random(10));
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes111() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"11101", DoAlg11101, DoTest11101},
    {"11102", DoAlg11102, DoTest11101},
    {"11103", DoAlg11103, DoTest11101},
    {"11104", DoAlg11104, DoTest11118},
    {"11105", DoAlg11105, TasksOf("11301")},
    {"11106", DoAlg11106, DoTest11101},
    {"11107", DoAlg11107, DoTest11107},
    {"11108", DoAlg11108, DoTest11107},
    {"11109", DoAlg11109, TasksOf("11301")},
    {"11110", DoAlg11110, TasksOf("11301")},
    {"11111", DoAlg11111, DoTest11114},
    {"11112", DoAlg11112, TasksOf("11311")},
    {"11113", DoAlg11113, TasksOf("11311")},
    {"11114", DoAlg11114, DoTest11114},
    {"11115", DoAlg11115, DoTest11114},
    {"11116", DoAlg11116, DoTest11101},
    {"11117", DoAlg11117, DoTest11101},
    {"11118", DoAlg11118, DoTest11118},
    {"11119", DoAlg11119, DoTest11119},
    {"11120", DoAlg11120, DoTest11101},
    {"11121", DoAlg11121, DoTest11121},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

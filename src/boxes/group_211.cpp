// Boxes 21101–21116: two inputs, one output, level 1.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>

#include "box_params.h"
#include "checks.h"
#include "registry.h"
#include "two_inputs.h"

namespace vornax {

namespace {

// Box 21102: the distinct characters of a text, each kept at its last occurrence
// («BANANA» → «BNA»).
std::string LastOccurrences(const std::string& s) {
  std::string d;
  for (size_t i = 0; i < s.size(); ++i)
    if (s.find(s[i], i + 1) == std::string::npos) d += s[i];
  return d;
}

// Box 21112: a single letter of the given alphabet.
bool SingleRus(const std::string& s) {
  return Len(s) == 1 && AllRus(s);
}
bool SingleLat(const std::string& s) {
  return Len(s) == 1 && AllLat(s);
}

// Boxes 21113 and 21114: a text of 1..24 characters and a positive number of 1..10 characters
// as typed; one character cannot be rotated. The shift k is the number modulo the length, the
// number read at its true value (up to 9999999999).
bool RotationShift(bool& NeInt1, bool& NeInt2, bool& NmogOut1, const std::string& In1,
                   const std::string& In2, size_t& k) {
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2, 10) || BadPositive(In2))) return false;
  if (Refuse(Len(In1) == 1, NmogOut1)) return false;
  k = static_cast<size_t>(NumberValue(In2) % Len(In1));
  return true;
}

// Joined: «ab» and «cd» → «abcd»; more than 24 characters together cannot be joined.
void DoAlg21101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  if (Refuse(Len(In1) + Len(In2) > 24, NmogOut1)) return;
  Out1 = In1 + In2;
}

// Common characters, upper-cased, each once, in the order of the shorter reduced text:
// «hello» and «world» → «LO»; nothing in common cannot be answered.
void DoAlg21102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  const std::string d1 = LastOccurrences(UpCase(In1)), d2 = LastOccurrences(UpCase(In2));
  const bool second_short = d2.size() <= d1.size();  // on equal lengths the order of In2
  const std::string& shorter = second_short ? d2 : d1;
  const std::string& longer = second_short ? d1 : d2;
  for (char c : shorter)
    if (longer.find(c) != std::string::npos) Out1 += c;
  if (Out1.empty()) NmogOut1 = true;
}

// Sum: «+12» and «5» → «17».
void DoAlg21103(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(a + b);
}

// Distance: «3» and «10» → «7».
void DoAlg21104(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(a > b ? a - b : b - a);
}

// Product: «-999» and «999» → «-998001».
void DoAlg21105(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(a * b);
}

// Is a < b? «-3» and «2» → «да».
void DoAlg21106(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = YesNo(a < b);
}

// Is a > b? «2» and «-3» → «да».
void DoAlg21107(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = YesNo(a > b);
}

// Is a divisible by b? «-14» and «7» → «да»; by 0 there is no remainder to take.
void DoAlg21108(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  if (Refuse(b == 0, NmogOut1)) return;
  Out1 = YesNo(a % b == 0);
}

// Is b divisible by a? «7» and «-14» → «да»; by 0 there is no remainder to take.
void DoAlg21109(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  if (Refuse(a == 0, NmogOut1)) return;
  Out1 = YesNo(b % a == 0);
}

// Does In1 occur in In2, case counting? «ab» and «xaby» → «да»; «AB» and «xaby» → «нет».
void DoAlg21110(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  Out1 = YesNo(In2.find(In1) != std::string::npos);
}

// Does In2 occur in In1, case counting? «xaby» and «ab» → «да».
void DoAlg21111(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  Out1 = YesNo(In1.find(In2) != std::string::npos);
}

// Does the letter of In1 come strictly before that of In2 in their alphabet? «а» and «Б» →
// «да», «Е» and «ё» → «да», «b» and «B» → «нет». Checked in its own order: empty inputs, then a
// Latin letter against a Russian one (cannot compare), then anything but two letters of one
// alphabet (both inputs refused).
void DoAlg21112(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, In1.empty(), In2.empty())) return;
  if (Refuse((SingleLat(In1) && SingleRus(In2)) || (SingleRus(In1) && SingleLat(In2)), NmogOut1))
    return;
  if (SingleRus(In1) && SingleRus(In2)) {
    Out1 = YesNo(RusIndex(In1) < RusIndex(In2));
  } else if (SingleLat(In1) && SingleLat(In2)) {
    Out1 = YesNo(LatIndex(In1) < LatIndex(In2));
  } else {
    NeInt1 = NeInt2 = true;
  }
}

// Rotated k places right: «абвгд» and «2» → «гдабв».
void DoAlg21113(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  size_t k;
  if (!RotationShift(NeInt1, NeInt2, NmogOut1, In1, In2, k)) return;
  Out1 = In1.substr(In1.size() - k) + In1.substr(0, In1.size() - k);
}

// Rotated k places left: «абвгд» and «2» → «вгдаб»; «7» rotates as «2».
void DoAlg21114(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  size_t k;
  if (!RotationShift(NeInt1, NeInt2, NmogOut1, In1, In2, k)) return;
  Out1 = In1.substr(k) + In1.substr(0, k);
}

// Every n-th character: «abcdefg» and «3» → «cf»; n = 0 or past the end cannot be done.
void DoAlg21115(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), Len(In2) > 10 || BadCardinal(In2))) return;
  const int64_t n = NumberValue(In2);
  if (Refuse(n == 0 || n > Len(In1), NmogOut1)) return;
  for (int64_t i = n; i <= Len(In1); i += n) Out1 += In1[i - 1];
}

// Joined over the longest overlap, the overlap dropped: «abcd» and «cdef» → «abef»; equal
// texts cannot be joined.
void DoAlg21116(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  if (Refuse(In1 == In2, NmogOut1)) return;
  for (size_t k = std::min(In1.size(), In2.size()); k >= 1; --k) {
    if (In1.compare(In1.size() - k, k, In2, 0, k) == 0) {
      Out1 = In1.substr(0, In1.size() - k) + In2.substr(k);
      return;
    }
  }
  Out1 = In1 + In2;
}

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

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes211() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"21101", DoAlg21101, DoTest21101},
    {"21102", DoAlg21102, DoTest21102, nullptr, kLettersInAnyOrder},
    {"21103", DoAlg21103, TasksOf("21201")},
    {"21104", DoAlg21104, TasksOf("21201")},
    {"21105", DoAlg21105, TasksOf("21201")},
    {"21106", DoAlg21106, TasksOf("21201")},
    {"21107", DoAlg21107, TasksOf("21201")},
    {"21108", DoAlg21108, DoTest21108},
    {"21109", DoAlg21109, DoTest21109},
    {"21110", DoAlg21110, DoTest21110},
    {"21111", DoAlg21111, DoTest21111},
    {"21112", DoAlg21112, DoTest21112},
    {"21113", DoAlg21113, DoTest21113},
    {"21114", DoAlg21114, DoTest21113},
    {"21115", DoAlg21115, DoTest21115},
    {"21116", DoAlg21116, DoTest21116},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

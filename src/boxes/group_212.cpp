// Boxes 21201–21210: two inputs, one output, level 2.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>

#include "box_params.h"
#include "checks.h"
#include "registry.h"
#include "two_inputs.h"

namespace vornax {

namespace {

// Boxes 21202 and 21203: a text of 1..24 characters and a positive number of any length; a
// position past the end cannot be answered. True with n (1..length) when the box goes on.
bool PositionIn(bool& NeInt1, bool& NeInt2, bool& NmogOut1, const std::string& In1,
                const std::string& In2, int& n) {
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadPositive(In2))) return false;
  const int64_t value = NumberValue(In2);  // a huge number reads as 10^17, still past the end
  if (Refuse(value > Len(In1), NmogOut1)) return false;
  n = static_cast<int>(value);
  return true;
}

// Boxes 21206 and 21207: the mean of two numbers of one parity (always whole).
bool SameParity(int a, int b) {
  return (a + b) % 2 == 0;
}

// Next term of the progression a, b: 2b − a. «1» and «4» → «7»; «5» and «2» → «-1».
void DoAlg21201(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(2 * b - a);
}

// Character at position n: «кошка» and «3» → «ш».
void DoAlg21202(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (!PositionIn(NeInt1, NeInt2, NmogOut1, In1, In2, n)) return;
  Out1 = In1.substr(n - 1, 1);
}

// Character n counted from the end: «кошка» and «1» → «а».
void DoAlg21203(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int n;
  if (!PositionIn(NeInt1, NeInt2, NmogOut1, In1, In2, n)) return;
  Out1 = In1.substr(In1.size() - n, 1);
}

// Sum of the first n digits: «12345» and «3» → «6». Both inputs are positive numbers of 1..10
// characters as typed; a «+» before In1 is no digit: «+123» and «2» → «3», «+123» and «4»
// cannot be answered.
void DoAlg21204(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1, 10) || BadPositive(In1),
                BadText(In2, 10) || BadPositive(In2)))
    return;
  std::string digits = WithoutPlus(In1);
  int count = Len(digits);
  const int64_t n = NumberValue(In2);
  if (Refuse(n > count, NmogOut1)) return;
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += digits[i] - '0';
  Out1 = std::to_string(sum);
}

// Characters at even positions for an even In2, at odd ones otherwise, read off its last digit
// alone: «абвгд» and «7» → «авд»; «абвгд» and «-10» → «бг»; «я» and «4» → empty, no flag.
void DoAlg21205(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadInteger(In2))) return;
  if (Refuse(Len(In2) > 10, NmogOut1)) return;
  const bool even = (In2.back() - '0') % 2 == 0;
  for (size_t i = even ? 1 : 0; i < In1.size(); i += 2) Out1 += In1[i];
}

// Mean of two numbers of one parity, else the larger: «3» and «7» → «5»; «3» and «8» → «8».
void DoAlg21206(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(SameParity(a, b) ? (a + b) / 2 : std::max(a, b));
}

// Mean of two numbers of one parity, else the smaller: «3» and «7» → «5»; «3» and «8» → «3».
void DoAlg21207(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  int a, b;
  if (!ThreeDigitPair(NeInt1, NeInt2, NmogOut1, In1, In2, a, b)) return;
  Out1 = std::to_string(SameParity(a, b) ? (a + b) / 2 : std::min(a, b));
}

// Same length? «abc» and «xyz» → «да».
void DoAlg21208(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  Out1 = YesNo(Len(In1) == Len(In2));
}

// Is In1 shorter than In2? «ab» and «abc» → «да»; equal lengths → «нет».
void DoAlg21209(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  Out1 = YesNo(Len(In1) < Len(In2));
}

// No character in common, case aside? «кот» and «ЛЕС» → «да»; «Кот» and «ток» → «нет».
void DoAlg21210(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  const std::string u2 = UpCase(In2);
  for (char c : UpCase(In1)) {
    if (u2.find(c) != std::string::npos) {
      Out1 = YesNo(false);
      return;
    }
  }
  Out1 = YesNo(true);
}

// One input of DoTest21201: any text of 0..27 characters, or a number of up to ten digits.
void TextOrLongNumber(std::string& in, std::string& lang) {
  if (Random(2) == 0) {
    RandomText(in, lang, Random(28));
  } else {
    in = std::to_string(RandomNumber10());
    lang = "Rus";
  }
}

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
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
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

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes212() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"21201", DoAlg21201, DoTest21201},
    {"21202", DoAlg21202, DoTest21202},
    {"21203", DoAlg21203, TasksOf("21115")},
    {"21204", DoAlg21204, DoTest21204},
    {"21205", DoAlg21205, DoTest21205},
    {"21206", DoAlg21206, DoTest21201},
    {"21207", DoAlg21207, DoTest21201},
    {"21208", DoAlg21208, DoTest21208},
    {"21209", DoAlg21209, DoTest21209},
    {"21210", DoAlg21210, TasksOf("21211")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

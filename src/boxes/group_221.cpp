// Boxes 22101–22107: two inputs, two outputs, level 1. A refusal sets both output flags.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>
#include <cstdlib>

#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// The check and refusal of boxes 22101 and 22103: two different whole numbers of at most three
// characters, the sign counted. Answers true when the box may go on.
bool TwoDifferentSmallIntegers(bool& NeInt1, bool& NeInt2, bool& NmogOut1, bool& NmogOut2,
                               const std::string& In1, const std::string& In2) {
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return false;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3 || NumberValue(In1) == NumberValue(In2), NmogOut1,
             NmogOut2))
    return false;
  return true;
}

// Does word a come before word b in the alphabet: the first position where their letters
// differ decides, else the shorter word; on a tie (the same word) a stays first.
bool ComesFirst(const std::string& a, const std::string& b, int (*position)(const std::string&)) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int pa = position(a.substr(i, 1)), pb = position(b.substr(i, 1));
    if (pa != pb) return pa < pb;
  }
  return a.size() <= b.size();
}

void InOrder(const std::string& In1, const std::string& In2, int (*position)(const std::string&),
             std::string& Out1, std::string& Out2) {
  const bool first = ComesFirst(In1, In2, position);
  Out1 = first ? In1 : In2;
  Out2 = first ? In2 : In1;
}

// The smaller number first, both as typed: «3», «-2» → «-2», «3»; equal values refuse.
void DoAlg22101(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TwoDifferentSmallIntegers(NeInt1, NeInt2, NmogOut1, NmogOut2, In1, In2)) return;
  const bool first = NumberValue(In1) < NumberValue(In2);
  Out1 = first ? In1 : In2;
  Out2 = first ? In2 : In1;
}

// Whole quotient and remainder: «17», «5» → «3», «2».
void DoAlg22102(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3, NmogOut1, NmogOut2)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2);
  Out1 = std::to_string(a / b);
  Out2 = std::to_string(a % b);
}

// The larger number first, both as typed: «3», «-2» → «3», «-2»; equal values refuse.
void DoAlg22103(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (!TwoDifferentSmallIntegers(NeInt1, NeInt2, NmogOut1, NmogOut2, In1, In2)) return;
  const bool first = NumberValue(In1) > NumberValue(In2);
  Out1 = first ? In1 : In2;
  Out2 = first ? In2 : In1;
}

// The shorter text first: «abc», «de» → «de», «abc»; texts of one length refuse.
void DoAlg22104(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  if (Refuse(In1.size() == In2.size(), NmogOut1, NmogOut2)) return;
  const bool first = In1.size() < In2.size();
  Out1 = first ? In1 : In2;
  Out2 = first ? In2 : In1;
}

// Sum and distance of two numbers of up to three digits: «7», «-3» → «4», «10».
void DoAlg22105(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return;
  if (Refuse(DigitCount(In1) > 3 || DigitCount(In2) > 3, NmogOut1, NmogOut2)) return;
  const int64_t a = NumberValue(In1), b = NumberValue(In2);
  Out1 = std::to_string(a + b);
  Out2 = std::to_string(std::llabs(a - b));
}

// Two Russian words in alphabetical order, as typed: «ёж», «ель» → «ель», «ёж».
void DoAlg22106(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadRusText(In1), BadRusText(In2))) return;
  InOrder(In1, In2, RusIndex, Out1, Out2);
}

// Two Latin words in alphabetical order, as typed: «Bed», «apple» → «apple», «Bed».
void DoAlg22107(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadLatText(In1), BadLatText(In2))) return;
  InOrder(In1, In2, LatIndex, Out1, Out2);
}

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

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes221() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"22101", DoAlg22101, DoTest22101},
    {"22102", DoAlg22102, DoTest22101},
    {"22103", DoAlg22103, DoTest22101},
    {"22104", DoAlg22104, TasksOf("21209")},
    {"22105", DoAlg22105, TasksOf("21201")},
    {"22106", DoAlg22106, DoTest22106},
    {"22107", DoAlg22107, DoTest22107},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

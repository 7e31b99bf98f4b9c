// Boxes 21211–21219: two inputs, one output, level 2.
// The rules first, then the test generators, then one registration row per box.
#include <algorithm>

#include "box_params.h"
#include "checks.h"
#include "multi_input.h"
#include "registry.h"

namespace vornax {

namespace {

// A positive number of 1..10 characters, a leading "+" counted.
bool BadPositive10(const std::string& s) {
  return Len(s) > 10 || BadPositive(s);
}

// The two numbers as bare digits, the longer one first.
void BareDigitsLongerFirst(const std::string& In1, const std::string& In2, std::string& longer,
                           std::string& shorter) {
  longer = WithoutPlus(In1);
  shorter = WithoutPlus(In2);
  if (longer.size() < shorter.size()) std::swap(longer, shorter);
}

// Two words set one under the other from the left; at each common position the letter of In1
// is taken when `take_first` holds for the alphabet positions of the two letters, the letter of
// In2 otherwise; then the rest of the longer word when `keep_tail`.
std::string MergeWords(const std::string& In1, const std::string& In2,
                       int (*position)(const std::string&), bool (*take_first)(int, int),
                       bool keep_tail) {
  const size_t common = std::min(In1.size(), In2.size());
  std::string out;
  for (size_t i = 0; i < common; ++i) {
    const bool first = take_first(position(In1.substr(i, 1)), position(In2.substr(i, 1)));
    out += first ? In1[i] : In2[i];
  }
  if (keep_tail) out += In1.size() > In2.size() ? In1.substr(common) : In2.substr(common);
  return out;
}

bool Later(int a, int b) {
  return a > b;
}
bool Earlier(int a, int b) {
  return a < b;
}

// A character common to both texts, case aside: «Кот» and «ток» → «да»; «кот», «ЛЕС» → «нет».
void DoAlg21211(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadText(In1), BadText(In2))) return;
  const std::string b = UpCase(In2);
  bool common = false;
  for (char c : UpCase(In1))
    if (b.find(c) != std::string::npos) common = true;
  Out1 = YesNo(common);
}

// Same remainder on division by 2, its sign that of the number: «-3», «-5» → «да»;
// «-3», «5» → «нет». Ten digits at most, read at their true value.
void DoAlg21212(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return;
  if (Refuse(DigitCount(In1) > 10 || DigitCount(In2) > 10, NmogOut1)) return;
  Out1 = YesNo(NumberValue(In1) % 2 == NumberValue(In2) % 2);  // % keeps the dividend's sign
}

// The larger digit in each place, the numbers aligned at the right: «105», «99» → «199».
void DoAlg21213(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive10(In1), BadPositive10(In2))) return;
  std::string a, b;
  BareDigitsLongerFirst(In1, In2, a, b);
  const size_t lead = a.size() - b.size();
  Out1 = a.substr(0, lead);
  for (size_t i = 0; i < b.size(); ++i) Out1 += std::max(a[lead + i], b[i]);
}

// The smaller digit where both numbers have one, aligned at the right: «105», «99» → «05».
void DoAlg21214(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive10(In1), BadPositive10(In2))) return;
  std::string a, b;
  BareDigitsLongerFirst(In1, In2, a, b);
  const size_t lead = a.size() - b.size();
  for (size_t i = 0; i < b.size(); ++i) Out1 += std::min(a[lead + i], b[i]);
}

// The later Russian letter in each place (In2's on a tie), then the longer word's rest:
// «лиса», «кот» → «лота».
void DoAlg21215(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadRusText(In1), BadRusText(In2))) return;
  Out1 = MergeWords(In1, In2, RusIndex, Later, true);
}

// The earlier Russian letter in each place (In2's on a tie), as long as the shorter word:
// «лиса», «кот» → «кис».
void DoAlg21216(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadRusText(In1), BadRusText(In2))) return;
  Out1 = MergeWords(In1, In2, RusIndex, Earlier, false);
}

// The later Latin letter in each place, then the longer word's rest: «cat», «bird» → «citd».
void DoAlg21217(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadLatText(In1), BadLatText(In2))) return;
  Out1 = MergeWords(In1, In2, LatIndex, Later, true);
}

// The earlier Latin letter in each place, as long as the shorter word: «cat», «bird» → «bar».
void DoAlg21218(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadLatText(In1), BadLatText(In2))) return;
  Out1 = MergeWords(In1, In2, LatIndex, Earlier, false);
}

// Coprime numbers of up to three characters: «8», «15» → «да»; «7», «7» → «нет».
void DoAlg21219(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  if (PairFails(NeInt1, NeInt2, BadPositive(In1), BadPositive(In2))) return;
  if (Refuse(Len(In1) > 3 || Len(In2) > 3, NmogOut1)) return;
  Out1 = YesNo(Euclid(NumberValue(In1), NumberValue(In2)) == 1);
}

// A quarter of the tasks a text and a number, a quarter two texts (either order decided first),
// half two numbers of up to ten digits.
void DoTest21212(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(2) == 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
    return;
  }
  switch (Random(3)) {
    case 0:
      AnyText(In1, Lang1);
      DrawNumber(In2, Lang2, RandomNumber10);
      break;
    case 1:
      DrawNumber(In1, Lang1, RandomNumber10);
      AnyText(In2, Lang2);
      break;
    default:
      AnyText(In1, Lang1);
      AnyText(In2, Lang2);
      break;
  }
}

// Two thirds two numbers of up to ten digits; a third two texts of one length 0..27.
void DoTest21213(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) <= 1) {
    DrawNumber(In1, Lang1, RandomNumber10);
    DrawNumber(In2, Lang2, RandomNumber10);
  } else {
    const int n = Random(28);
    RandomText(In1, Lang1, n);
    RandomText(In2, Lang2, n);
  }
}

// Also the generator of box 21210: two texts of one length, or a short In1 set inside In2 between
// mixed texts of its own alphabet.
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

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes212b() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"21211", DoAlg21211, DoTest21211},
    {"21212", DoAlg21212, DoTest21212},
    {"21213", DoAlg21213, DoTest21213},
    {"21214", DoAlg21214, DoTest21213},
    {"21215", DoAlg21215, TasksOf("22106")},
    {"21216", DoAlg21216, TasksOf("22106")},
    {"21217", DoAlg21217, TasksOf("22107")},
    {"21218", DoAlg21218, TasksOf("22107")},
    {"21219", DoAlg21219, TasksOf("22101")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax

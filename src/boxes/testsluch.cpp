// Answer checkers of boxes 11316, 11318, 11319, 11320, 11321, 11322 and 11325. Each judges a
// student's answer from the task alone: an empty answer is right when the marks name the
// refusal the box would give; a non-empty answer is right when the box accepts the task and the
// answer meets the box's criterion. A box that refuses the task has no right non-empty answer
// (box 11320 answers «0» "не могу", so «0» is wrong there).
#include "testsluch.h"

#include <string_view>

#include "box_params.h"
#include "checks.h"
#include "digits.h"
#include "number_texts.h"
#include "registry.h"

namespace vornax {

namespace {

// The common frame of every checker: Verdict2 stays false; an empty answer is judged by the
// marks, a non-empty one by `right` on a task the box accepts.
template <typename Criterion>
void Judge(Refusal refusal, bool NeMark1, bool NmogMark, const std::string& Answer1,
           Criterion right, bool& Verdict1, bool& Verdict2) {
  Verdict1 = false;
  Verdict2 = false;
  if (Answer1.empty()) {
    if (refusal == Refusal::kNeInt) Verdict1 = NeMark1;
    if (refusal == Refusal::kNmog) Verdict1 = NmogMark;
    return;
  }
  Verdict1 = refusal == Refusal::kNone && right();
}

// `In1` itself or `In1` and one more character, a number divisible by k: «25» → «252».
bool AppendedDivisible(const std::string& in, const std::string& answer, int k) {
  return answer.compare(0, in.size(), in) == 0 && answer.size() <= in.size() + 1 &&
         IsSignedDigits(answer) && RemainderOf(answer, k) == 0;
}

}  // namespace

// «н» → «0»; «п» → «+3», «5x»; «с» → «40»; an answer of more than three digits is wrong.
void CheckAnswer11316(CHECK_PARAMS) {
  Judge(
      CheckNamedLetter(In1), NeMark1, NmogMark, Answer1,
      [&] {
        const bool sign = Answer1[0] == '+' || Answer1[0] == '-';
        if (Len(Answer1) > (sign ? 4 : 3)) return false;
        return SameText(NameInitial(Answer1), In1);
      },
      Verdict1, Verdict2);
}

// «18» → «189» or «180» (or «18» itself), a multiple of 9.
void CheckAnswer11318(CHECK_PARAMS) {
  Judge(
      CheckAppendable(In1), NeMark1, NmogMark, Answer1,
      [&] { return AppendedDivisible(In1, Answer1, 9); }, Verdict1, Verdict2);
}

// One digit after the sign of `In1`, a multiple of 3: «5» → «15», «-5» → «-15» or «+15».
void CheckAnswer11319(CHECK_PARAMS) {
  Judge(
      CheckNumber(In1, BadInteger, 3), NeMark1, NmogMark, Answer1,
      [&] {
        const size_t skip = In1[0] == '+' || In1[0] == '-' ? 2 : 1;
        const std::string_view digits = std::string_view(In1).substr(skip - 1);
        return Answer1.size() == In1.size() + 1 &&
               std::string_view(Answer1).substr(skip) == digits && IsSignedDigits(Answer1) &&
               RemainderOf(Answer1, 3) == 0;
      },
      Verdict1, Verdict2);
}

// «25» → «252», «24» → «24» or «240», multiples of 3.
void CheckAnswer11320(CHECK_PARAMS) {
  Judge(
      CheckAppendable(In1), NeMark1, NmogMark, Answer1,
      [&] { return AppendedDivisible(In1, Answer1, 3); }, Verdict1, Verdict2);
}

// «12» → «120» or «128», «16» → «16», multiples of 8.
void CheckAnswer11321(CHECK_PARAMS) {
  Judge(
      CheckAppendable(In1), NeMark1, NmogMark, Answer1,
      [&] { return AppendedDivisible(In1, Answer1, 8); }, Verdict1, Verdict2);
}

// «7» → «72» or «76», multiples of 4.
void CheckAnswer11322(CHECK_PARAMS) {
  Judge(
      CheckAppendable(In1), NeMark1, NmogMark, Answer1,
      [&] { return AppendedDivisible(In1, Answer1, 4); }, Verdict1, Verdict2);
}

// Letters whose alphabet numbers, joined, spell the digits: «123» → «АБВ», «КВ», «АХ», «кв».
void CheckAnswer11325(CHECK_PARAMS) {
  Judge(
      CheckNumber(In1, BadPositive, 10), NeMark1, NmogMark, Answer1,
      [&] {
        std::string spelled;
        for (char c : Answer1) {
          const int index = CodeLetterIndex(c);
          if (index < 0) return false;
          spelled += std::to_string(index);
        }
        return spelled == WithoutPlus(In1);
      },
      Verdict1, Verdict2);
}

AnswerChecker AnswerCheckerFor(const std::string& code) {
  const Box* box = FindBox(code);
  return box ? box->checker : nullptr;
}

}  // namespace vornax

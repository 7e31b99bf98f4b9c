// The judging step of a hypothesis attempt, and with it the seven answer checkers, on any
// task, answers and marks: it returns, a one-output box never gets a second verdict, and no
// memory is touched that should not be.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "boxes/testsluch.h"
#include "workbench/judge.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Byte 0 picks the box (the seven checker boxes twice as often), byte 1 the marks, byte 2
  // the seed; the rest splits at 0x00 into three task texts and two answers.
  static const char* const kCheckerBoxes[] = {"11316", "11318", "11319", "11320",
                                              "11321", "11322", "11325"};
  const auto& codes = AllCodes();
  const std::string code =
      data[0] < 128 ? codes[data[0] % codes.size()] : kCheckerBoxes[data[0] % 7];
  const Marks marks{(data[1] & 1) != 0, (data[1] & 2) != 0, (data[1] & 4) != 0, (data[1] & 8) != 0};
  SeedRandom(data[2]);
  std::array<std::string, 5> texts;
  size_t k = 0;
  for (size_t i = 3; i < size; ++i) {
    if (data[i] == 0 && k < texts.size() - 1) {
      ++k;
      continue;
    }
    texts[k] += static_cast<char>(data[i]);
  }
  const Verdicts v =
      JudgeAttempt(code, {texts[0], texts[1], texts[2]}, {texts[3], texts[4]}, marks);
  if (OutputCount(code) == 1 && v.out2) std::abort();
  if (AnswerChecker check = AnswerCheckerFor(code)) {
    bool v1 = false, v2 = true;
    check(marks.ne1, marks.ne2, marks.ne3, marks.nmog, marks.nmog, texts[3], texts[4], texts[0],
          texts[1], texts[2], v1, v2);
    if (v2) std::abort();            // a checker never says "верно" beside a second output
    if (v1 != v.out1) std::abort();  // the attempt is judged by the checker alone
  }
  return 0;
}

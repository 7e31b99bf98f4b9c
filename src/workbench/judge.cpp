/*
 * Judges a hypothesis attempt. JudgeAttempt runs the box's rule on the task, then does one of two
 * things. It hands the student's marks and answers to the box's answer checker, or it passes the
 * rule's flags and outputs to JudgeWithResult, which compares them mark by mark and output by
 * output.
 */
#include "workbench/judge.h"

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"

namespace vornax {

// The size test counts bytes, and two empty strings pass it. Each answer character is only looked
// up in the upper-cased output, with no one-to-one pairing, so «ккт» against «кот» passes.
bool SameLetters(const std::string& answer, const std::string& output) {
  if (answer.size() != output.size()) return false;
  const std::string up = UpCase(output);
  for (char c : answer)
    if (up.find(UpCase(c)) == std::string::npos) return false;
  return true;
}

Verdicts JudgeAttempt(const std::string& code, const std::array<std::string, 3>& task,
                      const std::array<std::string, 2>& answers, const Marks& marks) {
  bool ne1 = false, ne2 = false, ne3 = false, nmog1 = false, nmog2 = false;
  std::string out1, out2;
  // The rule runs even when a checker judges below, as in the attempt itself. Its flags and
  // outputs are used only on the JudgeWithResult path.
  RunRule("DoAlg" + code, ne1, ne2, ne3, nmog1, nmog2, out1, out2, task[0], task[1], task[2]);

  Verdicts v;
  if (AnswerChecker checker = AnswerCheckerFor(code)) {
    bool verdict2 = false;
    // Both "не могу" arguments get the single nmog mark, and v.out1 is passed for the checker's
    // first verdict.
    checker(marks.ne1, marks.ne2, marks.ne3, marks.nmog, marks.nmog, answers[0], answers[1],
            task[0], task[1], task[2], v.out1, verdict2);
    return v;  // the checker's second verdict is not read
  }
  return JudgeWithResult(code, {{ne1, ne2, ne3}, {nmog1, nmog2}, {out1, out2}}, answers, marks);
}

Verdicts JudgeWithResult(const std::string& code, const RuleResult& rule,
                         const std::array<std::string, 2>& answers, const Marks& marks) {
  Verdicts v;
  // NmogOut2 is never compared: a two-output box refuses both outputs together.
  const bool marksRight = marks.ne1 == rule.ne[0] && marks.ne2 == rule.ne[1] &&
                          marks.ne3 == rule.ne[2] && marks.nmog == rule.nmog[0];
  const Box* box = FindBox(code);
  // Output 1 is matched by letter set only when the catalogue has the box and it has
  // kLettersInAnyOrder. An unknown code falls back to SameText.
  const bool match1 = box && box->Has(kLettersInAnyOrder) ? SameLetters(answers[0], rule.out[0])
                                                          : SameText(answers[0], rule.out[0]);
  // A single wrong mark fails every output, whatever the answers.
  v.out1 = marksRight && match1;
  // For a one-output box, out2 keeps its default false.
  if (OutputCount(code) == 2) v.out2 = marksRight && SameText(answers[1], rule.out[1]);
  return v;
}

}  // namespace vornax

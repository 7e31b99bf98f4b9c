// Judging one hypothesis attempt: the workbench and `vornax-box judge` both call JudgeAttempt.
#pragma once

#include <array>
#include <string>

namespace vornax {

// The student's refusal marks: "не понимаю" on input 1..3, and one "не могу" for the box.
struct Marks {
  bool ne1 = false, ne2 = false, ne3 = false, nmog = false;
  bool operator==(const Marks&) const = default;
};

// true = "верно" beside that output. out2 is always false for a one-output box.
struct Verdicts {
  bool out1 = false, out2 = false;
  bool operator==(const Verdicts&) const = default;
};

// Letter-set match of box 21102: both empty, or the same length and every character of the
// answer, upper-cased, occurs somewhere in the upper-cased output. «ТОК» matches «кот»; so does
// «ккт» (a repeated letter needs only one partner); «ко» does not (shorter).
bool SameLetters(const std::string& answer, const std::string& output);

// The judging step of a hypothesis attempt on box `code` (a catalogue code; its second digit
// gives the number of outputs). The rule "DoAlg" + code is always run on the task first, as the
// attempt does. A box with an answer checker (AnswerCheckerFor) is judged by it on output 1;
// any other box output by output: the answer equals the rule's output (SameLetters on output 1
// of box 21102, case-insensitive equality otherwise) and every mark equals the rule's flag
// (input marks with NeInt1..3, the "не могу" mark with NmogOut1 for both outputs).
Verdicts JudgeAttempt(const std::string& code, const std::array<std::string, 3>& task,
                      const std::array<std::string, 2>& answers, const Marks& marks);

// What a box's rule gave on one set of inputs: its outputs and refusal flags.
struct RuleResult {
  std::array<bool, 3> ne{};
  std::array<bool, 2> nmog{};
  std::array<std::string, 2> out;
};

// The same judging, with the rule's result on the task already known (a teacher's box, whose
// rule ran away from the caller's thread). No answer checker is consulted: only built-in boxes
// have one.
Verdicts JudgeWithResult(const std::string& code, const RuleResult& rule,
                         const std::array<std::string, 2>& answers, const Marks& marks);

}  // namespace vornax

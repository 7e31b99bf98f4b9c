// Answer checkers of the seven boxes whose rule draws one of several right answers.
// Each is named in its box's registration row; AnswerCheckerFor reads it from there.
#pragma once

#include <string>

#include "box.h"

namespace vornax {

AnswerCheck CheckAnswer11316;
AnswerCheck CheckAnswer11318;
AnswerCheck CheckAnswer11319;
AnswerCheck CheckAnswer11320;
AnswerCheck CheckAnswer11321;
AnswerCheck CheckAnswer11322;
AnswerCheck CheckAnswer11325;

// The checker of box `code`, or nullptr when the box's answer is unique.
AnswerChecker AnswerCheckerFor(const std::string& code);

}  // namespace vornax

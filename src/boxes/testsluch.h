// Answer checkers of the seven boxes whose rule draws one of several right answers.
// Each is named in its box's registration row; AnswerCheckerFor reads it from there.
#pragma once

#include <string>

#include "box.h"

namespace vornax {

void CheckAnswer11316(CHECK_PARAMS);
void CheckAnswer11318(CHECK_PARAMS);
void CheckAnswer11319(CHECK_PARAMS);
void CheckAnswer11320(CHECK_PARAMS);
void CheckAnswer11321(CHECK_PARAMS);
void CheckAnswer11322(CHECK_PARAMS);
void CheckAnswer11325(CHECK_PARAMS);

// The checker of box `code`, or nullptr when the box's answer is unique.
AnswerChecker AnswerCheckerFor(const std::string& code);

}  // namespace vornax

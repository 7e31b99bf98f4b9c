// Answer checkers of boxes 11316, 11318, 11319, 11320, 11321, 11322 and 11325.
#include "testsluch.h"

namespace vornax {

AnswerChecker AnswerCheckerFor(const std::string& /*code*/) { return nullptr; }

}  // namespace vornax

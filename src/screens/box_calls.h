// The bench's calls of a teacher's box, answered away from the window's thread: the box runs in
// the box host with the student's deadline (kStudentCallDeadline), and draws from the session's
// random state that the call carries.
#pragma once

#include <memory>

#include "workbench/workbench_state.h"

namespace vornax {

class TeacherBox;

// Runs `call` on `box` (nullptr: the box is gone, every output "не могу" and no task). Blocks
// up to the student's deadline: call it on a work queue, never on the window's thread.
BoxAnswer AnswerBoxCall(const BoxCall& call, const std::shared_ptr<TeacherBox>& box);

}  // namespace vornax

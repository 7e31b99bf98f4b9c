#include "screens/box_calls.h"

#include <cstdio>

#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {

namespace {

// A box that failed says why on the terminal; the student sees "не могу".
void Tell(const std::optional<BoxProblem>& problem) {
  if (problem) std::fprintf(stderr, "vornax: %s\n", problem->Format().c_str());
}

}  // namespace

BoxAnswer AnswerBoxCall(const BoxCall& call, const std::shared_ptr<TeacherBox>& box) {
  BoxAnswer answer;
  answer.id = call.id;
  SeedRandom(call.random);  // this thread's source takes the session's place for the call
  if (call.kind == BoxCall::Kind::Rule) {
    if (!box) {
      answer.rule.nmog = {true, OutputCount(call.code) == 2};
    } else {
      BoxReply reply = box->Call(call.in, kStudentCallDeadline);
      Tell(reply.problem);
      answer.rule = {reply.ne, reply.nmog, std::move(reply.out)};
    }
  } else if (box) {
    BoxTask task = box->DrawTask(kStudentCallDeadline);
    Tell(task.problem);
    answer.task = std::move(task.in);
    answer.langs = std::move(task.lang);
  }
  answer.random = RandomState();
  return answer;
}

}  // namespace vornax

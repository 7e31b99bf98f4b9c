// Any bytes as a teacher's box file, and any bytes as the inputs of a loaded box: loading and
// running return, a failed box answers "не могу" with a reason, and nothing touches memory it
// should not (the build adds ASan and UBSan).
//
// The box host's handler runs in this process, without its fence: what is fuzzed is the Lua
// side and the program's reading of its answers.
//
// The first byte chooses how the rest is read: as a whole box file, or as the body of a rule
// inside a well-formed box (which reaches the helpers and the limits far sooner). After the first
// byte 0x00, the rest holds the inputs, split at further 0x00 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boxes/random.h"
#include "teacherboxes/box_host.h"
#include "teacherboxes/host_session.h"
#include "teacherboxes/teacher_boxes.h"

using namespace vornax;

namespace {

// The host's own handler in this process: the fuzzer sees the Lua side too.
std::string Answer(std::string_view request) {
  static HostSession session;
  return session.Answer(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool inProcess = (BoxHost::Shared().AnswerInProcess(Answer), true);
  (void)inProcess;
  if (size < 1) return 0;
  const bool whole = data[0] & 1;
  SeedRandom(data[0]);
  std::string text, in[3];
  size_t i = 1;
  for (; i < size && data[i] != 0; ++i) text += static_cast<char>(data[i]);
  int k = 0;
  for (++i; i < size; ++i) {
    if (data[i] == 0 && k < 2) {
      ++k;
      continue;
    }
    in[k] += static_cast<char>(data[i]);
  }
  if (!whole)
    text =
        "return { code = \"21190\", name = \"x\", inputs = 2, outputs = 2, level = 1,\n"
        "rule = function(a, b)\n" +
        text + "\nend,\ntasks = function() return random_word(), \"b\" end }";
  std::vector<BoxProblem> problems;
  auto box = LoadBoxText(text, "fuzz.vbox", problems);
  if (!box) {
    if (problems.empty()) std::abort();  // refused without a reason
    return 0;
  }
  const BoxReply r = box->Call({in[0], in[1], in[2]});
  for (int j = box->Inputs(); j < 3; ++j)
    if (r.ne[j]) std::abort();  // a flag on an input the box does not have
  for (int j = 0; j < 2; ++j) {
    if (j >= box->Outputs() && (r.nmog[j] || !r.out[j].empty())) std::abort();
    if (r.nmog[j] && !r.out[j].empty()) std::abort();  // a refusal with an answer
  }
  const BoxTask t = box->DrawTask();
  if (t.problem && !(t.in[0].empty() && t.in[1].empty())) std::abort();
  return 0;
}

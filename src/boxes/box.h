// The two procedure types every box implements, and the answer checker type.
#pragma once

#include <string>

#include "helpers.h"
#include "random.h"
#include "testy_data.h"

namespace vornax {

// NeInt1..3: input k is not acceptable ("не понимаю"); NmogOut1..2: output k cannot be
// produced ("не могу"). Every rule first clears all of its results.
using BoxRule = void (*)(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
                         std::string& Out1, std::string& Out2, const std::string& In1,
                         const std::string& In2, const std::string& In3);

// A test task for hypothesis checking: the inputs and their alphabet tags ("Rus"/"Lat").
using TestGenerator = void (*)(std::string& In1, std::string& In2, std::string& In3,
                               std::string& Lang1, std::string& Lang2, std::string& Lang3);

// Judges a student's answer for a box with several right answers. NmogMark is passed twice;
// only the first is read.
using AnswerChecker = void (*)(bool NeMark1, bool NeMark2, bool NeMark3, bool NmogMark,
                               bool NmogMark2, const std::string& Answer1,
                               const std::string& Answer2, const std::string& In1,
                               const std::string& In2, const std::string& In3, bool& Verdict1,
                               bool& Verdict2);

}  // namespace vornax

// Parameter lists for defining rules, generators and checkers without repeating them.
#define RULE_PARAMS                                                                            \
  [[maybe_unused]] bool &NeInt1, [[maybe_unused]] bool &NeInt2, [[maybe_unused]] bool &NeInt3, \
      [[maybe_unused]] bool &NmogOut1, [[maybe_unused]] bool &NmogOut2,                        \
      [[maybe_unused]] std::string &Out1, [[maybe_unused]] std::string &Out2,                  \
      [[maybe_unused]] const std::string &In1, [[maybe_unused]] const std::string &In2,        \
      [[maybe_unused]] const std::string &In3
#define TEST_PARAMS                                                           \
  [[maybe_unused]] std::string &In1, [[maybe_unused]] std::string &In2,       \
      [[maybe_unused]] std::string &In3, [[maybe_unused]] std::string &Lang1, \
      [[maybe_unused]] std::string &Lang2, [[maybe_unused]] std::string &Lang3
#define CHECK_PARAMS                                                                            \
  [[maybe_unused]] bool NeMark1, [[maybe_unused]] bool NeMark2, [[maybe_unused]] bool NeMark3,  \
      [[maybe_unused]] bool NmogMark, [[maybe_unused]] bool NmogMark2,                          \
      [[maybe_unused]] const std::string &Answer1, [[maybe_unused]] const std::string &Answer2, \
      [[maybe_unused]] const std::string &In1, [[maybe_unused]] const std::string &In2,         \
      [[maybe_unused]] const std::string &In3, [[maybe_unused]] bool &Verdict1,                 \
      [[maybe_unused]] bool &Verdict2

// First step of every rule and of every generator that draws its own task.
#define CLEAR_RULE_RESULTS() \
  ClearRuleResults(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2)
#define CLEAR_TEST_RESULTS() ClearTestResults(In1, In2, In3, Lang1, Lang2, Lang3)

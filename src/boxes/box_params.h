// Inside the box library only: the parameter lists of rules, generators and checkers, and
// their first steps, so that the group files define them without repeating the lists.
#pragma once

#include "box.h"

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

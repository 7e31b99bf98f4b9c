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
using AnswerCheck = void(bool NeMark1, bool NeMark2, bool NeMark3, bool NmogMark, bool NmogMark2,
                         const std::string& Answer1, const std::string& Answer2,
                         const std::string& In1, const std::string& In2, const std::string& In3,
                         bool& Verdict1, bool& Verdict2);
using AnswerChecker = AnswerCheck*;

}  // namespace vornax

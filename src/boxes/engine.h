// The dispatchers through which the program reaches a box: by name, compared byte for byte.
#pragma once

#include <string>

#include "box.h"
#include "registry.h"

namespace vornax {

// The rule "DoAlg" + code and the generator "DoTest" + code of a registered box; nullptr for
// any other name.
BoxRule FindRule(const std::string& name);
TestGenerator FindTest(const std::string& name);

// Empties Out1 and Out2, then runs the rule named `name`. An unknown name calls nothing and
// leaves the flags as the caller passed them.
void RunRule(const std::string& name, bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1,
             bool& NmogOut2, std::string& Out1, std::string& Out2, const std::string& In1,
             const std::string& In2, const std::string& In3);

// Empties all six results, then runs the generator named `name`, if any.
void RunTest(const std::string& name, std::string& In1, std::string& In2, std::string& In3,
             std::string& Lang1, std::string& Lang2, std::string& Lang3);

}  // namespace vornax

// The dispatchers through which the program reaches a box: by name, compared byte for byte.
#pragma once

#include <span>
#include <string>

#include "box.h"
#include "myalg.h"
#include "testy.h"

namespace vornax {

std::span<const RuleEntry> RuleTable();
std::span<const TestEntry> TestTable();

BoxRule FindRule(const std::string& name);        // nullptr when no entry has this name
TestGenerator FindTest(const std::string& name);  // nullptr when no entry has this name
bool IsBuilt(const std::string& code);            // both DoAlg<code> and DoTest<code> exist

// Empties Out1 and Out2, then runs the rule named `name`. An unknown name calls nothing and
// leaves the flags as the caller passed them.
void RunRule(const std::string& name, bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1,
             bool& NmogOut2, std::string& Out1, std::string& Out2, const std::string& In1,
             const std::string& In2, const std::string& In3);

// Empties all six results, then runs the generator named `name`, if any.
void RunTest(const std::string& name, std::string& In1, std::string& In2, std::string& In3,
             std::string& Lang1, std::string& Lang2, std::string& Lang3);

}  // namespace vornax

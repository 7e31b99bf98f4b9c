// Rule of box 32101.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules321() { return {}; }

}  // namespace vornax

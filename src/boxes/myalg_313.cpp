// Rule of box 31301.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules313() { return {}; }

}  // namespace vornax

// Rule of box 32301.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules323() { return {}; }

}  // namespace vornax

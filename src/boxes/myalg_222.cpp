// Rule of box 22201.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules222() { return {}; }

}  // namespace vornax

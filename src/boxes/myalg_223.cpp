// Rule of box 22301.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules223() { return {}; }

}  // namespace vornax

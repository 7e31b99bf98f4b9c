// Rule of box 21301.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules213() { return {}; }

}  // namespace vornax

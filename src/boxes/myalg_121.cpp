// Rules of boxes 12101–12104.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules121() { return {}; }

}  // namespace vornax

// Rules of boxes 21211–21219.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules212b() { return {}; }

}  // namespace vornax

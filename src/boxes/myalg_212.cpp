// Rules of boxes 21201–21210.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules212() { return {}; }

}  // namespace vornax

// Rules of boxes 12301–12304.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules123() { return {}; }

}  // namespace vornax

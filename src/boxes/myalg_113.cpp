// Rules of boxes 11301–11313.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules113() { return {}; }

}  // namespace vornax

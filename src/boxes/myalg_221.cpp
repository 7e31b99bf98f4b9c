// Rules of boxes 22101–22107.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules221() { return {}; }

}  // namespace vornax

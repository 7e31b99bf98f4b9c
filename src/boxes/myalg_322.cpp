// Rules of boxes 32201–32202.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules322() { return {}; }

}  // namespace vornax

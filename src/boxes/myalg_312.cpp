// Rules of boxes 31201–31202.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules312() { return {}; }

}  // namespace vornax

// Rules of boxes 12201–12202.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules122() { return {}; }

}  // namespace vornax

// Rules of boxes 21101–21116.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules211() { return {}; }

}  // namespace vornax

// Rules of boxes 11314–11326.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules113b() { return {}; }

}  // namespace vornax

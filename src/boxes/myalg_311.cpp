// Rules of boxes 31101–31102.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules311() { return {}; }

}  // namespace vornax

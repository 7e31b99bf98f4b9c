// Rules of boxes 11201–11217.
#include "myalg.h"

namespace vornax {

std::span<const RuleEntry> Rules112() { return {}; }

}  // namespace vornax

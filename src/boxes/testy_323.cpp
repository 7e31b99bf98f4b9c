// Test generator of box 32301.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests323() { return {}; }

}  // namespace vornax

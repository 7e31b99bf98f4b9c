// Test generators of boxes 12101–12104.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests121() { return {}; }

}  // namespace vornax

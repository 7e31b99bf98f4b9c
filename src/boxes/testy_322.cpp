// Test generators of boxes 32201–32202.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests322() { return {}; }

}  // namespace vornax

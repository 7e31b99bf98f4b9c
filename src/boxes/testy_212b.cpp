// Test generators of boxes 21211–21219.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests212b() { return {}; }

}  // namespace vornax

// Test generators of boxes 12201–12202.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests122() { return {}; }

}  // namespace vornax

// Test generators of boxes 21201–21210.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests212() { return {}; }

}  // namespace vornax

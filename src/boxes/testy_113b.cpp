// Test generators of boxes 11314–11326.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests113b() { return {}; }

}  // namespace vornax

// Test generators of boxes 31101–31102.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests311() { return {}; }

}  // namespace vornax

// Test generators of boxes 22101–22107.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests221() { return {}; }

}  // namespace vornax

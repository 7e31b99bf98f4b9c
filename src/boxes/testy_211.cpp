// Test generators of boxes 21101–21116.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests211() { return {}; }

}  // namespace vornax

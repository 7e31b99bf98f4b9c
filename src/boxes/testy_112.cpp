// Test generators of boxes 11201–11217.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests112() { return {}; }

}  // namespace vornax

// Test generators of boxes 31201–31202.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests312() { return {}; }

}  // namespace vornax

// Test generator of box 21301.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests213() { return {}; }

}  // namespace vornax

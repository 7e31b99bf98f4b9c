// Test generator of box 32101.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests321() { return {}; }

}  // namespace vornax

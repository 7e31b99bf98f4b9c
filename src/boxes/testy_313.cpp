// Test generator of box 31301.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests313() { return {}; }

}  // namespace vornax

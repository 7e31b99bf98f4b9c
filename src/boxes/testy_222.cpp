// Test generator of box 22201.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests222() { return {}; }

}  // namespace vornax

// Test generator of box 22301.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests223() { return {}; }

}  // namespace vornax

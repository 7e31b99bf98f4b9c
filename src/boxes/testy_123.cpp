// Test generators of boxes 12301–12304.
#include "testy.h"

namespace vornax {

std::span<const TestEntry> Tests123() {
  return {};
}

}  // namespace vornax

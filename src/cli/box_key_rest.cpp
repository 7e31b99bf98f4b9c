/*
 * Supplies OtherKeys(), a span over box keys built once on the first call.
 */
#include "box_key.h"

namespace vornax {

// The vector is a function-local static, built once on the first call, so the span returned stays
// valid for the rest of the program.
std::span<const BoxKey> OtherKeys() {
  static const std::vector<BoxKey> keys = {
  };
  return keys;
}

}  // namespace vornax

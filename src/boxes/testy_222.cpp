// Test generator of box 22201.
#include "testy.h"

namespace vornax {

void DoTest22201(TEST_PARAMS) {
  PASS_TEST(DoTest22101);
}

std::span<const TestEntry> Tests222() {
  static constexpr TestEntry kTable[] = {
      {"DoTest22201", DoTest22201},
  };
  return kTable;
}

}  // namespace vornax

// Test generators of boxes 12301–12304: the tasks of box 11311 (texts, numbers up to 999,
// −99..99 and up to ten digits).
#include "testy.h"

namespace vornax {

void DoTest12301(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest12302(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest12303(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest12304(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}

std::span<const TestEntry> Tests123() {
  static constexpr TestEntry kTable[] = {
      {"DoTest12301", DoTest12301},
      {"DoTest12302", DoTest12302},
      {"DoTest12303", DoTest12303},
      {"DoTest12304", DoTest12304},
  };
  return kTable;
}

}  // namespace vornax

// Test generators of boxes 11314–11326.
#include "testy.h"

namespace vornax {

// Numbers of up to ten digits, bare or signed, and texts.
void DoTest11314(TEST_PARAMS) {
  PASS_TEST(DoTest11216);
}

// Two times in three a number up to 999, bare, with «-» or with «+»; otherwise any text of
// 0..27 characters.
void DoTest11315(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  if (Random(3) == 2) {
    RandomText(In1, Lang1, Random(28));
    return;
  }
  static const char* const kSigns[4] = {"", "", "-", "+"};
  const char* sign = kSigns[Random(4)];
  In1 = sign + std::to_string(RandomNumber3());
  Lang1 = "Rus";
}

// A third any Russian letter, a third one of the ten letters that begin number names, and a
// third something else: a text, a Latin letter, a symbol or a number.
void DoTest11316(TEST_PARAMS) {
  CLEAR_TEST_RESULTS();
  switch (Random(3)) {
    case 0:
      switch (Random(4)) {
        case 0:
          RandomText(In1, Lang1, Random(28));
          break;
        case 1:
          In1 = std::string(1, RandomLatLetter());
          Lang1 = "Lat";
          break;
        case 2:
          In1 = std::string(1, RandomSymbol());
          Lang1 = "Lat";
          break;
        default:
          In1 = std::to_string(RandomNumber3());
          Lang1 = "Rus";
      }
      break;
    case 1:
      In1 = std::string(1, RandomRusLetter());
      Lang1 = "Rus";
      break;
    default: {
      // в В д Д м М н Н о О п П с С т Т ч Ч ш Ш
      static const char kNamed[] =
          "\xE2\xC2\xE4\xC4\xEC\xCC\xED\xCD\xEE\xCE\xEF\xCF\xF1\xD1\xF2\xD2\xF7\xD7\xF8\xD8";
      In1 = std::string(1, kNamed[Random(20)]);
      Lang1 = "Rus";
    }
  }
}

void DoTest11317(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11318(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11319(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11320(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11321(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11322(TEST_PARAMS) {
  PASS_TEST(DoTest11315);
}
void DoTest11323(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest11324(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}
void DoTest11325(TEST_PARAMS) {
  PASS_TEST(DoTest11313);
}
void DoTest11326(TEST_PARAMS) {
  PASS_TEST(DoTest11311);
}

std::span<const TestEntry> Tests113b() {
  static constexpr TestEntry kTable[] = {
      {"DoTest11314", DoTest11314}, {"DoTest11315", DoTest11315}, {"DoTest11316", DoTest11316},
      {"DoTest11317", DoTest11317}, {"DoTest11318", DoTest11318}, {"DoTest11319", DoTest11319},
      {"DoTest11320", DoTest11320}, {"DoTest11321", DoTest11321}, {"DoTest11322", DoTest11322},
      {"DoTest11323", DoTest11323}, {"DoTest11324", DoTest11324}, {"DoTest11325", DoTest11325},
      {"DoTest11326", DoTest11326},
  };
  return kTable;
}

}  // namespace vornax

// Test generators of boxes 11314–11326; their rules and registration rows are in myalg_113b.cpp.
#include "boxes/box_params.h"
#include "boxes/cp1251_literal.h"
#include "boxes/testy.h"

namespace vornax {

// Numbers of up to ten digits, bare or signed, and texts.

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
      static constexpr const char* kNamed = Cp1251<"вВдДмМнНоОпПсСтТчЧшШ">;
      In1 = std::string(1, kNamed[Random(20)]);
      Lang1 = "Rus";
    }
  }
}

}  // namespace vornax

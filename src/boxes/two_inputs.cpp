/*
 * Shared helpers for the two-input boxes. ThreeDigitPair runs the pair check before the digit
 * limit, so a text that is not a number never reaches NumberValue. The Random helpers build test
 * texts of one alphabet.
 */
#include "two_inputs.h"

#include "checks.h"
#include "helpers.h"
#include "random.h"
#include "testy_data.h"

namespace vornax {

bool PairFails(bool& NeInt1, bool& NeInt2, bool bad1, bool bad2) {
  NeInt1 = bad1;
  NeInt2 = bad2;
  return bad1 || bad2;
}

bool ThreeDigitPair(bool& NeInt1, bool& NeInt2, bool& NmogOut1, const std::string& In1,
                    const std::string& In2, int& a, int& b) {
  if (PairFails(NeInt1, NeInt2, BadInteger(In1), BadInteger(In2))) return false;
  // Reached only when both texts passed BadInteger; a and b are left untouched when this refuses.
  if (Refuse(DigitCount(In1) > 3 || DigitCount(In2) > 3, NmogOut1)) return false;
  a = static_cast<int>(NumberValue(In1));
  b = static_cast<int>(NumberValue(In2));
  return true;
}

void RandomMixedOf(const std::string& tag, std::string& text, int n) {
  // Any tag other than "Rus" gets Latin text, not only "Lat".
  if (tag == "Rus") {
    RandomRusMixed(text, n);
  } else {
    RandomLatMixed(text, n);
  }
}

void Surround(std::string& text, std::string& text_tag, const std::string& middle,
              const std::string& tag, int max_edge) {
  std::string before, after;
  // The two edges are drawn separately, so middle may sit at either end or anywhere between.
  RandomMixedOf(tag, before, Random(max_edge));
  RandomMixedOf(tag, after, Random(max_edge));
  text = before + middle + after;
  text_tag = tag;
}

}  // namespace vornax

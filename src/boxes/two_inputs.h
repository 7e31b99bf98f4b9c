// Checks, number reading and task pieces shared by the boxes with two inputs.
#pragma once

#include <cstdint>
#include <string>

#include "boxes/helpers.h"

namespace vornax {

// Pair check: each input judged on its own, every failing one gets its flag. True when either
// failed; the box then stops with Out1 empty.
bool PairFails(bool& NeInt1, bool& NeInt2, bool bad1, bool bad2);

// Two whole numbers of at most three digits: a text that BadInteger rejects flags its input
// (pair check); then a fourth digit in either refuses with NmogOut1. True when a and b
// (−999..999) are read and the box goes on.
bool ThreeDigitPair(bool& NeInt1, bool& NeInt2, bool& NmogOut1, const std::string& In1,
                    const std::string& In2, int& a, int& b);

// Test tasks: n characters of the alphabet named by `tag` ("Rus" or "Lat"), Russian or Latin
// letters mixed with symbols.
void RandomMixedOf(const std::string& tag, std::string& text, int n);

// Test tasks: `middle` with mixed texts of 0..max_edge-1 characters of its alphabet drawn
// before and after it; the result carries the same tag.
void Surround(std::string& text, std::string& text_tag, const std::string& middle,
              const std::string& tag, int max_edge);

}  // namespace vornax

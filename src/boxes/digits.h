// Digit counts and values of number texts that BadCardinal, BadPositive or BadInteger has
// already accepted. A value is read only after its digit count is within the box's limit.
#pragma once

#include <cstdint>
#include <string>

#include "boxes/helpers.h"

namespace vornax {

// Value of one digit character: '7' → 7.
inline int DigitValue(char c) {
  return c - '0';
}

// Sum of the digits of a text made of digits only: «509» → 14.
inline int DigitSum(const std::string& digits) {
  int sum = 0;
  for (char c : digits) sum += DigitValue(c);
  return sum;
}

}  // namespace vornax

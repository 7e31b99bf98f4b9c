// Digit counts and values of number texts that BadCardinal, BadPositive or BadInteger has
// already accepted. A value is read only after its digit count is within the box's limit.
#pragma once

#include <cstdint>
#include <string>

namespace vornax {

// Value of one digit character: '7' → 7.
inline int DigitValue(char c) {
  return c - '0';
}

// Digits of a checked number text, a leading "+" or "-" not counted: «-120» → 3.
inline int DigitCount(const std::string& s) {
  const bool sign = !s.empty() && (s[0] == '+' || s[0] == '-');
  return static_cast<int>(s.size()) - (sign ? 1 : 0);
}

// Value of a checked number text of at most 18 digits, its sign honoured: «-120» → -120.
inline int64_t NumberValue(const std::string& s) {
  const bool sign = !s.empty() && (s[0] == '+' || s[0] == '-');
  int64_t v = 0;
  for (size_t i = sign ? 1 : 0; i < s.size(); ++i) v = v * 10 + DigitValue(s[i]);
  return !s.empty() && s[0] == '-' ? -v : v;
}

// Sum of the digits of a text made of digits only: «509» → 14.
inline int DigitSum(const std::string& digits) {
  int sum = 0;
  for (char c : digits) sum += DigitValue(c);
  return sum;
}

}  // namespace vornax

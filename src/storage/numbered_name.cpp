/*
 * Builds and parses copy names of the form "stem (n)", where n = 1 is the bare stem.
 */
#include "storage/numbered_name.h"

namespace vornax {

std::string NumberSuffix(int n) {
  return n == 1 ? std::string() : " (" + std::to_string(n) + ")";
}

std::string NumberedName(const std::string& stem, int n) {
  return stem + NumberSuffix(n);
}

int NumberOfName(const std::string& name, const std::string& stem) {
  if (name.compare(0, stem.size(), stem) != 0) return 0;
  const std::string rest = name.substr(stem.size());
  if (rest.empty()) return 1;
  // A rest of 4 to 8 bytes is " (", one to five digits and ")": "22106 (12)" leaves " (12)", which
  // gives 12.
  if (rest.size() < 4 || rest.size() > 8 || rest.compare(0, 2, " (") != 0 || rest.back() != ')')
    return 0;
  const std::string digits = rest.substr(2, rest.size() - 3);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return 0;
  return std::stoi(digits);
}

}  // namespace vornax

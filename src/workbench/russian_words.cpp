#include "workbench/russian_words.h"

#include <cstdio>
#include <iterator>

namespace vornax {

const char* RussianPlural(std::uint64_t n, const char* one, const char* few, const char* many) {
  const std::uint64_t tens = n % 100, units = n % 10;
  if (tens >= 11 && tens <= 14) return many;
  if (units == 1) return one;
  if (units >= 2 && units <= 4) return few;
  return many;
}

std::string RussianDataSize(std::uint64_t bytes) {
  if (bytes < 1024)
    return std::to_string(bytes) + " " + RussianPlural(bytes, "байт", "байта", "байт");
  static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  // 1023.95 КБ would print as "1024,0 КБ": such a size is shown in the next unit.
  while (value >= 1023.95 && unit + 1 < static_cast<int>(std::size(kUnits))) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = ',';  // whatever the C library's locale
  return s + " " + kUnits[unit];
}

}  // namespace vornax

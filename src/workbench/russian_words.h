// Russian words that agree with a number, in UTF-8: what a file dialog or a message says
// about a count ("1 байт", "2 байта", "47 байт").
#pragma once

#include <cstdint>
#include <string>

namespace vornax {

// The form of a noun for `n`: `one` for 1, 21, 101 …; `few` for 2–4, 22–24 …; `many` for
// 0, 5–20, 25–30, 111–114 ….
const char* RussianPlural(std::uint64_t n, const char* one, const char* few, const char* many);

// A file's size: under 1024 bytes the exact count with its word ("47 байт"), above it one
// decimal of the largest binary unit that fits, with a decimal comma ("2,9 КБ", "1,0 МБ").
std::string RussianDataSize(std::uint64_t bytes);

}  // namespace vornax

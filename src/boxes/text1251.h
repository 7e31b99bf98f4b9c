// Windows-1251 texts: upper case, and conversion to and from UTF-8 at the program's edges.
#pragma once

#include <optional>
#include <string>

namespace vornax {

// Windows-1251 upper case: a-z, а-я and ё are raised; every other byte stays.
char UpCase(char c);
std::string UpCase(const std::string& s);

// Two texts equal after both are upper-cased; nothing is trimmed.
bool SameText(const std::string& a, const std::string& b);

// Windows-1251 bytes to UTF-8. Every byte has a meaning (0x98 maps to U+0098).
std::string Cp1251ToUtf8(const std::string& s);

// UTF-8 to Windows-1251. On failure the result is empty and `bad` (if given) names the
// offending character as UTF-8 text, or describes the broken byte sequence.
std::optional<std::string> Utf8ToCp1251(const std::string& s, std::string* bad = nullptr);

// A UTF-8 text for a terminal or a window: control characters (C0, DEL, and the C1 controls
// U+0080..U+009F, which some terminals obey as escape sequences) made visible as \xNN, so that
// a text from a file can never move the cursor, change colours or retitle a window.
std::string VisibleControls(const std::string& utf8);

}  // namespace vornax

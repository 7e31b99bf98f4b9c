// The names of a series of files or folders of one stem, as a file manager numbers copies:
// "22106", "22106 (2)", "22106 (3)", …
#pragma once

#include <string>

namespace vornax {

// "" for the first of a series, " (n)" for the n-th after it.
std::string NumberSuffix(int n);
// `stem` for n = 1, "stem (n)" after it.
std::string NumberedName(const std::string& stem, int n);
// Which name of the series of `stem` `name` is: 1 for the stem itself, n for "stem (n)" (n of
// at most five digits, no leading zero), 0 for a name of no such form.
int NumberOfName(const std::string& name, const std::string& stem);

}  // namespace vornax

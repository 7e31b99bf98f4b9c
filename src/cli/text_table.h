// Text tables for a terminal: UTF-8 cells aligned in columns, paths shortened from the left and
// long texts wrapped, so that the teacher's commands fit the terminal.
#pragma once

#include <string>
#include <vector>

namespace vornax {

// Width of UTF-8 text on a terminal: one column per code point (the texts are Windows-1251
// letters, digits and signs, none of them wide).
size_t Width(const std::string& utf8);
std::string PadRight(const std::string& s, size_t width);

// Rows of cells as aligned columns, " | " between them, a rule under the first row. A column
// is never wider than `cap` for the alignment's sake; a longer cell just pushes its row.
std::string Aligned(const std::vector<std::vector<std::string>>& rows, size_t cap = 40);

// How a cell longer than its column is cut: a path loses its left part, a name its end.
enum class Cut { None, Left, Right };

// Rows whose column c is at most widths[c] wide (0: as wide as its cells): a longer cell is cut
// as cuts[c] says, a longer cell of the last column is wrapped onto lines of its own under that
// column.
std::string Fitted(const std::vector<std::vector<std::string>>& rows,
                   const std::vector<size_t>& widths, const std::vector<Cut>& cuts);

// "/home/t/class/7А/Иванов/11101.pro" in 20 columns: "…/Иванов/11101.pro".
std::string ShortenLeft(const std::string& utf8, size_t width);
// "Константинопольская Александра" in 20 columns: "Константинопольская…".
std::string ShortenRight(const std::string& utf8, size_t width);

// A file name for a terminal: control characters made visible, like the files' own texts.
std::string PrintablePath(const std::string& path);

}  // namespace vornax

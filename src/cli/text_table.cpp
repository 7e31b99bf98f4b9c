/*
 * Lays out UTF-8 text on a terminal by counting one column per code point. Width and PadRight
 * measure and fill cells, and Aligned lines up rows under a rule. ShortenLeft and ShortenRight cut
 * a cell to a width behind an ellipsis. Fitted combines these helpers: it shortens every column
 * but the last to its limit and wraps the last column over extra lines marked "| ". PrintablePath
 * hands file names to VisibleControls.
 */
#include "cli/text_table.h"

#include <algorithm>

#include "boxes/text1251.h"

namespace vornax {

namespace {

bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `width` columns of `utf8` and the rest, cut at a blank when there is one.
std::pair<std::string, std::string> SplitAt(const std::string& utf8, size_t width) {
  // Advances whole code points until `width` columns are taken, so a cut never splits a multi-byte
  // letter.
  size_t bytes = 0, cols = 0;
  while (bytes < utf8.size() && cols < width) {
    ++bytes;
    while (bytes < utf8.size() && Continuation(utf8[bytes])) ++bytes;
    ++cols;
  }
  if (bytes >= utf8.size()) return {utf8, ""};
  // rfind from the cut finds the nearest blank at or before it. With "один два" and width 6, the
  // cut falls inside "два", so the head becomes "один" and the rest "два". With no usable blank,
  // the cut stays exact.
  const size_t blank = utf8.rfind(' ', bytes);
  if (blank != std::string::npos && blank > 0 && utf8[bytes] != ' ')
    bytes = blank + 1;
  else if (utf8[bytes] == ' ')
    ++bytes;
  std::string head = utf8.substr(0, bytes);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return {head, utf8.substr(bytes)};
}

}  // namespace

size_t Width(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Continuation(c); }));
}

std::string PadRight(const std::string& s, size_t width) {
  const size_t w = Width(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

std::string Aligned(const std::vector<std::vector<std::string>>& rows, size_t cap) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], std::min(Width(row[c]), cap));
  }
  std::string s;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (c) line += " | ";
      line += c + 1 < rows[r].size() ? PadRight(rows[r][c], widths[c]) : rows[r][c];
    }
    s += line + "\n";
    if (r == 0) {
      std::string rule;
      for (size_t c = 0; c < widths.size(); ++c)
        rule += (c ? "-+-" : "") + std::string(widths[c], '-');
      s += rule + "\n";
    }
  }
  return s;
}

std::string ShortenLeft(const std::string& utf8, size_t width) {
  const size_t w = Width(utf8);
  // A width of 0 leaves the text whole, as does text that already fits.
  if (w <= width || width == 0) return utf8;
  // The ellipsis takes one column, so width-1 columns are kept from the end. "abcdefgh" at width 5
  // drops four code points and gives "…efgh".
  size_t drop = w - (width - 1), at = 0;
  while (drop > 0 && at < utf8.size()) {
    ++at;
    while (at < utf8.size() && Continuation(utf8[at])) ++at;
    --drop;
  }
  return "…" + utf8.substr(at);
}

std::string ShortenRight(const std::string& utf8, size_t width) {
  if (Width(utf8) <= width || width == 0) return utf8;
  size_t at = 0;
  // Keeps width-1 code points, then drops trailing blanks before the ellipsis, so the result can
  // be narrower than `width`.
  for (size_t kept = 0; kept + 1 < width && at < utf8.size(); ++kept) {
    ++at;
    while (at < utf8.size() && Continuation(utf8[at])) ++at;
  }
  std::string head = utf8.substr(0, at);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + "…";
}

std::string Fitted(const std::vector<std::vector<std::string>>& rows,
                   const std::vector<size_t>& limits, const std::vector<Cut>& cuts) {
  std::vector<std::vector<std::string>> cut = rows;
  const size_t columns = limits.size();
  for (auto& row : cut) {
    // Every row is padded or cut to as many cells as there are limits.
    row.resize(columns);
    for (size_t c = 0; c + 1 < columns; ++c) {
      // A limit of 0, or a column with no cut listed, keeps its cells whole, and such a cell may
      // push its row past the column.
      if (!limits[c] || c >= cuts.size()) continue;
      if (cuts[c] == Cut::Left) row[c] = ShortenLeft(row[c], limits[c]);
      if (cuts[c] == Cut::Right) row[c] = ShortenRight(row[c], limits[c]);
    }
  }
  std::vector<size_t> widths(columns, 0);
  for (const auto& row : cut)
    for (size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], Width(row[c]));
  for (size_t c = 0; c < columns; ++c)
    if (limits[c]) widths[c] = std::min(widths[c], limits[c]);
  size_t indent = 0;
  // indent is where the last column starts: every earlier width plus three for each " | ". Widths
  // 10 and 4 give 20.
  for (size_t c = 0; c + 1 < columns; ++c) indent += widths[c] + 3;
  // A limit of 0 on the last column means it never wraps.
  const size_t last = columns ? limits[columns - 1] : 0;
  std::string s;
  for (size_t r = 0; r < cut.size(); ++r) {
    std::string line, rest;
    for (size_t c = 0; c < columns; ++c) {
      if (c) line += " | ";
      if (c + 1 < columns) {
        line += PadRight(cut[r][c], widths[c]);
      } else if (last && Width(cut[r][c]) > last) {
        auto [head, tail] = SplitAt(cut[r][c], last);
        line += head;
        rest = tail;
      } else {
        line += cut[r][c];
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    s += line + "\n";
    while (!rest.empty()) {
      auto [head, tail] = SplitAt(rest, last);
      // Continuation lines put "| " two columns before the indent, so the wrapped text starts
      // where the last cell did. With an indent of 20, that is 18 blanks.
      std::string more = std::string(indent >= 2 ? indent - 2 : 0, ' ') + "| " + head;
      s += more + "\n";
      rest = tail;
    }
    if (r == 0) {
      std::string rule;
      for (size_t c = 0; c < columns; ++c) rule += (c ? "-+-" : "") + std::string(widths[c], '-');
      s += rule + "\n";
    }
  }
  return s;
}

std::string PrintablePath(const std::string& path) {
  return VisibleControls(path);
}

}  // namespace vornax

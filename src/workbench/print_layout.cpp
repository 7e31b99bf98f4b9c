/*
 * Turns a protocol table into printed lines and places them on pages. PrintLines builds the text.
 * LayOutPrint derives the line base L0, the lines per page N and the step S from the font and page
 * metrics. It then walks the lines, opening a new page with its own header once N − 4 lines follow
 * the current one's header.
 */
#include "print_layout.h"

#include <cstdint>

#include "workbench_texts.h"

namespace vornax {

namespace {

constexpr int kHeaderX = 50;
constexpr int kLineX = 20;
constexpr int kPageHeaderY = 20;
constexpr int kLineGap = 10;       // N = page height div (L0 + 10)
constexpr int kReservedLines = 4;  // a page counts at most N − 4 lines

}  // namespace

std::vector<std::string> PrintLines(ProtocolKind kind, const std::string& code,
                                    const ProtocolTable& table) {
  std::vector<std::string> lines;
  lines.push_back((kind == ProtocolKind::Checking ? kPrintHeaderHypothesis : kPrintHeaderTesting) +
                  code);
  for (int row = 1; row <= table.AttemptCount(); ++row) {
    lines.emplace_back();
    for (std::string& line : AttemptLines(table, row)) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// L0 without a bound: 64 bits hold the product of any two ints.
std::int64_t LineBase64(int points, int dpi) {
  const std::int64_t product = static_cast<std::int64_t>(points) * dpi;
  std::int64_t q = product / 72;
  const std::int64_t r = product % 72;
  // Rounds half to even. 3 pt at 12 dpi gives 36, so q is 0 with remainder 36 and stays 0. 9 pt
  // gives 108, so q is 1 with remainder 36 and becomes 2.
  if (r > 36 || (r == 36 && q % 2 != 0)) ++q;
  return q;
}

}  // namespace

int PrintLineBase(int points, int dpi) {
  const std::int64_t base = LineBase64(points, dpi);
  // Clamps into int, so a huge font times resolution does not wrap.
  return base > INT32_MAX ? INT32_MAX : base < INT32_MIN ? INT32_MIN : static_cast<int>(base);
}

PrintLayout LayOutPrint(const std::vector<std::string>& lines, int points, int dpi,
                        int pageHeight) {
  PrintLayout layout;
  if (points < 1 || dpi < 1 || pageHeight < 1) {
    layout.status = PrintStatus::BadMetrics;
    return layout;
  }
  layout.lineBase = PrintLineBase(points, dpi);
  // Uses the unclamped 64-bit L0, so adding 10 cannot overflow. A room taller than the page gives
  // N = 0.
  const std::int64_t lineRoom = LineBase64(points, dpi) + kLineGap;
  layout.linesPerPage = lineRoom > pageHeight ? 0 : static_cast<int>(pageHeight / lineRoom);
  if (layout.linesPerPage - kReservedLines < 1) {  // N = 0 would divide by zero below
    layout.status = PrintStatus::FontTooLarge;
    return layout;
  }
  // For example, 10 pt at 96 dpi on a page of 1100 gives L0 13, room 23, N 47 and S 23, so 43
  // lines follow each page header.
  layout.lineStep = pageHeight / layout.linesPerPage;

  const int maxOnPage = layout.linesPerPage - kReservedLines;
  const int step = layout.lineStep;
  int page = 1;
  int y = 0;
  int onPage = 0;
  auto nextPrintLine = [&] {
    y += step;
    ++onPage;
    // Once a page holds its header and N − 4 further lines, the next page opens at once, even if
    // no line follows. Its "Страница" header counts as its first line.
    if (onPage <= maxOnPage) return;
    ++page;
    y = kPageHeaderY;
    layout.items.push_back({page, kHeaderX, y, kPageHeader + std::to_string(page)});
    y += step;
    onPage = 1;
  };

  for (std::size_t i = 0; i < lines.size(); ++i) {
    layout.items.push_back({page, i == 0 ? kHeaderX : kLineX, y, lines[i]});
    nextPrintLine();
  }
  // This count includes a last page that was opened after the final line and carries only its
  // header.
  layout.pages = page;
  return layout;
}

}  // namespace vornax

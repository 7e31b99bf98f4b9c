// Printing a protocol: its printed lines and where each one lands on the pages.
// Plain C++: the print window feeds the result to a painter, the tests read it as it is.
// Texts are Windows-1251 bytes, like every text of the workbench.
#pragma once

#include <string>
#include <vector>

#include "protocol_file.h"
#include "protocol_table.h"
#include "workbench_texts.h"

namespace vornax {

// The lines of one copy in order, as Windows-1251 bytes: the header with `code`, then for each
// attempt of `table` an empty line and its AttemptLines ("Попытка: 1", "Вход 1: кот", …,
// "Выход 1: тко"), the same lines as in the protocol file.
std::vector<std::string> PrintLines(ProtocolKind kind, const std::string& code,
                                    const ProtocolTable& table);

// One text drawn on a page: page numbers count from 1, x and y in printer pixels from the top
// left of the printable area (y of the top of the text's line, growing downwards); the text
// in Windows-1251.
struct PrintItem {
  int page = 1;
  int x = 0;
  int y = 0;
  std::string text;

  bool operator==(const PrintItem&) const = default;
};

enum class PrintStatus {
  Ok,
  FontTooLarge,  // fewer than five lines fit on a page: nothing is printed
  BadMetrics,    // a font size, resolution or page height below 1: nothing is printed
};

struct PrintLayout {
  PrintStatus status = PrintStatus::Ok;
  int lineBase = 0;      // L0: font size × pixels per inch ÷ 72, a half to the even neighbour
  int linesPerPage = 0;  // N: page height div (L0 + 10)
  int lineStep = 0;      // S: page height div N (0 when nothing fits)
  int pages = 0;         // pages printed (0 when nothing is printed)
  std::vector<PrintItem> items;
};

// L0 for a font of `points` on a printer of `dpi` pixels per inch: 10 pt at 96 dpi → 13,
// 3 pt at 12 dpi → 0.5 → 0, 9 pt at 12 dpi → 1.5 → 2.
int PrintLineBase(int points, int dpi);

// Lays `lines` (the first one is the protocol header) out on pages of `pageHeight` pixels.
// The header and the "Страница " headers go at x = 50, every other line at x = 20, one line
// every S pixels. Page 1 starts with the header at y = 0, each later page with "Страница 2",
// "Страница 3", … at y = 20; every page holds its header and N − 4 further lines. A line that
// fills a page opens the next one at once, so a page may carry its header alone.
PrintLayout LayOutPrint(const std::vector<std::string>& lines, int points, int dpi, int pageHeight);

}  // namespace vornax

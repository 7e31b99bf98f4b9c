// Printing a protocol: its printed lines and where each one lands on the pages.
// Plain C++: the print window feeds the result to a painter, the tests read it as it is.
#pragma once

#include <string>
#include <vector>

namespace vornax {

enum class PrintedProtocol { Testing, Hypothesis };

// One protocol as it is printed. Texts are UTF-8 (the screen converts the bench's cells).
// rows[i] holds the cells of attempt i + 1: column 0 the attempt number, then one cell per
// input and one per output, refusal and verdict suffixes included.
struct PrintSource {
  PrintedProtocol kind = PrintedProtocol::Testing;
  std::string code;  // the box on the bench, e.g. "11101"
  int inputCount = 1;
  int outputCount = 1;
  std::vector<std::vector<std::string>> rows;
};

// Header texts of the printout; the box code follows the final blank.
extern const char* const kPrintHeaderTesting;  // "Протокол тестирования ящика № "
extern const char* const kPrintHeaderHypothesis;  // "Протокол проверки гипотезы о ящике № "
extern const char* const kPageHeader;  // "Страница ", the page number follows

// The lines of one copy in order: the header, then for each attempt an empty line and its
// labelled cells ("Попытка: 1", "Вход 1: кот", …, "Выход 1: тко"). A missing cell prints as
// an empty text after its label.
std::vector<std::string> PrintLines(const PrintSource& protocol);

// One text drawn on a page: page numbers count from 1, x and y in printer pixels from the top
// left of the printable area (y of the text's line, growing downwards).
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

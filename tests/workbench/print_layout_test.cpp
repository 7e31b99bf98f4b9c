// Page arithmetic of the printout: line base, lines per page, page breaks and texts.
#include "workbench/print_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "box_util.h"

namespace vornax {

void PrintTo(const PrintItem& item, std::ostream* os) {
  *os << "{page " << item.page << ", " << item.x << ", " << item.y << ", «" << item.text << "»}";
}

namespace {

using test::U;
using test::W;

// A protocol table of `inputs` × `outputs` with the given rows, cells written in UTF-8.
ProtocolTable Table(int inputs, int outputs, const std::vector<std::vector<std::string>>& rows) {
  ProtocolTable t = ProtocolTable::Layout(inputs, outputs);
  for (const auto& row : rows) {
    t.rows.emplace_back();
    for (const auto& cell : row) t.rows.back().push_back(W(cell));
  }
  return t;
}

// A testing protocol of a 1×1 box whose attempt i has the cells i, in[i], out[i].
ProtocolTable OneByOne(const std::vector<std::pair<std::string, std::string>>& attempts) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < attempts.size(); ++i)
    rows.push_back({std::to_string(i + 1), attempts[i].first, attempts[i].second});
  return Table(1, 1, rows);
}

std::vector<std::string> TestingLines(const ProtocolTable& t) {
  return PrintLines(ProtocolKind::Testing, "11101", t);
}

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(U(l));
  return out;
}

std::vector<PrintItem> Utf8(std::vector<PrintItem> items) {
  for (auto& item : items) item.text = U(item.text);
  return items;
}

struct LineBaseCase {
  int points, dpi, expected;
};

TEST(PrintLineBase, RoundsHalvesToTheEvenNeighbour) {
  const LineBaseCase cases[] = {
      {10, 96, 13},     // 13.33
      {10, 1200, 167},  // 166.67
      {10, 300, 42},    // 41.67
      {12, 72, 12},     // exact
      {3, 12, 0},       // 0.5 → 0
      {9, 12, 2},       // 1.5 → 2
      {15, 12, 2},      // 2.5 → 2
      {21, 12, 4},      // 3.5 → 4
      {33, 12, 6},      // 5.5 → 6
      {1, 1, 0},        // 0.014
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintLineBase(c.points, c.dpi), c.expected) << c.points << " pt at " << c.dpi;
}

TEST(PrintLines, LabelsEachCellOfEveryShape) {
  struct Case {
    ProtocolKind kind;
    std::string code;
    ProtocolTable table;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ProtocolKind::Testing, "11101", Table(1, 1, {}), {"Протокол тестирования ящика № 11101"}},
      {ProtocolKind::Checking,
       "32201",
       Table(3, 2, {{"1", "а", "b", "в - не понимаю", "", "x - неверно"}}),
       {"Протокол проверки гипотезы о ящике № 32201", "", "Попытка: 1", "Вход 1: а", "Вход 2: b",
        "Вход 3: в - не понимаю", "Выход 1: ", "Выход 2: x - неверно"}},
      {ProtocolKind::Testing,
       "12101",
       Table(1, 2, {{"1", "кот", "к", "т"}, {"2", "", " - не могу", " - не могу"}}),
       {"Протокол тестирования ящика № 12101", "", "Попытка: 1", "Вход 1: кот", "Выход 1: к",
        "Выход 2: т", "", "Попытка: 2", "Вход 1: ", "Выход 1:  - не могу", "Выход 2:  - не могу"}},
      {ProtocolKind::Testing,
       "21101",
       Table(2, 1, {{"1", "12", "3", "4"}}),
       {"Протокол тестирования ящика № 21101", "", "Попытка: 1", "Вход 1: 12", "Вход 2: 3",
        "Выход 1: 4"}},
      // A short row prints its missing cells as empty texts.
      {ProtocolKind::Testing,
       "31101",
       Table(3, 1, {{"1", "a"}}),
       {"Протокол тестирования ящика № 31101", "", "Попытка: 1", "Вход 1: a",
        "Вход 2: ", "Вход 3: ", "Выход 1: "}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(PrintLines(c.kind, c.code, c.table)), c.expected) << c.code;
}

TEST(LayOutPrint, EmptyProtocolIsOnePageWithItsHeader) {
  const auto layout = LayOutPrint(TestingLines(OneByOne({})), 10, 96, 1000);
  ASSERT_EQ(layout.status, PrintStatus::Ok);
  EXPECT_EQ(layout.pages, 1);
  const std::vector<PrintItem> expected = {{1, 50, 0, "Протокол тестирования ящика № 11101"}};
  EXPECT_EQ(Utf8(layout.items), expected);
}

TEST(LayOutPrint, ThreeAttemptsOfAOneByOneBoxAreThirteenLinesOnOnePage) {
  // Arial 10 at 96 dpi on 1000 pixels: L0 = 13, N = 1000 div 23 = 43, S = 1000 div 43 = 23.
  const auto layout = LayOutPrint(
      TestingLines(OneByOne({{"кот", "тко"}, {"", " - не могу"}, {"1a", "a1"}})), 10, 96, 1000);
  ASSERT_EQ(layout.status, PrintStatus::Ok);
  EXPECT_EQ(layout.lineBase, 13);
  EXPECT_EQ(layout.linesPerPage, 43);
  EXPECT_EQ(layout.lineStep, 23);
  EXPECT_EQ(layout.pages, 1);
  const std::vector<PrintItem> expected = {
      {1, 50, 0, "Протокол тестирования ящика № 11101"},
      {1, 20, 23, ""},
      {1, 20, 46, "Попытка: 1"},
      {1, 20, 69, "Вход 1: кот"},
      {1, 20, 92, "Выход 1: тко"},
      {1, 20, 115, ""},
      {1, 20, 138, "Попытка: 2"},
      {1, 20, 161, "Вход 1: "},
      {1, 20, 184, "Выход 1:  - не могу"},
      {1, 20, 207, ""},
      {1, 20, 230, "Попытка: 3"},
      {1, 20, 253, "Вход 1: 1a"},
      {1, 20, 276, "Выход 1: a1"},
  };
  EXPECT_EQ(Utf8(layout.items), expected);
}

TEST(LayOutPrint, BreaksAfterNMinusFourLinesUnderPageHeaders) {
  // 10 pt at 72 dpi on 140 pixels: L0 = 10, N = 7, S = 20; N − 4 = 3 lines after each header.
  const auto layout = LayOutPrint(TestingLines(OneByOne({{"a", "b"}, {"c", "d"}})), 10, 72, 140);
  ASSERT_EQ(layout.status, PrintStatus::Ok);
  EXPECT_EQ(layout.linesPerPage, 7);
  EXPECT_EQ(layout.lineStep, 20);
  EXPECT_EQ(layout.pages, 3);
  const std::vector<PrintItem> expected = {
      {1, 50, 0, "Протокол тестирования ящика № 11101"},
      {1, 20, 20, ""},
      {1, 20, 40, "Попытка: 1"},
      {1, 20, 60, "Вход 1: a"},
      {2, 50, 20, "Страница 2"},
      {2, 20, 40, "Выход 1: b"},
      {2, 20, 60, ""},
      {2, 20, 80, "Попытка: 2"},
      {3, 50, 20, "Страница 3"},
      {3, 20, 40, "Вход 1: c"},
      {3, 20, 60, "Выход 1: d"},
  };
  EXPECT_EQ(Utf8(layout.items), expected);
}

TEST(LayOutPrint, ALineThatFillsThePageOpensTheNextOne) {
  // Header and one attempt are five lines: exactly page 1 at N = 8 (160 pixels, S = 20), so
  // the last line opens page 2, which carries its header alone.
  const auto layout = LayOutPrint(TestingLines(OneByOne({{"a", "b"}})), 10, 72, 160);
  ASSERT_EQ(layout.status, PrintStatus::Ok);
  EXPECT_EQ(layout.pages, 2);
  ASSERT_EQ(layout.items.size(), 6u);
  const auto items = Utf8(layout.items);
  EXPECT_EQ(items[4], (PrintItem{1, 20, 80, "Выход 1: b"}));
  EXPECT_EQ(items[5], (PrintItem{2, 50, 20, "Страница 2"}));
}

TEST(LayOutPrint, HypothesisHeaderNamesTheBox) {
  const auto layout =
      LayOutPrint(PrintLines(ProtocolKind::Checking, "21301", Table(2, 1, {})), 10, 96, 1000);
  ASSERT_EQ(layout.items.size(), 1u);
  EXPECT_EQ(Utf8(layout.items)[0],
            (PrintItem{1, 50, 0, "Протокол проверки гипотезы о ящике № 21301"}));
}

TEST(LayOutPrint, FontTooLargeForThePagePrintsNothing) {
  struct Case {
    int points, dpi, height;
  };
  const Case cases[] = {
      {10, 72, 99},         // N = 4: not one line after the header
      {10, 72, 19},         // L0 + 10 = 20 > 19: N = 0
      {72, 1200, 1000},     // L0 = 1200
      {1638, 1200, 13000},  // the largest font of a dialog on a high-resolution page
      {2147483647, 2147483647, 2147483647},  // no overflow on absurd values
  };
  const auto lines = TestingLines(OneByOne({{"a", "b"}}));
  for (const auto& c : cases) {
    const auto layout = LayOutPrint(lines, c.points, c.dpi, c.height);
    EXPECT_EQ(layout.status, PrintStatus::FontTooLarge)
        << c.points << "/" << c.dpi << "/" << c.height;
    EXPECT_TRUE(layout.items.empty());
    EXPECT_EQ(layout.pages, 0);
    EXPECT_EQ(layout.lineStep, 0);
  }
  // One step down from the first case: N = 5 leaves one line after each header.
  const auto smallest = LayOutPrint(lines, 10, 72, 100);
  ASSERT_EQ(smallest.status, PrintStatus::Ok);
  EXPECT_EQ(smallest.pages, 5);  // header, then "Страница 2" … "Страница 5" with one line each
}

TEST(LayOutPrint, RejectsMetricsBelowOne) {
  const auto lines = TestingLines(OneByOne({}));
  const int cases[][3] = {{0, 96, 1000}, {10, 0, 1000}, {10, 96, 0}, {-5, 96, 1000}, {10, 96, -1}};
  for (const auto& c : cases) {
    const auto layout = LayOutPrint(lines, c[0], c[1], c[2]);
    EXPECT_EQ(layout.status, PrintStatus::BadMetrics);
    EXPECT_TRUE(layout.items.empty());
  }
}

// Over many fonts, printers and page heights: the lines come out in order, each page starts
// with its header at the top, lines are S apart, no page holds more than N − 3 lines and every
// line ends inside the page.
TEST(LayOutPrint, EveryLineLandsInOrderInsideItsPage) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 40; ++i)
    rows.push_back({std::to_string(i), "вход", "2", "3", "выход", "x - неверно"});
  const auto lines = PrintLines(ProtocolKind::Checking, "32201", Table(3, 2, rows));
  for (int dpi : {72, 96, 300, 600, 1200})
    for (int points : {1, 6, 10, 14, 25, 48, 96})
      for (int height : {300, 1123, 3508, 13200}) {
        const auto layout = LayOutPrint(lines, points, dpi, height);
        SCOPED_TRACE(testing::Message() << points << " pt, " << dpi << " dpi, " << height);
        if (layout.status == PrintStatus::FontTooLarge) {
          EXPECT_LT(layout.linesPerPage, 5);
          continue;
        }
        ASSERT_EQ(layout.status, PrintStatus::Ok);
        const int n = layout.linesPerPage, s = layout.lineStep;
        EXPECT_EQ(n, height / (layout.lineBase + 10));
        EXPECT_EQ(s, height / n);
        std::vector<std::string> printed;
        std::vector<int> perPage(layout.pages + 1, 0);
        const PrintItem* previous = nullptr;
        for (const auto& item : layout.items) {
          ASSERT_GE(item.page, 1);
          ASSERT_LE(item.page, layout.pages);
          ++perPage[item.page];
          EXPECT_LE(item.y + layout.lineBase, height);
          const bool newPage = !previous || previous->page != item.page;
          if (newPage) {
            EXPECT_EQ(item.page, previous ? previous->page + 1 : 1);
            EXPECT_EQ(item.x, 50);
            EXPECT_EQ(item.y, item.page == 1 ? 0 : 20);
            if (item.page > 1) {
              EXPECT_EQ(U(item.text), "Страница " + std::to_string(item.page));
              previous = &item;
              continue;
            }
          } else {
            EXPECT_EQ(item.x, 20);
            EXPECT_EQ(item.y, previous->y + s);
          }
          printed.push_back(item.text);
          previous = &item;
        }
        EXPECT_EQ(printed, lines);
        for (int p = 1; p <= layout.pages; ++p) EXPECT_LE(perPage[p], n - 3) << "page " << p;
      }
}

}  // namespace
}  // namespace vornax

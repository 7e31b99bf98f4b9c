/*
 * Prints the class table. Each class sheet starts on its own page, and its box columns are split
 * into groups that fit across the page. A row that would run past the bottom goes to a
 * continuation page that repeats the header. Pages converts millimetres and points into the
 * printer's pixels and does the drawing. Measure takes one set of column widths from all sheets,
 * so every page uses the same widths. PrintClassTable first measures in portrait to choose the
 * orientation, then measures again with the painter that actually prints.
 */
#include "teacher/teacher_print.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace vornax {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

constexpr double kBodyPt = 10, kTitlePt = 13;
constexpr double kMarginMm = 12, kPadMm = 1.2, kLeastBoxMm = 22;
const QColor kSolvedShade(220, 240, 220), kHeaderShade(232, 232, 232);

// One line of the printed table.
struct Line {
  QStringList cells;
  // Indexed by the column's position in the printed line, where 0 is the name, so only the first
  // 63 box columns of a page can be shaded; DrawRow and the caller both guard the bound.
  bool solved[64] = {};  // per box column shown: "решено" (shaded)
};

// Everything measured in the printer's own pixels, from sizes in points and millimetres.
class Pages {
 public:
  Pages(QPrinter& printer, QPainter& painter) : printer_(printer), painter_(painter) {
    dpi_ = printer.resolution();
    body_ = QFont(QStringLiteral("Arial"));
    body_.setPointSizeF(kBodyPt);
    bold_ = body_;
    bold_.setBold(true);
    title_ = body_;
    title_.setPointSizeF(kTitlePt);
    title_.setBold(true);
    // The printable rectangle in device pixels, moved to the origin because the painter's
    // coordinates start at the printable area's corner.
    area_ = QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(dpi_).size());
    pad_ = Mm(kPadMm);
  }

  // E.g. at 600 dpi, the 12 mm margin is 12 × 600 / 25.4 ≈ 283 pixels.
  double Mm(double mm) const { return mm * dpi_ / 25.4; }
  const QRectF& Area() const { return area_; }
  double Width(const QString& text, const QFont& font) const {
    return QFontMetricsF(font, &printer_).horizontalAdvance(text);
  }
  // The widest word of `text`: a column never narrower, so that no word is broken.
  double WidestWord(const QString& text, const QFont& font) const {
    double w = 0;
    // Words are split on spaces only.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      w = std::max(w, Width(word, font));
    return w;
  }
  double Pad() const { return pad_; }
  const QFont& Body() const { return body_; }
  const QFont& Bold() const { return bold_; }

  // Starts a page (the first one is begun already) with its title; returns the top of the rest.
  double NewPage(const QString& title, bool first) {
    // QPainter::begin already opened the first page; asking for a new one here would leave it
    // blank.
    if (!first) printer_.newPage();
    painter_.setFont(title_);
    const QFontMetricsF m(title_, &printer_);
    painter_.setPen(Qt::black);
    painter_.drawText(QPointF(0, m.ascent()), title);
    // The title's line height plus a 4 mm gap before the table.
    return m.height() + Mm(4);
  }

  // The tallest cell once wrapped to its column's inner width, at least one line, plus padding
  // above and below; the 1e9 height leaves wrapping unbounded downward.
  double RowHeight(const Line& line, const std::vector<double>& widths, const QFont& font) const {
    double h = 0;
    const QFontMetricsF m(font, &printer_);
    // Cells beyond the given widths are ignored, and so are widths beyond the cells.
    for (size_t c = 0; c < widths.size() && c < static_cast<size_t>(line.cells.size()); ++c) {
      const QRectF box(0, 0, widths[c] - 2 * pad_, 1e9);
      h = std::max(h, m.boundingRect(box, Qt::TextWordWrap, line.cells[c]).height());
    }
    return std::max(h, m.height()) + 2 * pad_;
  }

  void DrawRow(double y, double height, const Line& line, const std::vector<double>& widths,
               const QFont& font, bool header) {
    painter_.setFont(font);
    double x = 0;
    QPen grid(Qt::black);
    grid.setWidthF(Mm(0.2));
    for (size_t c = 0; c < widths.size(); ++c) {
      const QRectF cell(x, y, widths[c], height);
      if (header)
        painter_.fillRect(cell, kHeaderShade);
      else if (c < 64 && line.solved[c])
        painter_.fillRect(cell, kSolvedShade);
      painter_.setPen(grid);
      painter_.drawRect(cell);
      painter_.setPen(Qt::black);
      if (c < static_cast<size_t>(line.cells.size()))
        painter_.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line.cells[c]);
      x += widths[c];
    }
  }

 private:
  QPrinter& printer_;
  QPainter& painter_;
  int dpi_ = 72;
  QFont body_, bold_, title_;
  QRectF area_;
  double pad_ = 0;
};

// The widths of the name column, one box column and the two totals.
struct Widths {
  double name = 0, box = 0, solved = 0, attempts = 0;
  // How many box columns fit beside the others in `width` (at least one).
  int BoxesIn(double width) const {
    return std::max(1, static_cast<int>((width - name - solved - attempts) / box));
  }
};

Widths Measure(const Pages& p, const classroom::ClassTable& table, double pageWidth) {
  Widths w;
  // Each column gets both paddings plus 1 mm of slack, so text measured exactly never wraps after
  // rounding.
  const double pad = 2 * p.Pad() + p.Mm(1);  // the padding, and room for rounding in layout
  w.name = p.Width(QStringLiteral("Ученик"), p.Bold()) + pad;
  // A box column is at least 22 mm, and at least as wide as a five-character code in bold.
  w.box = std::max(p.Mm(kLeastBoxMm), p.Width(QStringLiteral("00000"), p.Bold()) + pad);
  for (const classroom::ClassSheet& sheet : table.sheets)
    for (const classroom::StudentRow& row : sheet.rows) {
      w.name = std::max(w.name, p.Width(Q(row.student), p.Body()) + pad);
      for (const classroom::Cell& cell : row.cells)
        w.box = std::max(w.box, p.WidestWord(Q(classroom::CellText(cell)), p.Body()) + pad);
    }
  // Capped at 30 % of the page so the boxes keep room; longer names wrap within it.
  w.name = std::min(w.name, pageWidth * 0.3);  // a longer name wraps
  w.solved = p.Width(QStringLiteral("Решено"), p.Bold()) + pad;
  w.attempts = p.Width(QStringLiteral("Попыток"), p.Bold()) + pad;
  return w;
}

}  // namespace

QString PrintClassTable(const classroom::ClassTable& table, QPrinter& printer, const QDate& date) {
  printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                         QPageLayout::Millimeter);
  // Upright when every class's boxes fit across the page, else across the longer side.
  size_t most = 1;
  for (const classroom::ClassSheet& sheet : table.sheets) most = std::max(most, sheet.codes.size());
  {
    QPageLayout upright = printer.pageLayout();
    upright.setOrientation(QPageLayout::Portrait);
    printer.setPageLayout(upright);
    // Never begun: Measure uses only fonts, widths and millimetres, none of which draw.
    QPainter probe;  // measuring needs no page: the printer's resolution and fonts suffice
    Pages p(printer, probe);
    const Widths w = Measure(p, table, p.Area().width());
    // Turns to landscape when the widest sheet's boxes don't fit across an upright page.
    if (static_cast<size_t>(w.BoxesIn(p.Area().width())) < most)
      printer.setPageOrientation(QPageLayout::Landscape);
  }

  QPainter painter;
  // Returns an error text here; an empty string means the table was printed.
  if (!painter.begin(&printer)) return QStringLiteral("Принтер не готов: таблица не напечатана.");
  Pages p(printer, painter);
  const double width = p.Area().width(), bottom = p.Area().height();
  const Widths w = Measure(p, table, width);
  const int perPage = w.BoxesIn(width);
  const QString day = date.toString(QStringLiteral("dd.MM.yyyy"));
  bool first = true;
  // An empty table still prints one titled page saying there are no protocols.
  if (table.sheets.empty())
    p.NewPage(QStringLiteral("В папке класса нет протоколов — %1").arg(day), true);
  for (const classroom::ClassSheet& sheet : table.sheets) {
    const QString klass = sheet.klass.empty() ? QStringLiteral("вне классов") : Q(sheet.klass);
    const int boxes = static_cast<int>(sheet.codes.size());
    // E.g. 10 boxes at 4 per page give 3 groups: boxes 1–4, 5–8 and 9–10. At least 1, so a sheet
    // with no boxes still prints names and totals.
    const int groups = std::max(1, (boxes + perPage - 1) / perPage);
    for (int g = 0; g < groups; ++g) {
      const int from = g * perPage, to = std::min(boxes, from + perPage);
      QString title = QStringLiteral("Класс %1 — %2").arg(klass, day);
      if (groups > 1)
        title += QStringLiteral(" (ящики %1–%2 из %3)").arg(from + 1).arg(to).arg(boxes);
      // The columns of this page: the name, its boxes, the totals, widened to the page's width
      // when there is room (the boxes take the room).
      std::vector<double> widths{w.name};
      // The width left after the fixed columns is shared equally among this group's box columns,
      // so a short last group gets wider boxes.
      const double spare =
          std::max(0.0, width - w.name - w.solved - w.attempts - w.box * std::max(1, to - from));
      for (int c = from; c < to; ++c) widths.push_back(w.box + spare / (to - from));
      widths.push_back(w.solved);
      widths.push_back(w.attempts);
      // With no box columns the loop above adds none, so the spare room goes to the last total
      // instead.
      if (to == from) widths.back() += spare;
      Line header;
      header.cells << QStringLiteral("Ученик");
      for (int c = from; c < to; ++c) header.cells << Q(sheet.codes[c]);
      header.cells << QStringLiteral("Решено") << QStringLiteral("Попыток");
      const double headerHeight = p.RowHeight(header, widths, p.Bold());

      // Only the very first page skips newPage, since begin() already opened it.
      double y = p.NewPage(title, first);
      first = false;
      p.DrawRow(y, headerHeight, header, widths, p.Bold(), true);
      y += headerHeight;
      for (const classroom::StudentRow& row : sheet.rows) {
        Line line;
        line.cells << (row.student.empty() ? QStringLiteral("(без имени)") : Q(row.student));
        for (int c = from; c < to; ++c) {
          const classroom::Cell* cell = row.Find(sheet.codes[c]);
          line.cells << (cell ? Q(classroom::CellText(*cell)) : QString());
          // Shifted by 1 because column 0 of the line is the student's name.
          if (cell && cell->solved && c - from + 1 < 64) line.solved[c - from + 1] = true;
        }
        line.cells << QString::number(row.Solved()) << QString::number(row.Attempts());
        const double height = p.RowHeight(line, widths, p.Body());
        // A row that doesn't fit starts a continuation page with the header repeated.
        if (y + height > bottom) {
          y = p.NewPage(title + QStringLiteral(", продолжение"), false);
          p.DrawRow(y, headerHeight, header, widths, p.Bold(), true);
          y += headerHeight;
        }
        p.DrawRow(y, height, line, widths, p.Body(), false);
        y += height;
      }
    }
  }
  painter.end();
  return {};
}

}  // namespace vornax

// `report`: one row per protocol file, per student or per box, as a table, CSV or JSON.
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "boxes/catalogue.h"
#include "boxes/runtime_boxes.h"
#include "cli/teacher.h"
#include "cli/text_table.h"

namespace vornax {

namespace {

using classroom::ClassTable;
using classroom::CsvCell;
using classroom::FileSummary;
using classroom::Problem;
using Json = nlohmann::ordered_json;

// One row of the per-file report: a protocol read, a file that is none, or a place not read.
struct FileRow {
  const FileSummary* file = nullptr;  // nullptr: a place the walk could not read
  const Problem* problem = nullptr;   // set when the row is an error
};

std::vector<FileRow> FileRows(const ClassTable& t) {
  std::vector<FileRow> rows;
  std::set<std::string> files;
  for (const FileSummary& f : t.files) {
    rows.push_back({&f, f.ok ? nullptr : &f.error});
    files.insert(f.path);
  }
  for (const Problem& p : t.problems)
    if (!files.count(p.path)) rows.push_back({nullptr, &p});
  return rows;
}

std::string Numbers(const FileSummary& f) {
  std::string s;
  for (const int n : f.mismatch) s += (s.empty() ? "" : ", ") + std::to_string(n);
  if (f.mismatchCount > static_cast<int>(f.mismatch.size()))
    s += " … (всего " + std::to_string(f.mismatchCount) + ")";
  return s;
}

std::string RussianError(const Problem& p) {
  return p.line > 0 ? "строка " + std::to_string(p.line) + ": " + p.reason : p.reason;
}

// A teacher's box goes by its code and its title, a built-in box by its code.
std::string BoxName(const BoxLabel& label, const std::string& code) {
  if (label) return label(code);
  const RuntimeBox* box = FindRuntimeBox(code);
  return box ? code + " «" + box->Name() + "»" : code;
}

// The headers the file rows and the summaries share.
namespace header {
constexpr const char* kFile = "файл";
constexpr const char* kClass = "класс";
constexpr const char* kStudent = "ученик";
constexpr const char* kBox = "ящик";
constexpr const char* kAttempts = "попыток";
constexpr const char* kMismatch = "не сходится с ящиком";
constexpr const char* kError = "ошибка";
}  // namespace header

// One row of the per-file report as text, UTF-8; a cell that does not apply is empty.
struct FileCells {
  std::string file, klass, student, kind, box, attempts, right, wrong, right1, wrong1, right2,
      wrong2, finalRun, mismatch, warning, error;
  std::string shortKind;       // the narrow table's "тест" / "гип."
  std::string Notes() const {  // the narrow table's last column
    if (!error.empty()) return header::kError + (": " + error);
    std::string notes = mismatch.empty() ? "" : header::kMismatch + (": " + mismatch);
    if (!warning.empty()) notes += (notes.empty() ? "" : "; ") + warning;
    return notes;
  }
};

FileCells CellsOf(const FileRow& r, const BoxLabel& label, bool table) {
  FileCells c;
  const std::string& path = r.file ? r.file->path : r.problem->path;
  c.file = table ? PrintablePath(path) : path;
  if (r.file) {
    c.klass = r.file->place.klass;
    c.student = r.file->place.student;
  }
  if (r.problem) {
    c.error = RussianError(*r.problem);
    return c;
  }
  const FileSummary& f = *r.file;
  const bool testing = f.kind == ProtocolKind::Testing;
  c.kind = testing ? "тестирование" : "проверка гипотезы";
  c.shortKind = testing ? "тест" : "гип.";
  c.box = BoxName(label, f.code);
  c.attempts = std::to_string(f.attempts);
  if (!testing) {
    c.right = std::to_string(f.figures.right);
    c.wrong = std::to_string(f.figures.wrong);
    if (OutputCount(f.code) == 2) {
      c.right1 = std::to_string(f.figures.outRight[0]);
      c.wrong1 = std::to_string(f.figures.outWrong[0]);
      c.right2 = std::to_string(f.figures.outRight[1]);
      c.wrong2 = std::to_string(f.figures.outWrong[1]);
    }
    c.finalRun = std::to_string(f.figures.finalRun);
  }
  c.mismatch = Numbers(f);
  for (const std::string& w : f.warnings) c.warning += (c.warning.empty() ? "" : "; ") + w;
  return c;
}

// A column of the per-file report: every column is in the CSV and the wide table; those with a
// narrow cell are in the narrow table too, there under `narrowHeader` when it is set.
struct Column {
  const char* header;
  std::string (*cell)(const FileCells&);
  std::string (*narrowCell)(const FileCells&) = nullptr;
  const char* narrowHeader = nullptr;
};
#define VORNAX_CELL(member) [](const FileCells& c) { return c.member; }

const Column kColumns[] = {
    {header::kFile, VORNAX_CELL(file), VORNAX_CELL(file)},
    {header::kClass, VORNAX_CELL(klass)},
    {header::kStudent, VORNAX_CELL(student)},
    {"вид", VORNAX_CELL(kind), VORNAX_CELL(shortKind)},
    {header::kBox, VORNAX_CELL(box), VORNAX_CELL(box)},
    {header::kAttempts, VORNAX_CELL(attempts), VORNAX_CELL(attempts)},
    {"верно", VORNAX_CELL(right), VORNAX_CELL(right)},
    {"неверно", VORNAX_CELL(wrong), VORNAX_CELL(wrong)},
    {"верно 1", VORNAX_CELL(right1)},
    {"неверно 1", VORNAX_CELL(wrong1)},
    {"верно 2", VORNAX_CELL(right2)},
    {"неверно 2", VORNAX_CELL(wrong2)},
    {"верно подряд в конце", VORNAX_CELL(finalRun), VORNAX_CELL(finalRun), "подряд"},
    {header::kMismatch, VORNAX_CELL(mismatch)},
    {"предупреждение", VORNAX_CELL(warning)},
    {header::kError, VORNAX_CELL(error)},
};
#undef VORNAX_CELL

// Every column (the CSV, `--wide`), or the narrow table's: the columns a teacher reads first,
// the rest as notes.
std::vector<std::vector<std::string>> Rows(const std::vector<FileCells>& cells, bool narrow) {
  std::vector<std::vector<std::string>> rows(1 + cells.size());
  for (const Column& c : kColumns) {
    if (narrow && !c.narrowCell) continue;
    rows[0].push_back(narrow && c.narrowHeader ? c.narrowHeader : c.header);
    for (size_t r = 0; r < cells.size(); ++r)
      rows[r + 1].push_back(narrow ? c.narrowCell(cells[r]) : c.cell(cells[r]));
  }
  if (!narrow) return rows;
  rows[0].push_back("замечания");
  for (size_t r = 0; r < cells.size(); ++r) rows[r + 1].push_back(cells[r].Notes());
  return rows;
}

std::string Csv(const std::vector<std::vector<std::string>>& rows) {
  // The byte order mark tells spreadsheets it is UTF-8.
  std::string csv = "\xEF\xBB\xBF";
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) csv += (c ? "," : "") + CsvCell(row[c]);
    csv += "\r\n";
  }
  return csv;
}

// How a column of a narrow table gives way: numbers keep their width; paths lose their left
// part, names their end; the last column (notes, reasons) is wrapped.
enum class Fit { Keep, Left, Right, Wrap };

// A table that fits `columns`: while it is too wide, the widest column that may give way does,
// down to a readable minimum. A column that gives way and is empty in every row is left out.
std::string Narrow(const std::vector<std::vector<std::string>>& rows, std::vector<Fit> fits,
                   size_t columns) {
  std::vector<std::vector<std::string>> shown(rows.size());
  std::vector<Fit> kept;
  for (size_t c = 0; c < fits.size(); ++c) {
    bool empty = true;
    for (size_t r = 1; r < rows.size() && empty; ++r)
      empty = c >= rows[r].size() || rows[r][c].empty();
    if (empty && fits[c] != Fit::Keep) continue;
    kept.push_back(fits[c]);
    for (size_t r = 0; r < rows.size(); ++r)
      shown[r].push_back(c < rows[r].size() ? rows[r][c] : "");
  }
  const size_t n = kept.size();
  std::vector<size_t> widths(n, 0), least(n, 0);
  for (const auto& row : shown)
    for (size_t c = 0; c < n; ++c) widths[c] = std::max(widths[c], Width(row[c]));
  for (size_t c = 0; c < n; ++c)
    least[c] = kept[c] == Fit::Keep ? widths[c]
                                    : std::min(widths[c], std::max<size_t>(12, Width(shown[0][c])));
  size_t total = n ? 3 * (n - 1) : 0;
  for (const size_t w : widths) total += w;
  // The wrapped notes give way first down to a comfortable width, then paths and names, then
  // the notes again.
  const auto giveWay = [&](bool notes, size_t floor) {
    const auto low = [&](size_t c) { return std::max(least[c], std::min(widths[c], floor)); };
    while (total > columns) {
      size_t widest = n;
      for (size_t c = 0; c < n; ++c)
        if ((kept[c] == Fit::Wrap) == notes && widths[c] > low(c) &&
            (widest == n || widths[c] - low(c) > widths[widest] - low(widest)))
          widest = c;
      if (widest == n) return;  // nothing gives way any more
      const size_t by = std::min(total - columns, widths[widest] - low(widest));
      widths[widest] -= by;
      total -= by;
    }
  };
  giveWay(true, 24);
  giveWay(false, 0);
  giveWay(true, 0);
  std::vector<size_t> limits(n, 0);
  std::vector<Cut> cuts(n, Cut::None);
  for (size_t c = 0; c < n; ++c) {
    if (kept[c] == Fit::Keep) continue;
    limits[c] = widths[c];
    cuts[c] = kept[c] == Fit::Left ? Cut::Left : kept[c] == Fit::Right ? Cut::Right : Cut::None;
  }
  return Fitted(shown, limits, cuts);
}

// The narrow per-file table's columns: the path, the kind, the box, the figures, the notes.
std::vector<Fit> FileFits(size_t n) {
  std::vector<Fit> fits(n, Fit::Keep);
  fits[0] = Fit::Left;
  fits[2] = Fit::Right;  // the box with its title
  fits.back() = Fit::Wrap;
  return fits;
}

std::string JsonText(const Json& json) {
  // File names are bytes; a name that is not UTF-8 gets replacement characters.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json ErrorJson(const Problem& p) {
  return {{"line", p.line}, {"reason", p.reason}, {"reason_en", p.reasonEn}};
}

Json FileJson(const FileRow& r) {
  Json row = {{"file", r.file ? r.file->path : r.problem->path}};
  if (r.file) {
    row["student"] = r.file->place.student;
    row["class"] = r.file->place.klass;
  }
  if (r.problem) {
    row["error"] = ErrorJson(*r.problem);
    return row;
  }
  const FileSummary& f = *r.file;
  row["kind"] = f.kind == ProtocolKind::Testing ? "testing" : "checking";
  row["box"] = f.code;
  if (const RuntimeBox* box = FindRuntimeBox(f.code)) row["box_name"] = box->Name();
  row["attempts"] = f.attempts;
  if (f.kind == ProtocolKind::Checking) {
    row["right"] = f.figures.right;
    row["wrong"] = f.figures.wrong;
    if (OutputCount(f.code) == 2)
      row["outputs"] = {{{"right", f.figures.outRight[0]}, {"wrong", f.figures.outWrong[0]}},
                        {{"right", f.figures.outRight[1]}, {"wrong", f.figures.outWrong[1]}}};
    row["final_right_run"] = f.figures.finalRun;
  }
  row["mismatch"] = f.mismatch;
  if (f.mismatchCount > static_cast<int>(f.mismatch.size()))
    row["mismatch_count"] = f.mismatchCount;
  if (!f.unchecked.empty()) {
    Json u = Json::array();
    for (const auto& a : f.unchecked) u.push_back({{"attempt", a.attempt}, {"reason", a.reason}});
    row["unchecked"] = u;
  }
  if (!f.warnings.empty()) row["warnings"] = f.warnings;
  return row;
}

std::string FileReport(const ClassTable& t, const ReportOptions& o, const BoxLabel& label) {
  const std::vector<FileRow> rows = FileRows(t);
  if (o.format == ReportFormat::Json) {
    Json all = Json::array();
    for (const FileRow& r : rows) all.push_back(FileJson(r));
    return JsonText(all);
  }
  std::vector<FileCells> cells;
  for (const FileRow& r : rows) cells.push_back(CellsOf(r, label, o.format == ReportFormat::Table));
  if (o.format == ReportFormat::Csv) return Csv(Rows(cells, false));
  if (o.wide) return Aligned(Rows(cells, false), std::numeric_limits<size_t>::max());
  const auto narrow = Rows(cells, true);
  return Narrow(narrow, FileFits(narrow[0].size()), o.columns);
}

std::string Dash(const std::string& s) {
  return s.empty() ? "—" : s;
}

// A row of a summary by student or by box.
struct SummaryRow {
  std::string klass, name;  // name: the student, or the box's code
  int count, solved, attempts, mismatches;
};

// What tells the two summaries apart: their headers and JSON keys.
struct SummaryKind {
  const char* nameHeader;
  const char* countHeader;
  const char* solvedHeader;
  const char* nameKey;
  const char* countKey;
  const char* listKey;
  bool box;  // names are box codes, shown by their label
};
const SummaryKind kByStudent = {header::kStudent, "ящиков",   "решено", "student",
                                "boxes",          "students", false};
const SummaryKind kByBox = {header::kBox, "учеников", "решили", "box", "students", "boxes", true};

std::string Summary(const ClassTable& t, const ReportOptions& o, const BoxLabel& label,
                    const SummaryKind& kind, const std::vector<SummaryRow>& summary) {
  if (o.format == ReportFormat::Json) {
    Json list = Json::array();
    for (const SummaryRow& s : summary)
      list.push_back({{"class", s.klass},
                      {kind.nameKey, s.name},
                      {kind.countKey, s.count},
                      {"solved", s.solved},
                      {"attempts", s.attempts},
                      {"mismatches", s.mismatches}});
    Json problems = Json::array();
    for (const Problem& p : t.problems)
      problems.push_back({{"file", p.path}, {"error", ErrorJson(p)}});
    return JsonText({{kind.listKey, list}, {"problems", problems}});
  }
  const bool table = o.format == ReportFormat::Table;
  std::vector<std::vector<std::string>> rows = {{header::kClass, kind.nameHeader, kind.countHeader,
                                                 kind.solvedHeader, header::kAttempts,
                                                 header::kMismatch, header::kFile, header::kError}};
  for (const SummaryRow& s : summary) {
    const std::string name = kind.box ? BoxName(label, s.name) : table ? Dash(s.name) : s.name;
    rows.push_back({table ? Dash(s.klass) : s.klass, name, std::to_string(s.count),
                    std::to_string(s.solved), std::to_string(s.attempts),
                    std::to_string(s.mismatches), "", ""});
  }
  // A place that could not be read: its class and student (or box) when its path names them,
  // the path under "файл", the reason under "ошибка".
  for (const Problem& p : t.problems) {
    const classroom::Place place = classroom::PlaceOf(p.path);
    std::vector<std::string>& row = rows.emplace_back(rows[0].size());
    row[0] = place.InLayout() ? place.klass : "";
    row[1] = !place.InLayout() ? "" : kind.box ? place.code : place.student;
    if (table) {
      row[0] = Dash(row[0]);
      row[1] = Dash(row[1]);
    }
    row[6] = table ? PrintablePath(p.path) : p.path;
    row[7] = RussianError(p);
  }
  if (o.format == ReportFormat::Csv) return Csv(rows);
  if (o.wide) return Aligned(rows, std::numeric_limits<size_t>::max());
  // The narrow table: the path (its end) before the reason, wrapped together.
  rows[0][5] = "не сходится";  // as wide as its numbers need
  for (size_t r = 1; r < rows.size(); ++r)
    if (!rows[r][6].empty()) rows[r][7] = ShortenLeft(rows[r][6], 40) + ": " + rows[r][7];
  for (auto& row : rows) row.erase(row.begin() + 6);
  return Narrow(rows,
                {Fit::Right, Fit::Right, Fit::Keep, Fit::Keep, Fit::Keep, Fit::Keep, Fit::Wrap},
                o.columns);
}

std::string Summaries(const ClassTable& t, const ReportOptions& o, const BoxLabel& label) {
  std::vector<SummaryRow> rows;
  if (o.by == ReportBy::Student) {
    for (const auto& s : classroom::ByStudent(t))
      rows.push_back({s.klass, s.student, s.boxesTried, s.boxesSolved, s.attempts, s.mismatches});
    return Summary(t, o, label, kByStudent, rows);
  }
  for (const auto& b : classroom::ByBox(t))
    rows.push_back({b.klass, b.code, b.students, b.solved, b.attempts, b.mismatches});
  return Summary(t, o, label, kByBox, rows);
}

}  // namespace

classroom::ClassTable CollectProtocols(const std::vector<std::string>& paths, int solvedRun) {
  classroom::TableOptions options;
  options.solvedRun = solvedRun;
  return classroom::ScanClass(paths, options);
}

bool ReportHasProblems(const classroom::ClassTable& table) {
  return !table.problems.empty();
}

std::string FormatReport(const classroom::ClassTable& table, const ReportOptions& options,
                         const BoxLabel& label) {
  return options.by == ReportBy::File ? FileReport(table, options, label)
                                      : Summaries(table, options, label);
}

}  // namespace vornax

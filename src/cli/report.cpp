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

// The cells of a file row in the wide order (the CSV's columns and `--wide`).
const std::vector<std::string> kWideHeader = {"файл",
                                              "класс",
                                              "ученик",
                                              "вид",
                                              "ящик",
                                              "попыток",
                                              "верно",
                                              "неверно",
                                              "верно 1",
                                              "неверно 1",
                                              "верно 2",
                                              "неверно 2",
                                              "верно подряд в конце",
                                              "не сходится с ящиком",
                                              "предупреждение",
                                              "ошибка"};

std::vector<std::string> WideCells(const FileRow& r, const BoxLabel& label, bool table) {
  std::vector<std::string> row(kWideHeader.size());
  const std::string path = r.file ? r.file->path : r.problem->path;
  row[0] = table ? PrintablePath(path) : path;
  if (r.file) {
    row[1] = r.file->place.klass;
    row[2] = r.file->place.student;
  }
  if (r.problem) {
    row.back() = RussianError(*r.problem);
    return row;
  }
  const FileSummary& f = *r.file;
  row[3] = f.kind == ProtocolKind::Testing ? "тестирование" : "проверка гипотезы";
  row[4] = BoxName(label, f.code);
  row[5] = std::to_string(f.attempts);
  if (f.kind == ProtocolKind::Checking) {
    row[6] = std::to_string(f.figures.right);
    row[7] = std::to_string(f.figures.wrong);
    if (OutputCount(f.code) == 2) {
      row[8] = std::to_string(f.figures.outRight[0]);
      row[9] = std::to_string(f.figures.outWrong[0]);
      row[10] = std::to_string(f.figures.outRight[1]);
      row[11] = std::to_string(f.figures.outWrong[1]);
    }
    row[12] = std::to_string(f.figures.finalRun);
  }
  row[13] = Numbers(f);
  for (const std::string& w : f.warnings) row[14] += (row[14].empty() ? "" : "; ") + w;
  return row;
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

// A table that fits `columns`: the first column (a path, shortened from the left) and the last
// (notes, wrapped) share what the others leave.
std::string Narrow(const std::vector<std::vector<std::string>>& rows, size_t columns,
                   bool shortenFirst) {
  const size_t n = rows.empty() ? 0 : rows[0].size();
  std::vector<size_t> widths(n, 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < n && c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  bool notes = false;
  for (size_t r = 1; r < rows.size(); ++r) notes = notes || !rows[r].back().empty();
  std::vector<std::vector<std::string>> shown = rows;
  size_t used = 0;
  const size_t middle = n - 1;
  if (!notes)
    for (auto& row : shown) row.pop_back();
  for (size_t c = 1; c < middle; ++c) used += widths[c] + 3;
  // What the first column and the notes share; each keeps a readable minimum even when the
  // other columns alone fill the width.
  const size_t avail = columns > used + 3 ? columns - used - (notes ? 3 : 0) : 0;
  std::vector<size_t> limits(shown[0].size(), 0);
  if (notes) {
    const size_t first = std::min(widths[0], std::max<size_t>(12, avail > 24 ? avail - 24 : 0));
    limits[0] = first;
    limits.back() = std::max<size_t>(12, avail > first ? avail - first : 0);
  } else {
    limits[0] = std::max<size_t>(12, avail);
  }
  std::vector<bool> shorten(shown[0].size(), false);
  shorten[0] = shortenFirst;
  return Fitted(shown, limits, shorten);
}

std::string FileReport(const ClassTable& t, const ReportOptions& o, const BoxLabel& label) {
  const std::vector<FileRow> rows = FileRows(t);
  if (o.format == ReportFormat::Json) {
    Json all = Json::array();
    for (const FileRow& r : rows) {
      Json row = {{"file", r.file ? r.file->path : r.problem->path}};
      if (r.file) {
        row["student"] = r.file->place.student;
        row["class"] = r.file->place.klass;
      }
      if (r.problem) {
        row["error"] = {{"line", r.problem->line},
                        {"reason", r.problem->reason},
                        {"reason_en", r.problem->reasonEn}};
        all.push_back(row);
        continue;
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
        for (const auto& a : f.unchecked)
          u.push_back({{"attempt", a.attempt}, {"reason", a.reason}});
        row["unchecked"] = u;
      }
      if (!f.warnings.empty()) row["warnings"] = f.warnings;
      all.push_back(row);
    }
    // File names are bytes; a name that is not UTF-8 gets replacement characters.
    return all.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  const bool table = o.format == ReportFormat::Table;
  std::vector<std::vector<std::string>> wide = {kWideHeader};
  for (const FileRow& r : rows) wide.push_back(WideCells(r, label, table));
  if (o.format == ReportFormat::Csv) return Csv(wide);
  if (o.wide) return Aligned(wide, std::numeric_limits<size_t>::max());

  // The narrow table: the columns a teacher reads first, the rest as notes.
  std::vector<std::vector<std::string>> narrow = {
      {"файл", "вид", "ящик", "попыток", "верно", "неверно", "подряд", "замечания"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& w = wide[i + 1];
    std::string notes;
    if (!w[13].empty()) notes = "не сходится с ящиком: " + w[13];
    if (!w[14].empty()) notes += (notes.empty() ? "" : "; ") + w[14];
    if (!w[15].empty()) notes = "ошибка: " + w[15];
    const std::string kind = w[3].empty()                                  ? ""
                             : rows[i].file->kind == ProtocolKind::Testing ? "тест"
                                                                           : "гип.";
    narrow.push_back({w[0], kind, w[4], w[5], w[6], w[7], w[12], notes});
  }
  return Narrow(narrow, o.columns, true);
}

std::string Dash(const std::string& s) {
  return s.empty() ? "—" : s;
}

std::vector<std::vector<std::string>> ProblemRows(const ClassTable& t, size_t width, bool table) {
  std::vector<std::vector<std::string>> rows;
  for (const Problem& p : t.problems) {
    std::vector<std::string> row(width);
    row[0] = table ? PrintablePath(p.path) : p.path;
    row.back() = RussianError(p);
    rows.push_back(row);
  }
  return rows;
}

Json ProblemsJson(const ClassTable& t) {
  Json all = Json::array();
  for (const Problem& p : t.problems)
    all.push_back({{"file", p.path},
                   {"error", {{"line", p.line}, {"reason", p.reason}, {"reason_en", p.reasonEn}}}});
  return all;
}

std::string Summaries(const ClassTable& t, const ReportOptions& o, const BoxLabel& label) {
  const bool byStudent = o.by == ReportBy::Student;
  const bool table = o.format == ReportFormat::Table;
  std::vector<std::vector<std::string>> rows;
  Json list = Json::array();
  if (byStudent) {
    rows.push_back(
        {"класс", "ученик", "ящиков", "решено", "попыток", "не сходится с ящиком", "ошибка"});
    for (const auto& s : classroom::ByStudent(t)) {
      rows.push_back({table ? Dash(s.klass) : s.klass, table ? Dash(s.student) : s.student,
                      std::to_string(s.boxesTried), std::to_string(s.boxesSolved),
                      std::to_string(s.attempts), std::to_string(s.mismatches), ""});
      list.push_back({{"class", s.klass},
                      {"student", s.student},
                      {"boxes", s.boxesTried},
                      {"solved", s.boxesSolved},
                      {"attempts", s.attempts},
                      {"mismatches", s.mismatches}});
    }
  } else {
    rows.push_back(
        {"класс", "ящик", "учеников", "решили", "попыток", "не сходится с ящиком", "ошибка"});
    for (const auto& b : classroom::ByBox(t)) {
      rows.push_back({table ? Dash(b.klass) : b.klass, BoxName(label, b.code),
                      std::to_string(b.students), std::to_string(b.solved),
                      std::to_string(b.attempts), std::to_string(b.mismatches), ""});
      list.push_back({{"class", b.klass},
                      {"box", b.code},
                      {"students", b.students},
                      {"solved", b.solved},
                      {"attempts", b.attempts},
                      {"mismatches", b.mismatches}});
    }
  }
  if (o.format == ReportFormat::Json) {
    const Json all = {{byStudent ? "students" : "boxes", list}, {"problems", ProblemsJson(t)}};
    return all.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  for (auto& row : ProblemRows(t, rows[0].size(), table)) rows.push_back(row);
  if (o.format == ReportFormat::Csv) return Csv(rows);
  if (o.wide) return Aligned(rows, std::numeric_limits<size_t>::max());
  return Narrow(rows, o.columns, true);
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

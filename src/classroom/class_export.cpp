#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "classroom/class_table.h"
#include "workbench/system_reason.h"

namespace vornax::classroom {

namespace {

// Every box of every class, in code order: the columns of a table that holds all classes.
std::vector<std::string> AllCodes(const ClassTable& table) {
  std::set<std::string> codes;
  for (const ClassSheet& sheet : table.sheets) codes.insert(sheet.codes.begin(), sheet.codes.end());
  return {codes.begin(), codes.end()};
}

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\, not empty, unique.
std::string SheetName(const std::string& klass, std::set<std::string>& used) {
  std::string base;
  int chars = 0;
  for (size_t i = 0; i < klass.size() && chars < 28;) {
    const unsigned char c = static_cast<unsigned char>(klass[i]);
    const size_t len = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 1;
    std::string ch = klass.substr(i, len);
    if (len == 1 && (std::string("[]:*?/\\'").find(ch[0]) != std::string::npos || c < 0x20))
      ch = "_";
    base += ch;
    i += len;
    ++chars;
  }
  if (base.empty()) base = "Без класса";
  std::string name = base;
  for (int n = 2; !used.insert(name).second; ++n) name = base + " " + std::to_string(n);
  return name;
}

}  // namespace

std::string CsvCell(const std::string& utf8) {
  std::string v = utf8;
  if (!v.empty() && std::string("=+-@\t\r").find(v[0]) != std::string::npos) v = "'" + v;
  if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
  std::string quoted = "\"";
  for (const char ch : v) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

std::string ClassTableCsv(const ClassTable& table) {
  const std::vector<std::string> codes = AllCodes(table);
  std::vector<std::string> header = {"Класс", "Ученик"};
  header.insert(header.end(), codes.begin(), codes.end());
  header.insert(header.end(), {"решено", "попыток", "не сходится с ящиком"});
  std::string csv = "\xEF\xBB\xBF";
  auto line = [&csv](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) csv += (i ? "," : "") + CsvCell(cells[i]);
    csv += "\r\n";
  };
  line(header);
  for (const ClassSheet& sheet : table.sheets) {
    for (const StudentRow& row : sheet.rows) {
      std::vector<std::string> cells = {row.klass, row.student};
      for (const std::string& code : codes) {
        const Cell* c = row.Find(code);
        cells.push_back(c ? CellText(*c) : "");
      }
      cells.push_back(std::to_string(row.Solved()));
      cells.push_back(std::to_string(row.Attempts()));
      cells.push_back(std::to_string(row.Mismatches()));
      line(cells);
    }
  }
  return csv;
}

std::string WriteClassTableXlsx(const ClassTable& table, const std::string& path) {
  namespace fs = std::filesystem;
  // Written beside the target and renamed over it only when whole.
  const std::string part = path + ".part";
  std::error_code exists;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, exists))
    return "файл не записан: папки " + folder.string() + " нет";
  lxw_workbook_options options = {};
  options.constant_memory = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(part.c_str(), &options);
  if (!book) return "файл не создаётся: " + part;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  std::set<std::string> used;
  std::vector<ClassSheet> sheets = table.sheets;
  if (sheets.empty()) sheets.push_back({});
  for (const ClassSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(book, SheetName(sheet.klass, used).c_str());
    if (!ws) continue;
    std::vector<std::string> header = {"Класс", "Ученик"};
    header.insert(header.end(), sheet.codes.begin(), sheet.codes.end());
    header.insert(header.end(), {"решено", "попыток", "не сходится с ящиком"});
    for (size_t c = 0; c < header.size(); ++c)
      worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), header[c].c_str(), bold);
    worksheet_set_column(ws, 0, 0, 8, nullptr);
    worksheet_set_column(ws, 1, 1, 24, nullptr);
    worksheet_set_column(ws, 2, static_cast<lxw_col_t>(1 + sheet.codes.size()), 30, nullptr);
    worksheet_freeze_panes(ws, 1, 2);
    lxw_row_t r = 1;
    for (const StudentRow& row : sheet.rows) {
      lxw_col_t c = 0;
      // Strings are written as strings: a cell never becomes a formula, whatever it holds.
      worksheet_write_string(ws, r, c++, row.klass.c_str(), nullptr);
      worksheet_write_string(ws, r, c++, row.student.c_str(), nullptr);
      for (const std::string& code : sheet.codes) {
        const Cell* cell = row.Find(code);
        if (cell) worksheet_write_string(ws, r, c, CellText(*cell).c_str(), nullptr);
        ++c;
      }
      worksheet_write_number(ws, r, c++, row.Solved(), nullptr);
      worksheet_write_number(ws, r, c++, row.Attempts(), nullptr);
      worksheet_write_number(ws, r, c++, row.Mismatches(), nullptr);
      ++r;
    }
  }
  const lxw_error e = workbook_close(book);
  std::error_code ec;
  if (e != LXW_NO_ERROR) {
    fs::remove(part, ec);
    return std::string("файл не записан: ") + lxw_strerror(e);
  }
  fs::rename(part, path, ec);
  if (ec) {
    fs::remove(part, ec);
    return "файл не записан: " + SystemReason(ec.value());
  }
  return {};
}

}  // namespace vornax::classroom

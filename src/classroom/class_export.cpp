#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "classroom/class_table.h"
#include "classroom/xlsx_book.h"
#include "workbench/system_reason.h"

#ifndef VORNAX_MODULE_DIR
#define VORNAX_MODULE_DIR ""
#endif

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

// The XLSX module next to the running program (the build tree), else in the installed module
// folder; loaded at the first export and kept. Null when there is none.
WriteXlsxFunction XlsxModule() {
  static const WriteXlsxFunction write = [] {
    std::vector<std::string> places;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back((self.parent_path() / "libvornax-xlsx.so").string());
    if (std::string(VORNAX_MODULE_DIR).size() > 0)
      places.push_back(std::string(VORNAX_MODULE_DIR) + "/libvornax-xlsx.so");
    for (const std::string& place : places) {
      void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module) continue;
      if (void* symbol = dlsym(module, kWriteXlsxSymbol))
        return reinterpret_cast<WriteXlsxFunction>(symbol);
      dlclose(module);
    }
    return WriteXlsxFunction{};
  }();
  return write;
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
  const WriteXlsxFunction write = XlsxModule();
  if (!write) return "файл не записан: нет модуля XLSX (libvornax-xlsx.so)";
  std::set<std::string> used;
  std::vector<ClassSheet> sheets = table.sheets;
  if (sheets.empty()) sheets.push_back({});
  std::vector<XlsxSheet> book;
  for (const ClassSheet& sheet : sheets) {
    XlsxSheet& out = book.emplace_back();
    out.name = SheetName(sheet.klass, used);
    out.header = {"Класс", "Ученик"};
    out.header.insert(out.header.end(), sheet.codes.begin(), sheet.codes.end());
    out.header.insert(out.header.end(), {"решено", "попыток", "не сходится с ящиком"});
    out.widths.assign(2 + sheet.codes.size(), 30);
    out.widths[0] = 8;
    out.widths[1] = 24;
    out.frozenRows = 1;
    out.frozenColumns = 2;
    const auto text = [](std::string t) { return XlsxCell{XlsxCell::Kind::Text, std::move(t), 0}; };
    const auto number = [](int n) { return XlsxCell{XlsxCell::Kind::Number, {}, double(n)}; };
    for (const StudentRow& row : sheet.rows) {
      std::vector<XlsxCell>& cells = out.rows.emplace_back();
      cells.push_back(text(row.klass));
      cells.push_back(text(row.student));
      for (const std::string& code : sheet.codes) {
        const Cell* cell = row.Find(code);
        cells.push_back(cell ? text(CellText(*cell)) : XlsxCell{});
      }
      cells.push_back(number(row.Solved()));
      cells.push_back(number(row.Attempts()));
      cells.push_back(number(row.Mismatches()));
    }
  }
  std::string error;
  write(book, part, error);
  std::error_code ec;
  if (!error.empty()) {
    fs::remove(part, ec);
    return error;
  }
  fs::rename(part, path, ec);
  if (ec) {
    fs::remove(part, ec);
    return "файл не записан: " + SystemReason(ec.value());
  }
  return {};
}

}  // namespace vornax::classroom

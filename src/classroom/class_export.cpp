#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "classroom/class_table.h"
#include "classroom/xlsx_book.h"
#include "storage/durable_file.h"
#include "storage/numbered_name.h"
#include "storage/system_reason.h"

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

// The UTF-8 characters of `s`, each as its bytes (a broken byte stands alone).
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    chars.push_back(s.substr(i, len));
    i += len;
  }
  return chars;
}

// A character as spreadsheets compare sheet names: Latin and Cyrillic letters in lower case
// ("7А" and "7а", "Ё" and "ё" are one name to them).
std::string Folded(const std::string& ch) {
  if (ch.size() == 1)
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(ch[0]))));
  if (ch.size() != 2) return ch;
  const unsigned code = ((static_cast<unsigned char>(ch[0]) & 0x1Fu) << 6) |
                        (static_cast<unsigned char>(ch[1]) & 0x3Fu);
  unsigned lower = code;
  if (code >= 0x410 && code <= 0x42F)
    lower = code + 0x20;  // А..Я
  else if (code >= 0x400 && code <= 0x40F)
    lower = code + 0x50;  // Ѐ..Џ, Ё among them
  if (lower == code) return ch;
  return {static_cast<char>(0xC0 | (lower >> 6)), static_cast<char>(0x80 | (lower & 0x3F))};
}

std::string FoldedName(const std::string& name) {
  std::string folded;
  for (const std::string& ch : Characters(name)) folded += Folded(ch);
  return folded;
}

// At most `n` characters of `chars` from the start.
std::string Prefix(const std::vector<std::string>& chars, size_t n) {
  std::string s;
  for (size_t i = 0; i < chars.size() && i < n; ++i) s += chars[i];
  return s;
}

}  // namespace

std::vector<std::string> SheetNames(const std::vector<std::string>& classes) {
  constexpr size_t kMax = 31;  // characters in a sheet name
  std::vector<std::string> names;
  std::set<std::string> used{"history"};  // the spreadsheet's own name for its change log
  for (const std::string& klass : classes) {
    std::vector<std::string> chars;
    for (std::string ch : Characters(klass)) {
      const unsigned char c = static_cast<unsigned char>(ch[0]);
      if (ch.size() == 1 && (std::string("[]:*?/\\'").find(ch[0]) != std::string::npos ||
                             c < 0x20 || c == 0x7F || c >= 0x80))
        ch = "_";
      chars.push_back(ch);
    }
    if (chars.empty()) chars = Characters("Без класса");
    std::string name = Prefix(chars, kMax);
    // Taken already, without regard to case: a number after the name, cut to make room.
    for (int n = 2; !used.insert(FoldedName(name)).second; ++n) {
      const std::string suffix = NumberSuffix(n);
      name = Prefix(chars, kMax - suffix.size()) + suffix;
    }
    names.push_back(name);
  }
  return names;
}

namespace {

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
  const size_t first = v.find_first_not_of(' ');
  if (first != std::string::npos && std::string("=+-@\t\r").find(v[first]) != std::string::npos)
    v = "'" + v;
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
  std::error_code exists;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, exists))
    return "файл не записан: папки " + folder.string() + " нет";
  const WriteXlsxFunction write = XlsxModule();
  if (!write) return "файл не записан: нет модуля XLSX (libvornax-xlsx.so)";
  std::vector<ClassSheet> sheets = table.sheets;
  if (sheets.empty()) sheets.push_back({});
  std::vector<std::string> classes;
  for (const ClassSheet& sheet : sheets) classes.push_back(sheet.klass);
  const std::vector<std::string> names = SheetNames(classes);
  std::vector<XlsxSheet> book;
  for (const ClassSheet& sheet : sheets) {
    XlsxSheet& out = book.emplace_back();
    out.name = names[book.size() - 1];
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
  // The writer wants a file name: it writes into a folder of this process's own, and the book's
  // bytes reach the teacher's folder as every other file does (synced, renamed over the old
  // one only when whole).
  std::string scratch = (fs::temp_directory_path(exists) / "vornax-xlsx-XXXXXX").string();
  if (exists || !mkdtemp(scratch.data()))
    return "файл не записан: " + SystemReason(exists ? exists.value() : errno);
  const fs::path part = fs::path(scratch) / "book.xlsx";
  std::string error;
  write(book, part.string(), error);
  std::string bytes;
  if (error.empty()) {
    std::ifstream in(part, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) error = "файл не записан: книгу не удалось прочитать";
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!error.empty()) return error;
  const SaveResult saved = WriteFileSafely(path, bytes);
  return saved.ok ? std::string() : "файл не записан: " + saved.Message();
}

}  // namespace vornax::classroom

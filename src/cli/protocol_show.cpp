// `show`: protocol files as UTF-8 tables, a line of the file at a time.
#include <cstdio>
#include <sstream>

#include "boxes/catalogue.h"
#include "boxes/text1251.h"
#include "cli/teacher.h"
#include "cli/text_table.h"
#include "workbench/protocol_table.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace {

// Measure counts a wider cell as this wide, so one long cell does not widen its column for every
// row.
constexpr size_t kCap = 40;                 // no column is aligned wider
// 4u << 20 is 4,194,304 bytes; past it, Add moves the buffered rows to the temporary file.
constexpr size_t kRowsInMemory = 4u << 20;  // bytes of rows kept before a temporary file

// The rows of one table: widths counted as they come, the rows kept in memory up to
// kRowsInMemory bytes and in an unnamed temporary file beyond, so that a protocol of any
// length is shown aligned with memory that does not grow with it. Cells are printable text
// (Printable): they hold neither a NUL nor a line end, which separate them here.
class RowSpool {
 public:
  // The header is measured first, so no column is narrower than its title.
  explicit RowSpool(std::vector<std::string> header) : header_(std::move(header)) {
    widths_.resize(header_.size(), 0);
    Measure(header_);
  }
  ~RowSpool() {
    if (file_) std::fclose(file_);
  }
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;

  void Add(const std::vector<std::string>& cells) {
    Measure(cells);
    std::string row;
    // A NUL goes between cells and a '\n' after the row, bytes that Printable text never holds:
    // {"1","a","b"} is stored as "1\0a\0b\n".
    for (size_t c = 0; c < cells.size(); ++c) row += (c ? std::string(1, '\0') : "") + cells[c];
    row += '\n';
    memory_ += row;
    // If tmpfile fails, the rows stay in memory and the file is tried again on the next Add.
    if (memory_.size() > kRowsInMemory && (file_ || (file_ = std::tmpfile()))) {
      std::fwrite(memory_.data(), 1, memory_.size(), file_);
      memory_.clear();
    }
  }

  // Call this after the last Add, because widths_ must be final before any row is padded.
  void Print(std::ostream& out) {
    PrintRow(out, header_);
    std::string rule;
    // "-+-" is as wide as the " | " between cells, so the rule lines up with the columns.
    for (size_t c = 0; c < widths_.size(); ++c)
      rule += (c ? "-+-" : "") + std::string(widths_[c], '-');
    out << rule << "\n";
    // Rows still in memory are appended after the older ones in the file, and all of them are read
    // back from its start.
    if (file_) {
      std::fwrite(memory_.data(), 1, memory_.size(), file_);
      memory_.clear();
      std::rewind(file_);
      std::string row;
      for (int ch; (ch = std::fgetc(file_)) != EOF;) {
        if (ch != '\n') {
          row += static_cast<char>(ch);
          continue;
        }
        PrintSpooled(out, row);
        row.clear();
      }
      return;
    }
    for (size_t at = 0, end; (end = memory_.find('\n', at)) != std::string::npos; at = end + 1)
      PrintSpooled(out, memory_.substr(at, end - at));
  }

 private:
  void Measure(const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size() && c < widths_.size(); ++c)
      widths_[c] = std::max(widths_[c], std::min(Width(cells[c]), kCap));
  }
  // Starting from one empty cell, "a\0\0b" splits into "a", "" and "b", and an empty row gives one
  // empty cell.
  void PrintSpooled(std::ostream& out, const std::string& row) {
    std::vector<std::string> cells(1);
    for (const char ch : row) {
      if (ch == '\0')
        cells.emplace_back();
      else
        cells.back() += ch;
    }
    PrintRow(out, cells);
  }
  void PrintRow(std::ostream& out, const std::vector<std::string>& cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c) line += " | ";
      // The last cell is not padded, so lines carry no trailing spaces.
      line += c + 1 < cells.size() ? PadRight(cells[c], widths_[c]) : cells[c];
    }
    out << line << "\n";
  }

  std::vector<std::string> header_;
  std::vector<size_t> widths_;
  std::string memory_;
  std::FILE* file_ = nullptr;
};

// The workbench grid's headers: "№", "Вход 1", …, "Выход 1", ….
std::vector<std::string> Header(const std::string& code) {
  std::vector<std::string> h;
  for (const std::string& cell : ProtocolTable::Layout(InputCount(code), OutputCount(code)).header)
    h.push_back(Cp1251ToUtf8(cell));
  return h;
}

// The attempt number comes first, then the inputs and outputs, made printable so that none can
// break a spooled row.
std::vector<std::string> Cells(int n, const ReadAttempt& a) {
  std::vector<std::string> row = {std::to_string(n)};
  for (const std::string& c : a.in) row.push_back(Printable(c));
  for (const std::string& c : a.out) row.push_back(Printable(c));
  return row;
}

std::string Title(const std::string& path, ProtocolKind kind, const std::string& code, int n) {
  return PrintablePath(path) + "\n" +
         Cp1251ToUtf8(kind == ProtocolKind::Testing ? kTestProtocolHeader : kCheckProtocolHeader) +
         code + ", попыток: " + std::to_string(n) + "\n\n";
}

std::string ErrorText(const ReadError& e) {
  // A line of 0 or less gives the bare reason, as for the errors built from a problem.
  return e.line > 0 ? "line " + std::to_string(e.line) + ": " + e.reason : e.reason;
}

}  // namespace

std::string FormatProtocol(const std::string& path, const ReadProtocolFile& p) {
  RowSpool rows(Header(p.code));
  for (size_t n = 0; n < p.attempts.size(); ++n)
    rows.Add(Cells(static_cast<int>(n + 1), p.attempts[n]));
  std::ostringstream out;
  out << Title(path, p.kind, p.code, static_cast<int>(p.attempts.size()));
  rows.Print(out);
  return out.str();
}

int ShowProtocols(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  int status = 0;
  bool first = true;
  for (const std::string& path : paths) {
    ReadError error;
    std::vector<std::string> warnings;
    const classroom::Problem problem =
        classroom::ReadProtocolAt(path, {}, [&](ProtocolLineReader& reader) {
          if (!reader.ReadHeader()) {
            error = reader.Error();
            return;
          }
          // Rows are spooled as the file is read, because the title needs the attempt count and
          // the widths need every row.
          RowSpool rows(Header(reader.Code()));
          int n = 0;
          for (ReadAttempt a; reader.Next(a);) rows.Add(Cells(++n, a));
          // A read failure after some rows drops the whole table, so a file is printed entirely or
          // not at all.
          if (reader.Failed()) {
            error = reader.Error();
            return;
          }
          warnings = reader.Warnings();
          // The blank line goes only between tables that were printed.
          if (!first) out << "\n";
          first = false;
          out << Title(path, reader.Kind(), reader.Code(), n);
          rows.Print(out);
        });
    // A problem from ReadProtocolAt replaces any error the callback set, with no line number.
    if (!problem.reason.empty()) error = {0, problem.reasonEn, problem.reason};
    if (!error.reason.empty()) {
      err << "vornax-box: " << PrintablePath(path) << ": " << ErrorText(error) << "\n";
      // The remaining paths are still shown.
      status = 1;
    }
    // Warnings exist only for a printed table, and they follow it on err.
    for (const std::string& w : warnings)
      err << "vornax-box: " << PrintablePath(path) << ": warning: " << w << "\n";
  }
  return status;
}

}  // namespace vornax

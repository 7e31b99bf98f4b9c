// A workbook as plain cells, handed to the XLSX module (libvornax-xlsx.so), the only code that
// links the XLSX writer: the student's program never loads it, nor the libraries it pulls in.
#pragma once

#include <string>
#include <vector>

namespace vornax::classroom {

struct XlsxCell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string text;
  double number = 0;
};

struct XlsxSheet {
  std::string name;                 // unique, as Excel accepts it
  std::vector<std::string> header;  // the first row, in bold
  std::vector<double> widths;       // per column; 0 leaves the default
  int frozenRows = 0, frozenColumns = 0;
  std::vector<std::vector<XlsxCell>> rows;
};

// What the module exports under this name: writes `sheets` to `path`; empty on success, else
// the Russian reason.
using WriteXlsxFunction = void (*)(const std::vector<XlsxSheet>& sheets, const std::string& path,
                                   std::string& error);
inline constexpr const char* kWriteXlsxSymbol = "VornaxWriteXlsx";

}  // namespace vornax::classroom

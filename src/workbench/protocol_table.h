// A protocol grid (SG_testir, SG_prover): layout, header row and one row per attempt.
#pragma once

#include <string>
#include <vector>

namespace vornax {

struct ProtocolTable {
  // The grid shows the header and rows 1..29; later attempts are kept (saved, printed) but
  // not displayed.
  static constexpr int kGridRows = 30;

  int inputCount = 0;
  int outputCount = 0;
  std::vector<int> columnWidths;    // pixels; one per column: "№", the inputs, the outputs
  std::vector<std::string> header;  // "№", "Вход 1", …, "Выход 1", …
  std::vector<std::vector<std::string>> rows;  // rows[n - 1]: attempt n, one text per column

  int ColumnCount() const { return static_cast<int>(columnWidths.size()); }
  int AttemptCount() const { return static_cast<int>(rows.size()); }
  // Row 0 is the header, row n attempt n; an empty text outside the table.
  const std::string& Cell(int column, int row) const;

  // An empty table laid out for a box of `inputs` × `outputs` (1..3 × 1..2): widths
  // 30,160,160 / 30,110×3 / 30,85×4 / 30,70×5 by column count.
  static ProtocolTable Layout(int inputs, int outputs);
};

// The labelled lines of attempt `row` (1..AttemptCount()), Windows-1251, without line ends:
// "Попытка: " + cell 0, "Вход k: " + cell k for every input, "Выход k: " + each output cell.
// The protocol file and the printout both show an attempt by these lines.
std::vector<std::string> AttemptLines(const ProtocolTable& table, int row);

}  // namespace vornax

/*
 * Builds protocol grids and reads them back. Layout sizes the columns and fills the header row.
 * Cell returns header or attempt text, and an empty string for any position outside the table.
 * AttemptLines reads one row through Cell, so a short or missing row yields empty cell text rather
 * than a fault.
 */
#include "protocol_table.h"

#include "workbench_texts.h"

namespace vornax {

const std::string& ProtocolTable::Cell(int column, int row) const {
  // A static empty string lets Cell return a reference even for positions outside the table.
  static const std::string kEmpty;
  if (column < 0 || column >= ColumnCount() || row < 0) return kEmpty;
  if (row == 0) return header[column];
  if (row > AttemptCount()) return kEmpty;
  const auto& cells = rows[row - 1];
  // A row with fewer texts than columns reads as empty in its missing columns.
  return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

ProtocolTable ProtocolTable::Layout(int inputs, int outputs) {
  ProtocolTable t;
  t.inputCount = inputs;
  t.outputCount = outputs;
  const int columns = 1 + inputs + outputs;
  // The columns after "№" share the grid's width: 2 → 160 each, 3 → 110, 4 → 85, 5 → 70.
  const int width = columns == 3 ? 160 : columns == 4 ? 110 : columns == 5 ? 85 : 70;
  // Every column gets the shared width, then "№" is narrowed to 30: Layout(1, 1) has 3 columns and
  // gives 30, 160, 160.
  t.columnWidths.assign(columns, width);
  t.columnWidths[0] = 30;
  t.header.push_back(kHeaderNumber);
  for (int k = 1; k <= inputs; ++k) t.header.push_back(kWordInput + std::to_string(k));
  for (int k = 1; k <= outputs; ++k) t.header.push_back(kWordOutput + std::to_string(k));
  return t;
}

std::vector<std::string> AttemptLines(const ProtocolTable& table, int row) {
  std::vector<std::string> lines;
  lines.push_back(kLineAttempt + table.Cell(0, row));
  for (int k = 1; k <= table.inputCount; ++k)
    lines.push_back(kWordInput + std::to_string(k) + ": " + table.Cell(k, row));
  for (int k = 1; k <= table.outputCount; ++k)
    lines.push_back(kWordOutput + std::to_string(k) + ": " + table.Cell(table.inputCount + k, row));
  return lines;
}

}  // namespace vornax

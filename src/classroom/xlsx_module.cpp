// The XLSX module: the workbook's cells through the XLSX writer. Loaded by the class table's
// export when a teacher asks for an .xlsx file.
#include <xlsxwriter.h>

#include "classroom/xlsx_book.h"

extern "C" __attribute__((visibility("default"))) void VornaxWriteXlsx(
    const std::vector<vornax::classroom::XlsxSheet>& sheets, const std::string& path,
    std::string& error) {
  using vornax::classroom::XlsxCell;
  lxw_workbook_options options = {};
  options.constant_memory = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) {
    error = "файл не создаётся: " + path;
    return;
  }
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  for (const vornax::classroom::XlsxSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    if (!ws) {  // a class is never left out without a word
      error = "файл не записан: лист «" + sheet.name + "» не принят";
      workbook_close(book);
      return;
    }
    for (size_t c = 0; c < sheet.header.size(); ++c)
      worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(), bold);
    for (size_t c = 0; c < sheet.widths.size(); ++c)
      if (sheet.widths[c] > 0)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             sheet.widths[c], nullptr);
    if (sheet.frozenRows > 0 || sheet.frozenColumns > 0)
      worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.frozenRows),
                             static_cast<lxw_col_t>(sheet.frozenColumns));
    lxw_row_t r = 1;
    for (const std::vector<XlsxCell>& row : sheet.rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        // Strings are written as strings: a cell never becomes a formula, whatever it holds.
        if (row[c].kind == XlsxCell::Kind::Text)
          worksheet_write_string(ws, r, col, row[c].text.c_str(), nullptr);
        else if (row[c].kind == XlsxCell::Kind::Number)
          worksheet_write_number(ws, r, col, row[c].number, nullptr);
      }
      ++r;
    }
  }
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) error = std::string("файл не записан: ") + lxw_strerror(e);
}

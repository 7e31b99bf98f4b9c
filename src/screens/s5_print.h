// Printing a protocol: the print preparation window F_podg_pech and the print job itself.
#pragma once

#include <QFont>
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/controls.h"
#include "workbench/print_layout.h"
#include "workbench/protocol_file.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vornax {

class WorkbenchState;

// The outcome of one print job.
struct PrintOutcome {
  PrintStatus status = PrintStatus::Ok;
  int pages = 0;
  QString error;  // the printer failed: the job was not begun or a page not started
  bool ok() const { return status == PrintStatus::Ok && error.isEmpty(); }
};

// The printer's font for `font`: its family, size in points and style (bold, italic,
// underline, strike-out), nothing else.
QFont PrintFontOf(const QFont& font);

// One print job: `lines` (Windows-1251, the first the protocol header) laid out by
// LayOutPrint for the printer's resolution and printable height, drawn page by page. A font
// too large for the page starts no job at all.
PrintOutcome PrintJob(QPrinter& printer, const std::vector<std::string>& lines, const QFont& font);

// `copies` separate jobs of the same lines, one after another; stops at the first failure.
// `afterEach` (if set) runs after each finished job 1, 2, ….
PrintOutcome PrintCopies(QPrinter& printer, const std::vector<std::string>& lines,
                         const QFont& font, int copies,
                         const std::function<void(int copy, const PrintOutcome&)>& afterEach = {});

// "Подготовка печати": chooses the font and the protocol and prints. Not modal, on top of the
// program's windows. Each opening resets the font to Arial 10 and the choice to the testing
// protocol; the choices then stay while the window is open.
class TF_podg_pech : public QWidget {
  Q_OBJECT
 public:
  explicit TF_podg_pech(QWidget* parent = nullptr, Contents contents = Contents::Now);
  ~TF_podg_pech() override;

  // The bench whose protocols are printed (the workbench's state, which outlives the window).
  void SetBench(const WorkbenchState* bench) { bench_ = bench; }

  // Makes the controls; once. Done by the constructor unless it was told Contents::Later.
  void Complete();

  // Shows the window centred on the screen (AskPrint on the workbench).
  void Open();

  const QFont& PrintFont() const { return printFont_; }  // the font of FontDialog1
  // The printer the print dialog configures; kept between prints. Made on first use: it loads
  // the print system's plugin and asks it for printers, which nothing needs before a print.
  QPrinter& Printer();
  // The lines of the protocol the combo box selects.
  std::vector<std::string> SelectedLines() const;

  void Button1Click();   // "Выбор шрифта"
  void B_PechatClick();  // "Печать"
  void B_OtmenaClick();  // "Отмена"

 signals:
  void closed();                         // the workbench shows I_pp_2 again
  void jobPrinted(int copy, int pages);  // after each finished job

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormActivate();
  void ShowFont();

  const WorkbenchState* bench_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QFont printFont_;
  bool complete_ = false;
  QLabel* fontLine_ = nullptr;  // L_shrift
  QComboBox* kind_ = nullptr;   // CB_tip_prot
};

}  // namespace vornax

#include "screens/s5_print.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <cerrno>

#include "screens/controls.h"
#include "screens/russian.h"
#include "screens/text_edge.h"
#include "storage/system_reason.h"
#include "workbench/workbench_state.h"

namespace vornax {

namespace {

const QString kTestingChoice = QStringLiteral("протокол тестирования");
const QString kCheckingChoice = QStringLiteral("протокол проверки гипотезы");

int PointsOf(const QFont& font) {
  if (font.pointSizeF() > 0) return qRound(font.pointSizeF());
  return font.pixelSize() > 0 ? qRound(font.pixelSize() * 72.0 / 96.0) : 0;  // screen pixels
}

// A row without a size keeps its natural one.
// clang-format off
const ControlRow kLayout[] = {
    {"Label1",      {16, 16, 0, 0},     ControlKind::Label,      nullptr, "Шрифт печати: "},
    {"L_shrift",    {124, 16, 340, 16}, ControlKind::Label},
    {"Button1",     {328, 72, 137, 33}, ControlKind::PushButton, nullptr, "Выбор шрифта"},
    {"L_tip_prot",  {16, 184, 0, 0},    ControlKind::Label,      nullptr, "Тип протокола"},
    {"CB_tip_prot", {144, 184, 217, 24}, ControlKind::Combo},
    {"B_Pechat",    {384, 136, 75, 25}, ControlKind::PushButton, nullptr, "Печать"},
    {"B_Otmena",    {384, 184, 75, 25}, ControlKind::PushButton, nullptr, "Отмена"},
};
// clang-format on

}  // namespace

QFont PrintFontOf(const QFont& font) {
  QFont f(font.family());
  f.setPointSize(std::max(1, PointsOf(font)));
  f.setBold(font.bold());
  f.setItalic(font.italic());
  f.setUnderline(font.underline());
  f.setStrikeOut(font.strikeOut());
  return f;
}

PrintOutcome PrintJob(QPrinter& printer, const std::vector<std::string>& lines, const QFont& font) {
  PrintOutcome outcome;
  const PrintLayout layout =
      LayOutPrint(lines, PointsOf(font), printer.resolution(), printer.height());
  outcome.status = layout.status;
  if (layout.status != PrintStatus::Ok) return outcome;

  // The job is named by its header line: the print queue shows it, and so does the title of
  // a PDF file.
  if (!lines.empty()) printer.setDocName(FromCp1251(lines.front()));
  QPainter painter;
  errno = 0;
  if (!painter.begin(&printer)) {
    const int error = errno;  // printing to a file: why the file could not be made
    if (!printer.outputFileName().isEmpty() && error != 0) {
      outcome.error =
          QStringLiteral("Не удалось начать печать в файл \"%1\": %2.")
              .arg(printer.outputFileName(), QString::fromStdString(SystemReason(error)));
    } else {
      outcome.error = QStringLiteral("Не удалось начать печать на принтере \"%1\".")
                          .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                               : printer.printerName());
    }
    return outcome;
  }
  painter.setFont(PrintFontOf(font));
  painter.setPen(Qt::black);
  const int ascent = QFontMetrics(painter.font(), &printer).ascent();
  int page = 1;
  for (const PrintItem& item : layout.items) {
    if (item.page != page) {
      if (!printer.newPage()) {
        outcome.error = QStringLiteral("Не удалось начать страницу %1.").arg(item.page);
        painter.end();
        return outcome;
      }
      page = item.page;
    }
    if (!item.text.empty()) painter.drawText(item.x, item.y + ascent, FromCp1251(item.text));
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    outcome.error = QStringLiteral("Ошибка принтера при печати.");
    return outcome;
  }
  outcome.pages = layout.pages;
  return outcome;
}

PrintOutcome PrintCopies(QPrinter& printer, const std::vector<std::string>& lines,
                         const QFont& font, int copies,
                         const std::function<void(int, const PrintOutcome&)>& afterEach) {
  PrintOutcome outcome;
  for (int copy = 1; copy <= copies; ++copy) {
    outcome = PrintJob(printer, lines, font);
    if (!outcome.ok()) break;
    if (afterEach) afterEach(copy, outcome);
  }
  return outcome;
}

TF_podg_pech::TF_podg_pech(QWidget* parent, Contents contents)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  SetUpWindow(this, QStringLiteral("F_podg_pech"), QStringLiteral("Подготовка печати"), {480, 225},
              ArialPx(13, true));
  OfferOnlyClose(this);
  if (contents == Contents::Now) Complete();
}

void TF_podg_pech::Complete() {
  if (complete_) return;
  complete_ = true;

  for (const ControlRow& row : kLayout) PlaceControl(this, nullptr, row);
  for (const char* label : {"Label1", "L_tip_prot"})  // the default 100 pixels cut them off
    findChild<QLabel*>(QLatin1String(label))->adjustSize();
  fontLine_ = findChild<QLabel*>(QStringLiteral("L_shrift"));
  kind_ = findChild<QComboBox*>(QStringLiteral("CB_tip_prot"));
  kind_->setEditable(false);
  kind_->addItems({kTestingChoice, kCheckingChoice});
  // A screen reader names the list by its label: the list's own name is its current choice.
  findChild<QLabel*>(QStringLiteral("L_tip_prot"))->setBuddy(kind_);

  const auto button = [this](const char* name) { return findChild<QPushButton*>(name); };
  connect(button("Button1"), &QPushButton::clicked, this, &TF_podg_pech::Button1Click);
  connect(button("B_Pechat"), &QPushButton::clicked, this, &TF_podg_pech::B_PechatClick);
  connect(button("B_Otmena"), &QPushButton::clicked, this, &TF_podg_pech::B_OtmenaClick);
  FormActivate();
}

TF_podg_pech::~TF_podg_pech() = default;

void TF_podg_pech::Open() {
  if (!isVisible()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (parentWidget()) screen = parentWidget()->screen();
    if (screen) move(screen->geometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
}

QPrinter& TF_podg_pech::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TF_podg_pech::FormActivate() {
  printFont_ = QFont(QStringLiteral("Arial"), 10);  // the Cyrillic character set is Qt's own
  fontLine_->setText(QStringLiteral("Arial, 10, кириллица"));
  kind_->setCurrentIndex(0);
}

void TF_podg_pech::ShowFont() {
  fontLine_->setText(QStringLiteral("%1, %2").arg(printFont_.family()).arg(PointsOf(printFont_)));
}

void TF_podg_pech::showEvent(QShowEvent* event) {
  // The opening resets the choices; a return from another window or from a dialog does not.
  if (!event->spontaneous()) FormActivate();
  QWidget::showEvent(event);
}

void TF_podg_pech::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

std::vector<std::string> TF_podg_pech::SelectedLines() const {
  static const WorkbenchState kNoBox;
  const WorkbenchState& bench = bench_ ? *bench_ : kNoBox;
  // Exactly "протокол проверки гипотезы" selects that protocol, anything else the testing one.
  if (kind_->currentText() == kCheckingChoice)
    return PrintLines(ProtocolKind::Checking, bench.CurrentCode(), bench.CheckProtocol());
  return PrintLines(ProtocolKind::Testing, bench.CurrentCode(), bench.TestProtocol());
}

void TF_podg_pech::Button1Click() {
  // The dialog lists installed families only, and "Arial" may be drawn by another one: it
  // opens on the family really in use, and confirming that family unchanged keeps the name.
  // It finds the style by name, and the Russian "Обычный" is no font's style: the font's own
  // style name ("Regular") keeps it from opening on the first style listed ("Bold Italic").
  QFont start = printFont_;
  start.setFamily(QFontInfo(printFont_).family());
  start.setStyleName(QFontInfo(printFont_).styleName());
  QFontDialog dialog(start, this);
  dialog.setOption(QFontDialog::DontUseNativeDialog);  // ours offers underline and strike-out
  SpeakRussian(dialog);
  dialog.setObjectName(QStringLiteral("FontDialog1"));
  if (dialog.exec() == QDialog::Accepted) {
    QFont chosen = dialog.selectedFont();
    if (chosen.family() == start.family()) chosen.setFamily(printFont_.family());
    printFont_ = chosen;
  }
  ShowFont();
}

void TF_podg_pech::B_PechatClick() {
  QPrintDialog dialog(&Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  FitToScreen(&dialog);  // also expanded, and the printer's properties
  if (dialog.exec() != QDialog::Accepted) return;
  const int copies = std::max(1, printer_->copyCount());
  printer_->setCopyCount(1);  // each copy is a job of its own
  const PrintOutcome outcome =
      PrintCopies(*printer_, SelectedLines(), printFont_, copies,
                  [this](int copy, const PrintOutcome& job) { emit jobPrinted(copy, job.pages); });
  printer_->setCopyCount(copies);  // the dialog offers the same number next time
  if (outcome.status == PrintStatus::FontTooLarge) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Шрифт слишком велик для страницы: на ней не помещается "
                                        "ни одной строки протокола. Выберите шрифт меньшего "
                                        "размера."));
  } else if (outcome.status == PrintStatus::BadMetrics) {
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("Принтер не сообщил размер страницы: печать невозможна."));
  } else if (!outcome.error.isEmpty()) {
    QMessageBox::critical(this, windowTitle(), outcome.error);
  }
}

void TF_podg_pech::B_OtmenaClick() {
  close();
}

void TF_podg_pech::keyPressEvent(QKeyEvent* event) {
  // As in any dialog: Escape is "Отмена", Enter presses the focused button (a push button
  // outside a QDialog ignores Enter and passes it here).
  if (event->key() == Qt::Key_Escape) {
    B_OtmenaClick();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
      return;
    }
  QWidget::keyPressEvent(event);
}

}  // namespace vornax

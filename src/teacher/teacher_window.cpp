/*
 * Builds the teacher's main window around a TeacherTableModel that a TeacherFolderWatch feeds. The
 * watch reads the class folder using worker_, and its signals carry new tables, lessons and
 * outages into the model; the model's status changes reach the status bar label. Toolbar controls
 * set the solved run and the row order, and start rescans, lesson writing, export, printing and
 * opening the folder. Export and lesson writes run on writer_, a second TeacherWorker, and report
 * back through the exported and lessonWritten signals. Activating a cell opens that student's
 * protocols for the box.
 */
#include "teacher/teacher_window.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "classroom/class_folder.h"
#include "screens/accessibility.h"
#include "screens/local_path.h"
#include "screens/russian.h"
#include "screens/settings_writer.h"
#include "storage/disk_writer.h"
#include "storage/durable_file.h"
#include "teacher/box_maker_tab.h"
#include "teacher/overview_host.h"
#include "teacher/teacher_boxes_panel.h"
#include "teacher/teacher_dialogs.h"
#include "teacher/teacher_folder_watch.h"
#include "teacher/teacher_print.h"
#include "teacher/teacher_table_model.h"
#include "teacher/teacher_worker.h"

namespace vornax {

namespace {

// Converts UTF-8 text from the classroom code into a QString.
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The class table's view: the arrows move from cell to cell; Tab, Shift+Tab, Ctrl+Tab and
// Ctrl+Shift+Tab leave the table for the window's other controls.
class ClassTableView : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  // Ctrl+Tab and Ctrl+Shift+Tab (Backtab, or Tab with Shift held) move focus like Tab and are
  // consumed here, so they go no further. Plain Tab is left to QTableView, which lets focus leave
  // because tab key navigation is turned off.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
      const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
      focusNextPrevChild(!back);
      return;
    }
    QTableView::keyPressEvent(event);
  }
};

}  // namespace

TF_uchitel::TF_uchitel(const QString& folder, QWidget* parent)
    : QMainWindow(parent),
      folder_(QDir::cleanPath(folder)),
      worker_(std::make_unique<TeacherWorker>()),
      writer_(std::make_unique<TeacherWorker>()) {
  setObjectName(QStringLiteral("F_uchitel"));
  setWindowTitle(QStringLiteral("Ворнакс — учитель: %1").arg(QDir::toNativeSeparators(folder_)));
  setAccessibleName(QStringLiteral("Ворнакс — учитель"));
  model_ = new TeacherTableModel(this);
  watch_ = new TeacherFolderWatch(folder_, *worker_, this);

  // The toolbar and table are built before the connections below, which use SE_reshenoN,
  // CB_poryadok, SG_klass, overview_ and L_status.
  MakeToolBar();
  MakeTable();
  // The spin box gets its starting value before this connection, so only the teacher's later
  // changes reach the watch.
  connect(SE_reshenoN, &QSpinBox::valueChanged, watch_, &TeacherFolderWatch::SetSolvedRun);
  connect(CB_poryadok, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index 1 is "по числу решённых"; any other index sorts by name.
    model_->SetOrder(i == 1 ? classroom::SortBy::Solved : classroom::SortBy::Name);
  });
  connect(watch_, &TeacherFolderWatch::tableRead, this, [this](int files) {
    files_ = files;
    model_->SetTable(watch_->TakeTable(), files);
    overview_->SetProgress(watch_->TakeProgress());
    // The first table: the keyboard starts on its first cell.
    if (!filled_ && model_->rowCount() > 0) {
      filled_ = true;
      SG_klass->setCurrentIndex(model_->index(0, 0));
    }
  });
  connect(watch_, &TeacherFolderWatch::lessonsRead, model_, &TeacherTableModel::SetLessons);
  connect(watch_, &TeacherFolderWatch::unreachable, this, &TF_uchitel::Unreachable);
  // The folder back: the notice of its outage no longer holds.
  connect(watch_, &TeacherFolderWatch::reachable, this, [this] {
    model_->SetReachable();
    ClearAnnouncement(this);
  });
  // The watch's looked signal is passed on as this window's scanned signal.
  connect(watch_, &TeacherFolderWatch::looked, this, &TF_uchitel::scanned);
  connect(model_, &TeacherTableModel::statusChanged, this, [this] {
    L_status->setText(model_->StatusText());
    L_status->setToolTip(model_->StatusDetails());
  });

  resize(980, 640);
  // These run from the event loop, after the constructor returns, so whoever created the window
  // can connect to its signals before the first reading and box list arrive.
  QTimer::singleShot(0, watch_, &TeacherFolderWatch::LookNow);
  QTimer::singleShot(0, boxes_, &TeacherBoxesPanel::Reload);
}

// worker_ is a member and is destroyed before QObject deletes this window's children, so watch_, a
// child, is deleted here by hand while the worker still exists.
TF_uchitel::~TF_uchitel() {
  // The looks end before the worker they run on.
  delete watch_;
  watch_ = nullptr;
}

// The toolbar: the actions, the run of right answers that makes "решено", and the order. Every
// shortcut letter is used once in the window.
void TF_uchitel::MakeToolBar() {
  auto* bar = addToolBar(QStringLiteral("Действия"));
  bar->setObjectName(QStringLiteral("TB_dejstviya"));
  bar->setMovable(false);
  // Each button's tooltip doubles as its accessible description, so a screen reader gives what the
  // mouse shows.
  const auto button = [this, bar](const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    bar->addWidget(b);
    return b;
  };
  auto* refresh = button("B_obnovit", QStringLiteral("&Обновить"),
                         QStringLiteral("Прочитать папку класса и ящики учителя заново"));
  // Refresh rereads both the class folder and the teacher's boxes.
  connect(refresh, &QPushButton::clicked, this, [this] {
    Rescan();
    boxes_->Reload();
  });
  connect(button("B_zadanie", QStringLiteral("&Задание урока…"),
                 QStringLiteral("Ящик (или несколько), который ученики класса найдут уже "
                                "выбранным")),
          &QPushButton::clicked, this, &TF_uchitel::LessonClicked);
  connect(button("B_eksport", QStringLiteral("&Экспорт…"),
                 QStringLiteral("Сохранить таблицу класса для LibreOffice Calc и Excel (.xlsx) "
                                "или CSV")),
          &QPushButton::clicked, this, &TF_uchitel::ExportClicked);
  connect(button("B_pechat", QStringLiteral("&Печать…"),
                 QStringLiteral("Напечатать таблицу класса: по странице на класс")),
          &QPushButton::clicked, this, &TF_uchitel::PrintClicked);
  connect(button("B_papka", QStringLiteral("От&крыть папку"),
                 QStringLiteral("Открыть папку класса в файловом менеджере")),
          &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder_)); });
  bar->addSeparator();
  auto* nLabel = new QLabel(QStringLiteral(" «&Решено» — верных ответов подряд: "), this);
  bar->addWidget(nLabel);
  SE_reshenoN = new QSpinBox(this);
  SE_reshenoN->setObjectName(QStringLiteral("SE_reshenoN"));
  // The run can be 1 to 100 and starts at 5; the label's buddy gives the spin box the &Р mnemonic.
  SE_reshenoN->setRange(1, 100);
  SE_reshenoN->setValue(5);
  SE_reshenoN->setAccessibleName(QStringLiteral("«Решено»: верных ответов подряд"));
  nLabel->setBuddy(SE_reshenoN);
  bar->addWidget(SE_reshenoN);
  auto* sortLabel = new QLabel(QStringLiteral("  Поря&док: "), this);
  bar->addWidget(sortLabel);
  CB_poryadok = new QComboBox(this);
  CB_poryadok->setObjectName(QStringLiteral("CB_poryadok"));
  // The item order must match the index test in the constructor.
  CB_poryadok->addItems({QStringLiteral("по фамилии"), QStringLiteral("по числу решённых")});
  CB_poryadok->setAccessibleName(QStringLiteral("Порядок учеников"));
  sortLabel->setBuddy(CB_poryadok);
  bar->addWidget(CB_poryadok);
  // Qt's own button for the controls a narrow window cannot fit has no name of its own.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QStringLiteral("Остальные действия"));
}

// The class table, and the teacher's boxes of the class folder beside it; the status line.
void TF_uchitel::MakeTable() {
  SG_klass = new ClassTableView(this);
  SG_klass->setObjectName(QStringLiteral("SG_klass"));
  SG_klass->setAccessibleName(QStringLiteral("Класс"));
  SG_klass->setAccessibleDescription(
      QStringLiteral("Строка — ученик, столбец — ящик. Enter открывает протоколы ученика."));
  SG_klass->setModel(model_);
  // With tab key navigation off and the ClassTableView key handling, Tab always leaves the table.
  // Cells are read-only and only one can be selected at a time.
  SG_klass->setTabKeyNavigation(false);
  SG_klass->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG_klass->setSelectionMode(QAbstractItemView::SingleSelection);
  SG_klass->setWordWrap(true);
  // Sizes fixed once, for a cell's text in three lines: nothing is measured again row by row
  // when cells change (the teacher may still widen a column).
  const QFontMetrics metrics = SG_klass->fontMetrics();
  // The default column width is the width of a sample cell text in the view's font.
  SG_klass->horizontalHeader()->setDefaultSectionSize(
      metrics.horizontalAdvance(QStringLiteral("тест 10, гипотеза 10 (верно 10, ")));
  SG_klass->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are fixed at three line spacings plus 6 pixels; for example, a 16 px line spacing gives
  // 54 px rows.
  SG_klass->verticalHeader()->setDefaultSectionSize(3 * metrics.lineSpacing() + 6);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("TC_uchitel"));
  tabs->setAccessibleName(QStringLiteral("Класс и ящики учителя"));
  tabs->addTab(SG_klass, QStringLiteral("&Таблица класса"));
  // The boxes panel reads the "ящики" subfolder of the class folder.
  boxes_ = new TeacherBoxesPanel(QDir(folder_).filePath(QStringLiteral("ящики")), tabs);
  tabs->addTab(boxes_, QStringLiteral("Ящики &учителя"));
  maker_ = new BoxMakerTab(
      folder_, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), tabs);
  tabs->addTab(maker_, QStringLiteral("&Новый ящик"));
  // A box saved into the class's "ящики" joins the list of the class's boxes.
  connect(maker_, &BoxMakerTab::BoxSaved, boxes_, &TeacherBoxesPanel::Reload);
  // The class at a glance: its charts are a module loaded when the tab is first opened.
  overview_ = new OverviewHost(tabs);
  tabs->addTab(overview_, QStringLiteral("О&бзор"));
  setCentralWidget(tabs);
  // activated comes from the keyboard or mouse; OpenCell ignores class rows, totals columns and
  // empty cells.
  connect(SG_klass, &QTableView::activated, this,
          [this](const QModelIndex& index) { OpenCell(index.row(), index.column()); });

  // The label starts with the model's current text; later changes arrive through statusChanged.
  L_status = new QLabel(model_->StatusText(), this);
  L_status->setObjectName(QStringLiteral("L_status"));
  statusBar()->addWidget(L_status, 1);
}

// The folder cannot be read or does not answer: the last table stays, the status line says
// since when, and a screen reader hears it once.
void TF_uchitel::Unreachable(const QDateTime& since, const QString& reason) {
  // SetUnreachable returns true only at an outage's first report, so repeated failures are not
  // announced again.
  if (model_->SetUnreachable(since, reason)) Announce(this, model_->StatusText());
}

void TF_uchitel::Rescan() {
  watch_->LookAfresh();
}

void TF_uchitel::SetRescanInterval(int ms) {
  watch_->SetInterval(ms);
}

const classroom::ClassTable& TF_uchitel::Table() const {
  return model_->Table();
}

const QMap<QString, QStringList>& TF_uchitel::Lessons() const {
  return model_->Lessons();
}

QPrinter& TF_uchitel::Printer() {
  // The printer is made on first use at high resolution and then kept, so choices made in the
  // print dialog carry over to the next print.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TF_uchitel::OpenCell(int row, int column) {
  const auto ref = model_->CellAt(model_->index(row, column));
  // Class rows and totals columns give no ref, and a box the student never tried has no cell, so
  // activating either does nothing.
  if (!ref || !ref->cell) return;
  // The row header supplies the student's name, or "(без имени)" when there is none.
  const QString who = model_->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
  // The protocols window is shown without blocking, and it is passed on through cellOpened.
  QDialog* window = MakeProtocolsWindow(this, *worker_, who, ref->code, ref->cell->files);
  window->show();
  emit cellOpened(window);
}

void TF_uchitel::ExportTo(const QString& path) {
  // The table is copied by value, so the export job works on a snapshot that later readings
  // replacing the model's table cannot change.
  const classroom::ClassTable table = model_->Table();
  writer_->Run<QString>(
      this,
      [table, path] {
        const std::string target = ToPath(path).string();
        // The format follows the extension: ".xlsx" in any case writes a workbook, and any other
        // path gets CSV.
        if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
          return Q(classroom::WriteClassTableXlsx(table, target));
        const SaveResult r = WriteFileSafely(target, classroom::ClassTableCsv(table));
        return r.ok ? QString() : Q(r.Message());
      },
      [this, path](QString& error) {
        if (!error.isEmpty())
          QMessageBox::warning(this, windowTitle(),
                               QStringLiteral("Таблицу не удалось сохранить: %1").arg(error));
        // exported is emitted on success too, with an empty error.
        emit exported(path, error);
      });
}

void TF_uchitel::ExportClicked() {
  const QString xlsx = QStringLiteral("Книга LibreOffice Calc и Excel (*.xlsx)");
  const QString csv = QStringLiteral("CSV для программ (*.csv)");
  auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Экспорт таблицы класса"));
  dialog->setObjectName(QStringLiteral("SaveDialog1"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters({xlsx, csv});
  // The filter chosen last time is offered again, with .xlsx on the first export.
  dialog->selectNameFilter(lastExportFilter_.isEmpty() ? xlsx : lastExportFilter_);
  dialog->selectFile(QDir(QDir::homePath()).filePath(QStringLiteral("класс.xlsx")));
  SpeakRussian(*dialog);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  QString path = chosen ? dialog->selectedFiles().first() : QString();
  if (chosen) lastExportFilter_ = dialog->selectedNameFilter();
  // The settings writer is made on first use and kept for later dialogs.
  if (!dialogSettings_) dialogSettings_ = std::make_unique<DiskWriter>();
  // The selection has already been read, because CloseFileDialog takes the dialog over.
  CloseFileDialog(std::move(dialog), *dialogSettings_);
  if (!chosen) return;
  const QString ext = lastExportFilter_ == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  // The chosen filter's extension is appended unless the name already ends with it; for example
  // "итоги.xlsx" saved with the CSV filter becomes "итоги.xlsx.csv" and is written as CSV.
  if (!path.endsWith(ext, Qt::CaseInsensitive)) path += ext;
  ExportTo(path);
}

void TF_uchitel::SetLesson(const QString& klass, const QStringList& codes) {
  // An empty class means the lesson belongs to the class folder itself; otherwise it goes into the
  // class's subfolder.
  const QString dir = klass.isEmpty() ? folder_ : QDir(folder_).filePath(klass);
  std::vector<std::string> list;
  for (const QString& c : codes) list.push_back(c.toStdString());
  writer_->Run<QString>(
      this,
      [dir, list] {
        const SaveResult r = WriteLessonBoxes(ToPath(dir), list);
        return r.ok ? QString() : Q(r.Message());
      },
      [this](QString& error) {
        if (!error.isEmpty())
          QMessageBox::warning(this, windowTitle(),
                               QStringLiteral("Задание не удалось записать: %1").arg(error));
        emit lessonWritten(error);
        // The rescan runs even after a failed write, so the lessons shown come from what the
        // folder holds.
        Rescan();
      });
}

void TF_uchitel::LessonClicked() {
  QString klass;
  QStringList codes;
  // SetLesson is called only when AskLesson returns true, after it has filled in the class and
  // codes.
  if (AskLesson(this, model_->Classes(), model_->Lessons(), klass, codes)) SetLesson(klass, codes);
}

QString TF_uchitel::PrintTable(QPrinter& printer) const {
  // Prints with today's date, the default of PrintClassTable.
  return PrintClassTable(model_->Table(), printer);
}

void TF_uchitel::PrintClicked() {
  // The dialog edits the kept printer, so the print below uses the teacher's choices.
  QPrintDialog dialog(&Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  if (dialog.exec() != QDialog::Accepted) return;
  const QString error = PrintTable(Printer());
  // An empty text means the table was printed; any other text is shown as a warning.
  if (!error.isEmpty()) QMessageBox::warning(this, windowTitle(), error);
}

}  // namespace vornax

/*
 * Builds the teacher's window over a class folder. A background scan reads every student's
 * protocols into a class table. Fill lays that table out as one row per student, plus one per
 * class when there are several, and one column per box code. Rescans come from a folder watcher
 * debounced by a timer, a periodic timer, the refresh button and writing a lesson. Only one scan
 * runs at a time; a request made during a scan is kept in again_ and run when the scan ends.
 * Opening a cell reads that student's protocols on a thread of their own, while export, lessons
 * and printing use the last scanned table.
 */
#include "screens/teacher_window.h"

#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <set>

#include "boxes/catalogue.h"
#include "classroom/protocol_check.h"
#include "cli/box_key.h"
#include "cli/teacher.h"
#include "screens/controls.h"
#include "screens/teacher_boxes_panel.h"
#include "screens/text_edge.h"
#include "workbench/class_folder.h"
#include "workbench/protocol_file.h"
#include "workbench/protocol_read.h"

namespace vornax {

namespace {

// Goes through toStdString, so the std::filesystem path is built from the name's UTF-8 bytes.
std::filesystem::path ToPath(const QString& s) {
  return std::filesystem::path(s.toStdString());
}
// Every std::string from the classroom and protocol code is taken as UTF-8 here. Cell values
// inside protocols go through FromCp1251 instead.
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// Runs `work` on a thread of its own and `done` with its result on `context`'s thread; nothing
// when `context` is gone by then.
template <class T>
void OffThread(QObject* context, std::function<T()> work, std::function<void(T&)> done) {
  // The result sits in a shared_ptr held by both lambdas, so it lives until whichever of the
  // thread and the handler ends last. T must be default-constructible and assignable.
  auto result = std::make_shared<T>();
  QThread* thread = QThread::create([result, work] { *result = work(); });
  // With `context` as receiver, `done` runs on context's thread. If context is destroyed first,
  // the connection is gone and `done` never runs.
  QObject::connect(thread, &QThread::finished, context, [result, done] { done(*result); });
  // The QThread object frees itself once it finishes, and no other pointer to it is kept.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

// These are the background of a solved cell, the text colour of a cell whose attempts disagree
// with the box, and the background of class summary rows.
const QColor kSolvedColour(204, 238, 204), kMismatchColour(176, 0, 0), kClassColour(232, 232, 240);

// Students outside any class form a sheet with an empty klass, which is shown under this label.
QString SheetName(const classroom::ClassSheet& sheet) {
  return sheet.klass.empty() ? QStringLiteral("вне классов") : Q(sheet.klass);
}

constexpr int kRowSheet = Qt::UserRole;        // on the row's header: the sheet's index
constexpr int kRowStudent = Qt::UserRole + 1;  // the student's index, -1 on a class's own row
constexpr int kWatchLimit = 2000;              // folders watched at most; the rescan sees the rest

// One row of a protocol as the student saw it on the bench: number, inputs, outputs.
struct ShownProtocol {
  // A non-empty `error` means the file could not be read; then only `name` is set beside it.
  QString name, error;
  ProtocolKind kind = ProtocolKind::Testing;
  int inputs = 0, outputs = 0;
  std::vector<ReadAttempt> attempts;
  // Attempt numbers, counted from 1, that disagree with the box.
  std::set<int> mismatch;
  // Pairs of an attempt number counted from 1 and the reason that attempt could not be checked.
  std::vector<std::pair<int, std::string>> unchecked;
};

// Reads each file twice: ReadProtocolPath gives what the bench showed, and SummarizeProtocol gives
// the check against the box. A file that fails the first read gets no summary. This runs on a
// worker thread through OffThread and touches no widgets.
std::vector<ShownProtocol> ReadCell(const std::vector<std::string>& files) {
  std::vector<ShownProtocol> shown;
  for (const std::string& path : files) {
    ShownProtocol s;
    s.name = QFileInfo(Q(path)).fileName();
    const FileReading reading = ReadProtocolPath(path);
    if (!reading.protocol) {
      s.error = Q(reading.error.reason);
    } else {
      s.kind = reading.protocol->kind;
      // The input and output counts come from the box code, not from the attempts. ProtocolGrid
      // sizes its columns by them.
      s.inputs = InputCount(reading.protocol->code);
      s.outputs = OutputCount(reading.protocol->code);
      s.attempts = reading.protocol->attempts;
      const classroom::FileSummary summary = classroom::SummarizeProtocol(path);
      s.mismatch.insert(summary.mismatch.begin(), summary.mismatch.end());
      for (const classroom::Unchecked& u : summary.unchecked)
        s.unchecked.emplace_back(u.attempt, u.reason);
    }
    shown.push_back(std::move(s));
  }
  return shown;
}

// The columns are the number, one per input, one per output, then the check. For example, 2 inputs
// and 1 output give 1 + 2 + 1 + 1 = 5 columns, matching 2 + inputs + outputs.
QTableWidget* ProtocolGrid(const ShownProtocol& p, QWidget* parent) {
  auto* grid =
      new QTableWidget(static_cast<int>(p.attempts.size()), 2 + p.inputs + p.outputs, parent);
  grid->setObjectName(QStringLiteral("SG_protokol"));
  grid->setAccessibleName(p.name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers{QStringLiteral("№")};
  for (int k = 1; k <= p.inputs; ++k) headers << QStringLiteral("Вход %1").arg(k);
  for (int k = 1; k <= p.outputs; ++k) headers << QStringLiteral("Выход %1").arg(k);
  headers << QStringLiteral("Проверка ящиком");
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  for (int r = 0; r < static_cast<int>(p.attempts.size()); ++r) {
    const ReadAttempt& a = p.attempts[r];
    int c = 0;
    grid->setItem(r, c++, new QTableWidgetItem(QString::number(r + 1)));
    for (int k = 0; k < p.inputs; ++k)
      grid->setItem(r, c++, new QTableWidgetItem(k < int(a.in.size()) ? FromCp1251(a.in[k]) : ""));
    for (int k = 0; k < p.outputs; ++k)
      grid->setItem(r, c++,
                    new QTableWidgetItem(k < int(a.out.size()) ? FromCp1251(a.out[k]) : ""));
    QString check;
    // When an attempt is both mismatched and unchecked, the unchecked text wins because it is
    // assigned afterwards. The red colouring below still follows the mismatch set alone.
    if (p.mismatch.count(r + 1)) check = QStringLiteral("не сходится с ящиком");
    for (const auto& [n, why] : p.unchecked)
      if (n == r + 1) check = QStringLiteral("не проверено: ") + Q(why);
    auto* item = new QTableWidgetItem(check);
    if (p.mismatch.count(r + 1)) {
      item->setForeground(QColor(176, 0, 0));
      // Here c counts the number, input and output cells just filled, so every cell of the attempt
      // except the check column turns pink.
      for (int k = 0; k < c; ++k) grid->item(r, k)->setBackground(QColor(255, 224, 224));
    }
    grid->setItem(r, c, item);
  }
  grid->resizeColumnsToContents();
  return grid;
}

// Student names, class names and cell texts pass through this before going into the printed HTML.
QString Escaped(const QString& s) {
  return s.toHtmlEscaped();
}

}  // namespace

// This is what a scan thread hands back. A fresh one is made for each scan and shared between the
// thread and output_, and the window reads it only after the thread has finished.
struct TF_uchitel::ScanOutput {
  classroom::ClassTable table;
  QMap<QString, QStringList> lessons;
  QStringList watch;  // the folders seen, for the watcher
};

// The first scan and the boxes' first reload are posted with zero-delay timers, so they start
// after the constructor returns. A caller that connects to scanned right after constructing still
// sees the first scan.
TF_uchitel::TF_uchitel(const QString& folder, QWidget* parent)
    : QMainWindow(parent), folder_(QDir::cleanPath(folder)) {
  setObjectName(QStringLiteral("F_uchitel"));
  setWindowTitle(QStringLiteral("Ворнакс — учитель: %1").arg(QDir::toNativeSeparators(folder_)));
  setAccessibleName(QStringLiteral("Ворнакс — учитель"));
  // This flag is shared with every scan thread, and the destructor sets it so ScanClass can stop
  // early. Being shared, it stays alive for a scan left running after the window is gone.
  cancel_ = std::make_shared<std::atomic<bool>>(false);

  MakeToolBar();
  MakeTable();
  // Changing the run length rebuilds the table from the files already read, without rescanning.
  // For example, going from 5 to 3 can turn a cell into "решено" at once when its last three
  // answers were right. A scan already running keeps the value it started with, and its result
  // replaces this one when it finishes.
  connect(SE_reshenoN, &QSpinBox::valueChanged, this, [this](int n) {
    classroom::TableOptions options;
    options.solvedRun = n;
    table_ = classroom::BuildClassTable(std::move(table_.files), options);
    Fill();
  });
  // A change of order only re-sorts and redraws; nothing is read again.
  connect(CB_poryadok, &QComboBox::currentIndexChanged, this, [this] { Fill(); });

  StartRescans();
  resize(980, 640);
  QTimer::singleShot(0, this, &TF_uchitel::Rescan);
  QTimer::singleShot(0, boxes_, &TeacherBoxesPanel::Reload);
}

// The toolbar: the actions, the run of right answers that makes "решено", and the order.
void TF_uchitel::MakeToolBar() {
  auto* bar = addToolBar(QStringLiteral("Действия"));
  bar->setObjectName(QStringLiteral("TB_dejstviya"));
  bar->setMovable(false);
  // Makes a named toolbar button whose tip also serves as its accessible description. A null slot
  // leaves the click for the caller to connect, as B_papka does.
  const auto button = [this, bar](const char* name, const QString& text, const QString& tip,
                                  void (TF_uchitel::*slot)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    if (slot) connect(b, &QPushButton::clicked, this, slot);
    bar->addWidget(b);
    return b;
  };
  auto* refresh =
      button("B_obnovit", QStringLiteral("&Обновить"),
             QStringLiteral("Прочитать папку класса и ящики учителя заново"), &TF_uchitel::Rescan);
  // The refresh button also reloads the teacher-boxes tab, since Rescan reads only the class
  // table.
  connect(refresh, &QPushButton::clicked, this, [this] { boxes_->Reload(); });
  button("B_zadanie", QStringLiteral("&Задание урока…"),
         QStringLiteral("Ящик (или несколько), который ученики класса найдут уже выбранным"),
         &TF_uchitel::LessonClicked);
  button("B_eksport", QStringLiteral("&Экспорт…"),
         QStringLiteral("Сохранить таблицу класса для LibreOffice Calc и Excel (.xlsx) или CSV"),
         &TF_uchitel::ExportClicked);
  button("B_pechat", QStringLiteral("&Печать…"),
         QStringLiteral("Напечатать таблицу класса: по странице на класс"),
         &TF_uchitel::PrintClicked);
  auto* open = button("B_papka", QStringLiteral("Открыть &папку"),
                      QStringLiteral("Открыть папку класса в файловом менеджере"), nullptr);
  connect(open, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder_)); });
  bar->addSeparator();
  auto* nLabel = new QLabel(QStringLiteral(" «Решено» — последние верных ответов подряд: "), this);
  bar->addWidget(nLabel);
  SE_reshenoN = new QSpinBox(this);
  SE_reshenoN->setObjectName(QStringLiteral("SE_reshenoN"));
  SE_reshenoN->setRange(1, 100);
  SE_reshenoN->setValue(5);
  SE_reshenoN->setAccessibleName(QStringLiteral("«Решено»: верных ответов подряд"));
  nLabel->setBuddy(SE_reshenoN);
  bar->addWidget(SE_reshenoN);
  auto* sortLabel = new QLabel(QStringLiteral("  Порядок: "), this);
  bar->addWidget(sortLabel);
  CB_poryadok = new QComboBox(this);
  CB_poryadok->setObjectName(QStringLiteral("CB_poryadok"));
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
  SG_klass = new QTableWidget(this);
  SG_klass->setObjectName(QStringLiteral("SG_klass"));
  SG_klass->setAccessibleName(QStringLiteral("Класс"));
  SG_klass->setAccessibleDescription(
      QStringLiteral("Строка — ученик, столбец — ящик. Enter открывает протоколы ученика."));
  SG_klass->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Single selection keeps activation on one cell, whose row and column OpenCell reads.
  SG_klass->setSelectionMode(QAbstractItemView::SingleSelection);
  SG_klass->setWordWrap(true);
  // The class table, and the teacher's boxes of the class folder beside it.
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("TC_uchitel"));
  tabs->setAccessibleName(QStringLiteral("Класс и ящики учителя"));
  tabs->addTab(SG_klass, QStringLiteral("Таблица класса"));
  // The panel reads the ящики subfolder of the class folder and is owned by the tab widget.
  boxes_ = new TeacherBoxesPanel(QDir(folder_).filePath(QStringLiteral("ящики")), tabs);
  tabs->addTab(boxes_, QStringLiteral("Ящики учителя"));
  setCentralWidget(tabs);
  // Enter or a double click on any cell comes here. OpenCell itself ignores class rows and cells
  // the student has no record for.
  connect(SG_klass, &QTableWidget::itemActivated, this,
          [this](QTableWidgetItem* item) { OpenCell(item->row(), item->column()); });

  L_status = new QLabel(QStringLiteral("Папка класса читается…"), this);
  L_status->setObjectName(QStringLiteral("L_status"));
  statusBar()->addWidget(L_status, 1);
}

// Rescans when the folder changes (a burst is one rescan), and every 15 s, since network file
// systems do not report changes.
void TF_uchitel::StartRescans() {
  watcher_ = new QFileSystemWatcher(this);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(300);  // a burst of changes (a file replaced) is one rescan
  connect(settle_, &QTimer::timeout, this, &TF_uchitel::Rescan);
  // qOverload<> picks QTimer::start() with no arguments, dropping the changed path. Each change
  // restarts the single-shot timer, so changes less than 300 ms apart give one rescan 300 ms after
  // the last of them.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
  periodic_ = new QTimer(this);
  periodic_->setInterval(15000);
  connect(periodic_, &QTimer::timeout, this, &TF_uchitel::Rescan);
  periodic_->start();
}

TF_uchitel::~TF_uchitel() {
  // The flag is set first so a scan still running can notice it and stop early.
  cancel_->store(true);
  if (!scan_) return;
  // Disconnecting before the wait keeps ScanFinished from running on a window that is being
  // destroyed.
  disconnect(scan_, nullptr, this, nullptr);
  if (scan_->wait(3000)) delete scan_;
  // else a share that hangs: the scan is left to end by itself, it owns all it touches
  // (its thread object is given up rather than destroyed while it runs).
}

// Only the periodic interval changes; the 300 ms settle delay stays as it is.
void TF_uchitel::SetRescanInterval(int ms) {
  periodic_->setInterval(ms);
}

// The printer is made on first use and then kept, so options picked in one print dialog carry over
// to the next.
QPrinter& TF_uchitel::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

// At most one scan runs at a time. Any number of requests made during a scan set again_, and they
// all collapse into a single rescan once it ends.
void TF_uchitel::Rescan() {
  if (scan_) {
    again_ = true;
    return;
  }
  // The run length is read here on the window's thread and copied into the lambda, so the scan
  // thread never touches a widget.
  const int n = SE_reshenoN->value();
  const QString folder = folder_;
  auto output = std::make_shared<ScanOutput>();
  auto cancel = cancel_;
  // output_ holds the same object the thread writes; ScanFinished reads it through output_ once
  // the thread is done.
  output_ = output;
  scan_ = QThread::create([output, cancel, folder, n] {
    classroom::TableOptions options;
    options.solvedRun = n;
    // ScanClass polls this callback, so setting cancel_ lets the scan return early.
    output->table = classroom::ScanClass({folder.toStdString()}, options, {},
                                         [cancel] { return cancel->load(); });
    // The folders to watch, and each class's lesson: the folder itself, its classes and
    // their students, as the files found name them.
    std::set<QString> dirs{folder};
    // For example, a file at folder/K/S/p with class K adds folder/K/S and folder/K. A file with
    // no class adds only its own folder.
    for (const classroom::FileSummary& f : output->table.files) {
      const QString dir = QFileInfo(Q(f.path)).absolutePath();
      dirs.insert(dir);
      if (!f.place.klass.empty()) dirs.insert(QFileInfo(dir).absolutePath());
    }
    // Every direct subfolder is watched as well. A new student folder created inside a class that
    // has no files yet still triggers a rescan.
    for (const QString& entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      dirs.insert(QDir(folder).filePath(entry));
    // dirs is an ordered set, so when there are more folders than kWatchLimit the first 2000 by
    // path are kept. The periodic rescan covers the rest.
    for (const QString& d : dirs) {
      if (static_cast<int>(output->watch.size()) < kWatchLimit) output->watch << d;
    }
    // A class's lesson is read from its own subfolder, and the lesson of the out-of-class sheet
    // from the class folder itself. Classes with no lesson codes get no entry.
    for (const classroom::ClassSheet& sheet : output->table.sheets) {
      const QString klass = Q(sheet.klass);
      const QString dir = klass.isEmpty() ? folder : QDir(folder).filePath(klass);
      QStringList codes;
      for (const std::string& c : ReadLessonBoxes(ToPath(dir), LessonCodeForm)) codes << Q(c);
      if (!codes.isEmpty()) output->lessons.insert(klass, codes);
    }
  });
  connect(scan_, &QThread::finished, this, &TF_uchitel::ScanFinished);
  scan_->start();
}

void TF_uchitel::ScanFinished() {
  // deleteLater is used rather than delete because this slot runs from the thread's own finished
  // signal.
  scan_->deleteLater();
  scan_ = nullptr;
  table_ = std::move(output_->table);
  lessons_ = output_->lessons;
  const QStringList watch = output_->watch;
  output_.reset();
  // Paths already watched are skipped, and nothing is removed from the watcher here.
  const QStringList watched = watcher_->directories();
  QStringList add;
  for (const QString& d : watch)
    if (!watched.contains(d)) add << d;
  if (!add.isEmpty()) watcher_->addPaths(add);
  Fill();
  emit scanned();
  // A rescan asked for during this scan starts now, with the run length shown at this moment.
  if (again_) {
    again_ = false;
    Rescan();
  }
}

// Gives one entry per sheet, in sheet order; the out-of-class sheet gives an empty string.
QStringList TF_uchitel::Classes() const {
  QStringList classes;
  for (const classroom::ClassSheet& s : table_.sheets) classes << Q(s.klass);
  return classes;
}

// The grid is rebuilt from table_ as a whole, after sorting by the chosen order. The columns are
// the union of every sheet's box codes in string order, then Решено and Попыток.
void TF_uchitel::Fill() {
  classroom::SortRows(table_, CB_poryadok->currentIndex() == 1 ? classroom::SortBy::Solved
                                                               : classroom::SortBy::Name);
  // Columns: every box of every class, then the totals.
  std::set<std::string> codeSet;
  for (const classroom::ClassSheet& s : table_.sheets)
    codeSet.insert(s.codes.begin(), s.codes.end());
  const std::vector<std::string> codes(codeSet.begin(), codeSet.end());
  // A class heading row is added only when there are two or more sheets. For example, classes of
  // 12 and 15 students give 12 + 15 + 2 = 29 rows.
  const bool classRows = table_.sheets.size() > 1;
  int rows = 0, students = 0;
  for (const classroom::ClassSheet& s : table_.sheets) {
    rows += static_cast<int>(s.rows.size()) + (classRows ? 1 : 0);
    students += static_cast<int>(s.rows.size());
  }
  const int columns = static_cast<int>(codes.size()) + 2;
  // The cell the teacher is on stays where it was.
  const int keepRow = SG_klass->currentRow(), keepColumn = SG_klass->currentColumn();
  // clear() also drops the vertical header items. Those carry the sheet and row indices OpenCell
  // relies on, and they are set again below.
  SG_klass->clear();
  SG_klass->setRowCount(rows);
  SG_klass->setColumnCount(columns);
  QStringList headers;
  for (const std::string& c : codes) headers << Q(c);
  headers << QStringLiteral("Решено") << QStringLiteral("Попыток");
  SG_klass->setHorizontalHeaderLabels(headers);

  int r = 0;
  for (int si = 0; si < static_cast<int>(table_.sheets.size()); ++si) {
    const classroom::ClassSheet& sheet = table_.sheets[si];
    if (classRows) FillClassRow(r++, si, codes);
    for (int ri = 0; ri < static_cast<int>(sheet.rows.size()); ++ri, ++r)
      FillStudentRow(r, si, ri, codes);
  }
  SG_klass->resizeColumnsToContents();
  // The position is restored by row and column number, not by student. After a re-sort or a change
  // in the number of rows it may land on a different student.
  if (keepRow >= 0 && keepRow < rows && keepColumn >= 0 && keepColumn < columns)
    SG_klass->setCurrentCell(keepRow, keepColumn);

  ShowStatus(students);
}

// The row of a class when the folder holds several: per box how many of its students solved it,
// and the totals.
void TF_uchitel::FillClassRow(int r, int si, const std::vector<std::string>& codes) {
  const classroom::ClassSheet& sheet = table_.sheets[si];
  const int columns = SG_klass->columnCount();
  const QString klass = SheetName(sheet);
  auto* head = new QTableWidgetItem(QStringLiteral("Класс %1").arg(klass));
  head->setData(kRowSheet, si);
  head->setData(kRowStudent, -1);
  SG_klass->setVerticalHeaderItem(r, head);
  int solvedAll = 0, attemptsAll = 0;
  // A student counts as having tried a box when a cell exists for it. For example, 8 of 10
  // students with a cell, 5 of them solved, show "решили 5 из 8". With no cell at all the entry
  // stays blank.
  for (int c = 0; c < static_cast<int>(codes.size()); ++c) {
    int tried = 0, solved = 0;
    for (const classroom::StudentRow& row : sheet.rows)
      if (const classroom::Cell* cell = row.Find(codes[c])) {
        ++tried;
        solved += cell->solved ? 1 : 0;
      }
    auto* item = new QTableWidgetItem(
        tried ? QStringLiteral("решили %1 из %2").arg(solved).arg(tried) : QString());
    item->setBackground(kClassColour);
    SG_klass->setItem(r, c, item);
  }
  for (const classroom::StudentRow& row : sheet.rows) {
    solvedAll += row.Solved();
    attemptsAll += row.Attempts();
  }
  auto* s = new QTableWidgetItem(QString::number(solvedAll));
  auto* a = new QTableWidgetItem(QString::number(attemptsAll));
  s->setBackground(kClassColour);
  a->setBackground(kClassColour);
  SG_klass->setItem(r, columns - 2, s);
  SG_klass->setItem(r, columns - 1, a);
}

// A student's row: per box the attempts, right and wrong, and "решено"; then the totals.
void TF_uchitel::FillStudentRow(int r, int si, int ri, const std::vector<std::string>& codes) {
  const classroom::ClassSheet& sheet = table_.sheets[si];
  const classroom::StudentRow& row = sheet.rows[ri];
  const int columns = SG_klass->columnCount();
  const QString name = row.student.empty() ? QStringLiteral("(без имени)") : Q(row.student);
  auto* head = new QTableWidgetItem(name);
  head->setData(kRowSheet, si);
  // The header item carries the sheet and row indices, and OpenCell reads them back from it. This
  // way the student is found even when two students share a shown name.
  head->setData(kRowStudent, ri);
  head->setToolTip(SheetName(sheet));
  SG_klass->setVerticalHeaderItem(r, head);
  for (int c = 0; c < static_cast<int>(codes.size()); ++c) {
    // Every box column gets an item, left empty when the student has no cell, so no grid cell is
    // null.
    auto* item = new QTableWidgetItem;
    if (const classroom::Cell* cell = row.Find(codes[c])) {
      item->setText(Q(classroom::CellText(*cell)));
      if (cell->solved) item->setBackground(kSolvedColour);
      if (cell->mismatches > 0) {
        item->setForeground(kMismatchColour);
        item->setToolTip(QStringLiteral("не сходится с ящиком: %1").arg(cell->mismatches));
      }
    }
    SG_klass->setItem(r, c, item);
  }
  SG_klass->setItem(r, columns - 2, new QTableWidgetItem(QString::number(row.Solved())));
  SG_klass->setItem(r, columns - 1, new QTableWidgetItem(QString::number(row.Attempts())));
}

// The status line: when, how many, the lesson's boxes, and what could not be read.
void TF_uchitel::ShowStatus(int students) {
  QString status = QStringLiteral("Обновлено в %1. Учеников: %2, файлов: %3.")
                       .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                       .arg(students)
                       .arg(table_.files.size());
  if (!lessons_.isEmpty()) {
    QStringList parts;
    // Each class shows as "class: codes", and the out-of-class lesson shows its codes alone. QMap
    // iterates by key, so the empty class name comes first.
    for (auto it = lessons_.cbegin(); it != lessons_.cend(); ++it)
      parts << (it.key().isEmpty() ? it.value().join(", ")
                                   : it.key() + ": " + it.value().join(", "));
    status += QStringLiteral(" Задание урока — %1.").arg(parts.join("; "));
  }
  QStringList problems;
  // At most 20 problems go into the tooltip, while the status text still gives the full count.
  for (const classroom::Problem& p : table_.problems)
    if (problems.size() < 20) problems << Q(p.path) + ": " + Q(p.reason);
  if (!table_.problems.empty())
    status += QStringLiteral(" Не прочитано: %1 (подробности — в подсказке).")
                  .arg(table_.problems.size());
  L_status->setText(status);
  L_status->setToolTip(problems.join("\n"));
}

void TF_uchitel::OpenCell(int row, int column) {
  const QTableWidgetItem* head = SG_klass->verticalHeaderItem(row);
  const QTableWidgetItem* top = SG_klass->horizontalHeaderItem(column);
  if (!head || !top) return;
  const int si = head->data(kRowSheet).toInt(), ri = head->data(kRowStudent).toInt();
  // Class heading rows carry -1 as the student index and open nothing.
  if (ri < 0 || si < 0 || si >= static_cast<int>(table_.sheets.size())) return;
  const classroom::StudentRow& student = table_.sheets[si].rows[ri];
  // The column header text is the box code itself, as Fill wrote it.
  const std::string code = top->text().toStdString();
  const classroom::Cell* cell = student.Find(code);
  if (!cell) return;

  auto* window = new QDialog(this);
  window->setObjectName(QStringLiteral("F_protokoly"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  const QString who = head->text();
  window->setWindowTitle(QStringLiteral("%1 — ящик № %2").arg(who, top->text()));
  window->setAccessibleName(window->windowTitle());
  auto* layout = new QVBoxLayout(window);
  auto* tabs = new QTabWidget(window);
  tabs->setObjectName(QStringLiteral("TC_protokoly"));
  tabs->setAccessibleName(QStringLiteral("Протоколы и ключ"));
  layout->addWidget(tabs);
  auto* loading = new QLabel(QStringLiteral("Протоколы читаются…"), tabs);
  tabs->addTab(loading, QStringLiteral("Протоколы"));
  auto* key = new QPlainTextEdit(tabs);
  key->setObjectName(QStringLiteral("M_kljuch"));
  key->setAccessibleName(QStringLiteral("Ключ ящика"));
  key->setReadOnly(true);
  // The key tab is filled at once on the window's thread; only the protocols are read in the
  // background.
  key->setPlainText(Q(DescribeBox(code, FindBoxKey(code), false)));
  tabs->addTab(key, QStringLiteral("Ключ ящика"));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, window);
  connect(close, &QDialogButtonBox::rejected, window, &QDialog::close);
  layout->addWidget(close);
  window->resize(760, 520);
  // The file list is copied because the lambda runs after this method returns, and a rescan may
  // replace table_ in the meantime.
  const std::vector<std::string> files = cell->files;
  // The dialog is the context. If it is closed before the read ends, WA_DeleteOnClose deletes it,
  // and the result is dropped.
  OffThread<std::vector<ShownProtocol>>(
      window, [files] { return ReadCell(files); },
      [tabs, loading](std::vector<ShownProtocol>& shown) {
        // The placeholder is removed, and the protocol tabs are inserted from index 0 in file
        // order, ahead of the key tab.
        tabs->removeTab(tabs->indexOf(loading));
        loading->deleteLater();
        int at = 0;
        for (const ShownProtocol& p : shown) {
          QWidget* page;
          if (!p.error.isEmpty()) {
            auto* label = new QLabel(p.error, tabs);
            label->setWordWrap(true);
            page = label;
          } else {
            page = ProtocolGrid(p, tabs);
          }
          tabs->insertTab(at++, page, p.name);
        }
        tabs->setCurrentIndex(0);
      });
  window->show();
  // This signal is emitted before the protocols have arrived.
  emit cellOpened(window);
}

void TF_uchitel::ExportTo(const QString& path) {
  // A copy of the table goes to the thread, so a scan finishing during the export does not change
  // what is written.
  const classroom::ClassTable table = table_;
  OffThread<QString>(
      this,
      [table, path] {
        const std::string target = path.toStdString();
        // The extension alone picks the format: .xlsx in any letter case, otherwise CSV. The xlsx
        // writer returns its error text itself, which is empty on success.
        if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
          return Q(classroom::WriteClassTableXlsx(table, target));
        // The CSV file is written through WriteFileSafely, and its SaveResult is turned into error
        // text.
        const SaveResult r = WriteFileSafely(target, classroom::ClassTableCsv(table));
        return r.ok ? QString() : Q(r.Message());
      },
      [this, path](QString& error) {
        if (!error.isEmpty())
          QMessageBox::warning(this, windowTitle(),
                               QStringLiteral("Таблицу не удалось сохранить: %1").arg(error));
        // The signal is emitted on failure too; an empty error means the file was written.
        emit exported(path, error);
      });
}

void TF_uchitel::ExportClicked() {
  const QString xlsx = QStringLiteral("Книга LibreOffice Calc и Excel (*.xlsx)");
  const QString csv = QStringLiteral("CSV для программ (*.csv)");
  // The dialog opens with the filter last used in this window, and with xlsx the first time.
  QString filter = lastExportFilter_.isEmpty() ? xlsx : lastExportFilter_;
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Экспорт таблицы класса"),
      QDir(QDir::homePath()).filePath(QStringLiteral("класс.xlsx")), xlsx + ";;" + csv, &filter);
  if (path.isEmpty()) return;
  lastExportFilter_ = filter;
  // The extension follows the chosen filter. For example, "журнал" with the CSV filter becomes
  // "журнал.csv", while a path already ending in the extension, in any case, is kept.
  const QString ext = filter == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  if (!path.endsWith(ext, Qt::CaseInsensitive)) path += ext;
  ExportTo(path);
}

void TF_uchitel::SetLesson(const QString& klass, const QStringList& codes) {
  // An empty class means the class folder itself, the same place as the out-of-class sheet's
  // lesson.
  const QString dir = klass.isEmpty() ? folder_ : QDir(folder_).filePath(klass);
  std::vector<std::string> list;
  for (const QString& c : codes) list.push_back(c.toStdString());
  OffThread<QString>(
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
        // The rescan runs after writing, even on failure, so the status line shows the lesson the
        // folder now holds.
        Rescan();
      });
}

void TF_uchitel::LessonClicked() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("F_zadanie"));
  dialog.setWindowTitle(QStringLiteral("Задание урока"));
  auto* form = new QFormLayout(&dialog);
  auto* klass = new QComboBox(&dialog);
  klass->setObjectName(QStringLiteral("CB_klass"));
  klass->setAccessibleName(QStringLiteral("Класс"));
  klass->setEditable(true);
  // The list offers the classes from the last scan, leaving out the unnamed sheet. The box is
  // editable, so a class that has not been scanned yet can be typed in.
  for (const QString& k : Classes())
    if (!k.isEmpty()) klass->addItem(k);
  auto* codes = new QLineEdit(&dialog);
  codes->setObjectName(QStringLiteral("E_kody"));
  codes->setAccessibleName(QStringLiteral("Коды ящиков"));
  codes->setPlaceholderText(QStringLiteral("например: 21101 21102"));
  // Fills the codes with that class's current lesson whenever the class text changes, and once
  // right away.
  const auto current = [this, klass, codes] {
    codes->setText(lessons_.value(klass->currentText()).join(' '));
  };
  connect(klass, &QComboBox::currentTextChanged, &dialog, current);
  current();
  auto* problem = new QLabel(&dialog);
  problem->setObjectName(QStringLiteral("L_problem"));
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #b00000"));
  form->addRow(QStringLiteral("&Класс:"), klass);
  form->addRow(QStringLiteral("&Коды ящиков:"), codes);
  form->addRow(problem);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QStringList chosen;
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The input is checked before the dialog closes. Codes may be separated by spaces, commas or
  // semicolons. Any code that fails LessonCodeForm, or a class name that CheckFolderName rejects,
  // keeps the dialog open with the problem shown.
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    chosen =
        codes->text().split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    for (const QString& c : chosen)
      if (!LessonCodeForm(c.toStdString())) {
        problem->setText(QStringLiteral("«%1» — нет такого ящика.").arg(c));
        return;
      }
    const FolderName name = CheckFolderName(klass->currentText().toStdString(), "Класс");
    if (!name.Ok()) {
      problem->setText(Q(name.problem));
      return;
    }
    dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return;
  // The name returned by CheckFolderName is used rather than the raw text; it passed the check
  // already, since exec returned Accepted.
  SetLesson(Q(CheckFolderName(klass->currentText().toStdString(), "Класс").name), chosen);
}

void TF_uchitel::PrintTable(QPrinter& printer) const {
  QString html;
  const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  bool first = true;
  for (const classroom::ClassSheet& sheet : table_.sheets) {
    const QString klass = SheetName(sheet);
    // Each class after the first starts on a new page.
    html += QStringLiteral("<h2%1>Класс %2 — %3</h2>")
                .arg(first ? QString() : QStringLiteral(" style=\"page-break-before: always\""),
                     Escaped(klass), date);
    first = false;
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Ученик</th>");
    // Unlike the window, each printed sheet has only its own class's boxes as columns.
    for (const std::string& c : sheet.codes) html += "<th>" + Q(c) + "</th>";
    html += QStringLiteral("<th>Решено</th><th>Попыток</th></tr>");
    for (const classroom::StudentRow& row : sheet.rows) {
      html += "<tr><td>" + Escaped(Q(row.student)) + "</td>";
      for (const std::string& c : sheet.codes) {
        const classroom::Cell* cell = row.Find(c);
        html += "<td>" + (cell ? Escaped(Q(classroom::CellText(*cell))) : QString()) + "</td>";
      }
      html += QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(row.Solved()).arg(row.Attempts());
    }
    html += QStringLiteral("</table>");
  }
  QTextDocument doc;
  doc.setDefaultFont(ArialPx(11));
  doc.setHtml(html);
  doc.print(&printer);
}

void TF_uchitel::PrintClicked() {
  QPrintDialog dialog(&Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTable(Printer());
}

}  // namespace vornax

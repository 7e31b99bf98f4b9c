/*
 * Turns a classroom::ClassTable into the rows and columns of a Qt table model and keeps them in
 * step with each new reading. SetTable and SetOrder both go through Show, which sorts the table
 * and builds the whole wanted layout with RowsOf. ApplyColumns and ApplyRows then change columns_
 * and rows_ by runs of removes, inserts and moves, each wrapped in the model's begin/end calls,
 * and finally compare cell by cell. Rows are matched across readings by their key, not by
 * position. UpdateStatus rebuilds the status line from the table, the lessons and the outage
 * state, and signals only when its text changed.
 */
#include "teacher/teacher_table_model.h"

#include <QColor>
#include <QSet>
#include <algorithm>
#include <set>

namespace vornax {

namespace {

// Converts UTF-8 text from the classroom code into a QString.
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// Solved cells get a green background, class rows a grey one, and cells with mismatches dark red
// text.
const QColor kSolvedColour(204, 238, 204), kMismatchColour(176, 0, 0), kClassColour(232, 232, 240);

// A sheet with an empty class name holds the students outside any class, and it is named as such.
QString SheetName(const classroom::ClassSheet& sheet) {
  return sheet.klass.empty() ? QStringLiteral("вне классов") : Q(sheet.klass);
}

}  // namespace

TeacherTableModel::TeacherTableModel(QObject* parent) : QAbstractTableModel(parent) {
  // This is the same text UpdateStatus produces before any reading, so an UpdateStatus call made
  // before the first table emits nothing.
  status_ = QStringLiteral("Папка класса читается…");
}

// A screen reader gets this word for a cell whose text is empty.
QString TeacherTableModel::NoAttempts() {
  return QStringLiteral("нет попыток");
}

int TeacherTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TeacherTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TeacherTableModel::data(const QModelIndex& index, int role) const {
  // Invalid or out-of-range indexes give an empty QVariant instead of reading past rows_ or a
  // row's cells.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Shown& cell = rows_[index.row()].cells[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case Qt::AccessibleTextRole:
      return cell.text.isEmpty() ? NoAttempts() : cell.text;
    case Qt::ToolTipRole:
      return cell.tip.isEmpty() ? QVariant() : QVariant(cell.tip);
    // A Mismatch cell keeps the default background even when it is solved, because RowsOf sets
    // Mismatch after Solved.
    case Qt::BackgroundRole:
      if (cell.look == Look::Solved) return kSolvedColour;
      if (cell.look == Look::ClassRow) return kClassColour;
      return {};
    case Qt::ForegroundRole:
      return cell.look == Look::Mismatch ? QVariant(kMismatchColour) : QVariant();
    default:
      return {};
  }
}

// Column headers are the box codes and the two totals. Row headers are the student or class name;
// only student rows have a tooltip, the class name, because class rows leave headTip empty.
QVariant TeacherTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return columns_[section];
    return {};
  }
  if (section < 0 || section >= rowCount()) return {};
  const Row& row = rows_[section];
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return row.head;
  if (role == Qt::ToolTipRole && !row.headTip.isEmpty()) return row.headTip;
  return {};
}

void TeacherTableModel::SetTable(classroom::ClassTable table, int files) {
  // The table is taken by move. readAt_ becoming valid moves UpdateStatus out of its "reading"
  // branch, and Show sorts the new table by the current order before comparing.
  table_ = std::move(table);
  files_ = files;
  readAt_ = QDateTime::currentDateTime();
  Show();
  UpdateStatus();
}

void TeacherTableModel::SetLessons(const QMap<QString, QStringList>& lessons) {
  // When the lessons are equal the call returns early, so repeated identical lessons cause no
  // status work.
  if (lessons == lessons_) return;
  lessons_ = lessons;
  UpdateStatus();
}

void TeacherTableModel::SetOrder(classroom::SortBy order) {
  // Only the order changes, so Show moves rows but finds their cells equal and emits no
  // dataChanged for them.
  if (order == order_) return;
  order_ = order;
  Show();
}

bool TeacherTableModel::SetUnreachable(const QDateTime& since, const QString& reason) {
  // The first call of an outage fixes its start time, and later calls only replace the reason.
  // Only that first call returns true, so the caller announces an outage once.
  const bool fresh = !unreachableSince_.isValid();
  if (fresh) unreachableSince_ = since;
  unreachableReason_ = reason;
  UpdateStatus();
  return fresh;
}

void TeacherTableModel::SetReachable() {
  // While reachable, a call does nothing and emits nothing.
  if (!unreachableSince_.isValid()) return;
  unreachableSince_ = QDateTime();
  unreachableReason_.clear();
  UpdateStatus();
}

QStringList TeacherTableModel::Classes() const {
  QStringList classes;
  // There is one entry per sheet, in table order; the sheet outside classes gives an empty name.
  for (const classroom::ClassSheet& s : table_.sheets) classes << Q(s.klass);
  return classes;
}

std::optional<TeacherTableModel::CellRef> TeacherTableModel::CellAt(
    const QModelIndex& index) const {
  // Returns nothing for invalid indexes, class rows (student -1), sheet or student indexes that
  // are out of range, and the two totals columns. The returned pointers point into table_, so use
  // them before the model's table next changes.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Row& row = rows_[index.row()];
  if (row.student < 0 || row.sheet >= static_cast<int>(table_.sheets.size())) return {};
  const classroom::ClassSheet& sheet = table_.sheets[row.sheet];
  if (row.student >= static_cast<int>(sheet.rows.size())) return {};
  const QString& column = columns_[index.column()];
  if (index.column() >= columnCount() - 2) return {};  // the totals
  CellRef ref;
  ref.row = &sheet.rows[row.student];
  ref.code = column.toStdString();
  // Find gives null when the student has no attempts at this box; the ref is still returned.
  ref.cell = ref.row->Find(ref.code);
  return ref;
}

void TeacherTableModel::Show() {
  // table_ itself is sorted, so the sheet and student indexes stored in rows_ refer to the same
  // sorted rows that CellAt later reads.
  classroom::SortRows(table_, order_);
  // Columns: every box of every class, then the totals.
  std::set<std::string> codes;
  // The std::set merges codes shared by several classes and orders them by byte value. Every
  // reading therefore lists the columns in the same order, which ApplyColumns relies on.
  for (const classroom::ClassSheet& s : table_.sheets) codes.insert(s.codes.begin(), s.codes.end());
  QStringList columns;
  for (const std::string& c : codes) columns << Q(c);
  columns << QStringLiteral("Решено") << QStringLiteral("Попыток");
  // Columns are applied first: ApplyColumns resizes every existing row's cells to the new column
  // count, so ApplyRows compares cell vectors of equal length.
  ApplyColumns(columns);
  ApplyRows(RowsOf(columns));
}

// The rows the table should show now, a row of totals before each class when there are several.
std::vector<TeacherTableModel::Row> TeacherTableModel::RowsOf(const QStringList& columns) const {
  std::vector<Row> rows;
  // The last two columns are the totals, so boxes counts only the code columns.
  const int boxes = static_cast<int>(columns.size()) - 2;
  const bool classRows = table_.sheets.size() > 1;
  for (int si = 0; si < static_cast<int>(table_.sheets.size()); ++si) {
    const classroom::ClassSheet& sheet = table_.sheets[si];
    if (classRows) {
      Row& row = rows.emplace_back();
      // The kind prefix keeps class keys apart from student keys, and a student's key also carries
      // the class name.
      row.key = QStringLiteral("к:") + Q(sheet.klass);
      row.head = QStringLiteral("Класс %1").arg(SheetName(sheet));
      row.sheet = si;
      int solvedAll = 0, attemptsAll = 0;
      for (int c = 0; c < boxes; ++c) {
        const std::string code = columns[c].toStdString();
        int tried = 0, solved = 0;
        // For each box, tried counts the students with any cell for it and solved counts those
        // among them marked solved. For example, 3 tried and 2 solved gives "решили 2 из 3"; if
        // nobody tried, the cell stays empty.
        for (const classroom::StudentRow& student : sheet.rows)
          if (const classroom::Cell* cell = student.Find(code)) {
            ++tried;
            solved += cell->solved ? 1 : 0;
          }
        row.cells.push_back(
            {tried ? QStringLiteral("решили %1 из %2").arg(solved).arg(tried) : QString(),
             {},
             Look::ClassRow});
      }
      // The class row's totals are the sums of its students' Solved() and Attempts().
      for (const classroom::StudentRow& student : sheet.rows) {
        solvedAll += student.Solved();
        attemptsAll += student.Attempts();
      }
      row.cells.push_back({QString::number(solvedAll), {}, Look::ClassRow});
      row.cells.push_back({QString::number(attemptsAll), {}, Look::ClassRow});
    }
    for (int ri = 0; ri < static_cast<int>(sheet.rows.size()); ++ri) {
      const classroom::StudentRow& student = sheet.rows[ri];
      Row& row = rows.emplace_back();
      row.key = QStringLiteral("у:") + Q(sheet.klass) + QChar('\n') + Q(student.student);
      row.head = student.student.empty() ? QStringLiteral("(без имени)") : Q(student.student);
      row.headTip = SheetName(sheet);
      row.sheet = si;
      row.student = ri;
      for (int c = 0; c < boxes; ++c) {
        Shown shown;
        if (const classroom::Cell* cell = student.Find(columns[c].toStdString())) {
          shown.text = Q(classroom::CellText(*cell));
          if (cell->solved) shown.look = Look::Solved;
          // A mismatch overrides the Solved look and adds a tooltip with the mismatch count.
          if (cell->mismatches > 0) {
            shown.look = Look::Mismatch;
            shown.tip = QStringLiteral("не сходится с ящиком: %1").arg(cell->mismatches);
          }
        }
        row.cells.push_back(shown);
      }
      row.cells.push_back({QString::number(student.Solved()), {}, Look::Plain});
      row.cells.push_back({QString::number(student.Attempts()), {}, Look::Plain});
    }
  }
  return rows;
}

// Columns keep their order (boxes by code, then the totals): those gone are removed, new ones
// inserted where they belong, each run of neighbours at once.
void TeacherTableModel::ApplyColumns(const QStringList& columns) {
  const QSet<QString> wanted(columns.begin(), columns.end());
  // The walk goes from the end, so removing a run does not shift columns not yet checked, and each
  // run of unwanted neighbours goes in one removal. Example: with A B C D and only A and D wanted,
  // B..C are removed at once; c becomes 1 and the loop continues at 0.
  for (int c = static_cast<int>(columns_.size()) - 1; c >= 0; --c) {
    if (wanted.contains(columns_[c])) continue;
    int first = c;
    while (first > 0 && !wanted.contains(columns_[first - 1])) --first;
    beginRemoveColumns({}, first, c);
    columns_.remove(first, c - first + 1);
    for (Row& row : rows_) row.cells.erase(row.cells.begin() + first, row.cells.begin() + c + 1);
    endRemoveColumns();
    c = first;
  }
  const QSet<QString> have(columns_.begin(), columns_.end());
  // After the removals, columns_ is the wanted list with gaps, so each run of missing columns is
  // inserted at its wanted index. Existing rows get empty cells there, which ApplyRows fills in by
  // comparison.
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    if (have.contains(columns[c])) continue;
    int last = c;
    while (last + 1 < static_cast<int>(columns.size()) && !have.contains(columns[last + 1])) ++last;
    beginInsertColumns({}, c, last);
    for (int k = c; k <= last; ++k) columns_.insert(k, columns[k]);
    for (Row& row : rows_) row.cells.insert(row.cells.begin() + c, last - c + 1, Shown{});
    endInsertColumns();
    c = last;
  }
}

// Rows gone are removed, new ones inserted, moved ones moved (the current cell goes with its
// row); then each cell that differs is changed on its own.
void TeacherTableModel::ApplyRows(std::vector<Row> rows) {
  QSet<QString> wanted;
  for (const Row& r : rows) wanted.insert(r.key);
  // Unwanted rows are removed in runs, from the end, exactly as the columns are, but matched by
  // key.
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
    if (wanted.contains(rows_[i].key)) continue;
    int first = i;
    while (first > 0 && !wanted.contains(rows_[first - 1].key)) --first;
    beginRemoveRows({}, first, i);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    i = first;
  }
  QSet<QString> have;
  for (const Row& r : rows_) have.insert(r.key);
  for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
    // New rows arrive complete, so a run of them is moved in and skipped without comparing.
    if (!have.contains(rows[j].key)) {
      int last = j;
      while (last + 1 < static_cast<int>(rows.size()) && !have.contains(rows[last + 1].key)) ++last;
      beginInsertRows({}, j, last);
      rows_.insert(rows_.begin() + j, std::make_move_iterator(rows.begin() + j),
                   std::make_move_iterator(rows.begin() + last + 1));
      endInsertRows();
      j = last;
      continue;
    }
    // Rows before j already match, and every remaining row is wanted, so with unique keys this row
    // lies further down. Moving it up keeps the view's current cell and selection on it.
    if (rows_[j].key != rows[j].key) {
      int from = j + 1;
      while (rows_[from].key != rows[j].key) ++from;
      beginMoveRows({}, from, from, {}, j);
      Row moved = std::move(rows_[from]);
      rows_.erase(rows_.begin() + from);
      rows_.insert(rows_.begin() + j, std::move(moved));
      endMoveRows();
    }
    Row& row = rows_[j];
    // These indexes into table_ are not shown, so they change without a signal, but CellAt reads
    // them.
    row.sheet = rows[j].sheet;
    row.student = rows[j].student;
    if (row.head != rows[j].head || row.headTip != rows[j].headTip) {
      row.head = rows[j].head;
      row.headTip = rows[j].headTip;
      emit headerDataChanged(Qt::Vertical, j, j);
    }
    // Each differing cell gets its own dataChanged, so a reading that changed nothing emits
    // nothing.
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      if (row.cells[c] == rows[j].cells[c]) continue;
      row.cells[c] = rows[j].cells[c];
      emit dataChanged(index(j, c), index(j, c));
    }
  }
}

// The status line: when the table last changed, how many, the lesson's boxes, what could not
// be read; or that the class folder is away and the table is the last one read.
void TeacherTableModel::UpdateStatus() {
  int students = 0;
  for (const classroom::ClassSheet& s : table_.sheets) students += static_cast<int>(s.rows.size());
  QString status, details;
  // During an outage the status says since when and, if a table was ever read, which reading is
  // shown; the reason goes into the details.
  if (unreachableSince_.isValid()) {
    status = QStringLiteral("Папка класса недоступна с %1.")
                 .arg(unreachableSince_.toString(QStringLiteral("HH:mm")));
    if (readAt_.isValid())
      status += QStringLiteral(" Показана таблица на %1.")
                    .arg(readAt_.toString(QStringLiteral("HH:mm:ss")));
    details = unreachableReason_;
  } else if (readAt_.isValid()) {
    status = QStringLiteral("Обновлено в %1. Учеников: %2, файлов: %3.")
                 .arg(readAt_.toString(QStringLiteral("HH:mm:ss")))
                 .arg(students)
                 .arg(files_);
    // Each class contributes "class: codes", and the folder's own lesson under the empty key
    // contributes just its codes; for example {"": [A, B]} gives "A, B".
    if (!lessons_.isEmpty()) {
      QStringList parts;
      for (auto it = lessons_.cbegin(); it != lessons_.cend(); ++it)
        parts << (it.key().isEmpty() ? it.value().join(", ")
                                     : it.key() + ": " + it.value().join(", "));
      status += QStringLiteral(" Задание урока — %1.").arg(parts.join("; "));
    }
    QStringList problems;
    // The details list at most 20 problems, while the status line still counts all of them.
    for (const classroom::Problem& p : table_.problems)
      if (problems.size() < 20) problems << Q(p.path) + ": " + Q(p.reason);
    if (!table_.problems.empty())
      status += QStringLiteral(" Не прочитано: %1 (подробности — в подсказке).")
                    .arg(table_.problems.size());
    details = problems.join("\n");
  } else {
    status = QStringLiteral("Папка класса читается…");
  }
  // Emits only when the text or the details changed.
  if (status == status_ && details == details_) return;
  status_ = status;
  details_ = details;
  emit statusChanged();
}

}  // namespace vornax

// The class table as the teacher's window shows it: a row per student (and, when the folder
// holds several classes, a row of totals before each class), a column per box and two of
// totals. A new reading of the class folder changes only the cells, rows and columns that
// differ: the view keeps its current cell, its selection and a screen reader's place, and a
// reading that changed nothing changes nothing. The status line and the class folder's outage
// belong here too.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "classroom/class_table.h"

namespace vornax {

class TeacherTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TeacherTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A new reading of the class folder (`files` protocol files read); only what differs from
  // the table shown changes.
  void SetTable(classroom::ClassTable table, int files);
  // The lesson's boxes by class ("" for the folder itself when it is one class's folder).
  void SetLessons(const QMap<QString, QStringList>& lessons);
  void SetOrder(classroom::SortBy order);

  // The class folder could not be read from `since` on (`reason`, Russian): the last table
  // stays, the status line says so. Returns true when the outage is new (to be told once).
  bool SetUnreachable(const QDateTime& since, const QString& reason);
  // The folder answers again.
  void SetReachable();
  bool Unreachable() const { return unreachableSince_.isValid(); }

  const classroom::ClassTable& Table() const { return table_; }
  const QMap<QString, QStringList>& Lessons() const { return lessons_; }
  QStringList Classes() const;

  // The student and box of a cell; nothing for a class's row or a totals column.
  struct CellRef {
    const classroom::StudentRow* row = nullptr;
    std::string code;
    const classroom::Cell* cell = nullptr;  // null: no attempts at this box
  };
  std::optional<CellRef> CellAt(const QModelIndex& index) const;

  QString StatusText() const { return status_; }
  QString StatusDetails() const { return details_; }

  // Read by screen readers for a cell with nothing in it.
  static QString NoAttempts();

 signals:
  void statusChanged();

 private:
  enum class Look { Plain, Solved, Mismatch, ClassRow };
  struct Shown {
    QString text, tip;
    Look look = Look::Plain;
    bool operator==(const Shown&) const = default;
  };
  struct Row {
    QString key;  // which class or student, stable between readings
    QString head, headTip;
    int sheet = 0, student = -1;  // student -1: the class's row
    std::vector<Shown> cells;     // one per column
  };

  void Show();  // from table_ into the rows and columns, changing only what differs
  std::vector<Row> RowsOf(const QStringList& columns) const;
  void ApplyColumns(const QStringList& columns);
  void ApplyRows(std::vector<Row> rows);
  void UpdateStatus();

  classroom::ClassTable table_;
  classroom::SortBy order_ = classroom::SortBy::Name;
  int files_ = 0;
  QDateTime readAt_;
  QMap<QString, QStringList> lessons_;
  QDateTime unreachableSince_;
  QString unreachableReason_;
  QStringList columns_;
  std::vector<Row> rows_;
  QString status_, details_;
};

}  // namespace vornax

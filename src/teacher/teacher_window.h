// The teacher's window F_uchitel: the class table of a class folder (a row per student, a
// column per box, "решено" when a session ends with N right answers), kept up to date cell by
// cell as files arrive, each cell opening the student's protocols and the box's key; export,
// printing, the lesson's box and the class folder itself. The window shows and forwards: the
// table is TeacherTableModel, the folder is followed by TeacherFolderWatch on the window's one
// worker thread, printing is PrintClassTable.
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "classroom/class_table.h"

class QComboBox;
class QDialog;
class QLabel;
class QPrinter;
class QSpinBox;
class QTableView;

namespace vornax {

class DiskWriter;
class OverviewHost;
class TeacherBoxesPanel;
class BoxMakerTab;
class TeacherFolderWatch;
class TeacherTableModel;
class TeacherWorker;

class TF_uchitel : public QMainWindow {
  Q_OBJECT
 public:
  // `folder`: the class folder (several classes inside) or one class's folder.
  explicit TF_uchitel(const QString& folder, QWidget* parent = nullptr);
  ~TF_uchitel() override;

  // Reads and checks the folder's files again now (off the window's thread): "Обновить", and
  // after the teacher's boxes were loaded.
  void Rescan();
  // The pause between looks at the folder when nothing reports a change (network shares do not
  // report them); 0: chosen by the size of the class.
  void SetRescanInterval(int ms);

  // The table shown (its cells; the files' own summaries stay with the worker).
  const classroom::ClassTable& Table() const;
  int Files() const { return files_; }
  TeacherTableModel* Model() const { return model_; }
  TeacherFolderWatch* Watch() const { return watch_; }
  // The lesson's boxes found in each class folder on the last look, by class.
  const QMap<QString, QStringList>& Lessons() const;
  TeacherBoxesPanel* Boxes() const { return boxes_; }
  OverviewHost* Overview() const { return overview_; }

  // Writes the class table to `path`: .xlsx, or CSV for any other name; off the window's
  // thread, then `exported`.
  void ExportTo(const QString& path);
  // Writes the lesson's box codes for class `klass` (one of the classes, or the folder itself
  // when it is one class's folder), then `lessonWritten`.
  void SetLesson(const QString& klass, const QStringList& codes);
  // The class table as the printed pages; an empty text or why nothing was printed.
  QString PrintTable(QPrinter& printer) const;
  QPrinter& Printer();
  // The window showing the protocols of one cell (row, column of the table), made on demand.
  void OpenCell(int row, int column);

 signals:
  void scanned();  // a look at the folder ended
  void exported(const QString& path, const QString& error);
  void lessonWritten(const QString& error);
  void cellOpened(QDialog* window);

 private:
  void MakeToolBar();
  void MakeTable();
  void Unreachable(const QDateTime& since, const QString& reason);
  void ExportClicked();
  void LessonClicked();
  void PrintClicked();

  QString folder_;
  // Reading and checking the folder, the protocols and keys; and writing (a share that hangs
  // on a write holds no reading up).
  std::unique_ptr<TeacherWorker> worker_, writer_;
  TeacherTableModel* model_ = nullptr;
  TeacherFolderWatch* watch_ = nullptr;
  int files_ = 0;
  bool filled_ = false;
  QTableView* SG_klass = nullptr;
  TeacherBoxesPanel* boxes_ = nullptr;
  BoxMakerTab* maker_ = nullptr;
  OverviewHost* overview_ = nullptr;  // "Обзор"
  QLabel* L_status = nullptr;
  QSpinBox* SE_reshenoN = nullptr;
  QComboBox* CB_poryadok = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QString lastExportFilter_;
  // Qt's file dialog settings (QtProject.conf) are written here, never on the window's thread.
  std::unique_ptr<DiskWriter> dialogSettings_;
};

}  // namespace vornax

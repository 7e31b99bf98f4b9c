// The teacher's window F_uchitel: the class table of a class folder (a row per student, a
// column per box, "решено" when the last N hypothesis answers are right), refreshed by itself as
// files arrive, each cell opening the student's protocols and the box's key; export, printing,
// the lesson's box and the class folder itself. The folder is read only off the window's thread.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "classroom/class_table.h"

class QComboBox;
class QDialog;
class QFileSystemWatcher;
class QLabel;
class QPrinter;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QThread;
class QTimer;

namespace vornax {

class TeacherBoxesPanel;

class TF_uchitel : public QMainWindow {
  Q_OBJECT
 public:
  // `folder`: the class folder (several classes inside) or one class's folder.
  explicit TF_uchitel(const QString& folder, QWidget* parent = nullptr);
  ~TF_uchitel() override;

  // Reads the folder again off the window's thread; a request while a scan runs is kept for
  // right after it.
  void Rescan();
  // How often the folder is read again even when nobody reported a change (network shares do
  // not report them).
  void SetRescanInterval(int ms);

  const classroom::ClassTable& Table() const { return table_; }
  // The lesson's boxes found in each class folder on the last scan, by class.
  const QMap<QString, QStringList>& Lessons() const { return lessons_; }
  TeacherBoxesPanel* Boxes() const { return boxes_; }

  // Writes the class table to `path`: .xlsx, or CSV for any other name; off the window's
  // thread, then `exported`.
  void ExportTo(const QString& path);
  // Writes the lesson's box codes for class `klass` (one of the classes, or the folder itself
  // when it is one class's folder), then `lessonWritten`.
  void SetLesson(const QString& klass, const QStringList& codes);
  // The class table as the printed pages: a page per class, its name and the date on top.
  void PrintTable(QPrinter& printer) const;
  QPrinter& Printer();
  // The window showing the protocols of one cell (student row, box column), made on demand.
  void OpenCell(int row, int column);

 signals:
  void scanned();  // the table shows a new scan
  void exported(const QString& path, const QString& error);
  void lessonWritten(const QString& error);
  void cellOpened(QDialog* window);

 private:
  void MakeToolBar();
  void MakeTable();
  void StartRescans();
  void ScanFinished();
  void FillClassRow(int r, int si, const std::vector<std::string>& codes);
  void FillStudentRow(int r, int si, int ri, const std::vector<std::string>& codes);
  void ShowStatus(int students);
  void Fill();
  void Watch();
  void ExportClicked();
  void LessonClicked();
  void PrintClicked();
  QStringList Classes() const;

  QString folder_;
  classroom::ClassTable table_;
  QMap<QString, QStringList> lessons_;
  QTableWidget* SG_klass = nullptr;
  TeacherBoxesPanel* boxes_ = nullptr;
  QLabel* L_status = nullptr;
  QSpinBox* SE_reshenoN = nullptr;
  QComboBox* CB_poryadok = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer *periodic_ = nullptr, *settle_ = nullptr;
  QThread* scan_ = nullptr;
  bool again_ = false;
  struct ScanOutput;
  std::shared_ptr<ScanOutput> output_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::unique_ptr<QPrinter> printer_;
  QString lastExportFilter_;
};

}  // namespace vornax

// The class at a glance (the module behind the "Обзор" tab): for a box, each student's
// hypothesis answers in order as a strip of right and wrong with where "решено" came, and the
// attempts each student needed with the class's share solved; for all boxes, the share solved
// and the attempts box by box; for a student, their boxes side by side the same way. Drawn with
// Qt Charts; the same numbers as a table for a screen reader, each chart named and described;
// saved as PNG or PDF.
#pragma once

#include <QWidget>

#include "teacher/overview_port.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace vornax {

class ClassOverview : public QWidget, public OverviewPort {
  Q_OBJECT
 public:
  explicit ClassOverview(QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void SetProgress(std::shared_ptr<const classroom::ClassProgress> progress) override;
  void SetSaveAsk(std::function<QString()> ask) override;
  void Save(const QString& path, std::function<void(const QString& error)> done) override;

  // What is shown: one class, and one box (an empty code: all of them) or one student.
  void ShowBox(const QString& klass, const QString& code);
  void ShowStudent(const QString& klass, const QString& student);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillClasses();
  void FillChoices();
  void Redraw();
  void DrawBox(const classroom::BoxProgress& box);
  void DrawAllBoxes(const QString& klass);
  void DrawStudent(const classroom::StudentProgress& student);
  void AddChart(QWidget* view);
  void SaveClicked();

  std::shared_ptr<const classroom::ClassProgress> progress_;
  std::function<QString()> ask_;
  bool dirty_ = false;
  bool filling_ = false;
  QComboBox* CB_klass = nullptr;
  QComboBox* CB_vid = nullptr;
  QLabel* L_kto = nullptr;
  QComboBox* CB_kto = nullptr;
  QPushButton* B_kartinka = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* pictures_ = nullptr;
  QVBoxLayout* picturesLayout_ = nullptr;
  QLabel* L_pusto = nullptr;
  QTableView* TV_chisla = nullptr;
  QStandardItemModel* numbers_ = nullptr;
  QList<QWidget*> charts_;
  // What the charts show now: a new table that changes none of it draws nothing again.
  struct Shown {
    int view = -1;
    std::string klass, which;
    std::vector<classroom::Way> ways;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
};

}  // namespace vornax

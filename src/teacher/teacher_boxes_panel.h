// The teacher's boxes of a class folder in the teacher's window: every box file of its "ящики"
// with the verdict of its check ("годен" or what is wrong), and a panel to try the selected box
// on inputs of one's own before the lesson. The files are read and checked off the window's
// thread; a box runs within its own instruction and memory limits.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vornax {

class TeacherBox;
class WorkQueue;

class TeacherBoxesPanel : public QWidget {
  Q_OBJECT
 public:
  // `boxFolder`: the class folder's "ящики".
  explicit TeacherBoxesPanel(const QString& boxFolder, QWidget* parent = nullptr);

  // Reads and checks the box files again, off the window's thread; then `loaded`.
  void Reload();
  // Runs the selected box on the inputs typed, off the window's thread, and shows its answer
  // when it comes (or why it did not).
  void Try();

 signals:
  void loaded();

 private:
  void Select();

  QString folder_;
  QTableWidget* SG_jachiki = nullptr;
  QLineEdit* E_proba[3] = {};
  QLabel* L_proba[3] = {};
  QLabel* L_otvet = nullptr;
  QPushButton* B_proba = nullptr;
  std::vector<std::shared_ptr<TeacherBox>> boxes_;  // rows of the table that loaded, by row
  WorkQueue* work_ = nullptr;                       // loading, checks and tries, in order
  int tries_ = 0;                                   // the last try asked; older answers are late
};

}  // namespace vornax

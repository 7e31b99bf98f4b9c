// The teacher's box maker as a tab ("Новый ящик"): the box's shape, name and code, the rule in
// one of four ways (a table, a chain of boxes, a ready rule, Lua with line numbers), the tasks of
// hypothesis checking, "Попробовать", the check always in view, and saving into the class
// folder's "ящики" or the teacher's own boxes. The tab shows the state of box_maker.h and
// forwards events to it; every host call and every file runs on a work queue of its own, never
// on the window's thread.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "teacherboxes/box_maker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace vornax {

class DiskWriter;

class WorkQueue;

// A Lua text editor with the line numbers in a margin and one line that can be marked as wrong.
class LuaEditor : public QPlainTextEdit {
 public:
  explicit LuaEditor(QWidget* parent = nullptr);
  // Marks line `line` (from 1) as the one with the error; 0 clears the mark.
  void MarkLine(int line);
  int MarkedLine() const { return marked_; }
  int LineNumberWidth() const;
  void PaintLineNumbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* margin_;
  int marked_ = 0;
};

class BoxMakerTab : public QWidget {
  Q_OBJECT
 public:
  // `classFolder`: the class folder whose "ящики" the box may be saved into (none: only "в мои
  // ящики"); `userDataDir`: the folder under which the teacher's own boxes live
  // (<userDataDir>/vornax/boxes; the program passes QStandardPaths::GenericDataLocation).
  BoxMakerTab(const std::optional<QString>& classFolder, const QString& userDataDir,
              QWidget* parent = nullptr);
  ~BoxMakerTab() override;

  // Another class folder (none: saving into a class is off).
  void SetClassFolder(const std::optional<QString>& classFolder);
  // Opens a box file: into the form when the maker wrote it, else as Lua text.
  void OpenFile(const QString& path);
  // "Открыть файл ящика…": the file asked for in a dialog, then OpenFile.
  void AskFileToOpen();

 signals:
  // A box file was written (the teacher's window refreshes its box list).
  void BoxSaved(const QString& file);
  // The check changed: fit or not (the window may show it on the tab).
  void CheckChanged(bool fit);

 private:
  enum class Where { Class, Own };
  void Build();
  MadeBox Form() const;
  void Fill(const MadeBox& box);
  void ShapeChanged();
  void NameChanged();
  void TableShape();
  void PatternChosen();
  void AddToChain();
  void Changed();
  void Check();
  void Try();
  void Save(Where where, bool replace);
  void ShowCheck(const BoxCheck& check, const std::vector<std::string>& formProblems);
  std::string CurrentText() const;
  // The codes of the files in the box folders; `recode` gives the form a free code again.
  void RefreshTakenCodes(bool recode);

  std::optional<QString> classFolder_;
  QString userDataDir_;
  WorkQueue* queue_;
  QTimer* pause_;
  quint64 generation_ = 0;  // of the form: a check for an older one is dropped
  bool fileFollowsName_ = true;
  bool filling_ = false;
  std::vector<std::string> takenCodes_;
  std::vector<std::string> chain_;
  std::string checkedCode_;  // the code of the last fit check
  bool fit_ = false;

  QLineEdit* E_name;
  QLineEdit* E_opisanie;
  QSpinBox* SE_vhody;
  QSpinBox* SE_vyhody;
  QSpinBox* SE_uroven;
  QLineEdit* E_kod;
  QLineEdit* E_fajl;
  QTabWidget* TC_sposob;
  QTableWidget* SG_tablica;
  QComboBox* CB_jachik;
  QListWidget* LB_cepochka;
  QLabel* L_cepochka;
  QComboBox* CB_obrazec;
  QLabel* L_obrazec;
  QLabel* L_param[2];
  QLineEdit* E_param[2];
  LuaEditor* M_lua;
  QLabel* L_lua;
  QComboBox* CB_zadaniya;
  QPlainTextEdit* M_zadaniya;
  QLineEdit* E_proba[3];
  QPushButton* B_poprobovat;
  QPlainTextEdit* M_otvet;
  QLabel* L_proverka;
  QPushButton* B_v_klass;
  QPushButton* B_v_moi;
  QPushButton* B_otkryt;
  std::unique_ptr<DiskWriter> dialogSettings_;  // the open dialog's place and size, written off
                                                // the window's thread
  QLabel* L_sohraneno;
};

}  // namespace vornax

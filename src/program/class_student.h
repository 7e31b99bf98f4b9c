// The student's program in a class: who is working (a small window after the splash), every
// attempt delivered into the class folder by the courier thread, the quiet line on the bench
// while the share cannot be reached, and the lesson's box preselected on the selection screen.
// Nothing of this exists unless a class folder is set.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;

namespace vornax {

class ClassAttemptSink;
struct SaveResult;
class DiskWriter;
class ClassCourier;
class JournalKeeper;
class Program;

// The class folder the administrator set for every computer: the key "folder" of
// /etc/xdg/Vornax/class.conf (QSettings, system scope, organisation "Vornax", application
// "class"). Empty when it is not set.
QString ConfiguredClassFolder();

// The account's full name from the passwd entry (its first comma-separated field), empty when
// the account has none.
QString AccountFullName();

// "Кто работает": the student's name and class, checked before the window closes; remembered
// for the next start of this account (QSettings, user scope, "Vornax"/"class") by `writer`'s
// thread (none: not remembered).
class TF_kto : public QDialog {
  Q_OBJECT
 public:
  explicit TF_kto(QWidget* parent = nullptr, DiskWriter* writer = nullptr);
  QString Student() const { return student_; }  // as tidied by the check
  QString Klass() const { return klass_; }

  void accept() override;  // refuses with a message under the fields, or remembers and closes

 private:
  QLineEdit *E_fio = nullptr, *E_klass = nullptr;
  QLabel* L_problem = nullptr;
  QString student_, klass_;
  DiskWriter* writer_;
};

class ClassroomStudent : public QObject {
  Q_OBJECT
 public:
  // Puts the identity window between the splash and the selection screen of `program`, and
  // from then on delivers its workbench's attempts into `classFolder`. Make it after the
  // journal keeper: attempts still reach the journal first. A delivery that failed is tried
  // again after `retryMs`, and the lesson's boxes are read again as often.
  ClassroomStudent(Program& program, const QString& classFolder, int retryMs = 5000);
  ~ClassroomStudent() override;

  QString StudentFolder() const { return studentFolder_; }  // empty until the student said who
  // Waits until the courier has tried every attempt handed to it so far (tests, the end).
  void Settle(int ms);

  // Delivers what earlier sessions of this account set aside in RecoveryFolder() (the share
  // was gone, or the program was killed and its journal recovered there): at the start and
  // again after each recovery of journals.
  void DeliverSetAside();
  // Holds the first delivery of set-aside protocols until `keeper` has recovered this
  // account's journals (they are written where the set-aside protocols wait), then delivers.
  void DeliverSetAsideAfter(JournalKeeper& keeper);

  static QString UnavailableText();
  // The quiet line's text for a delivery that failed: a link in place of a folder says so.
  static QString NoticeFor(const SaveResult& r, const QString& classFolder);

 signals:
  void delivered(bool ok);  // after every delivery round (on the window's thread)

 private:
  void Begin(const QString& student, const QString& klass);
  void Reported(bool ok, const QString& reason, const QString& notice, const QStringList& lesson);
  void ApplyLesson();

  Program& program_;
  QString folder_, studentFolder_;
  int retryMs_;
  std::unique_ptr<ClassCourier> courier_;
  std::unique_ptr<ClassAttemptSink> sink_;  // in front of the journal
  QString notice_;                          // the quiet line's text now; empty: delivering
  QStringList lesson_, lessonShown_;
  bool recovering_ = false;  // the journals are still being recovered
};

}  // namespace vornax

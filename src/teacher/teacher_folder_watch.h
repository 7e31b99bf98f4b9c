// Follows a class folder during a lesson for the teacher's window: looks at it again and again
// on the teacher's worker thread (names, sizes and times of its folders and files; a file is
// read and checked against its box again only when it changed), at once when the system
// reports a change (local folders) and otherwise every second or so (network shares report
// none), spaced out for a large class so that looking costs at most 1 % of a core.
// Tells when the folder cannot be read or stops answering, and when it is back.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>

#include "classroom/class_progress.h"
#include "classroom/class_table.h"

class QFileSystemWatcher;
class QTimer;

namespace vornax {

class TeacherWorker;

class TeacherFolderWatch : public QObject {
  Q_OBJECT
 public:
  TeacherFolderWatch(const QString& folder, TeacherWorker& worker, QObject* parent = nullptr);
  ~TeacherFolderWatch() override;

  // Looks again as soon as the look under way (if any) ends.
  void LookNow();
  // The same, reading and checking every file again (after the teacher's boxes were loaded).
  void LookAfresh();
  // "решено" after `n` right answers: the table is made again from the files already read.
  void SetSolvedRun(int n);
  // The pause between looks when nothing reports a change (tests shorten it); 0: automatic.
  void SetInterval(int ms);
  int Interval() const;
  // The table of the last tableRead, handed over.
  classroom::ClassTable TakeTable();
  // The class's progress for the overview, computed with that table: handed over.
  classroom::ClassProgress TakeProgress() { return std::move(progress_); }
  // How long a look may take before the folder counts as not answering.
  void SetHangAfter(int ms);

 signals:
  // A table that differs from the last one (`files` protocol files read): TakeTable().
  void tableRead(int files);
  void lessonsRead(const QMap<QString, QStringList>& lessons);
  // The class folder cannot be read, or does not answer, since `since`.
  void unreachable(const QDateTime& since, const QString& reason);
  void reachable();
  // Every look that ended, changed or not.
  void looked();

 private:
  struct Outcome;
  struct State;
  void Start();
  void Finished(Outcome& outcome);
  void CheckHang();

  QString folder_;
  TeacherWorker& worker_;
  std::shared_ptr<State> state_;  // on the worker thread only, but for its progress count
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer *next_ = nullptr, *hang_ = nullptr;
  QSet<QString> watched_;
  classroom::ClassTable latest_;
  classroom::ClassProgress progress_;
  bool running_ = false, again_ = false, rebuild_ = false, afresh_ = false;
  int solvedRun_ = 5, interval_ = 0, automatic_ = 1000, hangAfter_ = 5000;
  QElapsedTimer lookTime_;
  std::uint64_t lastBeats_ = 0;     // the running look's progress at the last hang check
  std::deque<std::int64_t> costs_;  // CPU of the last looks that found nothing new, ns
  QDateTime lookStarted_, failingSince_;
};

}  // namespace vornax

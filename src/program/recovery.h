// The attempt journal of the running program, and the recovery at start of the journals that
// programs killed, crashed or cut off by a power failure left behind.
#pragma once

#include <QObject>
#include <QString>
#include <thread>
#include <vector>

#include "workbench/journal.h"

namespace vornax {

class Program;

// Where recovered protocols go: "Vornax — восстановлено" in the user's documents folder, or
// in the home folder when there is no documents folder. The home folder is the journal's
// (HomeFolder: $HOME, else the account's own from the password database); empty when there is
// none.
QString RecoveryFolder();

// The quiet line's text for a journal that cannot be kept.
QString JournalLostNotice(const QString& reason);

// What the student is told about `outcomes` (files written into `folder`); empty when there
// is nothing to tell.
QString RecoveryMessage(const std::vector<RecoveryOutcome>& outcomes, const QString& folder);

class JournalKeeper : public QObject {
  Q_OBJECT
 public:
  // Journals every attempt of `program`'s workbench through the program's writer until an
  // orderly end; a journal that cannot be kept is shown in the bench's quiet line. Once the
  // splash's first frame is up, recovers on a thread of its own the journals in
  // JournalFolder() that no running program holds (one line per journal on standard error)
  // and removes stale temporary files from the folders the program knows. The student hears
  // of the recovery once, in a message over the selection screen when it is shown.
  explicit JournalKeeper(Program& program);
  ~JournalKeeper() override;

  // The recovery has run and its outcome is known (for tests).
  bool Recovered() const { return recovered_; }

  // The program ends without the exit confirmation (the desktop session ends): nobody was
  // asked to give up the attempts not saved, so they are written at once as protocols into
  // RecoveryFolder(), as the recovery would at the next start, and the journal goes; the next
  // start finds no interrupted work. A class's student's session goes through the class sink
  // instead, as at the exit confirmation: to the share, or kept on this computer for it.
  // Called when the application is about to quit.
  void SessionLeft();

 signals:
  // The recovery is over: protocols of a class's student may wait in RecoveryFolder() now.
  void recoveryDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Recover();
  void Recovered(const std::vector<RecoveryOutcome>& outcomes, const QString& folder);
  void Tell();
  AttemptSink* ClassSinkOrJournal();  // the bench's sink: the class's, or the journal itself

  Program& program_;
  AttemptJournal journal_;
  QString message_;
  bool recovered_ = false;
  bool leaving_ = false;  // the exit was confirmed, or the session left
  std::thread recovery_;
};

}  // namespace vornax

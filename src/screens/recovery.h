// The attempt journal of the running program, and the recovery at start of the journals that
// programs killed, crashed or cut off by a power failure left behind.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "journal.h"

namespace vornax {

class Program;

// Where recovered protocols go: "Vornax — восстановлено" in the user's documents folder, or
// in the home folder when there is no documents folder.
QString RecoveryFolder();

// What the student is told about `outcomes` (files written into `folder`); empty when there
// is nothing to tell.
QString RecoveryMessage(const std::vector<RecoveryOutcome>& outcomes, const QString& folder);

class JournalKeeper : public QObject {
  Q_OBJECT
 public:
  // Recovers the journals in JournalFolder() that no running program holds (one line per
  // journal on standard error), then journals every attempt of `program`'s workbench until an
  // orderly end. The student hears of the recovery once, in a message over the selection
  // screen when it is first shown.
  explicit JournalKeeper(Program& program);
  ~JournalKeeper() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tell();

  Program& program_;
  AttemptJournal journal_;
  QString message_;
};

}  // namespace vornax

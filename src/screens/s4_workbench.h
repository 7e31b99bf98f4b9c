// The workbench F_pole: shows a WorkbenchState and forwards the student's actions to it. The
// rules of the bench (the work cycle, judging, protocols, files) live in WorkbenchState; this
// class only draws, runs the two timers and the sounds, and opens the save dialog.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

#include "screens/controls.h"
#include "screens/exit_confirmation.h"
#include "storage/disk_writer.h"
#include "workbench/workbench_state.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

namespace vornax {

class AssetLocator;
struct BenchControl;
class ExitConfirmation;
class ImageControl;
class ScreenSound;
class WorkQueue;

class TF_pole : public QWidget {
  Q_OBJECT
 public:
  explicit TF_pole(const AssetLocator& assets, QWidget* parent = nullptr,
                   Contents contents = Contents::Now);

  // Makes the controls and decodes the pictures; once. Done by the constructor unless it was
  // told Contents::Later.
  void Complete();

  // Entry from the selection screen: puts the box `code` on the bench with the sound switch
  // ("yes" / "no"), resets it and shows the screen.
  void Enter(const QString& code, const QString& soundSwitch);

  // The length of both steps of the work cycle; the program always uses 2000 ms, tests may
  // shorten it.
  void SetCycleInterval(int ms);

  const WorkbenchState& State() const { return state_; }
  // The record kept of every attempt as it happens (see WorkbenchState::SetAttemptSink).
  void SetAttemptSink(AttemptSink* sink) { state_.SetAttemptSink(sink); }
  AttemptSink* GetAttemptSink() const { return state_.GetAttemptSink(); }

  // The writer that saves the protocols (the program's one writer, which the journal shares);
  // without one the bench makes its own. `writer` must outlive the bench's pending saves.
  void SetWriter(DiskWriter* writer);
  DiskWriter& Writer();
  // A save is on its way to the disk: the hourglass is up and another save waits.
  bool Saving() const { return savingNow_; }

  // The quiet line: a notice of where attempts go (empty: withdrawn), shown on the bench and
  // told to the screen reader when it appears.
  void SetStorageNotice(WorkbenchState::Storage source, const QString& text);

  // The print preparation window was closed: the print image I_pp_2 comes back.
  void PrintWindowClosed();
  // The exit confirmation, as I_exit2 opens it (the window manager's close asks it too).
  void AskToExit();
  ScreenSound* Sound() const { return sound_; }

 signals:
  void backToSelection();  // I_nb_1: the bench is hidden; the selection screen comes back
  void printRequested();   // I_pp_2: the print preparation window opens over the bench
  void exitConfirmed();
  void rendered();  // the screen shows the bench's new state

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetUpFields();  // the five edit fields and their captions
  void Connect();      // every control, the exit confirmation and the timers to their steps
  void Apply(const Reaction& r);
  void Render();
  void LayOutGrid(QTableWidget* grid, const ProtocolTable& table);
  void FillGrid(QTableWidget* grid, const ProtocolTable& table);
  void Press(const BenchControl& row);  // a click on the control of `row`
  void SaveDialog();
  // A teacher's box answers on the bench's work queue; its answer comes back to the state.
  void RunBoxCall(const BoxCall& call);
  SaveResult SaveOffThread(ProtocolKind kind, const std::filesystem::path& chosen);

  const AssetLocator& assets_;
  bool complete_ = false;
  WorkbenchState state_;
  // Made by Complete().
  std::map<Control, QWidget*> controls_;
  QLineEdit* edits_[5] = {};
  QLabel* captions_[5] = {};  // L_int1..3, L_out1..2
  QLabel* L_kod = nullptr;
  QTableWidget *SG_testir = nullptr, *SG_prover = nullptr;
  ExitConfirmation* confirm_ = nullptr;
  ScreenSound* sound_ = nullptr;
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;
  QLabel* L_notice = nullptr;  // the quiet line
  QString lastFilter_;         // the save dialog's file type chosen last
  bool savingNow_ = false;
  DiskWriter* writer_ = nullptr;
  WorkQueue* boxCalls_ = nullptr;  // made at the first call of a teacher's box
  // Last: goes first, finishing its queue while the bench that hears its answers still stands.
  std::unique_ptr<DiskWriter> ownWriter_;
};

}  // namespace vornax

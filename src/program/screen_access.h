// The three screens by keyboard and by screen reader: names, roles and help texts of every
// control, the Tab order, the workbench's shortcuts, and spoken notices of what the box did.
// Everything is attached from outside, by the controls' object names.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "workbench/workbench_state.h"

class QWidget;

namespace vornax {

class ContextHelp;
class TF_otkr;
class TF_pole;
class TF_zast;

void MakeSplashAccessible(TF_zast& splash, const ContextHelp* help);
void MakeSelectionAccessible(TF_otkr& selection, const ContextHelp* help);

// The workbench changes with every step: this keeps its descriptions (which follow the mode),
// its focus (a pressed mark or tab keeps it) and its notices up to date after each rendering.
class WorkbenchAccess : public QObject {
  Q_OBJECT
 public:
  WorkbenchAccess(TF_pole& bench, const ContextHelp* help);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rendered();
  void WithdrawAttemptNotice();
  void FocusChanged(QWidget* old, QWidget* now);
  QStringList Notices();

  TF_pole& bench_;
  const ContextHelp* help_;
  QPointer<QWidget> focusLostByHiding_;
  QStringList shownMarkers_;  // object names of the marker labels shown at the last rendering
  QStringList task_;          // input texts of the hypothesis task at the last rendering
  QString told_;              // the notice told of the bench's steps, last
  bool wasProcessed_ = false;
  Mode noticeMode_ = Mode::Testing;  // the mode the last notice was told in
};

}  // namespace vornax

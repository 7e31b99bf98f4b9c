// The five windows of the program, created once in this order and kept to the end, and the
// ways between them: splash → selection ⇄ workbench → confirmed exit.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "screens/assets.h"
#include "screens/s2_splash.h"
#include "screens/s3_selection.h"
#include "screens/s4_workbench.h"
#include "screens/s5_print.h"
#include "screens/s6_help.h"
#include "storage/disk_writer.h"

namespace vornax {

class FocusReturn;
class InputGuard;

class Program : public QObject {
  Q_OBJECT
 public:
  // Contents::Later: the selection screen, the workbench and the print preparation window are
  // created empty; the selection screen gets its controls and pictures right after the
  // splash's first frame, the other two right after the selection screen's first frame, one
  // per turn of the event loop, or at once when one is needed before that; the student sees
  // the splash first.
  // Contents::Now: every window is complete when the constructor returns.
  explicit Program(const AssetLocator& assets, Contents contents = Contents::Now);
  void Start();  // shows the splash, centred
  // Runs `gate` once when the splash ends, before the selection screen is shown; the selection
  // screen comes when the gate calls the function it is given (a class's identity window).
  void SetBeforeSelection(std::function<void(std::function<void()>)> gate) {
    beforeSelection_ = std::move(gate);
  }
  // The class folder, when one is set: its "ящики" is the first folder of teacher's boxes.
  // Before Start.
  void SetClassFolder(const QString& folder) { classFolder_ = folder; }

  // Work that must precede every window's contents but not the splash's first frame (the
  // Russian translation of Qt's own texts and the Arial substitution): run once, right before
  // the first contents are made; at once when they already are.
  void BeforeContents(std::function<void()> work);

  TF_zast F_zast;
  TF_otkr F_otkr;
  TF_pole F_pole;
  TF_podg_pech F_podg_pech;
  TF_help F_help;
  // Every file the program keeps goes through this one writer's thread, in order. Declared
  // after the windows: it goes first, finishing its queue while they still hear its answers.
  DiskWriter writer;

 signals:
  void quitRequested();  // "yes" in an exit confirmation

 protected:
  // The window manager's close (Alt+F4, the title bar's cross) on a screen is the question
  // "Выход" asks; on the splash it ends the splash and asks it on the selection screen. Only
  // the end of the desktop session closes them without asking.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Completes the selection screen (1), the workbench (2) and the print preparation window
  // (3) up to `windows`, in this order, each once.
  void Complete(int windows);
  void CompleteNext();    // one more, then the rest on the next turn
  void CompleteSplash();  // its context help and screen-reader names; first the work before

  void ShowSelection();  // after the splash (and the gate)

  int complete_ = 0;
  int completeUpTo_ = 1;  // how far CompleteNext goes: the selection screen while the splash is up
  std::function<void(std::function<void()>)> beforeSelection_;
  QString classFolder_;
  bool splashComplete_ = false;
  std::function<void()> beforeContents_;
  InputGuard* guard_;
  FocusReturn* focusReturn_;
  bool ending_ = false;              // the session ends or the exit was confirmed
  bool askExitOnSelection_ = false;  // the splash was closed
};

}  // namespace vornax

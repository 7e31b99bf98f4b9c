#include "program/program.h"

#include <QGuiApplication>
#include <QTimer>
#include <utility>

#include "program/focus_return.h"
#include "program/input_guard.h"
#include "program/screen_access.h"
#include "program/teacher_boxes_loader.h"
#include "screens/accessibility.h"
#include "screens/after_frame.h"
#include "screens/controls.h"

namespace vornax {

Program::Program(const AssetLocator& assets, Contents contents)
    : F_zast(assets),
      F_otkr(assets, nullptr, Contents::Later),
      F_pole(assets, nullptr, Contents::Later),
      F_podg_pech(nullptr, Contents::Later),
      guard_(new InputGuard(this)),
      focusReturn_(new FocusReturn(this)) {
  InstallAccessibility();  // for a program made without main(): the tests
  guard_->Guard(&F_otkr);
  guard_->Guard(&F_pole);
  guard_->SetDefaultControl(&F_otkr, QStringLiteral("SB_ytv"));  // "Работать с ящиком"
  for (QWidget* screen : {static_cast<QWidget*>(&F_zast), static_cast<QWidget*>(&F_otkr),
                          static_cast<QWidget*>(&F_pole)})
    screen->installEventFilter(this);
  // Logging out of the desktop ends the program without a question.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this] { ending_ = true; });
    connect(app, &QGuiApplication::aboutToQuit, this, [this] { ending_ = true; });
  }
  connect(this, &Program::quitRequested, this, [this] { ending_ = true; });
  F_pole.SetWriter(&writer);
  connect(&F_zast, &TF_zast::ended, this, [this] {
    Complete(1);
    if (!beforeSelection_) return ShowSelection();
    auto gate = std::move(beforeSelection_);
    beforeSelection_ = nullptr;
    gate([this] { ShowSelection(); });
  });
  connect(&F_otkr, &TF_otkr::boxChosen, this,
          [this](const QString& code, const QString& soundSwitch) {
            Complete(2);
            F_pole.Enter(code, soundSwitch);
          });
  connect(&F_pole, &TF_pole::backToSelection, this, [this] {
    F_podg_pech.close();  // it prints the bench's protocols: it does not outlive the visit
    CentreOnScreen(&F_otkr);
    F_otkr.show();
  });
  F_podg_pech.SetBench(&F_pole.State());
  connect(&F_pole, &TF_pole::printRequested, this, [this] {
    Complete(3);
    F_podg_pech.Open();
  });
  connect(&F_podg_pech, &TF_podg_pech::closed, &F_pole, &TF_pole::PrintWindowClosed);
  connect(&F_otkr, &TF_otkr::exitConfirmed, this, [this] {
    F_otkr.hide();
    emit quitRequested();
  });
  connect(&F_pole, &TF_pole::exitConfirmed, this, [this] {
    F_pole.hide();
    emit quitRequested();
  });
  if (contents == Contents::Now) Complete(3);
}

void Program::BeforeContents(std::function<void()> work) {
  if (splashComplete_)
    work();
  else
    beforeContents_ = std::move(work);
}

// "Что это такое?" on every screen (the workbench's fields explain the current mode), by
// keyboard and by screen reader: the splash's right after its first frame, before the others.
void Program::CompleteSplash() {
  if (splashComplete_) return;
  splashComplete_ = true;
  if (beforeContents_) std::exchange(beforeContents_, nullptr)();
  MakeSplashAccessible(
      F_zast, new ContextHelp(HelpScreen::Splash, &F_zast, QStringLiteral("PM_help"), &F_help));
}

void Program::Complete(int windows) {
  CompleteSplash();
  if (complete_ < 1 && windows >= 1) {
    F_otkr.Complete();
    // Styled, with its native window and its buffer now, as the workbench: the space bar only
    // shows it.
    F_otkr.ensurePolished();
    F_otkr.winId();
    ReturnFreeMemory();
    PrepareBuffer(&F_otkr);
    MakeSelectionAccessible(F_otkr, new ContextHelp(HelpScreen::Selection, &F_otkr,
                                                    QStringLiteral("PopupMenu1"), &F_help));
    complete_ = 1;
  }
  if (complete_ < 2 && windows >= 2) {
    F_pole.Complete();
    // Styled, with its native window and its buffer now: the first entry only lays out and
    // shows it.
    F_pole.ensurePolished();
    F_pole.winId();
    ReturnFreeMemory();
    PrepareBuffer(&F_pole);
    new WorkbenchAccess(
        F_pole, new ContextHelp(HelpScreen::Workbench, &F_pole, QStringLiteral("PM_help"), &F_help,
                                [this] { return F_pole.State().GetMode() == Mode::Checking; }));
    complete_ = 2;
  }
  if (complete_ < 3 && windows >= 3) {
    F_podg_pech.Complete();
    complete_ = 3;
  }
}

void Program::ShowSelection() {
  CentreOnScreen(&F_otkr);
  F_otkr.show();
  // Help asked for on the splash stays up, now over the selection screen.
  if (F_help.isVisible()) F_help.ShowHelp(F_help.Text(), &F_otkr);
  if (std::exchange(askExitOnSelection_, false)) F_otkr.AskToExit();
  AfterNextFrame(&F_otkr, &F_zast, [this] { F_zast.ClosePlayers(); });
  // The workbench and the print window are reached only from here: they get their pictures
  // once the splash has let go of its own, so that the two never take memory together.
  completeUpTo_ = 3;
  if (complete_ < 3) AfterNextFrame(&F_otkr, this, [this] { CompleteNext(); });
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close || ending_) return QObject::eventFilter(watched, event);
  event->ignore();
  if (watched == &F_zast) {
    askExitOnSelection_ = true;
    F_zast.EndSplash();
  } else if (watched == &F_otkr) {
    Complete(1);
    F_otkr.AskToExit();
  } else if (watched == &F_pole) {
    F_pole.AskToExit();
  }
  return true;
}

void Program::CompleteNext() {
  if (complete_ >= completeUpTo_) return;
  Complete(complete_ + 1);
  ReturnFreeMemory();  // the pictures' decoding buffers
  if (complete_ < completeUpTo_) QTimer::singleShot(0, this, &Program::CompleteNext);
}

void Program::Start() {
  CentreOnScreen(&F_zast);
  F_zast.show();
  if (complete_ < 3) AfterNextFrame(&F_zast, this, [this] { CompleteNext(); });
  // (CompleteNext completes the splash first: its help and its screen-reader names; then the
  // selection screen, and the rest once the selection screen is shown.)
  // The teacher's boxes load beside the splash; the list of boxes takes them in when they come.
  AfterNextFrame(&F_zast, this, [this] {
    LoadTeacherBoxesInBackground(
        this, [this] { F_otkr.BoxesChanged(); },
        classFolder_.isEmpty() ? std::nullopt : std::optional<QString>(classFolder_));
  });
}

}  // namespace vornax

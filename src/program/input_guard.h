// Children's hands on the screens: the second click of a double click, a click or key press
// that comes within the double-click interval after a screen appeared, and a held key's
// repeats do not press the controls of the screen (PressGate); a key already down when a
// screen appears presses nothing there until it is let go; Enter on a screen with a default
// control presses that one wherever the focus is, as a dialog's default button does.
//
// A held key's repeats come from the X server as a release and a press of the same time
// stamp; Qt marks them as repeats only when the press is already queued as it reads the
// release, and under load it sometimes is not. A press at the very time of its key's release
// is taken for a repeat here whatever Qt says.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "workbench/press_gate.h"

class QInputEvent;
class QKeyEvent;

namespace vornax {

class InputGuard : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application from now on; gone with `parent`.
  explicit InputGuard(QObject* parent);
  ~InputGuard() override;

  // Presses on `screen` are guarded; its appearance is a screen change.
  void Guard(QWidget* screen);
  // Enter (Return or the keypad's) on a button of `screen` presses the control named
  // `control` instead (found when needed); Space still presses the focused button. Lists,
  // fields and the screen's images keep their own Enter.
  void SetDefaultControl(QWidget* screen, const QString& control);

  // The interval used, the system's double-click interval (QStyleHints).
  static int IntervalMs();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key's release as the window system gave it: when, and whether it was held back then.
  struct Release {
    PressGate::Stamp stamp = 0;
    bool heldBack = false;
  };

  QWidget* GuardedScreen(QObject* watched) const;
  bool Admits(const QInputEvent* e, bool autoRepeat) const;
  bool Mouse(QWidget* screen, QEvent* event);
  // Follows which keys are down, on every window; each event counts once however often it is
  // delivered (to the window, to the focused control, to its parents).
  void Follow(const QKeyEvent* e);
  bool Repeat(const QKeyEvent* e) const;
  bool Key(QWidget* screen, QObject* watched, QEvent* event);
  bool Shortcut(QWidget* screen, QEvent* event);
  // A key combination one of the screen's shortcuts (QShortcut) answers.
  static bool ScreenShortcut(const QWidget* screen, const QKeyEvent* e);

  PressGate gate_;
  QList<QPointer<QWidget>> screens_;
  QHash<QWidget*, QString> defaults_;
  Qt::MouseButtons heldBack_;     // buttons whose press was not taken: their release is not either
  QSet<int> keysDown_;            // pressed and not yet let go
  QSet<int> keysHeldBack_;        // down when the screen appeared, or a press not taken
  QHash<int, Release> released_;  // each key's last release
};

}  // namespace vornax

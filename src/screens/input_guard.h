// Children's hands on the screens: the second click of a double click, a click or key press
// that comes within the double-click interval after a screen appeared, and a held key's
// repeats do not press the controls of the screen (PressGate); Enter on a screen with a
// default control presses that one wherever the focus is, as a dialog's default button does.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "workbench/press_gate.h"

class QInputEvent;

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
  QWidget* GuardedScreen(QObject* watched) const;
  bool Admits(const QInputEvent* e, bool autoRepeat) const;
  bool Mouse(QWidget* screen, QEvent* event);
  bool Key(QWidget* screen, QObject* watched, QEvent* event);

  PressGate gate_;
  QList<QPointer<QWidget>> screens_;
  QHash<QWidget*, QString> defaults_;
  Qt::MouseButtons heldBack_;  // buttons whose press was not taken: their release is not either
  QSet<int> keysHeldBack_;
};

}  // namespace vornax

/*
 * Filters every event of the application. For windows registered through Guard, it holds back
 * mouse presses, and Space or Enter presses, that gate_ does not admit by timestamp and the
 * double-click interval. A press that was held back has its release eaten too. Showing a guarded
 * window resets gate_ and what was held back.
 */
#include "screens/input_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>

namespace vornax {

namespace {

bool PressKey(int key) {
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool EnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

InputGuard::InputGuard(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("InputGuard"));
  qApp->installEventFilter(this);
}

InputGuard::~InputGuard() {
  // The application object may already be gone when this guard is destroyed.
  if (qApp) qApp->removeEventFilter(this);
}

void InputGuard::Guard(QWidget* screen) {
  screens_ << screen;
}

void InputGuard::SetDefaultControl(QWidget* screen, const QString& control) {
  defaults_.insert(screen, control);
}

int InputGuard::IntervalMs() {
  return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

QWidget* InputGuard::GuardedScreen(QObject* watched) const {
  if (!watched->isWidgetType()) return nullptr;
  QWidget* window = static_cast<QWidget*>(watched)->window();
  for (const QPointer<QWidget>& s : screens_)
    if (s == window) return window;
  return nullptr;
}

bool InputGuard::Admits(const QInputEvent* e, bool autoRepeat) const {
  return gate_.Admits(e->timestamp(), IntervalMs(), autoRepeat);
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // Only the guarded window's own Show counts, not that of a child appearing later.
      if (watched->isWidgetType() && GuardedScreen(watched) == watched) {
        gate_.ScreenChanged();
        heldBack_ = {};
        keysHeldBack_.clear();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      // Presses from every window reach gate_, whether guarded or not.
      gate_.Seen(static_cast<QInputEvent*>(event)->timestamp());
      if (QWidget* screen = GuardedScreen(watched)) return Mouse(screen, event);
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      gate_.Seen(static_cast<QInputEvent*>(event)->timestamp());
      if (QWidget* screen = GuardedScreen(watched)) return Key(screen, watched, event);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool InputGuard::Mouse(QWidget*, QEvent* event) {
  const auto* e = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease) {
    // A release passes unless its press was held back; in that case the release is eaten and the
    // flag is cleared.
    if (!heldBack_.testFlag(e->button())) return false;
    heldBack_.setFlag(e->button(), false);
    return true;
  }
  if (Admits(e, false)) return false;
  heldBack_.setFlag(e->button());
  return true;
}

bool InputGuard::Key(QWidget* screen, QObject* watched, QEvent* event) {
  const auto* e = static_cast<QKeyEvent*>(event);
  if (!PressKey(e->key())) return false;
  // Holding Space in a field types spaces.
  const bool typing = e->key() == Qt::Key_Space && qobject_cast<QLineEdit*>(watched);
  if (event->type() == QEvent::KeyRelease) {
    // Auto-repeat releases are eaten unless Space is typing into a field, so only a real release
    // can match a press that was held back.
    if (e->isAutoRepeat()) return !typing;
    return keysHeldBack_.remove(e->key());
  }
  if (typing && e->isAutoRepeat()) return false;
  if (!Admits(e, e->isAutoRepeat())) {
    // Only the first press is recorded, so the one real release that follows it is eaten.
    if (!e->isAutoRepeat()) keysHeldBack_.insert(e->key());
    return true;
  }
  if (EnterKey(e->key()) && qobject_cast<QAbstractButton*>(watched) && defaults_.contains(screen)) {
    auto* control = screen->findChild<QAbstractButton*>(defaults_.value(screen));
    // The default is clicked only when it differs from the focused button and can be pressed;
    // otherwise Enter goes on to the focused button.
    if (control && control != watched && control->isVisible() && control->isEnabled()) {
      control->click();
      return true;
    }
  }
  return false;
}

}  // namespace vornax

/*
 * An application-wide event filter that keeps the controls of registered screens from being
 * pressed by the second click of a double click, by presses that come too soon after a screen
 * appears, and by a held key's repeats. Every event passes through eventFilter. A guarded screen's
 * Show resets the gate. Each mouse or key event stamps the gate, and Follow records which keys are
 * down on any window. For guarded screens, Mouse, Key and Shortcut then decide, and returning true
 * swallows the event.
 */
#include "program/input_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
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

// A child widget maps to its top-level window, which counts only if it was passed to Guard.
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
      // Only the screen window's own Show is a screen change, not a child widget's.
      if (watched->isWidgetType() && GuardedScreen(watched) == watched) {
        gate_.ScreenChanged();
        heldBack_ = {};
        // Keys already down stay held back, so their repeats and release do not press anything on
        // the new screen.
        keysHeldBack_ = keysDown_;
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      gate_.Seen(static_cast<QInputEvent*>(event)->timestamp());
      if (QWidget* screen = GuardedScreen(watched)) return Mouse(screen, event);
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      gate_.Seen(static_cast<QInputEvent*>(event)->timestamp());
      // Follow runs before Key: on a release, Key reads the record that Follow has just written
      // into released_.
      Follow(static_cast<QKeyEvent*>(event));
      if (QWidget* screen = GuardedScreen(watched)) return Key(screen, watched, event);
      break;
    case QEvent::ShortcutOverride:
      if (QWidget* screen = GuardedScreen(watched)) return Shortcut(screen, event);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void InputGuard::Follow(const QKeyEvent* e) {
  const int key = e->key();
  if (e->type() == QEvent::KeyPress) {
    // A repeat after all: the release before it was none, and a key held back still is.
    if (Repeat(e) && released_.value(key).heldBack) keysHeldBack_.insert(key);
    keysDown_.insert(key);
    return;
  }
  if (e->isAutoRepeat()) return;
  Release& last = released_[key];
  // The same release reaches the window, the focused control and its parents. Only the first copy
  // updates the record, unless the stamp is 0, which cannot be told apart.
  if (e->timestamp() != 0 && last.stamp == e->timestamp()) return;  // this release, again
  // QSet::remove reports whether the key was held back, which this release then remembers.
  last = {e->timestamp(), keysHeldBack_.remove(key)};
  keysDown_.remove(key);
}

bool InputGuard::Repeat(const QKeyEvent* e) const {
  if (e->isAutoRepeat()) return true;
  if (e->type() == QEvent::KeyRelease || e->timestamp() == 0) return false;
  const auto last = released_.constFind(e->key());
  return last != released_.cend() && last->stamp == e->timestamp();
}

bool InputGuard::ScreenShortcut(const QWidget* screen, const QKeyEvent* e) {
  // Only combinations with Ctrl or Alt are looked up among the screen's shortcuts.
  if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QKeySequence pressed(e->keyCombination());
  for (const QShortcut* s : screen->findChildren<QShortcut*>())
    if (s->isEnabled() && s->key() == pressed) return true;
  return false;
}

// A held shortcut of the screen acts once: its repeats are taken from the shortcut (the key
// goes to the control instead, and Key() drops it there).
bool InputGuard::Shortcut(QWidget* screen, QEvent* event) {
  const auto* e = static_cast<QKeyEvent*>(event);
  if (!Repeat(e) || !ScreenShortcut(screen, e)) return false;
  event->accept();
  return true;
}

bool InputGuard::Mouse(QWidget*, QEvent* event) {
  const auto* e = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease) {
    // A release is swallowed only when its button's press was, and the flag is cleared for the
    // next press.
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
  const bool press = event->type() == QEvent::KeyPress;
  if (press && Repeat(e) && ScreenShortcut(screen, e)) return true;
  if (!PressKey(e->key())) return false;
  // Holding Space in a field types spaces.
  const bool typing = e->key() == Qt::Key_Space && qobject_cast<QLineEdit*>(watched);
  if (!press) {
    // Auto-repeated releases are dropped, except while Space types in a field.
    if (e->isAutoRepeat()) return !typing;
    return released_.value(e->key()).heldBack;  // its press was not taken: nor is its release
  }
  const bool repeat = Repeat(e);
  if (typing && repeat) return false;
  if (!Admits(e, repeat)) {
    // A refused first press holds the key back, so its release is dropped too. A refused repeat
    // leaves that state alone.
    if (!repeat) keysHeldBack_.insert(e->key());
    return true;
  }
  // Let go and pressed anew, unseen (the keyboard was elsewhere meanwhile): a press of its own.
  keysHeldBack_.remove(e->key());
  // The default control is found by object name each time. Enter is redirected only when it lands
  // on a button, and it falls through when that control is the focused button itself or is hidden
  // or disabled.
  if (EnterKey(e->key()) && qobject_cast<QAbstractButton*>(watched) && defaults_.contains(screen)) {
    auto* control = screen->findChild<QAbstractButton*>(defaults_.value(screen));
    if (control && control != watched && control->isVisible() && control->isEnabled()) {
      control->click();
      return true;
    }
  }
  return false;
}

}  // namespace vornax

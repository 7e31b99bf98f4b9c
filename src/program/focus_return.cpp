#include "program/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>

namespace vornax {

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("FocusReturn"));
  qApp->installEventFilter(this);
}

FocusReturn::~FocusReturn() {
  if (qApp) qApp->removeEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if ((t == QEvent::Show || t == QEvent::Hide) && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && w->isModal() && !(w->windowType() == Qt::Popup)) {
      if (t == QEvent::Show)
        Opened(w);
      else
        Closed(w);
    }
  }
  return QObject::eventFilter(watched, event);
}

void FocusReturn::Opened(QWidget* dialog) {
  QWidget* focus = QApplication::focusWidget();
  // A dialog that follows another at once (the question after the save dialog) gives the
  // focus back where the first one would have.
  if (!focus || focus->window() == dialog || !focus->isVisible()) focus = pending_;
  // A dialog opened from another dialog (the printer's properties from the print dialog) goes
  // back to the control of that dialog, even when the keyboard had not reached it yet.
  QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  if (owner && owner->isModal() && (!focus || !owner->isAncestorOf(focus)) &&
      owner->focusWidget() && owner->focusWidget()->isVisible())
    focus = owner->focusWidget();
  // Nothing had the focus: at least the window the dialog belongs to is active again.
  if (!focus && dialog->parentWidget()) focus = dialog->parentWidget()->window();
  open_.push_back({dialog, focus});
}

void FocusReturn::Closed(QWidget* dialog) {
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [dialog](const Open& o) { return o.dialog == dialog; });
  if (it == open_.end()) return;
  pending_ = it->focus;
  open_.erase(it);
  // exec() returns first; the control the dialog came from may take other steps before.
  QTimer::singleShot(0, this, &FocusReturn::Restore);
}

void FocusReturn::Restore() {
  QWidget* focus = pending_;
  if (!focus || !focus->isVisible()) return;
  // Another dialog came up meanwhile: the focus waits for it to close.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != focus->window()) return;
  pending_ = nullptr;
  focus->window()->activateWindow();
  if (!focus->isWindow()) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace vornax

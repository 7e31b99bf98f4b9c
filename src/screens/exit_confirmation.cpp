/*
 * Builds the exit confirmation from five image rows: the panel, placed on the screen, and four
 * answer images placed inside it. Highlight is the one place that swaps a normal answer for its
 * highlighted twin, and hover, keys and Open all go through it. Open records where the focus was
 * and Close later returns it there through focusBefore_.
 */
#include "screens/exit_confirmation.h"

#include <QKeyEvent>
#include <QTimer>

#include "screens/accessibility.h"
#include "screens/controls.h"

namespace vornax {

ExitConfirmation::ExitConfirmation(QWidget* screen, Pictures& pictures, QPoint panel)
    : QObject(screen) {
  setObjectName("ExitConfirmation");
  // Relative to the panel's corner.
  // clang-format off
  static const ControlRow kLayout[] = {
      {"I_podtver", {0, 0, 320, 160},  ControlKind::Picture, "b3_po_ex.jpg"},
      {"I_po_d1",   {98, 94, 59, 33},  ControlKind::Picture, "b3_po_d1.jpg"},
      {"I_po_d2",   {98, 94, 59, 33},  ControlKind::Picture, "b3_po_d2.jpg"},
      {"I_po_n1",   {158, 94, 59, 33}, ControlKind::Picture, "b3_po_n1.jpg"},
      {"I_po_n2",   {158, 94, 59, 33}, ControlKind::Picture, "b3_po_n2.jpg"},
  };
  // clang-format on
  ImageControl** images[] = {&panel_, &yes1_, &yes2_, &no1_, &no2_};  // in the table's order
  // The answers lie inside the panel: a screen reader finds them as the dialog's children.
  for (int i = 0; i < 5; ++i) {
    // Only the panel's row is moved by `panel`. The answers keep coordinates relative to the
    // panel's corner because they are placed on panel_, which the first pass of the loop sets
    // before any answer needs it.
    ControlRow row = kLayout[i];
    if (i == 0) row.at.translate(panel);
    *images[i] = static_cast<ImageControl*>(PlaceControl(i == 0 ? screen : panel_, &pictures, row));
  }
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
  connect(panel_, &ImageControl::hovered, this, [this] { Highlight(false, false); });
  connect(yes1_, &ImageControl::hovered, this, [this] { Highlight(true, false); });
  connect(no1_, &ImageControl::hovered, this, [this] { Highlight(false, true); });
  // Only the highlighted images answer a click. The normal ones only highlight on hover, and
  // hovering the panel outside them returns both to normal.
  connect(yes2_, &ImageControl::clicked, this, &ExitConfirmation::confirmed);
  connect(no2_, &ImageControl::clicked, this, [this] {
    Close();
    emit closed();
  });
  SetUpKeyboard();
}

void ExitConfirmation::SetUpKeyboard() {
  SetImageAccessibility(panel_, ImageRole::Dialog, QStringLiteral("Завершение работы"));
  panel_->setAccessibleDescription(
      QStringLiteral("Вы действительно хотите завершить работу со средой?"));
  for (ImageControl* yes : {yes1_, yes2_})
    SetImageAccessibility(yes, ImageRole::Button, QStringLiteral("Да"));
  for (ImageControl* no : {no1_, no2_})
    SetImageAccessibility(no, ImageRole::Button, QStringLiteral("Нет"));
  PressAs(yes1_, yes2_);
  PressAs(no1_, no2_);
  // The normal images take no focus, so Tab moves only among these three, and the filter sees
  // their keys before they do.
  for (ImageControl* c : {panel_, yes2_, no2_}) {
    c->setFocusPolicy(Qt::TabFocus);
    c->installEventFilter(this);
  }
}

bool ExitConfirmation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:  // as the highlighted "Нет"
      Close();
      emit closed();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // None highlighted: "Да" first; then the other one each time.
      const bool yes = watched != yes2_;
      Highlight(yes, !yes);
      (yes ? yes2_ : no2_)->setFocus(Qt::TabFocusReason);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);  // Space, Enter: the image's own press
  }
}

void ExitConfirmation::Open() {
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->raise();
  // Checked before showing, so that a second Open keeps the focus recorded by the first instead of
  // recording the dialog's own controls.
  const bool wasOpen = panel_->isVisibleTo(panel_->parentWidget());
  if (!wasOpen) {
    QWidget* focus = panel_->window()->focusWidget();
    focusBefore_ = focus == panel_ || focus == yes2_ || focus == no2_ ? nullptr : focus;
  }
  panel_->show();
  Highlight(false, false);
  panel_->setFocus(Qt::OtherFocusReason);
}

void ExitConfirmation::Close() {
  // Taken before hiding, because hiding a focused image moves the focus elsewhere.
  const bool hadFocus = panel_->hasFocus() || yes2_->hasFocus() || no2_->hasFocus();
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
  // Back where it was once the screen has put its own button back.
  if (hadFocus)
    QTimer::singleShot(0, this, [this] {
      if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
    });
}

void ExitConfirmation::Highlight(bool yes, bool no) {
  // Read before the swap for the same reason. For example, with the focus on yes2_ and the mouse
  // over the panel, Highlight(false, false) hides yes2_, and the panel takes the focus.
  const bool answerFocused = yes2_->hasFocus() || no2_->hasFocus();
  yes1_->setVisible(!yes);
  yes2_->setVisible(yes);
  no1_->setVisible(!no);
  no2_->setVisible(no);
  // The mouse moved the highlight away from the focused answer: the dialog keeps the focus.
  if (answerFocused && !yes2_->isVisible() && !no2_->isVisible()) panel_->setFocus();
}

}  // namespace vornax

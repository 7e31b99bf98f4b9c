#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vornax {

class ImageControl;
class Pictures;

// The exit confirmation of the selection screen and the workbench: the panel I_podtver with the
// "yes" pair I_po_d1 / I_po_d2 and the "no" pair I_po_n1 / I_po_n2. Only the highlighted image
// of a button takes a click; the mouse over a normal image highlights it, over the panel
// itself leaves both normal. Not modal: the screen keeps working while it is shown.
//
// By keyboard the panel is a dialog that takes the focus when it opens: Tab, Shift+Tab and the
// arrows highlight "Да" and "Нет" in turn, Space or Enter presses the highlighted answer, Escape
// answers "Нет"; closing gives the focus back to where it was.
class ExitConfirmation : public QObject {
  Q_OBJECT
 public:
  ExitConfirmation(QWidget* screen, Pictures& pictures, QPoint panel);
  void Open();
  void Close();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void confirmed();  // the highlighted "yes" was clicked
  void closed();     // the highlighted "no" was clicked

 private:
  void Highlight(bool yes, bool no);
  void SetUpKeyboard();
  ImageControl *panel_, *yes1_, *yes2_, *no1_, *no2_;
  QPointer<QWidget> focusBefore_;
};

}  // namespace vornax

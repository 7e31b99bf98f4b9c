// After a modal dialog (save, the question before replacing a file, an error, the font, the
// print dialog and the printer's properties) the keyboard focus goes back to the control that
// had it when the dialog opened, and that control's window is active again. A window manager
// would usually do the activation; without one nobody does, and Ctrl+S or Ctrl+P would do
// nothing until a click.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vornax {

class FocusReturn : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application from now on; gone with `parent`.
  explicit FocusReturn(QObject* parent);
  ~FocusReturn() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Opened(QWidget* dialog);
  void Closed(QWidget* dialog);
  void Restore();

  struct Open {
    QPointer<QWidget> dialog;
    QPointer<QWidget> focus;  // where the focus goes back to
  };
  std::vector<Open> open_;
  QPointer<QWidget> pending_;  // a dialog closed: the focus goes here on the next turn
};

}  // namespace vornax

// The help window F_help and the context help of a screen: pressing a mouse button on a
// control (or, for three selection-screen buttons, moving over it) makes the control's text
// the screen's HelpText; the pop-up menu item "Что это такое?" shows that text in F_help.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "screens/help_texts.h"

class QFrame;
class QLabel;
class QMenu;

namespace vornax {

// "Справочная служба среды "Ворнакс"": a small white window with the text of the control last
// pressed, wrapped into lines. Not modal; only a close box in its title bar.
class TF_help : public QWidget {
  Q_OBJECT
 public:
  explicit TF_help(QWidget* parent = nullptr);

  // N1Click: `text` in L_help, the window shown and brought to the front, kept above `below`'s
  // window. While it is open a new call only changes the text. It takes the keyboard focus
  // only when asked for by key (`byKey`: F1, or the menu opened by key); then Escape, Enter
  // or Space close it. Closing it gives the focus back to `described` (the control explained),
  // else to `below`.
  void ShowHelp(const QString& text, QWidget* below, QWidget* described = nullptr,
                bool byKey = false);

  QString Text() const;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Widens the window for its whole title beside the window manager's buttons; done before it
  // is first shown, not when it is made: measuring the title font reads the font configuration,
  // which the splash's first frame must not wait for.
  void FitTitle();

  QFrame* bevel_;
  QLabel* label_;
  bool titleFitted_ = false;
  QPointer<QWidget> below_;
  QPointer<QWidget> described_;
  QPointer<QWidget> giveBack_;  // shown by mouse: the window that keeps the keyboard
};

// The context help of one screen: binds the press (or mouse-move) handlers of every control
// that has a text and gives exactly those controls the pop-up menu with "Что это такое?".
// Controls are found by object name among the screen's children; for the workbench
// `hypothesisMode` tells which of the two texts of E_int1 … E_out2 a press takes.
class ContextHelp : public QObject {
  Q_OBJECT
 public:
  ContextHelp(HelpScreen screen, QWidget* window, const QString& menuName, TF_help* help,
              std::function<bool()> hypothesisMode = {});

  // Binds every control the screen's help texts name; a name the screen lacks stops the
  // program, as the control rows do.
  void Attach();

  const QString& HelpText() const { return helpText_; }  // the screen's HelpText
  QMenu* Menu() const { return menu_; }                  // PM_help / PopupMenu1
  TF_help* Window() const { return help_; }              // the help window it shows
  void N1Click();                                        // "Что это такое?"
  // F1 (or Shift+F1): "Что это такое?" for the control that has the keyboard focus.
  void ExplainFocused();
  // The control's text for the present mode, empty for a control without one.
  QString TextOf(const QWidget* control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bind(QWidget* target, const HelpEntry* entry);
  void Show(bool byKey);

  HelpScreen screen_;
  QWidget* window_;
  TF_help* help_;
  std::function<bool()> hypothesisMode_;
  QMenu* menu_;
  QString helpText_;
  QPointer<QWidget> described_;  // the control whose text helpText_ is
  bool menuByKey_ = false;       // the menu was opened by the keyboard
  QHash<QObject*, const HelpEntry*> bound_;
};

}  // namespace vornax

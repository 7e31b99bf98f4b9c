// How the program's own controls present themselves to a screen reader: image controls and
// glyph buttons as the buttons, check boxes and tabs they are, with a press action, a Russian
// name and the control's help text as description; and spoken notices of what the box did.
#pragma once

#include <QString>

class QWidget;

namespace vornax {

// What an image control is to assistive technology.
enum class ImageRole {
  Picture,   // decoration, or a picture shown while something happens: no action
  Button,    // pressed like a push button
  CheckBox,  // one image of a two-image mark: the "set" image is the checked one
  Tab,       // one image of a mode tab: the active image is the selected one
  Dialog,    // the panel of a confirmation, holding its answers
};

// Installs, once, the interfaces of the program's own controls (ImageControl, GlyphButton, the
// notice line of Announce) and of every combo box (named by its label, its choice its value).
// Call before the first window is made.
void InstallAccessibility();

// Gives an image control its role and name; `on` is the checked (check box) or selected (tab)
// state. Without it a clickable image is an unnamed button, any other a picture.
void SetImageAccessibility(QWidget* image, ImageRole role, const QString& name, bool on = false);

// A field of a screen (a QLineEdit): read-only, it is not told as editable. Call right after
// making it.
void MarkAsField(QWidget* edit);

// A child of a window that only decorates it (a bevel round the window's text): no node of the
// window for assistive technology.
void MarkAsDecoration(QWidget* decoration);

// Assistive technology pressing `image` presses `target` instead: a normal answer image of a
// confirmation answers as its highlighted twin, which alone takes the mouse's click.
void PressAs(QWidget* image, QWidget* target);

// Tells assistive technology `text` as a notice of `screen`: a line of the screen that a screen
// reader speaks when it appears ("Выход 1: верно", "Новое задание", …). The line draws nothing.
void Announce(QWidget* screen, const QString& text);

// Withdraws the notice of `screen` that no longer holds (the mode changed, another window lies
// over the screen): a screen reader no longer finds it among what is shown.
void ClearAnnouncement(QWidget* screen);

// The last notice of `screen`, empty when there was none or it was withdrawn.
QString LastAnnouncement(const QWidget* screen);

}  // namespace vornax

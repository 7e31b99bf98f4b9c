// Message boxes that fit the screen whatever they have to say.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace vornax {

// A text longer than this many lines (or than this many lines of 80 characters) is shortened.
inline constexpr int kShortLines = 12;

// A message box over `parent` (deleted when closed; not yet shown) whose buttons stay on the
// screen: a long text is cut to its first lines and a line saying how many there are, and the
// whole of it goes into the box's scrolling detail area ("Подробнее"); the box is never taller
// than the available screen.
QMessageBox* FittingMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                            const QString& text);

}  // namespace vornax

/*
 * Builds a message box that deletes itself on close and shows a shortened text when the text is
 * long, keeping the whole text in its detail area.
 */
#include "screens/fitting_message.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vornax {

QMessageBox* FittingMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                            const QString& text) {
  const QStringList lines = text.split('\n');
  QString shown = text;
  if (lines.size() > kShortLines || text.size() > 80 * kShortLines) {
    QStringList head;
    int chars = 0;
    for (const QString& line : lines) {
      // With kShortLines at 12, a text of 30 lines of ten characters keeps its first 9 lines (at
      // most 720 characters, newlines not counted) before the count line.
      if (head.size() == kShortLines - 3 || chars + line.size() > 80 * (kShortLines - 3)) break;
      head << line;
      chars += line.size();
    }
    shown = head.join('\n') +
            QStringLiteral("\n…\n\nВсего строк: %1; полностью — в «Подробнее».").arg(lines.size());
  }
  auto* box = new QMessageBox(icon, title, shown, QMessageBox::Ok, parent);
  if (shown != text) box->setDetailedText(text);
  box->setAttribute(Qt::WA_DeleteOnClose);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) box->setMaximumHeight(screen->availableGeometry().height());
  return box;
}

}  // namespace vornax

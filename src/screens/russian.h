// The program is Russian throughout: Qt's own dialogs, buttons and menus speak Russian, and
// "Arial" is drawn with the metric-compatible font Debian has. Set up once at start, before the
// first window.
#pragma once

#include <QString>

class QFileDialog;
class QFontDialog;

namespace vornax {

// Loads Qt's Russian translation (qtbase_ru.qm from `dir`, by default Qt's translations folder)
// into the application and makes Russian the default locale. Returns an empty text on success,
// otherwise one line saying that Qt's own texts stay English; the program works on either way.
QString InstallQtTranslation(const QString& dir = {});

// The family that "Arial" is drawn with. Where Arial itself is not installed, one font
// substitution sends every request for it to Liberation Sans (Arial's metrics) when that is
// installed; otherwise the system's own choice stands.
QString SubstituteArial();

// Both of the above; a missing translation is said once on standard error.
void SetUpRussian();

// The file dialog's sizes and dates in Russian whatever the system's locale ("47 байт",
// "2,9 КБ", "16.12.2026 09:05"): Qt writes them in the system locale's language.
void SpeakRussian(QFileDialog& dialog);
// The font dialog's sample in Cyrillic letters.
void SpeakRussian(QFontDialog& dialog);

}  // namespace vornax

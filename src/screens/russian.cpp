#include "screens/russian.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace vornax {

QString InstallQtTranslation(const QString& dir) {
  const QString folder = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dir;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // dates, numbers in dialogs
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ru"), folder) &&
      QCoreApplication::installTranslator(translator))
    return {};
  delete translator;
  return QStringLiteral(
             "vornax: no Russian translation of Qt (qtbase_ru.qm) in %1, Qt's own dialogs stay "
             "in English; install qt6-translations-l10n")
      .arg(folder);
}

QString SubstituteArial() {
  const QString arial = QStringLiteral("Arial"), liberation = QStringLiteral("Liberation Sans");
  // families() lists installed families only; hasFamily() would follow fontconfig's aliases.
  const QStringList installed = QFontDatabase::families();
  if (!installed.contains(arial, Qt::CaseInsensitive) &&
      installed.contains(liberation, Qt::CaseInsensitive))
    QFont::insertSubstitution(arial, liberation);
  return QFontInfo(QFont(arial)).family();
}

void SetUpRussian() {
  const QString problem = InstallQtTranslation();
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fflush(stderr);
  }
  SubstituteArial();
}

}  // namespace vornax

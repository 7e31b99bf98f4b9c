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

namespace {

// Debian's qtbase_ru.qm predates the file type names' move to QAbstractFileIconProvider in Qt 6:
// without these the save dialog's "Тип" column says "Folder" for every folder.
class FileTypeNames : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* english;
      const char* russian;
    } kNames[] = {{"Folder", "Папка"}, {"Drive", "Диск"}, {"Unknown", "Неизвестный"}};
    for (const auto& name : kNames)
      if (qstrcmp(source, name.english) == 0) return QString::fromUtf8(name.russian);
    return {};
  }
};

}  // namespace

QString InstallQtTranslation(const QString& dir) {
  const QString folder = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dir;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // dates, numbers in dialogs
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ru"), folder) &&
      QCoreApplication::installTranslator(translator)) {
    QCoreApplication::installTranslator(new FileTypeNames(QCoreApplication::instance()));
    return {};
  }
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

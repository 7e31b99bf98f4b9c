/*
 * Puts Qt's own texts into Russian. It installs Qt's Russian translation together with a small
 * in-code translator for the strings that file lacks, and sets a Russian default locale. It also
 * adds a proxy that rewrites the file dialog's size and date columns, fills the font dialog's
 * sample with Cyrillic letters, and maps Arial to Liberation Sans. SetUpRussian runs the
 * translation step, then the font step.
 */
#include "screens/russian.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "workbench/russian_words.h"

namespace vornax {

namespace {

// What Debian's qtbase_ru.qm lacks. It predates the file type names' move to
// QAbstractFileIconProvider in Qt 6: without these the save dialog's "Тип" column says
// "Folder" for every folder. And it leaves the standard "OK" button in Latin letters.
class FileTypeNames : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // It loads no .qm file, so it reports itself non-empty for Qt to consult it.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    // Matched on both context and English source. An empty return means no translation here, so Qt
    // goes on to the other translators or keeps the source text.
    static const struct {
      const char* context;
      const char* english;
      const char* russian;
    } kNames[] = {{"QAbstractFileIconProvider", "Folder", "Папка"},
                  {"QAbstractFileIconProvider", "Drive", "Диск"},
                  {"QAbstractFileIconProvider", "Unknown", "Неизвестный"},
                  {"QPlatformTheme", "OK", "ОК"}};
    for (const auto& name : kNames)
      if (qstrcmp(context, name.context) == 0 && qstrcmp(source, name.english) == 0)
        return QString::fromUtf8(name.russian);
    return {};
  }
};

// The file dialog's list through this: its size and date columns in Russian.
class RussianFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Only the display text of column 1 (size) and column 3 (date modified) is changed. Other
    // roles and columns, or a source that is not a QFileSystemModel, pass through unchanged.
    if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
      return QIdentityProxyModel::data(index, role);
    // The file-system model needs its own index, not the proxy's.
    const QModelIndex source = mapToSource(index);
    if (index.column() == 1) {
      // Folders keep the source model's size text.
      if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
      const std::string size = RussianDataSize(static_cast<std::uint64_t>(files->size(source)));
      return QString::fromUtf8(size.data(), static_cast<qsizetype>(size.size()));
    }
    const QDateTime modified = files->lastModified(source);
    // A file with no valid date keeps the source's own text.
    if (!modified.isValid()) return QIdentityProxyModel::data(index, role);
    return modified.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
  }
};

}  // namespace

QString InstallQtTranslation(const QString& dir) {
  // An empty dir means Qt's own translations folder.
  const QString folder = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dir;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // dates, numbers in dialogs
  auto* translator = new QTranslator(QCoreApplication::instance());
  // FileTypeNames is installed only once qtbase_ru is in. Installed later, it is searched first,
  // so its four strings override the file's.
  if (translator->load(QStringLiteral("qtbase_ru"), folder) &&
      QCoreApplication::installTranslator(translator)) {
    QCoreApplication::installTranslator(new FileTypeNames(QCoreApplication::instance()));
    return {};
  }
  // On failure the translator is freed, but the Russian default locale set above stays.
  delete translator;
  return QStringLiteral(
             "vornax: no Russian translation of Qt (qtbase_ru.qm) in %1, Qt's own dialogs stay "
             "in English; install qt6-translations-l10n")
      .arg(folder);
}

void SpeakRussian(QFileDialog& dialog) {
  // The proxy is parented to the dialog and goes with it.
  dialog.setProxyModel(new RussianFileColumns(&dialog));
}

void SpeakRussian(QFontDialog& dialog) {
  // The sample field is found by Qt's internal object name; when it is not found, the dialog is
  // left as it is.
  if (auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit")))
    sample->setText(QStringLiteral("АаБбВвЯя 0123"));
}

QString SubstituteArial() {
  const QString arial = QStringLiteral("Arial"), liberation = QStringLiteral("Liberation Sans");
  // families() lists installed families only; hasFamily() would follow fontconfig's aliases.
  const QStringList installed = QFontDatabase::families();
  // Substituted only when Arial is absent and Liberation Sans is present. The family returned is
  // the one Arial actually resolves to, whichever case held.
  if (!installed.contains(arial, Qt::CaseInsensitive) &&
      installed.contains(liberation, Qt::CaseInsensitive))
    QFont::insertSubstitution(arial, liberation);
  return QFontInfo(QFont(arial)).family();
}

void SetUpRussian() {
  const QString problem = InstallQtTranslation();
  if (!problem.isEmpty()) {
    // A missing translation is only reported; the program goes on.
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fflush(stderr);
  }
  SubstituteArial();
}

}  // namespace vornax

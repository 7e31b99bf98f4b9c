#include "screens/settings_writer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include "storage/disk_writer.h"

namespace vornax {

namespace {

// A settings folder that can never be made, even by root: a QSettings pointed there finds
// nothing to read and nothing it may write, so it never syncs.
const QString kNowhere = QStringLiteral("/dev/null/vornax");

void WriteSettingsFile(DiskWriter& writer, const QString& file, const QVariantMap& values) {
  writer.Post([file, values] {
    QSettings settings(file, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
      settings.setValue(it.key(), it.value());
    settings.sync();
  });
}

}  // namespace

void WriteUserSettings(DiskWriter& writer, const QString& organisation, const QString& application,
                       const QVariantMap& values) {
  const QString file =
      QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application)
          .fileName();
  WriteSettingsFile(writer, file, values);
}

void CloseFileDialog(std::unique_ptr<QFileDialog> dialog, DiskWriter& writer) {
  if (!dialog) return;
  QStringList history;
  for (const QString& path : dialog->history()) history << QUrl::fromLocalFile(path).toString();
  const QVariantMap values{
      {QStringLiteral("FileDialog/history"), history},
      {QStringLiteral("FileDialog/lastVisited"), dialog->directoryUrl().toString()},
      {QStringLiteral("FileDialog/viewMode"), dialog->viewMode() == QFileDialog::Detail
                                                  ? QStringLiteral("Detail")
                                                  : QStringLiteral("List")},
      {QStringLiteral("FileDialog/qtVersion"), QStringLiteral(QT_VERSION_STR)},
  };
  const QString file =
      QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"))
          .fileName();
  // The dialog's destructor writes through a QSettings made there and then: it is pointed
  // nowhere for that moment, then back where it was.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNowhere);
  dialog.reset();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(file).absolutePath());
  WriteSettingsFile(writer, file, values);
}

}  // namespace vornax

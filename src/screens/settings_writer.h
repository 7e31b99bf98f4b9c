// Qt's settings files written on the program's writer thread, never on the window's: writing
// one syncs the disk (twice, with its lock file), and a slow or hung disk would freeze the
// window for as long.
#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

class QFileDialog;

namespace vornax {

class DiskWriter;

// Writes `values` ("group/key" → value) into this account's settings of `organisation` /
// `application` (QSettings, native format, user scope) on `writer`'s thread.
void WriteUserSettings(DiskWriter& writer, const QString& organisation, const QString& application,
                       const QVariantMap& values);

// Destroys `dialog` without the settings write Qt does from a file dialog's destructor: its
// history, last folder and view go into Qt's own settings file (QtProject.conf) through
// `writer` instead, as Qt would have written them.
void CloseFileDialog(std::unique_ptr<QFileDialog> dialog, DiskWriter& writer);

}  // namespace vornax

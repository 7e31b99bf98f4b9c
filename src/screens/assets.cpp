/*
 * Resolves an asset's file name against an ordered list of folders and returns the absolute path
 * of the first regular file found.
 */
#include "screens/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vornax {

AssetLocator::AssetLocator(QStringList dirs) : dirs_(std::move(dirs)) {}

AssetLocator AssetLocator::Standard() {
  const QString bin = QCoreApplication::applicationDirPath();
  QStringList dirs{bin + "/assets", bin + "/../share/vornax/assets"};
  for (QString& d : dirs) d = QDir::cleanPath(d);
  return AssetLocator(dirs);
}

QString AssetLocator::Find(const QString& name) const {
  // Only the last path component is looked up; a name ending in a separator has an empty last part
  // and finds nothing.
  const QString bare = QFileInfo(name).fileName();
  if (bare.isEmpty()) return {};
  for (const QString& dir : dirs_) {
    const QFileInfo f(QDir(dir), bare);
    if (f.isFile()) return f.absoluteFilePath();
  }
  return {};
}

}  // namespace vornax

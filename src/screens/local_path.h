// A file name as Qt holds it (QString), made the path the system calls take: the bytes of the
// file name in the system's encoding for file names, whatever letters it holds.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace vornax {

inline std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace vornax

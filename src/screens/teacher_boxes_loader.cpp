/*
 * Finds the folders that teacher boxes come from and loads them off the window's thread.
 * ProgramBoxFolders joins three places through BoxFolders: an optional class folder, the user's
 * generic data folder and the installed folder found from the program's own directory.
 * LoadTeacherBoxesInBackground reads them on a low-priority thread, then installs the result on
 * `context`'s thread and calls `loaded` there.
 */
#include "screens/teacher_boxes_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "teacherboxes/teacher_boxes.h"

namespace vornax {

namespace {

std::filesystem::path ToPath(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}

}  // namespace

std::vector<std::filesystem::path> ProgramBoxFolders(const std::optional<QString>& classFolder) {
  std::optional<std::filesystem::path> klass;
  // An empty class folder string counts the same as none.
  if (classFolder && !classFolder->isEmpty()) klass = ToPath(*classFolder);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return BoxFolders(klass, data.isEmpty() ? std::filesystem::path() : ToPath(data),
                    InstalledBoxFolder(ToPath(QCoreApplication::applicationDirPath())));
}

void LoadTeacherBoxesInBackground(QObject* context, std::function<void()> loaded,
                                  const std::optional<QString>& classFolder) {
  const auto folders = ProgramBoxFolders(classFolder);
  auto result = std::make_shared<LoadedBoxes>();
  QThread* thread = QThread::create([folders, result] { *result = LoadBoxFolders(folders); });
  // The result is installed on `context`'s thread, never on the loader's. If `context` is
  // destroyed first, Qt drops this connection and nothing is installed.
  QObject::connect(thread, &QThread::finished, context, [result, loaded = std::move(loaded)] {
    InstallTeacherBoxes(*result);
    if (loaded) loaded();
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start(QThread::LowPriority);
}

}  // namespace vornax

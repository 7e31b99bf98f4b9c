/*
 * Works out the box folders and the cache file from Qt's standard locations, loads the boxes on a
 * low-priority worker thread, and registers them on the context's thread. The worker and the
 * finished handler share one LoadedBoxes through a shared pointer. The worker writes it, and the
 * handler reads it only after the thread has finished.
 */
#include "program/teacher_boxes_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "screens/local_path.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {

std::vector<std::filesystem::path> ProgramBoxFolders(const std::optional<QString>& classFolder) {
  std::optional<std::filesystem::path> klass;
  // An empty class folder counts as none.
  if (classFolder && !classFolder->isEmpty()) klass = ToPath(*classFolder);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // With no data location an empty path is passed in its place.
  return BoxFolders(klass, data.isEmpty() ? std::filesystem::path() : ToPath(data),
                    InstalledBoxFolder(ToPath(QCoreApplication::applicationDirPath())));
}

std::filesystem::path BoxCacheFile() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return cache.isEmpty() ? std::filesystem::path() : ToPath(cache + "/vornax/teacher-boxes");
}

void LoadTeacherBoxesInBackground(QObject* context, std::function<void()> loaded,
                                  const std::optional<QString>& classFolder) {
  const auto folders = ProgramBoxFolders(classFolder);
  const std::filesystem::path cacheFile = BoxCacheFile();
  auto result = std::make_shared<LoadedBoxes>();
  QThread* thread = QThread::create([folders, cacheFile, result] {
    // Files unchanged since the last start are taken from the cache: no box host starts
    // before a teacher's box is called.
    BoxFileCache cache = cacheFile.empty() ? BoxFileCache() : BoxFileCache::Read(cacheFile);
    *result = LoadBoxFolders(folders, &cache);
    // The cache is only written back when a cache location exists.
    if (!cacheFile.empty()) cache.Write(cacheFile);
  });
  // With `context` as receiver, this runs on context's thread and is dropped if context dies
  // first.
  QObject::connect(thread, &QThread::finished, context, [result, loaded = std::move(loaded)] {
    InstallTeacherBoxes(*result);
    if (loaded) loaded();
  });
  // The thread object frees itself once it has finished, so nothing else holds it.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start(QThread::LowPriority);
}

}  // namespace vornax

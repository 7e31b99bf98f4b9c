// The teacher's boxes in the program: loaded off the GUI thread, so that no window waits for the
// box files, and registered on the GUI thread, where the boxes run.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vornax {

// The folders searched, in order: the class folder's "ящики" (when given), the user's
// ~/.local/share/vornax/boxes, the installed sample boxes.
std::vector<std::filesystem::path> ProgramBoxFolders(const std::optional<QString>& classFolder);

// The box file cache of the user (~/.cache/vornax/teacher-boxes); empty when there is no cache
// folder.
std::filesystem::path BoxCacheFile();

// Loads the boxes of ProgramBoxFolders(classFolder) on a thread of its own, with the box file
// cache (BoxCacheFile), then, on the thread
// of `context`, registers them and calls `loaded`. Nothing is registered when `context` is gone
// first. A file that does not load is left out without a word to the student.
void LoadTeacherBoxesInBackground(QObject* context, std::function<void()> loaded,
                                  const std::optional<QString>& classFolder = std::nullopt);

}  // namespace vornax

/*
 * Maps an errno value to Russian text for the usual file-saving failures and falls back to
 * strerror for the rest.
 */
#include "workbench/system_reason.h"

#include <cerrno>
#include <cstring>

namespace vornax {

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
      return "на диске нет свободного места";
    case EDQUOT:
      return "исчерпана дисковая квота";
    case EROFS:
      return "диск доступен только для чтения";
    case EACCES:
    // Both permission errors give the same text.
    case EPERM:
      return "нет прав на запись";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EISDIR:
      return "это папка, а не файл";
    case ENOENT:
      return "нет такой папки";
    case ENOTDIR:
      return "часть пути — файл, а не папка";
    default:
      // Any other number gets the C library's own message, in whatever language its locale gives.
      return std::strerror(error);
  }
}

}  // namespace vornax

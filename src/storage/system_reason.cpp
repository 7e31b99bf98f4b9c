/*
 * Maps errno values to short Russian phrases with one switch. Related errors share one phrase, 0
 * has its own, and any other value falls to a generic text that carries the number.
 */
#include "storage/system_reason.h"

#include <cerrno>

namespace vornax {

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
      return "на диске нет свободного места";
    case EDQUOT:
      return "исчерпана дисковая квота";
    case EROFS:
      return "диск доступен только для чтения";
    // Both read as missing write rights, whichever operation failed.
    case EACCES:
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
    case EIO:
      return "ошибка чтения или записи на диске";
    case EEXIST:
      return "такой файл уже есть";
    case ENOTEMPTY:
      return "папка не пуста";
    case ELOOP:
      return "символические ссылки идут по кругу или их слишком много";
    case EFBIG:
      return "файл слишком большой";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case ENOMEM:
      return "не хватает памяти";
    case EBUSY:
    case ETXTBSY:
      return "файл или папка заняты другой программой";
    case EAGAIN:
      return "ресурс временно недоступен";
    case EINTR:
      return "действие прервано";
    case ETIMEDOUT:
      return "сервер не отвечает";
    case ENOTCONN:
      return "нет связи с сервером";
    case ECONNREFUSED:
      return "сервер отказал в соединении";
    // Broken connections and a closed pipe read alike, as a link to the server that was cut.
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
      return "связь с сервером прервана";
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
      return "сервер недоступен по сети";
    // A stale handle on a network file system: the folder was replaced or removed on the server
    // side.
    case ESTALE:
      return "папка на сервере заменена или удалена";
    case EXDEV:
      return "файл нельзя перенести на другой диск";
    case ENODEV:
    case ENXIO:
      return "нет такого устройства";
    case EOPNOTSUPP:
    case ENOSYS:
      return "файловая система не поддерживает это действие";
    case ENOLCK:
      return "файл не удалось заблокировать";
    case EMLINK:
      return "слишком много ссылок на файл";
    case EINVAL:
      return "недопустимое действие для этого файла";
    case EBADF:
      return "файл уже закрыт";
    case ECANCELED:
      return "действие отменено";
    // SaveResult keeps 0 for success, so a failure that arrives here with 0 has no cause to name.
    case 0:
      return "причина неизвестна";
    default:
      // An unlisted value such as 131 still shows its number, so the message says something a
      // helper can look up.
      return "системная ошибка № " + std::to_string(error);
  }
}

}  // namespace vornax

// The reasons shown when a save or a print to a file fails: Russian for every cause, and the
// Russian words really reach a failed save.
#include "storage/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "workbench/protocol_file.h"

namespace vornax {
namespace {

struct ReasonCase {
  int error;
  const char* reason;
};

TEST(SystemReason, UsualCausesAreRussian) {
  const ReasonCase cases[] = {
      {ENOSPC, "на диске нет свободного места"},
      {EDQUOT, "исчерпана дисковая квота"},
      {EROFS, "диск доступен только для чтения"},
      {EACCES, "нет прав на запись"},
      {EPERM, "нет прав на запись"},
      {ENAMETOOLONG, "слишком длинное имя файла"},
      {EISDIR, "это папка, а не файл"},
      {ENOENT, "нет такой папки"},
      {ENOTDIR, "часть пути — файл, а не папка"},
  };
  for (const ReasonCase& c : cases) EXPECT_EQ(SystemReason(c.error), c.reason) << c.error;
}

TEST(SystemReason, EveryCauseIsRussian) {
  // Whatever the number, the words are Russian: no English of the C library reaches a student.
  const auto cyrillic = [](const std::string& s) { return s.find("\xD0") != std::string::npos; };
  for (int error = 0; error < 140; ++error)
    EXPECT_TRUE(cyrillic(SystemReason(error))) << error << ": " << SystemReason(error);
  EXPECT_EQ(SystemReason(EIO), "ошибка чтения или записи на диске");
  EXPECT_EQ(SystemReason(ETIMEDOUT), "сервер не отвечает");
  EXPECT_EQ(SystemReason(100000), "системная ошибка № 100000");
}

TEST(SystemReason, ASaveIntoATooLongNameSaysSo) {
  const std::filesystem::path target =
      std::filesystem::temp_directory_path() / (std::string(300, 'x') + ".tes");
  const SaveResult r = WriteFileSafely(target, "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "слишком длинное имя файла");
}

}  // namespace
}  // namespace vornax

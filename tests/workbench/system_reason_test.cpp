// The reasons shown when a save or a print to a file fails: Russian for the usual causes, the
// system's words for the rest, and the Russian words really reach a failed save.
#include "workbench/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

TEST(SystemReason, OtherCausesKeepTheSystemsWords) {
  for (int error : {EIO, EFBIG, EMFILE, 0, 100000}) {
    // Copied at once: the next strerror() may reuse its buffer ("Unknown error 100000").
    const std::string expected = std::strerror(error);
    EXPECT_EQ(SystemReason(error), expected) << error;
  }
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

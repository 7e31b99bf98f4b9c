#include "protocol_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "system_reason.h"
#include "workbench_texts.h"

namespace vornax {

namespace {

const std::string kLineEnd = "\r\n";

// A name for the temporary file next to `target`: ".<name>.<pid>-<n>.tmp", the name cut to
// 100 bytes so that a long target name still leaves room. Unique enough with O_EXCL retries;
// it never draws from the boxes' random sequence.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string().substr(0, 100) + "." +
                           std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
  return target.parent_path() / name;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string SaveResult::Message() const {
  return ok ? std::string() : path.string() + ": " + reason;
}

std::filesystem::path ProtocolFileName(const std::filesystem::path& chosen, ProtocolKind kind) {
  std::filesystem::path p = chosen;
  p += kind == ProtocolKind::Testing ? kTestProtocolExtension : kCheckProtocolExtension;
  return p;
}

std::string ProtocolText(const std::string& code, const std::string& header,
                         const ProtocolTable& table, int count) {
  std::string s = header + code + kLineEnd + kLineEnd;
  for (int i = 1; i <= count; ++i) {
    s += kLineAttempt + table.Cell(0, i) + kLineEnd;
    for (int k = 1; k <= table.inputCount; ++k)
      s += kWordInput + std::to_string(k) + ": " + table.Cell(k, i) + kLineEnd;
    for (int k = 1; k <= table.outputCount; ++k)
      s += kWordOutput + std::to_string(k) + ": " + table.Cell(table.inputCount + k, i) + kLineEnd;
    s += kLineEnd;
  }
  return s;
}

SaveResult WriteFileSafely(const std::filesystem::path& path, const std::string& bytes) {
  SaveResult r;
  r.path = path;
  auto fail = [&r](int err) {
    r.ok = false;
    r.reason = SystemReason(err);
    return r;
  };
  if (path.filename().empty()) return fail(EISDIR);

  // The new file keeps the mode of the one it replaces; a new name gets 0666 less the umask.
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::filesystem::path temp;
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    temp = TempNameFor(path);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || tries == 100)) return fail(errno);
  }
  auto abandon = [&](int err) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return fail(err);
  };
  if (replacing && fchmod(fd, old.st_mode & 07777) != 0) return abandon(errno);
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) return abandon(errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (rename(temp.c_str(), path.c_str()) != 0) return abandon(errno);
  r.ok = true;
  return r;
}

}  // namespace vornax

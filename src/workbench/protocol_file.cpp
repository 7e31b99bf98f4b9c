#include "workbench/protocol_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "workbench/system_reason.h"
#include "workbench/workbench_texts.h"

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

// The file that `path` stands for. A symbolic link is followed link by link (a relative one
// from the link's own folder) to the name at its end, which need not exist yet: saving onto a
// link writes the file it points to, creating it when the link dangles, and keeps the link. A
// chain of more than 40 links (the system's own limit) is taken for a loop: ELOOP.
std::filesystem::path FollowLinks(std::filesystem::path path, int* err) {
  for (int links = 0;; ++links) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (links == 40) {
      *err = ELOOP;
      return path;
    }
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) {
      *err = ec.value();
      return path;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
}

// Makes the folder's new entry durable: without it a power cut may lose the renamed name even
// though the file's bytes are on disk. A file system that cannot sync a folder says EINVAL.
int SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  close(fd);
  return err;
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
                         const ProtocolTable& table) {
  std::string s = header + code + kLineEnd + kLineEnd;
  for (int i = 1; i <= table.AttemptCount(); ++i) {
    for (const std::string& line : AttemptLines(table, i)) s += line + kLineEnd;
    s += kLineEnd;
  }
  return s;
}

SaveResult WriteFileSafely(const std::filesystem::path& chosen, const std::string& bytes) {
  SaveResult r;
  r.path = chosen;
  auto fail = [&r](int err) {
    r.ok = false;
    r.reason = SystemReason(err);
    return r;
  };
  if (chosen.filename().empty()) return fail(EISDIR);
  int link_err = 0;
  const std::filesystem::path path = FollowLinks(chosen, &link_err);
  if (link_err != 0) return fail(link_err);
  r.path = path;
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
  // The new file is in place now; a folder that cannot be synced is still reported.
  if (const int err = SyncFolder(path); err != 0) return fail(err);
  r.ok = true;
  return r;
}

}  // namespace vornax

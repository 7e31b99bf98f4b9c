#include "storage/durable_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "storage/numbered_name.h"
#include "storage/system_reason.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

std::atomic<SyncCall> syncCall{nullptr};

const std::string kTempSuffix = ".tmp";

// This computer in 8 hex digits: the start of its machine id, else a hash of its host name.
// Written into temporary file names so that, on a folder several computers share, a stale one
// can be told to be ours whoever the file system says owns it.
const std::string& MachineTag() {
  static const std::string tag = [] {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
      const int fd = open(file, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      char id[8];
      const ssize_t n = read(fd, id, sizeof id);
      close(fd);
      if (n == 8 && std::all_of(id, id + 8, [](char c) { return std::isxdigit(c) != 0; }))
        return std::string(id, 8);
    }
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    uint32_t h = 2166136261u;
    for (const char* c = host; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return std::string(hex);
  }();
  return tag;
}

// A name for the temporary file next to `target`: ".<name>.<pid>-<n>.m<machine>.tmp", the
// name cut to 100 bytes so that a long target name still leaves room. Unique enough with
// O_EXCL retries; it never draws from the boxes' random sequence.
fs::path TempNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string().substr(0, 100) + "." +
                           std::to_string(getpid()) + "-" + std::to_string(counter++) + ".m" +
                           MachineTag() + kTempSuffix;
  return target.parent_path() / name;
}

// The file that `path` stands for. A symbolic link is followed link by link (a relative one
// from the link's own folder) to the name at its end, which need not exist yet: saving onto a
// link writes the file it points to, creating it when the link dangles, and keeps the link. A
// chain of more than 40 links (the system's own limit) is taken for a loop: ELOOP.
fs::path FollowLinks(fs::path path, int* err) {
  for (int links = 0;; ++links) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (links == 40) {
      *err = ELOOP;
      return path;
    }
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) {
      *err = ec.value();
      return path;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool Missing(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) != 0 && errno == ENOENT;
}

// A new hidden file in `folder` holding `bytes`, written and synced; its name in `temp`.
int WriteTemp(const fs::path& target, const std::string& bytes, mode_t mode, bool keepMode,
              fs::path* temp) {
  FileHandle fd;
  for (int tries = 0; !fd; ++tries) {
    *temp = TempNameFor(target);
    fd = FileHandle(open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd && (errno != EEXIST || tries == 100)) return errno;
  }
  int err = 0;
  if (keepMode && fchmod(fd.Get(), mode & 07777) != 0) err = errno;
  if (err == 0) err = WriteAll(fd.Get(), bytes);
  if (err == 0) err = SyncFile(fd.Get());
  if (const int closed = fd.Close(); err == 0) err = closed;
  if (err != 0) unlink(temp->c_str());
  return err;
}

}  // namespace

SaveResult SaveResult::Failed(const fs::path& path, int err) {
  SaveResult r;
  r.path = path;
  r.error = err;
  r.reason = SystemReason(err);
  return r;
}

SaveResult SaveResult::Written(const fs::path& path) {
  SaveResult r;
  r.ok = true;
  r.path = path;
  return r;
}

std::string SaveResult::Message() const {
  return ok ? std::string() : path.string() + ": " + reason;
}

FileHandle::~FileHandle() {
  Close();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int FileHandle::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int FileHandle::Close() {
  if (fd_ < 0) return 0;
  const int rc = close(fd_);
  fd_ = -1;
  return rc == 0 || errno == EINTR ? 0 : errno;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void SetSyncCall(SyncCall call) {
  syncCall.store(call);
}

int SyncFile(int fd) {
  const SyncCall call = syncCall.load();
  const int rc = call ? call(fd, false) : fsync(fd);
  return rc == 0 ? 0 : errno;
}

int SyncData(int fd) {
  const SyncCall call = syncCall.load();
  const int rc = call ? call(fd, true) : fdatasync(fd);
  return rc == 0 ? 0 : errno;
}

int SyncFolder(const fs::path& folder) {
  FileHandle fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return errno;
  const int err = SyncFile(fd.Get());
  return err == EINVAL ? 0 : err;
}

namespace {

// Writes `bytes` over the file `path` names, through a synced temporary file renamed over it.
SaveResult ReplaceFile(const fs::path& path, const std::string& bytes) {
  RemoveStaleTempFiles(FolderOf(path));
  // The new file keeps the mode of the one it replaces; a new name gets 0666 less the umask.
  struct stat old {};
  const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  fs::path temp;
  if (const int err = WriteTemp(path, bytes, old.st_mode, replacing, &temp); err != 0)
    return SaveResult::Failed(path, err);
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return SaveResult::Failed(path, err);
  }
  // The new file is in place now; a folder that cannot be synced is still reported.
  if (const int err = SyncFolder(FolderOf(path)); err != 0) return SaveResult::Failed(path, err);
  return SaveResult::Written(path);
}

}  // namespace

int CreateEmptyFile(const std::filesystem::path& path) {
  FileHandle fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
  return fd ? fd.Close() : errno;
}

SaveResult WriteFileSafely(const fs::path& chosen, const std::string& bytes) {
  if (chosen.filename().empty()) return SaveResult::Failed(chosen, EISDIR);
  int linkError = 0;
  const fs::path path = FollowLinks(chosen, &linkError);
  if (linkError != 0) return SaveResult::Failed(chosen, linkError);
  if (path.filename().empty()) return SaveResult::Failed(path, EISDIR);
  return ReplaceFile(path, bytes);
}

SaveResult WriteFileInPlace(const fs::path& path, const std::string& bytes) {
  if (path.filename().empty()) return SaveResult::Failed(path, EISDIR);
  return ReplaceFile(path, bytes);
}

NewFile::NewFile(fs::path folder, std::string stem, std::string ext)
    : folder_(std::move(folder)),
      stem_(std::move(stem)),
      ext_(std::move(ext)),
      first_(folder_ / (stem_ + ext_)) {}

NewFile::~NewFile() {
  Abandon();
}

void NewFile::Abandon() {
  if (temp_.empty()) return;
  fd_.Close();
  unlink(temp_.c_str());
  temp_.clear();
}

int NewFile::Begin() {
  Abandon();
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return ec.value();
  for (int tries = 0; !fd_; ++tries) {
    temp_ = TempNameFor(first_);
    fd_ = FileHandle(open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd_ && (errno != EEXIST || tries == 100)) {
      const int err = errno;
      temp_.clear();
      return err;
    }
  }
  return 0;
}

int NewFile::Append(std::string_view bytes) {
  return fd_ ? WriteAll(fd_.Get(), bytes) : EBADF;
}

SaveResult NewFile::Commit() {
  if (!fd_) return SaveResult::Failed(first_, EBADF);
  int err = SyncFile(fd_.Get());
  if (const int closed = fd_.Close(); err == 0) err = closed;
  if (err != 0) {
    Abandon();
    return SaveResult::Failed(first_, err);
  }
  for (int n = 1; n <= 1000; ++n) {
    const fs::path target = folder_ / (NumberedName(stem_, n) + ext_);
    if (link(temp_.c_str(), target.c_str()) == 0) {
      Abandon();
      SyncFolder(folder_);
      return SaveResult::Written(target);
    }
    const int linkError = errno;
    if (linkError == EEXIST) continue;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS) {
      Abandon();
      return SaveResult::Failed(target, linkError);
    }
    // A file system without hard links: take the name if nobody has it.
    if (!Missing(target)) continue;
    if (rename(temp_.c_str(), target.c_str()) != 0) {
      const int renameError = errno;
      Abandon();
      return SaveResult::Failed(target, renameError);
    }
    temp_.clear();
    SyncFolder(folder_);
    return SaveResult::Written(target);
  }
  Abandon();
  return SaveResult::Failed(first_, EEXIST);
}

SaveResult WriteNewFile(const fs::path& folder, const std::string& stem, const std::string& ext,
                        const std::string& bytes) {
  NewFile file(folder, stem, ext);
  int err = file.Begin();
  if (err == 0) err = file.Append(bytes);
  if (err != 0) return SaveResult::Failed(file.FirstName(), err);
  return file.Commit();
}

bool IsSaveTempName(const std::string& name, pid_t* pid, std::string* machine) {
  // ".<name>.<pid>-<n>.tmp", or ".<name>.<pid>-<n>.m<8 hex digits>.tmp"
  if (name.size() < 1 + 1 + 1 + 3 + kTempSuffix.size() || name[0] != '.' ||
      name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0)
    return false;
  std::string core = name.substr(0, name.size() - kTempSuffix.size());
  std::string tag;
  if (core.size() > 10 && core.compare(core.size() - 10, 2, ".m") == 0 &&
      std::all_of(core.end() - 8, core.end(), [](char c) { return std::isxdigit(c) != 0; })) {
    tag = core.substr(core.size() - 8);
    core.resize(core.size() - 10);
  }
  const std::size_t dash = core.rfind('-');
  const std::size_t dot = core.rfind('.', dash == std::string::npos ? 0 : dash);
  if (dash == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= dash ||
      dash + 1 >= core.size())
    return false;
  const std::string pidText = core.substr(dot + 1, dash - dot - 1);
  const std::string counter = core.substr(dash + 1);
  for (const std::string* digits : {&pidText, &counter})
    if (digits->size() > 10 || digits->find_first_not_of("0123456789") != std::string::npos)
      return false;
  const long long value = std::atoll(pidText.c_str());
  if (value <= 0 || value > 0x7FFFFFFF) return false;
  if (pid) *pid = static_cast<pid_t>(value);
  if (machine) *machine = tag;
  return true;
}

int RemoveStaleTempFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    pid_t pid = 0;
    std::string machine;
    if (!IsSaveTempName(name, &pid, &machine) || pid == getpid()) continue;
    // Another computer's (a shared folder): its process ids mean nothing here.
    if (!machine.empty() && machine != MachineTag()) continue;
    struct stat st {};
    // One this computer made proves itself by its name, whoever the file system says owns it
    // (a share mounted with one owner for all); an older name only by its owner.
    if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (machine.empty() && st.st_uid != geteuid()))
      continue;
    // A process that runs (or that we may not signal: someone else's) keeps its file.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) SyncFolder(folder);
  return removed;
}

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return fs::path(pw->pw_dir);
  return {};
}

}  // namespace vornax

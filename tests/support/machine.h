// What a test needs of the machine it runs on: another account than root's, a mount namespace,
// a temporary folder. Each check says why it cannot be had, so that the case skips with that
// reason before it asserts anything.
#pragma once

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace vornax::test {

// The account of `nobody` (Debian's 65534), which root becomes to meet a read-only folder.
inline constexpr uid_t kNobody = 65534;

// Gives up root's rights for good in a child process: nobody's user and group, no supplementary
// groups (root's group 0 would open what a student's account cannot). Whether that worked.
inline bool BecomeAnotherAccount() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

// Runs `body` in a child process and returns its exit status, or -1 when it did not exit.
inline int InChildProcess(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Why a process of root's cannot become another account that walks into `dir` ("" when it
// can, or when this process is not root's and so is another account already): no right to
// change its user (a container's root), or a parent folder closed to others.
inline std::string WhyNoOtherAccount(const std::filesystem::path& dir) {
  if (geteuid() != 0) return "";
  const int status = InChildProcess([&] {
    if (!BecomeAnotherAccount()) return 1;
    return access(dir.c_str(), X_OK) == 0 ? 0 : 2;
  });
  if (status == 0) return "";
  if (status == 2) return dir.string() + " is closed to the account nobody";
  return "root cannot become the account nobody here";
}

// Why `dir` cannot be bound read-only over itself in a mount namespace of its own ("" when it
// can): not root, no unshare in this container, or mounts refused.
inline std::string WhyNoReadOnlyBindMount(const std::filesystem::path& dir) {
  if (geteuid() != 0) return "a bind mount needs root";
  const int status = InChildProcess([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      return 1;
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return 2;
    return 0;
  });
  if (status == 0) return "";
  if (status == 1) return "no mount namespace here";
  return "no read-only bind mount here";
}

// A fresh folder named `prefix`XXXXXX under `under` (the temporary folder of $TMPDIR by
// default), or an empty path with `why` saying what refused it.
inline std::filesystem::path MakeTempFolder(const std::string& prefix, std::string* why,
                                            std::filesystem::path under = {}) {
  std::error_code ec;
  if (under.empty()) under = std::filesystem::temp_directory_path(ec);
  if (ec) {
    *why = "no temporary folder: " + ec.message();
    return {};
  }
  std::string name = (under / (prefix + "XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr) {
    *why = under.string() + " takes no new folder: " + std::strerror(errno);
    return {};
  }
  return name;
}

// A fresh temporary folder (MakeTempFolder), removed with all in it at the end; an empty path
// and the reason when none could be made, for the case to skip with.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path_(MakeTempFolder(prefix, &why_)) {}
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  const std::string& why() const { return why_; }

 private:
  std::string why_;
  std::filesystem::path path_;
};

}  // namespace vornax::test

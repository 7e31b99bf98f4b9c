// A real SMB share for the tests: Debian's smbd with a configuration of its own in a temporary
// folder, bound to the loopback address, and the share mounted through smbnetfs (FUSE) as many
// times as asked, each mount with a home of its own. Outages: the server stopped (SIGSTOP, a
// server that hangs) or killed (SIGKILL) with all its processes. Nothing is installed here:
// where root, smbd, smbnetfs or FUSE is missing, Start says why and the tests skip.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vornax::test {

namespace fs = std::filesystem;

// Runs `argv` with `env` added to this process's environment, its standard input from
// `input` (when given) and its output into `log`; the child's pid.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const fs::path& log, int input = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  if (input >= 0) dup2(input, 0);
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

inline bool Waited(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

class SambaShare {
 public:
  // Empty when the share is up with `mounts` mounts; otherwise why it cannot run here.
  std::string Start(int mounts) {
    if (geteuid() != 0) return "smbd needs root for port 445";
    for (const char* tool : {"/usr/sbin/smbd", "/usr/bin/smbpasswd", "/usr/bin/smbnetfs"})
      if (access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
    if (const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC); fuse < 0)
      return "FUSE cannot be used here (/dev/fuse)";
    else
      close(fuse);
    if (PortOpen()) return "port 445 of the loopback address is taken";
    char tmpl[] = "/tmp/vornax-smb-XXXXXX";
    if (!mkdtemp(tmpl)) return "no temporary folder";
    root_ = tmpl;
    chmod(root_.c_str(), 0755);
    for (const char* d : {"private", "lock", "state", "cache", "pid", "ncalrpc", "school"})
      fs::create_directories(root_ / d);
    chmod((root_ / "school").c_str(), 0777);
    std::ofstream(root_ / "smb.conf")
        << "[global]\nserver role = standalone server\ninterfaces = lo\n"
           "bind interfaces only = yes\nsmb ports = 445\nload printers = no\nprinting = bsd\n"
           "printcap name = /dev/null\ndisable spoolss = yes\n"
        << "private dir = " << (root_ / "private").string() << "\n"
        << "lock directory = " << (root_ / "lock").string() << "\n"
        << "state directory = " << (root_ / "state").string() << "\n"
        << "cache directory = " << (root_ / "cache").string() << "\n"
        << "pid directory = " << (root_ / "pid").string() << "\n"
        << "ncalrpc dir = " << (root_ / "ncalrpc").string() << "\n"
        << "passdb backend = tdbsam:" << (root_ / "private" / "passdb.tdb").string() << "\n"
        << "log file = " << (root_ / "smbd.log").string() << "\n"
        << "[school]\npath = " << Served().string() << "\nread only = no\n";
    int pw[2];
    if (pipe(pw) != 0) return "no pipe";
    if (write(pw[1], "pw\npw\n", 6) != 6) return "no pipe";
    close(pw[1]);
    const pid_t passwd =
        Spawn({"/usr/bin/smbpasswd", "-c", (root_ / "smb.conf").string(), "-s", "-a", "root"}, {},
              root_ / "smbpasswd.log", pw[0]);
    close(pw[0]);
    int status = 0;
    if (waitpid(passwd, &status, 0) != passwd || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return "smbpasswd failed";
    if (!StartServer()) return "smbd did not start (see " + (root_ / "smbd.log").string() + ")";
    for (int n = 0; n < mounts; ++n) {
      const fs::path home = root_ / ("home" + std::to_string(n)), point = MountPoint(n);
      fs::create_directories(home / ".smb");
      fs::create_directories(point);
      std::ofstream(home / ".smb" / "smb.conf") << "[global]\nclient min protocol = SMB2_02\n";
      std::ofstream(home / ".smb" / "smbnetfs.conf")
          << "smb_query_browsers \"false\"\nshow_hidden_hosts \"true\"\n"
             "use_libsecret \"false\"\nhost 127.0.0.1 visible=true\n"
             "auth 127.0.0.1 WORKGROUP/root pw\n";
      chmod((home / ".smb" / "smbnetfs.conf").c_str(), 0600);
      mounters_.push_back(Spawn({"/usr/bin/smbnetfs", point.string(), "-f", "-o", "allow_other"},
                                {"HOME=" + home.string()},
                                root_ / ("smbnetfs" + std::to_string(n) + ".log")));
      struct stat st {};
      if (!Waited([&] { return stat(Mount(n).c_str(), &st) == 0 && S_ISDIR(st.st_mode); },
                  std::chrono::seconds(20)))
        return "smbnetfs did not mount the share";
    }
    return {};
  }

  ~SambaShare() {
    Signal(SIGCONT);
    for (std::size_t n = 0; n < mounters_.size(); ++n) {
      // A FUSE mount made by root goes with umount; fusermount where it is installed.
      for (const char* tool :
           {"/usr/bin/fusermount3", "/usr/bin/fusermount", "/usr/bin/umount", "/bin/umount"})
        if (access(tool, X_OK) == 0) {
          const std::string how = fs::path(tool).filename() == "umount" ? "-l" : "-uz";
          const pid_t u = Spawn({tool, how, MountPoint(static_cast<int>(n)).string()}, {},
                                root_ / "umount.log");
          waitpid(u, nullptr, 0);
          break;
        }
      kill(mounters_[n], SIGKILL);
      waitpid(mounters_[n], nullptr, 0);
    }
    KillServer();
    std::error_code ec;
    if (!root_.empty() && !getenv("VORNAX_KEEP_SHARE")) fs::remove_all(root_, ec);
  }

  // The share as seen through mount `n`.
  fs::path Mount(int n) const { return MountPoint(n) / "127.0.0.1" / "school"; }
  // The folder the server serves, as it is on its own disk.
  fs::path Served() const { return root_ / "school"; }
  const fs::path& Root() const { return root_; }

  void Stop() { Signal(SIGSTOP); }
  void Continue() { Signal(SIGCONT); }
  void KillServer() {
    Signal(SIGKILL);
    if (server_ > 0) waitpid(server_, nullptr, 0);
    server_ = -1;
  }
  bool StartServer() {
    server_ =
        Spawn({"/usr/sbin/smbd", "-F", "-s", (root_ / "smb.conf").string(), "--no-process-group"},
              {}, root_ / "smbd.out");
    return Waited([this] { return PortOpen(); }, std::chrono::seconds(15));
  }

 private:
  fs::path MountPoint(int n) const { return root_ / ("mount" + std::to_string(n)); }

  static bool PortOpen() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(445);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return open;
  }

  // The server and every process below it.
  std::vector<pid_t> ServerProcesses() const {
    std::vector<pid_t> all;
    if (server_ <= 0) return all;
    all.push_back(server_);
    for (std::size_t i = 0; i < all.size(); ++i) {
      DIR* d = opendir("/proc");
      if (!d) break;
      while (const dirent* e = readdir(d)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == all[i])
          all.push_back(pid);
      }
      closedir(d);
    }
    return all;
  }
  void Signal(int sig) {
    for (const pid_t pid : ServerProcesses()) kill(pid, sig);
  }

  fs::path root_;
  pid_t server_ = -1;
  std::vector<pid_t> mounters_;
};

}  // namespace vornax::test

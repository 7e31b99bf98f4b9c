/*
 * Starts the box host program as a child process joined by a Unix socket pair, sends it
 * length-framed requests and reads framed replies, all under one wall-clock deadline per exchange.
 * Exchange starts a host when none is open. A late, broken or undecodable reply makes Stop kill
 * and reap the child, and the next Exchange starts a new one. generation_ rises on each start and
 * on each stop of an open host. With inProcess_ set, requests go to that function and no process
 * is used.
 */
#include "teacherboxes/box_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vornax {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kHostName = "vornax-boxhost";

// Waits until `fd` is ready for `events` or `until` passes; false on the deadline.
bool WaitFor(int fd, short events, Clock::time_point until) {
  for (;;) {
    // The time left is recomputed on each pass, so retrying after EINTR never stretches the
    // deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the read or write says what is wrong
  }
}

enum class Io { Done, Late, Broken };

// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, so a dead host shows up as Broken instead
// of ending this process.
Io SendAll(int fd, const std::string& bytes, Clock::time_point until) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (!WaitFor(fd, POLLOUT, until)) return Io::Late;
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return Io::Broken;
    at += static_cast<std::size_t>(n);
  }
  return Io::Done;
}

Io ReceiveAll(int fd, char* to, std::size_t size, Clock::time_point until) {
  std::size_t at = 0;
  while (at < size) {
    if (!WaitFor(fd, POLLIN, until)) return Io::Late;
    const ssize_t n = recv(fd, to + at, size - at, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // recv returning 0 means the host closed its end before the whole frame arrived, which counts
    // as Broken.
    if (n <= 0) return Io::Broken;
    at += static_cast<std::size_t>(n);
  }
  return Io::Done;
}

// Moves `fd` above the standard descriptors: a program started with its output closed would
// otherwise write its output into the pipe to the host.
bool AboveStandard(int& fd) {
  if (fd > 2) return true;
  // F_DUPFD_CLOEXEC gives the lowest free descriptor of 3 or more, with close-on-exec set; the low
  // one is then closed. For example, fd 1 becomes 3 or higher.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  fd = moved;
  return moved >= 0;
}

}  // namespace

BoxHost& BoxHost::Shared() {
  // A function-local static is built on first use and destroyed at program exit, when its
  // destructor kills any running host.
  static BoxHost host;
  return host;
}

BoxHost::~BoxHost() {
  Stop();
}

fs::path BoxHost::Program() {
  std::error_code ec;
  // The host is looked for relative to /proc/self/exe; if that link cannot be read, an empty path
  // is returned and Start reports the program missing.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const fs::path& p : {self.parent_path() / kHostName, fs::path(VORNAX_HOST_DIR) / kHostName})
    if (fs::is_regular_file(p, ec)) return p.lexically_normal();
  return {};
}

pid_t BoxHost::Pid() {
  std::lock_guard lock(mutex_);
  return pid_;
}

bool BoxHost::Start(std::string& why) {
  const fs::path program = Program();
  if (program.empty()) {
    why = std::string("нет программы ") + kHostName + ": ящики учителя не запускаются";
    return false;
  }
  // sv[0] stays with this process and sv[1] becomes the child's standard input. Both are
  // close-on-exec; dup2 onto descriptor 0 gives the child a copy without the flag.
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0 || !AboveStandard(sv[0]) ||
      !AboveStandard(sv[1])) {
    why = "ящики учителя не запускаются: нет канала к " + std::string(kHostName);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // The child starts with no blocked signals and default handlers for these four, whatever mask
  // and dispositions this process has.
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const std::string path = program.string();
  char* argv[] = {const_cast<char*>(kHostName), nullptr};
  // The host gets an empty environment, none of this process's variables.
  char* envp[] = {nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent's copy of the child's end is closed on both paths, so only the child holds it.
  close(sv[1]);
  if (error != 0) {
    close(sv[0]);
    why = std::string("ящики учителя не запускаются: ") + kHostName + " не стартует";
    return false;
  }
  pid_ = pid;
  fd_ = sv[0];
  // Paired with the bump in Stop, a caller comparing Generation values can tell when boxes loaded
  // into an earlier host must be loaded again.
  ++generation_;
  return true;
}

void BoxHost::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // waitpid is retried on EINTR so the killed child is always reaped before its descriptor is
    // closed.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (fd_ >= 0) close(fd_);
  if (pid_ > 0 || fd_ >= 0) ++generation_;  // the boxes it held are gone with it
  pid_ = 0;
  fd_ = -1;
}

BoxHost::Outcome BoxHost::Exchange(const HostRequest& request, std::chrono::milliseconds deadline) {
  Outcome outcome;
  const std::string message = EncodeRequest(request);
  if (inProcess_) {
    outcome.reply = DecodeReply(inProcess_(message));
    if (!outcome.reply) outcome.why = "ящик: неверный ответ";
    return outcome;
  }
  // A host is started only when none is open; if that fails, outcome.why carries Start's reason
  // and there is no reply.
  if (fd_ < 0 && !Start(outcome.why)) return outcome;
  // One deadline covers the send, the header and the body. For example, 1000 ms with 700 ms spent
  // sending leaves 300 ms for the reply.
  const Clock::time_point until = Clock::now() + deadline;
  Io io = SendAll(fd_, FrameHeader(message.size()) + message, until);
  unsigned char header[4];
  if (io == Io::Done) io = ReceiveAll(fd_, reinterpret_cast<char*>(header), 4, until);
  std::string reply;
  if (io == Io::Done) {
    const std::uint32_t n = FrameLength(header);
    // A length above kMaxFrame is treated as a broken host instead of being allocated.
    if (n > kMaxFrame) {
      io = Io::Broken;
    } else {
      reply.resize(n);
      io = ReceiveAll(fd_, reply.data(), n, until);
    }
  }
  if (io == Io::Done) outcome.reply = DecodeReply(reply);
  if (!outcome.reply) {
    // Late, broken or garbled: this host is done; the next request starts a new one.
    Stop();
    // overDeadline is set only for Late, so a timeout can be told apart from a crash or a garbled
    // reply.
    outcome.overDeadline = io == Io::Late;
    outcome.why = io == Io::Late ? "ящик не ответил вовремя и остановлен"
                                 : "ящик учителя прервал работу (превышен предел памяти или "
                                   "запрещённое действие)";
  }
  return outcome;
}

}  // namespace vornax

// vornax-boxhost: runs the teacher's boxes for the program and for vornax-box, fenced off.
// Started by the program with one end of a socket pair as its standard input; it then reads a
// request, answers it, and waits for the next, until the pipe closes. Before it reads the first
// request it gives up everything a box could misuse:
//  - limits: address space (kHostAddressSpace), processor time (kHostCpuSeconds), no files
//    written, no core dumps;
//  - no new privileges, every other descriptor closed; when the program ends, the pipe closes
//    and the host's next read ends it (a host busy in a loop then runs out of processor time);
//  - a seccomp filter that kills the process on any system call but these:
//      read, write      on descriptor 0 only: the pipe to the program;
//      brk, mmap, mremap, munmap, madvise, mprotect
//                       the allocator's memory; mmap and mprotect never with PROT_EXEC, so no
//                       code can be made at run time;
//      clock_gettime, gettimeofday, time
//                       Lua seeds its string hashes from the clock (normally without a system
//                       call, through the vDSO);
//      sigaltstack      Lua's errors unwind with longjmp, whose fortified form asks whether it
//                       leaves a signal stack;
//      futex            the C and C++ libraries' one-time initialisations wake their waiters,
//                       even in a single thread;
//      exit, exit_group the end.
// The program gives each request a deadline and kills the host when it passes: a loop in C, in
// an error handler or in a library call costs at most that deadline.
#include <fcntl.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "teacherboxes/box_limits.h"
#include "teacherboxes/host_protocol.h"
#include "teacherboxes/host_session.h"

namespace {

constexpr int kPipe = 0;

// The sanitizers' runtimes reserve terabytes of address space for their shadow memory: in those
// test builds the boxes' own memory ceiling is the only one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
constexpr bool kLimitAddressSpace =
    !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer);  // clang
#else
constexpr bool kLimitAddressSpace = true;
#endif

bool ReadAll(void* to, std::size_t n) {
  auto* p = static_cast<char*>(to);
  while (n > 0) {
    const ssize_t got = read(kPipe, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t put = write(kPipe, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool Limit(int resource, rlim_t value) {
  const rlimit r{value, value};
  return setrlimit(resource, &r) == 0;
}

bool Fence() {
  // (No PR_SET_PDEATHSIG: it follows the thread that started the host, and any thread of the
  // program may start it.)
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  if ((kLimitAddressSpace && !Limit(RLIMIT_AS, vornax::kHostAddressSpace)) ||
      !Limit(RLIMIT_CPU, vornax::kHostCpuSeconds) || !Limit(RLIMIT_CORE, 0) ||
      !Limit(RLIMIT_FSIZE, 0))
    return false;
  close_range(1, ~0U, 0);

  scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (!ctx) return false;
  bool ok = true;
  auto allow = [&](int call, unsigned count = 0, scmp_arg_cmp arg = {}) {
    ok = ok && (count ? seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 1, arg)
                      : seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0)) == 0;
  };
  allow(SCMP_SYS(read), 1, scmp_arg_cmp{0, SCMP_CMP_EQ, kPipe, 0});
  allow(SCMP_SYS(write), 1, scmp_arg_cmp{0, SCMP_CMP_EQ, kPipe, 0});
  for (int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise),
                   SCMP_SYS(clock_gettime), SCMP_SYS(gettimeofday), SCMP_SYS(time),
                   SCMP_SYS(sigaltstack), SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group)})
    allow(call);
  allow(SCMP_SYS(mmap), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
  allow(SCMP_SYS(mprotect), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
  ok = ok && seccomp_load(ctx) == 0;
  seccomp_release(ctx);
  return ok;
}

}  // namespace

int main() {
  // Everything that allocates for the first time does so before the filter closes.
  auto* session = new vornax::HostSession();
  std::string request;
  request.reserve(4096);
  if (!Fence()) return 3;
  for (;;) {
    unsigned char header[4];
    if (!ReadAll(header, sizeof header)) _exit(0);
    const std::uint32_t n = vornax::FrameLength(header);
    if (n > vornax::kMaxFrame) _exit(4);
    request.resize(n);
    if (!ReadAll(request.data(), n)) _exit(0);
    const std::string reply = session->Answer(request);
    if (!WriteAll(vornax::FrameHeader(reply.size()) + reply)) _exit(0);
  }
}

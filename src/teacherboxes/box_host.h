// The program's side of the box host: the teacher's boxes run in a process of their own
// (vornax-boxhost, host_main.cpp), started at the first request and started again whenever it
// is stopped. Each request has a wall-clock deadline; a host that has not answered by then is
// killed, so a box that loops in C, in an error handler or in a library call costs the caller
// that deadline and nothing more. Plain C++, no Qt and no Lua.
//
// Any thread may use the host, one request sequence at a time (Use holds it).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "teacherboxes/host_protocol.h"

namespace vornax {

class BoxHost {
 public:
  // What one exchange gave: the reply, or why there is none.
  struct Outcome {
    std::optional<HostReply> reply;
    bool overDeadline = false;  // the host was stopped because it did not answer in time
    std::string why;            // Russian, when there is no reply
  };

  // The host of this process.
  static BoxHost& Shared();

  // Holds the host for a sequence of requests (a box loaded again into a new host, then called).
  class Use {
   public:
    explicit Use(BoxHost& host) : host_(host), lock_(host.mutex_) {}
    Outcome Exchange(const HostRequest& request, std::chrono::milliseconds deadline) {
      return host_.Exchange(request, deadline);
    }
    // Changes whenever a new host is started: the slots of an earlier one are gone.
    std::uint64_t Generation() const { return host_.generation_; }

   private:
    BoxHost& host_;
    std::unique_lock<std::mutex> lock_;
  };

  // For the fuzz target: answer every request in this process through `answer` (the host's own
  // handler), without a second process, a fence or a deadline.
  using Answerer = std::string (*)(std::string_view request);
  void AnswerInProcess(Answerer answer) { inProcess_ = answer; }

  // The host program: next to this program (the build tree), else where it is installed
  // (<libexec>/vornax).
  static std::filesystem::path Program();

  // The host's process id while it runs (0 when none): for tests that look at its limits.
  pid_t Pid();

  ~BoxHost();

 private:
  BoxHost() = default;
  Outcome Exchange(const HostRequest& request, std::chrono::milliseconds deadline);
  bool Start(std::string& why);
  void Stop();

  std::mutex mutex_;
  pid_t pid_ = 0;
  int fd_ = -1;
  std::uint64_t generation_ = 0;
  Answerer inProcess_ = nullptr;
};

}  // namespace vornax

// The box host's side of the pipe: the Lua states of the loaded boxes, by slot, and one answer
// per request. Single-threaded; the host program (host_main.cpp) runs it behind its fence, and
// the fuzz target feeds it any bytes directly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "teacherboxes/host_protocol.h"

namespace vornax {

struct LuaSandbox;

class HostSession {
 public:
  HostSession();
  ~HostSession();

  // One request's message (without its frame) → the reply's message; a request that does not
  // decode, or names no loaded slot, is answered with an error reply.
  std::string Answer(std::string_view request);
  HostReply Handle(const HostRequest& request);

 private:
  std::map<std::uint32_t, std::unique_ptr<LuaSandbox>> slots_;
  std::uint32_t next_ = 1;
};

}  // namespace vornax

// Any bytes as a message on the box host's pipe, read by both sides: the program's reading of a
// reply and the host's handling of a request (which may load and call boxes) return, refuse what
// is malformed, and what decodes encodes back to the same message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "teacherboxes/host_protocol.h"
#include "teacherboxes/host_session.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostSession session;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto reply = DecodeReply(bytes)) {
    if (EncodeReply(*reply) != bytes) std::abort();  // one message, one meaning
  }
  if (const auto request = DecodeRequest(bytes)) {
    if (EncodeRequest(*request) != bytes) std::abort();
  }
  // The host answers anything with a reply the program can read.
  if (!DecodeReply(session.Answer(bytes))) std::abort();
  return 0;
}

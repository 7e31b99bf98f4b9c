/*
 * Serves decoded requests inside the host: each successful Load keeps its LuaSandbox in a numbered
 * slot, which later Rule, Tasks and Drop requests name. Answer decodes, handles and encodes in one
 * step, so a malformed request still gets an error reply and the loop goes on. Each call seeds the
 * random generator from the request, and the reply carries its state afterwards, so the caller
 * carries the random sequence across calls.
 */
#include "teacherboxes/host_session.h"

#include "boxes/random.h"
#include "teacherboxes/box_limits.h"
#include "teacherboxes/lua_sandbox.h"

namespace vornax {

namespace {

HostReply Failed(const char* why) {
  HostReply r;
  r.end = LuaEnd::Error;
  r.message = why;
  return r;
}

// The outcome of a run and everything the state left for the caller.
HostReply Results(const LuaSandbox& lua, LuaEnd end) {
  HostReply r;
  r.end = end;
  r.line = lua.line;
  r.message = lua.message;
  r.ne = lua.ne;
  r.nmog = lua.nmog;
  r.results = lua.results;
  r.resultGiven = lua.resultGiven;
  r.resultTypeError = lua.resultTypeError;
  r.resultCount = lua.resultCount;
  r.random = RandomState();
  // overAll tells the shared cap from the box's own; the message then names the total limit in
  // MiB.
  if (end == LuaEnd::TooLarge && lua.overAll)
    r.message = "не помещается: все ящики учителя вместе заняли бы больше " +
                std::to_string(kAllBoxesMemoryLimit >> 20) + " МБ памяти";
  return r;
}

}  // namespace

HostSession::HostSession() = default;
HostSession::~HostSession() = default;

std::string HostSession::Answer(std::string_view request) {
  const std::optional<HostRequest> r = DecodeRequest(request);
  return EncodeReply(r ? Handle(*r) : Failed("ящик: неверный запрос"));
}

HostReply HostSession::Handle(const HostRequest& request) {
  if (request.op == HostOp::Load) {
    auto lua = std::make_unique<LuaSandbox>();
    const LuaEnd end = lua->Load(request.text);
    HostReply r = Results(*lua, end);
    // The fields go back even when loading failed, so the caller can report what it found.
    r.fields = lua->raw;
    if (end == LuaEnd::Done) {
      // Numbers only grow: a failed load takes none, and a dropped slot's number is never handed
      // out again.
      r.slot = next_++;
      slots_[r.slot] = std::move(lua);
    }
    return r;
  }
  const auto at = slots_.find(request.slot);
  if (at == slots_.end()) return Failed("ящик не загружен");
  LuaSandbox& lua = *at->second;
  switch (request.op) {
    case HostOp::Drop:
      slots_.erase(at);
      return {};
    case HostOp::Rule:
      // The shape comes with every call, since the sandbox keeps whatever the last call set.
      lua.inputs = request.inputs;
      lua.outputs = request.outputs;
      lua.in = request.in;
      SeedRandom(request.random);
      return Results(lua, lua.CallRule());
    case HostOp::Tasks:
      lua.inputs = request.inputs;
      lua.outputs = request.outputs;
      SeedRandom(request.random);
      return Results(lua, lua.CallTasks());
    // Load was answered above; this case only completes the switch.
    case HostOp::Load:
      break;
  }
  return Failed("ящик: неверный запрос");
}

}  // namespace vornax

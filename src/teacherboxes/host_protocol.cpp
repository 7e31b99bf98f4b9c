#include "teacherboxes/host_protocol.h"

#include "teacherboxes/wire.h"

namespace vornax {

namespace {

constexpr std::size_t kMaxTasks = 10'000;  // rows of a task list, far above what a file holds

void PutFields(WireWriter& w, const BoxFields& f) {
  w.Bool(f.table);
  for (const std::string* s : {&f.code, &f.name, &f.description}) w.Text(*s);
  for (bool b : {f.codeText, f.nameText, f.descriptionText, f.descriptionGiven}) w.Bool(b);
  for (std::int64_t v : f.shape) w.I64(v);
  w.U8(static_cast<std::uint8_t>(f.rule));
  w.U32(static_cast<std::uint32_t>(f.ruleInputs));
  w.U32(static_cast<std::uint32_t>(f.ruleOutputs));
  w.U8(static_cast<std::uint8_t>(f.tasks));
  w.U32(static_cast<std::uint32_t>(f.taskList.size()));
  for (const auto& task : f.taskList) {
    w.U32(static_cast<std::uint32_t>(task.size()));
    for (const std::string& s : task) w.Text(s);
  }
  w.U32(static_cast<std::uint32_t>(f.taskErrors.size()));
  for (const std::string& s : f.taskErrors) w.Text(s);
}

void TakeFields(WireReader& r, BoxFields& f) {
  f.table = r.Bool();
  for (std::string* s : {&f.code, &f.name, &f.description}) *s = r.Text();
  for (bool* b : {&f.codeText, &f.nameText, &f.descriptionText, &f.descriptionGiven}) *b = r.Bool();
  for (std::int64_t& v : f.shape) v = r.I64();
  f.rule = r.Enum(RuleKind::Other);
  f.ruleInputs = static_cast<int>(r.U32());
  f.ruleOutputs = static_cast<int>(r.U32());
  f.tasks = r.Enum(BoxFields::Tasks::Other);
  f.taskList.resize(r.Count(kMaxTasks));
  for (auto& task : f.taskList) {
    task.resize(r.Count(3));
    for (std::string& s : task) s = r.Text();
  }
  f.taskErrors.resize(r.Count(kMaxTasks));
  for (std::string& s : f.taskErrors) s = r.Text();
}

}  // namespace

std::string EncodeRequest(const HostRequest& r) {
  WireWriter w;
  w.U8(static_cast<std::uint8_t>(r.op));
  w.U32(r.slot);
  w.U32(r.random);
  w.U8(r.inputs);
  w.U8(r.outputs);
  for (const std::string& s : r.in) w.Text(s);
  w.Text(r.text);
  return w.Take();
}

std::optional<HostRequest> DecodeRequest(std::string_view bytes) {
  WireReader rd(bytes, kMaxFrame);
  HostRequest r;
  const std::uint8_t op = rd.U8();
  if (op < static_cast<std::uint8_t>(HostOp::Load) || op > static_cast<std::uint8_t>(HostOp::Drop))
    return std::nullopt;
  r.op = static_cast<HostOp>(op);
  r.slot = rd.U32();
  r.random = rd.U32();
  r.inputs = rd.U8();
  r.outputs = rd.U8();
  for (std::string& s : r.in) s = rd.Text();
  r.text = rd.Text();
  if (!rd.AtEnd() || r.inputs > 3 || r.outputs > 2) return std::nullopt;
  return r;
}

std::string EncodeReply(const HostReply& r) {
  WireWriter w;
  w.U8(static_cast<std::uint8_t>(r.end));
  w.U32(static_cast<std::uint32_t>(r.line));
  w.Text(r.message);
  w.U32(r.slot);
  w.U32(r.random);
  for (bool b : r.ne) w.Bool(b);
  for (bool b : r.nmog) w.Bool(b);
  for (const std::string& s : r.results) w.Text(s);
  for (bool b : r.resultGiven) w.Bool(b);
  w.Text(r.resultTypeError);
  w.U32(static_cast<std::uint32_t>(r.resultCount));
  PutFields(w, r.fields);
  return w.Take();
}

std::optional<HostReply> DecodeReply(std::string_view bytes) {
  WireReader rd(bytes, kMaxFrame);
  HostReply r;
  r.end = rd.Enum(LuaEnd::TooLarge);
  r.line = static_cast<std::int32_t>(rd.U32());
  r.message = rd.Text();
  r.slot = rd.U32();
  r.random = rd.U32();
  for (bool& b : r.ne) b = rd.Bool();
  for (bool& b : r.nmog) b = rd.Bool();
  for (std::string& s : r.results) s = rd.Text();
  for (bool& b : r.resultGiven) b = rd.Bool();
  r.resultTypeError = rd.Text();
  r.resultCount = static_cast<std::int32_t>(rd.U32());
  TakeFields(rd, r.fields);
  if (!rd.AtEnd()) return std::nullopt;
  return r;
}

std::string FrameHeader(std::size_t size) {
  std::string h(4, '\0');
  for (int i = 0; i < 4; ++i) h[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return h;
}

std::uint32_t FrameLength(const unsigned char (&header)[4]) {
  return static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
         static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
}

}  // namespace vornax

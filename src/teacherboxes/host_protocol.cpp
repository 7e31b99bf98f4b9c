/*
 * Turns the program's requests and the host's replies into flat byte messages and back, and builds
 * the 4-byte frame around them. Writer appends little-endian numbers, one-byte flags and
 * length-prefixed texts to a string. Reader walks a string_view with a cursor; at the first short
 * read or out-of-range value it clears its ok flag, and from then on every read yields zero or
 * empty. Each Decode reads fields in exactly the order its Encode wrote them, so both sides must
 * change together. A message decodes only if the reader is still ok and has used every byte.
 */
#include "teacherboxes/host_protocol.h"

namespace vornax {

namespace {

// Caps the row counts TakeFields accepts, so a forged count cannot make resize allocate more rows
// than this before the reads run dry.
constexpr std::size_t kMaxTasks = 10'000;  // rows of a task list, far above what a file holds

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U32(std::uint32_t v) {
    // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I64(std::int64_t v) {
    // Through the unsigned cast, -1 goes out as eight 0xFF bytes, and Reader::I64 reads them back
    // as -1.
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void Text(const std::string& s) {
    // Length prefix, then the raw bytes with no terminator; Reader refuses a length above
    // kMaxFrame.
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  // False after any failure, so the Decode functions' last check also catches every earlier error.
  bool AtEnd() const { return ok_ && at_ == in_.size(); }

  std::uint8_t U8() {
    // Once ok_ is false every read returns 0 and Text returns empty, so decoding can run to the
    // end without a check after each field.
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  bool Bool() {
    const std::uint8_t v = U8();
    // Only 0 and 1 are valid; any other byte marks the message malformed.
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  std::int64_t I64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return static_cast<std::int64_t>(v);
  }
  std::string Text() {
    const std::uint32_t n = U32();
    if (n > kMaxFrame || !Need(n)) return {};
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  // An enumeration stored as a byte, checked against its last value.
  template <typename E>
  E Enum(E last) {
    const std::uint8_t v = U8();
    // Assumes the enumeration runs from 0 to `last` with no gaps: for RuleKind, bytes 5 to 255
    // fail.
    if (v > static_cast<std::uint8_t>(last)) ok_ = false;
    return static_cast<E>(v);
  }
  std::size_t Count(std::size_t max) {
    const std::uint32_t n = U32();
    if (n > max) ok_ = false;
    // Returns 0 on failure, so the caller's resize leaves the list empty.
    return ok_ ? n : 0;
  }

 private:
  bool Need(std::size_t n) {
    // at_ never passes in_.size(), so the subtraction cannot wrap.
    if (!ok_ || in_.size() - at_ < n) ok_ = false;
    return ok_;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The order here must match TakeFields: table flag, three texts, four flags, three shape numbers,
// rule kind, chain sizes, tasks kind, the rows each with its own count, then the errors.
void PutFields(Writer& w, const BoxFields& f) {
  w.Bool(f.table);
  for (const std::string* s : {&f.code, &f.name, &f.description}) w.Text(*s);
  for (bool b : {f.codeText, f.nameText, f.descriptionText, f.descriptionGiven}) w.Bool(b);
  for (std::int64_t v : f.shape) w.I64(v);
  w.U8(static_cast<std::uint8_t>(f.rule));
  // A negative int goes out as its 32-bit pattern (-1 as 0xFFFFFFFF) and TakeFields casts it back
  // to -1.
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

void TakeFields(Reader& r, BoxFields& f) {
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
    // A row of more than three entries fails the whole message.
    task.resize(r.Count(3));
    for (std::string& s : task) s = r.Text();
  }
  f.taskErrors.resize(r.Count(kMaxTasks));
  for (std::string& s : f.taskErrors) s = r.Text();
}

}  // namespace

std::string EncodeRequest(const HostRequest& r) {
  Writer w;
  // Every request carries all fields (op, slot, random, shape, all three inputs, text), even those
  // its operation ignores.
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
  Reader rd(bytes);
  HostRequest r;
  const std::uint8_t op = rd.U8();
  // Only 1 to 4 are operations; 0 or anything above Drop refuses the message at once.
  if (op < static_cast<std::uint8_t>(HostOp::Load) || op > static_cast<std::uint8_t>(HostOp::Drop))
    return std::nullopt;
  r.op = static_cast<HostOp>(op);
  r.slot = rd.U32();
  r.random = rd.U32();
  r.inputs = rd.U8();
  r.outputs = rd.U8();
  for (std::string& s : r.in) s = rd.Text();
  r.text = rd.Text();
  // The shape is checked only after every field is read, so any failure gives the same nullopt.
  if (!rd.AtEnd() || r.inputs > 3 || r.outputs > 2) return std::nullopt;
  return r;
}

std::string EncodeReply(const HostReply& r) {
  Writer w;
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
  Reader rd(bytes);
  HostReply r;
  // TooLarge is the last LuaEnd value, so the check covers them all.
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
  // Keeps only the low 32 bits: a size of 300 gives bytes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) h[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return h;
}

// The caller compares this length with kMaxFrame before reading the body.
std::uint32_t FrameLength(const unsigned char (&header)[4]) {
  return static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
         static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
}

}  // namespace vornax

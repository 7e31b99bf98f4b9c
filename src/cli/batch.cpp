#include "cli/batch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/runtime_boxes.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"
#include "workbench/judge.h"

namespace vornax {

namespace {

using nlohmann::json;

struct BadRequest {
  std::string what;
};

// At most kMaxQuotedChars characters of `text`, cut between two UTF-8 characters, with "…"
// when something was cut: an error never echoes a huge request back.
std::string Clip(const std::string& text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars++ == kMaxQuotedChars) return text.substr(0, i) + "…";
  }
  return text;
}

// The parser's message without its "[json.exception…] " tag, and with the piece of input it
// quotes ("last read: '…'", "number overflow parsing '…'") clipped.
std::string JsonErrorText(const nlohmann::json::exception& e) {
  std::string m = e.what();
  if (m.starts_with("[json.exception.")) {
    if (const size_t tag_end = m.find("] "); tag_end != std::string::npos) m.erase(0, tag_end + 2);
  }
  for (const std::string marker : {"last read: '", "parsing '"}) {
    const size_t at = m.find(marker);
    if (at == std::string::npos) continue;
    const size_t from = at + marker.size();
    // The quoted piece ends before "'; expected …" when the parser adds it, else at the last '.
    size_t to = m.rfind("'; expected ");
    if (to == std::string::npos || to < from) to = m.rfind('\'');
    if (to == std::string::npos || to < from) to = m.size();
    m.replace(from, to - from, Clip(m.substr(from, to - from)));
    break;
  }
  return m;
}

// What the parser must never see: a NUL byte (it would take the text before it for the whole
// request) and nesting deeper than kMaxBatchDepth (each level costs memory). Strings are
// followed as the parser follows them, so a bracket inside a string is not counted.
std::optional<std::string> RefusedBeforeParsing(const std::string& line) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\0') return "a NUL byte at byte " + std::to_string(i + 1);
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxBatchDepth)
        return "arrays and objects nested deeper than " + std::to_string(kMaxBatchDepth) +
               " levels at byte " + std::to_string(i + 1);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

std::string ToCp1251(const std::string& utf8, const std::string& where) {
  std::string bad;
  auto r = Utf8ToCp1251(utf8, &bad);
  if (!r) throw BadRequest{where + ": " + bad};
  return *r;
}

const json& Field(const json& req, const char* name) {
  const auto it = req.find(name);
  if (it == req.end()) throw BadRequest{std::string("missing field \"") + name + "\""};
  return *it;
}

std::string StringField(const json& req, const char* name) {
  const json& v = Field(req, name);
  if (!v.is_string()) throw BadRequest{std::string("field \"") + name + "\" must be a string"};
  return v.get<std::string>();
}

// Up to `n` texts from an array of strings; missing ones are empty.
std::vector<std::string> Texts(const json& req, const char* name, size_t n) {
  std::vector<std::string> texts(n);
  const auto it = req.find(name);
  if (it == req.end()) return texts;
  if (!it->is_array() || it->size() > n)
    throw BadRequest{std::string("field \"") + name + "\" must be an array of at most " +
                     std::to_string(n) + " strings"};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string())
      throw BadRequest{std::string("field \"") + name + "\" must hold strings"};
    texts[i] =
        ToCp1251((*it)[i].get<std::string>(), std::string(name) + "[" + std::to_string(i) + "]");
  }
  return texts;
}

std::vector<bool> Flags(const json& req, const char* name, size_t n) {
  std::vector<bool> flags(n, false);
  const auto it = req.find(name);
  if (it == req.end()) return flags;
  if (!it->is_array() || it->size() != n)
    throw BadRequest{std::string("field \"") + name + "\" must be an array of " +
                     std::to_string(n) + " booleans"};
  for (size_t i = 0; i < n; ++i) {
    if (!(*it)[i].is_boolean())
      throw BadRequest{std::string("field \"") + name + "\" must hold booleans"};
    flags[i] = (*it)[i].get<bool>();
  }
  return flags;
}

json Utf8Array(std::initializer_list<const std::string*> texts) {
  json a = json::array();
  for (const std::string* t : texts) a.push_back(Cp1251ToUtf8(*t));
  return a;
}

json Seed(const json& req) {
  const json& v = Field(req, "seed");
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 0xFFFFFFFFLL)
    throw BadRequest{"field \"seed\" must be a whole number 0..4294967295"};
  SeedRandom(static_cast<uint32_t>(v.get<long long>()));
  return {{"ok", true}};
}

// A teacher's box's name ("DoAlg11150") that no loaded box answers to: an error, not the
// empty answer an unknown name gets from the dispatcher.
void KnownTeacherBox(const std::string& name, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (name.compare(0, n, prefix) != 0) return;
  const std::string code = name.substr(n);
  if (IsRuntimeCodeForm(code) && !FindRuntimeBox(code))
    throw BadRequest{"no teacher's box has the code \"" + Clip(code) +
                     "\" (its file is not in the user's or the installed box folder)"};
}

json Rule(const json& req) {
  const std::string name = ToCp1251(StringField(req, "name"), "name");
  KnownTeacherBox(name, "DoAlg");
  const auto in = Texts(req, "in", 3);
  const auto f = Flags(req, "flags", 5);
  bool ne1 = f[0], ne2 = f[1], ne3 = f[2], nm1 = f[3], nm2 = f[4];
  std::string out1, out2;
  RunRule(name, ne1, ne2, ne3, nm1, nm2, out1, out2, in[0], in[1], in[2]);
  return {
      {"out", Utf8Array({&out1, &out2})}, {"ne_int", {ne1, ne2, ne3}}, {"nmog_out", {nm1, nm2}}};
}

json Task(const json& req) {
  const std::string name = ToCp1251(StringField(req, "name"), "name");
  KnownTeacherBox(name, "DoTest");
  std::string in1, in2, in3, l1, l2, l3;
  RunTest(name, in1, in2, in3, l1, l2, l3);
  return {{"in", Utf8Array({&in1, &in2, &in3})}, {"lang", Utf8Array({&l1, &l2, &l3})}};
}

// The answer checker of a box with several right answers, called as the workbench calls it.
json Check(const json& req) {
  const std::string code = StringField(req, "code");
  const AnswerChecker check = AnswerCheckerFor(code);
  if (!check) throw BadRequest{"box \"" + Clip(code) + "\" has no answer checker"};
  const auto in = Texts(req, "in", 3);
  const auto answer = Texts(req, "answer", 2);
  const auto ne = Flags(req, "ne_mark", 3);
  bool nmog = false;
  if (const auto it = req.find("nmog_mark"); it != req.end()) {
    if (!it->is_boolean()) throw BadRequest{"field \"nmog_mark\" must be a boolean"};
    nmog = it->get<bool>();
  }
  bool v1 = false, v2 = false;
  check(ne[0], ne[1], ne[2], nmog, nmog, answer[0], answer[1], in[0], in[1], in[2], v1, v2);
  return {{"verdict", v1}};
}

// Exactly the judging step of a hypothesis attempt; every field is required.
json Judge(const json& req) {
  const std::string code = ToCp1251(StringField(req, "code"), "code");
  if (!IsBoxCode(code))
    throw BadRequest{"field \"code\" must be a box code of the catalogue such as \"21102\""};
  for (const char* name : {"in", "answer", "ne_mark"}) Field(req, name);
  const auto in = Texts(req, "in", 3);
  const auto answer = Texts(req, "answer", 2);
  const auto ne = Flags(req, "ne_mark", 3);
  const json& nmog = Field(req, "nmog_mark");
  if (!nmog.is_boolean()) throw BadRequest{"field \"nmog_mark\" must be a boolean"};
  const Verdicts v = JudgeAttempt(code, {in[0], in[1], in[2]}, {answer[0], answer[1]},
                                  Marks{ne[0], ne[1], ne[2], nmog.get<bool>()});
  return {{"verdict", {v.out1, v.out2}}};
}

}  // namespace

std::string HandleBatchLine(const std::string& line) {
  try {
    if (auto refused = RefusedBeforeParsing(line)) throw BadRequest{*std::move(refused)};
    const json req = json::parse(line);
    if (!req.is_object()) throw BadRequest{"a request must be a JSON object"};
    const std::string op = StringField(req, "op");
    json reply;
    if (op == "seed")
      reply = Seed(req);
    else if (op == "rule")
      reply = Rule(req);
    else if (op == "task")
      reply = Task(req);
    else if (op == "check")
      reply = Check(req);
    else if (op == "judge")
      reply = Judge(req);
    else
      throw BadRequest{"unknown op \"" + Clip(op) + "\""};
    return reply.dump();
  } catch (const BadRequest& e) {
    return json{{"error", e.what}}.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const json::exception& e) {
    return json{{"error", "bad JSON: " + JsonErrorText(e)}}.dump(-1, ' ', false,
                                                                 json::error_handler_t::replace);
  }
}

namespace {

// Waits until a descriptor left non-blocking by whoever passed it can be read or written.
bool WaitFor(int fd, short events) {
  pollfd p{fd, events, 0};
  while (poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

// Replies gathered in memory and written out in one go.
class ReplyWriter {
 public:
  explicit ReplyWriter(int fd) : fd_(fd) {}
  void Add(const std::string& reply) {
    buffer_ += reply;
    buffer_ += '\n';
  }
  size_t Pending() const { return buffer_.size(); }
  // Writes out everything gathered; false (errno set) when the output refuses it.
  bool Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLOUT)) continue;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return true;
  }

 private:
  int fd_;
  std::string buffer_;
};

const std::string kLineTooLong = nlohmann::json{
    {"error", "line longer than " + std::to_string(kMaxBatchLineBytes) +
                  " bytes: skipped"}}.dump();

}  // namespace

BatchEnd RunBatch(int in_fd, int out_fd) {
  constexpr size_t kChunk = 64 * 1024;
  ReplyWriter out(out_fd);
  std::string line;       // the line read so far: at most the limit and a CR
  bool too_long = false;  // the current line passed that: the rest of it is dropped unread
  auto answer = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.Add(too_long || line.size() > kMaxBatchLineBytes ? kLineTooLong : HandleBatchLine(line));
    line.clear();
    too_long = false;
  };
  // Takes bytes of the current line until it holds more than the limit and a CR.
  auto take = [&](const char* p, size_t n) {
    if (too_long) return;
    if (line.size() + n > kMaxBatchLineBytes + 1) {
      too_long = true;
      line.clear();
      line.shrink_to_fit();
      return;
    }
    line.append(p, n);
  };
  std::string chunk(kChunk, '\0');
  for (;;) {
    // Everything answered so far goes out before a read that may wait for the caller.
    if (!out.Flush()) return {BatchEnd::Kind::WriteFailed, errno};
    const ssize_t got = read(in_fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(in_fd, POLLIN)) continue;
      const int err = errno;
      if (!out.Flush()) return {BatchEnd::Kind::WriteFailed, errno};
      return {BatchEnd::Kind::ReadFailed, err};
    }
    if (got == 0) break;
    const char* p = chunk.data();
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      take(p, static_cast<size_t>((nl ? nl : end) - p));
      if (!nl) break;
      answer();
      p = nl + 1;
      if (out.Pending() >= kChunk && !out.Flush()) return {BatchEnd::Kind::WriteFailed, errno};
    }
  }
  if (too_long || !line.empty()) answer();  // the last line may lack its newline
  if (!out.Flush()) return {BatchEnd::Kind::WriteFailed, errno};
  return {};
}

}  // namespace vornax

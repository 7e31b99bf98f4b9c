// What the program and the box host say to each other over their pipe. The host holds the Lua
// states of the teacher's boxes in a process of its own; the program sends it a box file's text
// to load, or a call of a loaded box, and reads one reply per request. Plain C++, no Lua: the
// program's side needs only these messages.
//
// A frame is a 32-bit little-endian length, then that many bytes: the message. Numbers are
// little-endian, a text is its 32-bit length and its bytes. A frame or a text longer than
// kMaxFrame is refused whole, so a broken or hostile peer costs a bounded read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornax {

// How a protected run inside a box's state ended.
enum class LuaEnd : std::uint8_t {
  Done,      // finished normally
  Refused,   // ne_ponimayu / ne_mogu (or a refusal of a box it called) ended it
  Error,     // an error: `message` and `line`
  TooLong,   // the instruction budget ran out (`line` where it stopped)
  TooLarge,  // the memory cap was reached
};

// What a rule is, as far as the shape checks need to know.
enum class RuleKind : std::uint8_t { None, Function, Chain, Lookup, Other };

// The raw fields of the table a box file returns, as loading found them.
struct BoxFields {
  bool table = false;
  std::string code, name, description;
  bool codeText = false, nameText = false, descriptionText = false, descriptionGiven = false;
  std::array<std::int64_t, 3> shape{};  // inputs, outputs, level; 0 when not an integer
  RuleKind rule = RuleKind::None;
  int ruleInputs = 0, ruleOutputs = 0;  // of a chain or lookup
  enum class Tasks : std::uint8_t { None, List, Function, Other } tasks = Tasks::None;
  std::vector<std::vector<std::string>> taskList;  // UTF-8; a non-text entry is marked
  std::vector<std::string> taskErrors;

  bool operator==(const BoxFields&) const = default;
};

inline constexpr std::uint32_t kMaxFrame = 1u << 20;  // the box file limit fits many times

enum class HostOp : std::uint8_t {
  Load = 1,   // text → a new slot with the box's fields
  Rule = 2,   // slot, inputs → outputs or refusals
  Tasks = 3,  // slot → the inputs of one task
  Drop = 4,   // slot → freed (the reply carries nothing)
};

struct HostRequest {
  HostOp op = HostOp::Load;
  std::uint32_t slot = 0;
  std::uint32_t random = 0;              // the caller's random state for this call
  std::uint8_t inputs = 0, outputs = 0;  // the box's shape, known after loading
  std::array<std::string, 3> in;         // UTF-8 inputs of a rule call
  std::string text;                      // the file's text to load

  bool operator==(const HostRequest&) const = default;
};

struct HostReply {
  LuaEnd end = LuaEnd::Done;
  std::int32_t line = 0;
  std::string message;
  std::uint32_t slot = 0;    // Load: the new state's slot
  std::uint32_t random = 0;  // the random state after the call
  std::array<bool, 3> ne{};
  std::array<bool, 2> nmog{};
  std::array<std::string, 3> results;  // UTF-8 outputs of a rule, or inputs of a task
  std::array<bool, 3> resultGiven{};
  std::string resultTypeError;
  std::int32_t resultCount = 0;
  BoxFields fields;  // Load

  bool operator==(const HostReply&) const = default;
};

// The message without its frame, and back. Decoding refuses (nullopt) anything malformed:
// a short message, a text over the limit, an unknown operation or end, trailing bytes.
std::string EncodeRequest(const HostRequest& r);
std::optional<HostRequest> DecodeRequest(std::string_view bytes);
std::string EncodeReply(const HostReply& r);
std::optional<HostReply> DecodeReply(std::string_view bytes);

// The 4-byte frame header of a message of `size` bytes, and its length read back.
std::string FrameHeader(std::size_t size);
std::uint32_t FrameLength(const unsigned char (&header)[4]);

}  // namespace vornax

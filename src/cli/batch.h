// The JSON Lines face of the box engine: one request line in, one reply line out.
#pragma once

#include <cstddef>
#include <string>

namespace vornax {

// A request line longer than this is answered with an error and skipped unread.
constexpr size_t kMaxBatchLineBytes = size_t{1} << 20;
// Arrays and objects nested deeper than this are refused before the line is parsed.
constexpr int kMaxBatchDepth = 64;
// An error reply quotes at most this many characters of what it refuses.
constexpr size_t kMaxQuotedChars = 80;

// Answers one line of `vornax-box batch`. Never throws; a bad line gets {"error": "..."}.
std::string HandleBatchLine(const std::string& line);

// How a batch run ended: at the end of its input, or on an input or output failure with its
// errno.
struct BatchEnd {
  enum class Kind { EndOfInput, ReadFailed, WriteFailed } kind = Kind::EndOfInput;
  int error = 0;
};

// Answers every line read from `in_fd` with one line on `out_fd`, in memory bounded by
// kMaxBatchLineBytes whatever the input. A line may end in CR LF; the last one may lack its
// line end. Replies are written out whenever the next read could wait, so that a caller who
// sends one request and waits always gets its answer.
BatchEnd RunBatch(int in_fd, int out_fd);

}  // namespace vornax

// Reading protocol files back: the ".tes" / ".pro" bytes a student hands in, checked line by
// line against the format the workbench writes, and the figures a teacher wants from them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/protocol_file.h"

namespace vornax {

// One attempt as it stands in the file: the cells after "Вход k: " and "Выход k: ", Windows-1251,
// refusal and verdict suffixes (" - не понимаю", " - не могу", " - неверно") included.
struct ReadAttempt {
  int line = 0;  // the line of its "Попытка: " (from 1)
  std::vector<std::string> in;
  std::vector<std::string> out;
};

struct ReadProtocolFile {
  ProtocolKind kind = ProtocolKind::Testing;
  std::string code;
  std::vector<ReadAttempt> attempts;
};

// Why the bytes are not a protocol: the line (from 1) and the reason in UTF-8, in English and in
// Russian, with any quoted text from the file shortened and its control characters made visible.
struct ReadError {
  int line = 0;
  std::string reason;
  std::string reasonRu;
};

struct ReadResult {
  std::optional<ReadProtocolFile> protocol;  // set exactly when the bytes are a protocol
  ReadError error;
  std::vector<std::string>
      warnings;  // Russian: what was accepted though the program never writes it
};

// A protocol read line by line from any source of bytes, an attempt at a time: memory stays
// that of one line (a line longer than kMaxLine bytes is refused) whatever the file's length.
// The checks are those of ReadProtocol.
class ProtocolLineReader {
 public:
  static constexpr size_t kMaxLine = 1 << 20;
  // Fills `buffer` with up to `size` bytes; 0 at the end of the bytes.
  using Source = std::function<size_t(char* buffer, size_t size)>;
  explicit ProtocolLineReader(Source source);

  // Line 1 and the empty line 2. False: Error() says why.
  bool ReadHeader();
  ProtocolKind Kind() const { return kind_; }
  const std::string& Code() const { return code_; }

  // The next attempt; false at the end of the file (Failed() false) or at a fault.
  bool Next(ReadAttempt& attempt);
  bool Failed() const { return failed_; }
  const ReadError& Error() const { return error_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  enum class LineEnd { Line, End, Broken, TooLong };
  LineEnd ReadLine();
  // ReadLine, a broken or overlong line failing the reading.
  LineEnd ReadWholeLine();
  // Cell line `i` of attempt `number` into `a`.
  bool ReadCell(size_t i, const std::string& number, ReadAttempt& a);
  // The line read is not the one due (in English and in Russian).
  bool FailMisplaced(const std::string& dueEn, const std::string& dueRu);
  bool Fail(int line, std::string reason, std::string reasonRu);
  bool FailBroken();
  bool FailTooLong();

  Source source_;
  std::string buffer_;
  size_t pos_ = 0;
  bool sourceEnded_ = false;
  std::string line_;
  int lineNo_ = 0;
  int attemptNo_ = 0;
  ProtocolKind kind_ = ProtocolKind::Testing;
  std::string code_;
  std::vector<std::string> labels_;
  bool failed_ = false;
  bool ended_ = false;
  ReadError error_;
  std::vector<std::string> warnings_;
};

// A source that hands out `bytes`, which must outlive it.
ProtocolLineReader::Source SourceOfBytes(std::string_view bytes);

// Parses a whole file. Strict: line 1 is one of the two headers followed by a catalogue code,
// line 2 is empty, then every attempt is numbered 1, 2, … in order and has exactly the box's
// "Вход k: " and "Выход k: " lines and an empty line; every line ends in CR LF; nothing
// follows the last attempt, except that a file whose last attempt lacks only its final empty line
// (an editor trimmed it) is read with a warning. Any bytes are accepted as input; the result never
// holds more than the file's own text.
ReadResult ReadProtocol(std::string_view bytes);

// A hypothesis-checking protocol judged from its file: an output is wrong when its cell ends
// with " - неверно", an attempt is right when none of its outputs is wrong.
struct CheckFigures {
  int right = 0;
  int wrong = 0;
  int outRight[2] = {0, 0};  // per output
  int outWrong[2] = {0, 0};
  int finalRun = 0;  // right attempts in a row at the end of the protocol
};
CheckFigures FiguresOf(const ReadProtocolFile& protocol);

// Windows-1251 text as UTF-8 for a terminal: control characters (and 0x98, which has no
// letter) appear as \xHH, so a file cannot move the cursor or change the screen.
std::string Printable(std::string_view cp1251);

// True when a protocol output cell carries the verdict " - неверно".
bool MarkedWrong(const std::string& cell);

}  // namespace vornax

/*
 * Reads a .tes or .pro protocol back and checks it against the box's shape. ProtocolLineReader
 * pulls bytes from a Source in chunks and splits them into CR LF lines. ReadHeader must succeed
 * first; it takes the kind, the box code and the cell labels that box needs. Next then yields one
 * attempt at a time until the end or the first failure, which is kept as a line number with
 * English and Russian reasons. ReadProtocol drives the reader over bytes in memory, and FiguresOf
 * counts the verdicts of a protocol already read.
 */
#include "workbench/protocol_read.h"

#include <algorithm>

#include "boxes/catalogue.h"
#include "boxes/text1251.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr size_t kQuoteChars = 40;

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// A piece of the file for a message: at most kQuoteChars characters, in guillemets.
std::string Quote(std::string_view cp1251) {
  const size_t n = std::min(cp1251.size(), kQuoteChars);
  // Cuts by bytes before converting, which means 40 Windows-1251 characters. A longer piece ends
  // in an ellipsis.
  return "«" + Printable(cp1251.substr(0, n)) + (cp1251.size() > n ? "…»" : "»");
}

std::string Label(const std::string& word, int k) {
  return word + std::to_string(k) + ": ";
}

// "Вход j: " or "Выход j: " for some j from 1 to 3: a line of another shape of box.
bool IsCellLine(std::string_view line) {
  // Labels 1 to 3 all count, whatever this box has, so FailMisplaced can tell a line of another
  // box shape from any other wrong line.
  for (int j = 1; j <= 3; ++j)
    if (StartsWith(line, Label(kWordInput, j)) || StartsWith(line, Label(kWordOutput, j)))
      return true;
  return false;
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string Printable(std::string_view cp1251) {
  static const char* kHex = "0123456789ABCDEF";
  std::string plain, shown;
  auto flush = [&] {
    shown += Cp1251ToUtf8(plain);
    plain.clear();
  };
  for (const char ch : cp1251) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Control bytes, DEL and 0x98, which Windows-1251 leaves unassigned, appear as \xHH. Runs of
    // other bytes are converted to UTF-8 together.
    if (c < 0x20 || c == 0x7F || c == 0x98) {
      flush();
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else {
      plain += ch;
    }
  }
  flush();
  return shown;
}

bool MarkedWrong(const std::string& cell) {
  // True when the cell ends with kLabelSeparator followed by kLabelNeverno. A cell shorter than
  // that is never marked.
  const std::string mark = kLabelSeparator + kLabelNeverno;
  return cell.size() >= mark.size() &&
         cell.compare(cell.size() - mark.size(), mark.size(), mark) == 0;
}

ProtocolLineReader::ProtocolLineReader(Source source) : source_(std::move(source)) {}

// Returns one of four results. Line sets line_ and moves pos_ past the CR LF. TooLong means a line
// exceeds kMaxLine. End means the source is spent with nothing left. Broken means bytes remain
// without a CR LF. On TooLong and Broken, pos_ stays at the line's start, so callers can still
// inspect its bytes.
ProtocolLineReader::LineEnd ProtocolLineReader::ReadLine() {
  constexpr size_t kChunk = 64 * 1024;
  for (size_t from = pos_;;) {
    const size_t end = buffer_.find(kCrLf, from);
    // end − pos_ is the line length without the CR LF, so a line exactly kMaxLine long is
    // accepted.
    if (end != std::string::npos && end - pos_ <= kMaxLine) {
      line_.assign(buffer_, pos_, end - pos_);
      pos_ = end + kCrLf.size();
      ++lineNo_;
      return LineEnd::Line;
    }
    // A CR LF found beyond the limit, or more than kMaxLine bytes without one, gives TooLong
    // without reading further.
    if (end != std::string::npos || buffer_.size() - pos_ > kMaxLine) {
      ++lineNo_;
      return LineEnd::TooLong;
    }
    if (sourceEnded_) {
      if (pos_ >= buffer_.size()) return LineEnd::End;
      ++lineNo_;
      return LineEnd::Broken;
    }
    // The buffer may end between a CR and its LF: look again from its last byte.
    from = std::max(pos_, buffer_.size() > 0 ? buffer_.size() - 1 : 0);
    if (pos_ > 0) {
      // Consumed bytes are dropped before growing, so the buffer holds at most the unfinished line
      // plus one chunk.
      buffer_.erase(0, pos_);
      from -= pos_;
      pos_ = 0;
    }
    const size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    const size_t n = source_(buffer_.data() + old, kChunk);
    // min bounds a source that reports more than it was asked for. A return of 0 marks the end of
    // the source.
    buffer_.resize(old + std::min(n, kChunk));
    if (n == 0) sourceEnded_ = true;
  }
}

bool ProtocolLineReader::Fail(int line, std::string reason, std::string reasonRu) {
  failed_ = true;
  error_ = {line, std::move(reason), std::move(reasonRu)};
  return false;
}

bool ProtocolLineReader::FailBroken() {
  // A bare LF in the remaining bytes tells a file with LF line ends from a truncated one.
  if (std::string_view(buffer_).substr(pos_).find('\n') != std::string_view::npos)
    return Fail(lineNo_, "lines end in LF alone, not CR LF as the program writes them",
                "строки кончаются одним LF, а программа пишет CR LF");
  return Fail(lineNo_, "the last line is not ended by CR LF: the file is cut short",
              "последняя строка не окончена CR LF: файл обрезан");
}

bool ProtocolLineReader::FailTooLong() {
  // kMaxLine >> 20 gives the limit in MiB for the message.
  const std::string limit = std::to_string(kMaxLine >> 20);
  return Fail(lineNo_, "the line is longer than " + limit + " MiB: the program never writes one",
              "строка длиннее " + limit + " МиБ: программа таких не пишет");
}

bool ProtocolLineReader::ReadHeader() {
  // Matches either header as a prefix. The rest of the line becomes the code, which is checked
  // only afterwards.
  auto header = [this](std::string_view line) {
    for (const auto& [kind, text] : {std::pair{ProtocolKind::Testing, &kTestProtocolHeader},
                                     std::pair{ProtocolKind::Checking, &kCheckProtocolHeader}}) {
      if (StartsWith(line, *text)) {
        kind_ = kind;
        code_ = std::string(line.substr(text->size()));
        return true;
      }
    }
    return false;
  };
  auto failHeader = [this](std::string_view line) {
    // A line that matches a header only after conversion to UTF-8 means the file was re-encoded.
    if (StartsWith(line, Cp1251ToUtf8(kTestProtocolHeader)) ||
        StartsWith(line, Cp1251ToUtf8(kCheckProtocolHeader)))
      return Fail(1, "the file is in UTF-8; protocols are written in Windows-1251",
                  "файл в кодировке UTF-8, а протоколы пишутся в Windows-1251");
    // Nothing of the line is quoted: a file that is no protocol may be anybody's (a link to
    // a private file put among the protocols).
    return Fail(1, "not a protocol: the first line is neither protocol header",
                "не протокол: первая строка — не заголовок протокола");
  };
  const LineEnd first = ReadLine();
  if (first == LineEnd::End)
    return Fail(1, "an empty file, not a protocol", "пустой файл, а не протокол");
  // The first line is TooLong or Broken. Its bytes before any CR or LF are still checked as a
  // header, so a file that is no protocol gets the header message.
  if (first != LineEnd::Line) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
    if (!header(line)) return failHeader(line);
    // A header line too long to read is reported as an unknown box code.
    if (first == LineEnd::TooLong)
      return Fail(1, "no box in the catalogue has the code " + Quote(code_),
                  "в каталоге нет ящика с кодом " + Quote(code_));
    return FailBroken();
  }
  if (!header(line_)) return failHeader(line_);
  if (!IsBoxCode(code_))
    return Fail(1, "no box in the catalogue has the code " + Quote(code_),
                "в каталоге нет ящика с кодом " + Quote(code_));
  // Labels run inputs first, then outputs. ReadCell relies on this order to classify a cell by its
  // index.
  for (int k = 1; k <= InputCount(code_); ++k) labels_.push_back(Label(kWordInput, k));
  for (int k = 1; k <= OutputCount(code_); ++k) labels_.push_back(Label(kWordOutput, k));

  const LineEnd second = ReadWholeLine();
  if (second == LineEnd::End)
    return Fail(2, "the empty line after the header is missing",
                "нет пустой строки после заголовка");
  // Broken and TooLong have already been recorded as failures inside ReadWholeLine.
  if (second != LineEnd::Line) return false;
  if (!line_.empty())
    return Fail(2, "should be empty, not " + Quote(line_),
                "строка должна быть пустой, а в ней " + Quote(line_));
  return true;
}

ProtocolLineReader::LineEnd ProtocolLineReader::ReadWholeLine() {
  const LineEnd got = ReadLine();
  if (got == LineEnd::Broken) FailBroken();
  if (got == LineEnd::TooLong) FailTooLong();
  return got;
}

bool ProtocolLineReader::Next(ReadAttempt& a) {
  // Next yields nothing after a failure, after the end, or before a header was read.
  if (failed_ || ended_ || code_.empty()) return false;
  const LineEnd got = ReadWholeLine();
  if (got == LineEnd::End) ended_ = true;  // the end of the file after a whole attempt
  if (got != LineEnd::Line) return false;
  const std::string number = std::to_string(attemptNo_ + 1);
  const std::string attemptLabel = kLineAttempt + number;
  // Attempts must be numbered 1, 2, … without gaps, and a wrong number gets its own message.
  if (line_ != attemptLabel) {
    if (StartsWith(line_, kLineAttempt))
      return Fail(lineNo_, Quote(line_) + " where attempt " + number + " is due",
                  Quote(line_) + " там, где должна быть попытка " + number);
    return Fail(
        lineNo_,
        "expected " + Quote(attemptLabel) + " or the end of the file, found " + Quote(line_),
        "ожидалась строка " + Quote(attemptLabel) + " или конец файла, а стоит " + Quote(line_));
  }
  a.line = lineNo_;
  a.in.clear();
  a.out.clear();
  // The box's cell lines in order, then the empty line.
  for (size_t i = 0; i < labels_.size(); ++i)
    if (!ReadCell(i, number, a)) return false;
  // After the cells must come an empty line, or the end of the file, which is accepted with a
  // warning.
  switch (ReadWholeLine()) {
    case LineEnd::End:
      // An editor trims a file's final empty line; the attempt itself is whole.
      warnings_.push_back("после последней попытки нет пустой строки (файл правили?)");
      ended_ = true;
      break;
    case LineEnd::Line:
      if (!line_.empty()) return FailMisplaced("an empty line", "пустая строка");
      break;
    default:
      // Broken or TooLong: the failure is already recorded.
      return false;
  }
  ++attemptNo_;
  return true;
}

bool ProtocolLineReader::ReadCell(size_t i, const std::string& number, ReadAttempt& a) {
  const std::string due = Quote(labels_[i]);
  const LineEnd got = ReadWholeLine();
  // End does not advance lineNo_, so the missing line is the next number.
  if (got == LineEnd::End)
    return Fail(
        lineNo_ + 1, "attempt " + number + " is cut short: the file ends where " + due + " is due",
        "попытка " + number + " оборвана: файл кончается там, где должна быть строка " + due);
  if (got != LineEnd::Line) return false;
  if (!StartsWith(line_, labels_[i])) return FailMisplaced(due, "строка " + due);
  // Indices below the input count are inputs and the rest are outputs, following the label order.
  const bool input = i < static_cast<size_t>(InputCount(code_));
  (input ? a.in : a.out).push_back(line_.substr(labels_[i].size()));
  return true;
}

bool ProtocolLineReader::FailMisplaced(const std::string& dueEn, const std::string& dueRu) {
  // A line shaped like another cell label points to a different box shape, so the message states
  // this box's counts.
  if (IsCellLine(line_)) {
    const int outputs = OutputCount(code_), ins = InputCount(code_);
    return Fail(lineNo_,
                Quote(line_) + " does not fit: box " + code_ + " has " +
                    Plural(ins, "input", "inputs") + " and " +
                    Plural(outputs, "output", "outputs") + ", so " + dueEn + " is due here",
                Quote(line_) + " не подходит: у ящика " + code_ + " входов " + std::to_string(ins) +
                    ", выходов " + std::to_string(outputs) + ", здесь должна быть " + dueRu);
  }
  return Fail(lineNo_, "expected " + dueEn + ", found " + Quote(line_),
              "здесь должна быть " + dueRu + ", а стоит " + Quote(line_));
}

ProtocolLineReader::Source SourceOfBytes(std::string_view bytes) {
  // Each call copies the next bytes and returns 0 once all have been given, which ends the
  // reader's source. The view must outlive the reader.
  return [bytes, at = size_t{0}](char* buffer, size_t size) mutable {
    const size_t n = std::min(size, bytes.size() - at);
    std::copy_n(bytes.data() + at, n, buffer);
    at += n;
    return n;
  };
}

ReadResult ReadProtocol(std::string_view bytes) {
  ProtocolLineReader reader(SourceOfBytes(bytes));
  ReadResult result;
  if (!reader.ReadHeader()) {
    result.error = reader.Error();
    return result;
  }
  ReadProtocolFile p;
  p.kind = reader.Kind();
  p.code = reader.Code();
  // Next returns false both at the end and on failure, and Failed tells the two apart.
  for (ReadAttempt a; reader.Next(a);) p.attempts.push_back(a);
  if (reader.Failed()) {
    result.error = reader.Error();
    return result;
  }
  result.protocol = std::move(p);
  // Warnings are returned only with a protocol that was read without failure.
  result.warnings = reader.Warnings();
  return result;
}

CheckFigures FiguresOf(const ReadProtocolFile& protocol) {
  CheckFigures f;
  for (const ReadAttempt& a : protocol.attempts) {
    bool right = true;
    // Only the first two outputs are counted, since k indexes outWrong and outRight.
    for (size_t k = 0; k < a.out.size() && k < 2; ++k) {
      if (MarkedWrong(a.out[k])) {
        right = false;
        ++f.outWrong[k];
      } else {
        ++f.outRight[k];
      }
    }
    // An attempt is right when none of its counted outputs carries the mark. finalRun counts right
    // attempts since the last wrong one: after right, wrong, right, right it is 2.
    if (right) {
      ++f.right;
      ++f.finalRun;
    } else {
      ++f.wrong;
      f.finalRun = 0;
    }
  }
  return f;
}

}  // namespace vornax

#include "protocol_read.h"

#include "catalogue.h"
#include "text1251.h"
#include "workbench_texts.h"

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
  return "«" + Printable(cp1251.substr(0, n)) + (cp1251.size() > n ? "…»" : "»");
}

std::string Label(const std::string& word, int k) {
  return word + std::to_string(k) + ": ";
}

// "Вход j: " or "Выход j: " for some j from 1 to 3: a line of another shape of box.
bool IsCellLine(std::string_view line) {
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
  const std::string mark = kLabelSeparator + kLabelNeverno;
  return cell.size() >= mark.size() &&
         cell.compare(cell.size() - mark.size(), mark.size(), mark) == 0;
}

ReadResult ReadProtocol(std::string_view bytes) {
  ReadResult result;
  size_t pos = 0;
  int lineNo = 0;
  std::string_view line;
  auto fail = [&result](int at, std::string reason) {
    result.protocol.reset();
    result.error = {at, std::move(reason)};
    return result;
  };
  // The next line without its CR LF; false at the end of the bytes or at a line not ended by
  // CR LF (the reason is then set).
  bool broken = false;
  auto next = [&]() -> bool {
    if (pos >= bytes.size()) return false;
    ++lineNo;
    const size_t end = bytes.find(kCrLf, pos);
    if (end == std::string_view::npos) {
      broken = true;
      return false;
    }
    line = bytes.substr(pos, end - pos);
    pos = end + kCrLf.size();
    return true;
  };
  auto brokenReason = [&]() {
    const std::string_view rest = bytes.substr(pos);
    if (rest.find('\n') != std::string_view::npos)
      return std::string("lines end in LF alone, not CR LF as the program writes them");
    return std::string("the last line is not ended by CR LF: the file is cut short");
  };

  ReadProtocolFile p;
  auto header = [&]() -> bool {
    for (const auto& [kind, text] : {std::pair{ProtocolKind::Testing, &kTestProtocolHeader},
                                     std::pair{ProtocolKind::Checking, &kCheckProtocolHeader}}) {
      if (StartsWith(line, *text)) {
        p.kind = kind;
        p.code = std::string(line.substr(text->size()));
        return true;
      }
    }
    return false;
  };
  auto headerReason = [&]() {
    if (StartsWith(line, Cp1251ToUtf8(kTestProtocolHeader)) ||
        StartsWith(line, Cp1251ToUtf8(kCheckProtocolHeader)))
      return std::string("the file is in UTF-8; protocols are written in Windows-1251");
    return "not a protocol: the first line " + Quote(line) + " is neither protocol header";
  };
  if (!next()) {
    if (!broken) return fail(1, "an empty file, not a protocol");
    line = bytes.substr(0, bytes.find_first_of("\r\n"));
    return fail(1, header() ? brokenReason() : headerReason());
  }
  if (!header()) return fail(1, headerReason());
  if (!IsBoxCode(p.code)) return fail(1, "no box in the catalogue has the code " + Quote(p.code));
  const int inputs = InputCount(p.code), outputs = OutputCount(p.code);
  const std::string shape = "box " + p.code + " has " + Plural(inputs, "input", "inputs") +
                            " and " + Plural(outputs, "output", "outputs");

  if (!next()) {
    if (broken) return fail(lineNo, brokenReason());
    return fail(2, "the empty line after the header is missing");
  }
  if (!line.empty()) return fail(2, "should be empty, not " + Quote(line));

  for (int n = 1;; ++n) {
    if (!next()) {
      if (broken) return fail(lineNo, brokenReason());
      break;  // the end of the file after a whole attempt
    }
    const std::string attemptLabel = kLineAttempt + std::to_string(n);
    if (line != attemptLabel) {
      if (StartsWith(line, kLineAttempt))
        return fail(lineNo, Quote(line) + " where attempt " + std::to_string(n) + " is due");
      return fail(lineNo, "expected " + Quote(attemptLabel) + " or the end of the file, found " +
                              Quote(line));
    }
    ReadAttempt a;
    a.line = lineNo;
    // The box's cell lines in order, then the empty line.
    std::vector<std::string> labels;
    for (int k = 1; k <= inputs; ++k) labels.push_back(Label(kWordInput, k));
    for (int k = 1; k <= outputs; ++k) labels.push_back(Label(kWordOutput, k));
    for (size_t i = 0; i <= labels.size(); ++i) {
      const bool cell = i < labels.size();
      if (!next()) {
        if (broken) return fail(lineNo, brokenReason());
        return fail(lineNo + 1, "attempt " + std::to_string(n) +
                                    " is cut short: the file ends where " +
                                    (cell ? Quote(labels[i]) + " is due" : "an empty line is due"));
      }
      if (cell && StartsWith(line, labels[i])) {
        std::string text(line.substr(labels[i].size()));
        (i < static_cast<size_t>(inputs) ? a.in : a.out).push_back(std::move(text));
        continue;
      }
      if (!cell && line.empty()) continue;
      if (IsCellLine(line))
        return fail(lineNo, Quote(line) + " does not fit: " + shape + ", so " +
                                (cell ? Quote(labels[i]) : std::string("an empty line")) +
                                " is due here");
      return fail(lineNo, "expected " + (cell ? Quote(labels[i]) : std::string("an empty line")) +
                              ", found " + Quote(line));
    }
    p.attempts.push_back(std::move(a));
  }
  result.protocol = std::move(p);
  return result;
}

CheckFigures FiguresOf(const ReadProtocolFile& protocol) {
  CheckFigures f;
  for (const ReadAttempt& a : protocol.attempts) {
    bool right = true;
    for (size_t k = 0; k < a.out.size() && k < 2; ++k) {
      if (MarkedWrong(a.out[k])) {
        right = false;
        ++f.outWrong[k];
      } else {
        ++f.outRight[k];
      }
    }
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

#include "classroom/protocol_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/registry.h"
#include "boxes/testsluch.h"
#include "storage/durable_file.h"
#include "storage/system_reason.h"
#include "workbench/judge.h"
#include "workbench/workbench_texts.h"

namespace vornax::classroom {

namespace {

constexpr size_t kKeep = 10000;      // attempt numbers listed per file
constexpr size_t kVerdictTail = 64;  // hypothesis verdicts kept from the end

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string& NeSuffix() {
  static const std::string s = kLabelSeparator + kLabelNePonimayu;
  return s;
}
const std::string& NmogSuffix() {
  static const std::string s = kLabelSeparator + kLabelNeMogu;
  return s;
}
const std::string& WrongSuffix() {
  static const std::string s = kLabelSeparator + kLabelNeverno;
  return s;
}

// The inputs a testing row may have been typed as: a cell ending in " - не понимаю" is the
// refused text with the mark, or (rarely) a text that ends in those words itself.
std::vector<std::array<std::string, 3>> TypedInputs(const ReadAttempt& a) {
  std::vector<std::array<std::string, 3>> all(1);
  for (size_t k = 0; k < a.in.size() && k < 3; ++k) {
    const std::string& cell = a.in[k];
    std::vector<std::array<std::string, 3>> next;
    for (auto typed : all) {
      typed[k] = cell;
      next.push_back(typed);
      if (EndsWith(cell, NeSuffix())) {
        typed[k] = cell.substr(0, cell.size() - NeSuffix().size());
        next.push_back(typed);
      }
    }
    all = std::move(next);
  }
  return all;
}

struct Run {
  bool ne[3] = {false, false, false};
  bool nm[2] = {false, false};
  std::string out[2];
};

Run RunBox(const std::string& code, const std::array<std::string, 3>& in) {
  Run r;
  RunRule("DoAlg" + code, r.ne[0], r.ne[1], r.ne[2], r.nm[0], r.nm[1], r.out[0], r.out[1], in[0],
          in[1], in[2]);
  return r;
}

// A testing row agrees with the box when some reading of its inputs, run through the rule,
// gives back the row the workbench would have written; a box that draws one of several answers
// is asked through its answer checker whether the output shown is one of them.
bool TestingRowAgrees(const Box& box, const ReadAttempt& a) {
  for (const auto& typed : TypedInputs(a)) {
    const Run r = RunBox(box.code, typed);
    bool inputs = true;
    for (size_t k = 0; k < a.in.size() && k < 3; ++k)
      inputs = inputs && a.in[k] == typed[k] + (r.ne[k] ? NeSuffix() : "");
    if (!inputs) continue;
    if (box.checker) {
      const std::string& cell = a.out[0];
      const bool nmog = EndsWith(cell, NmogSuffix());
      const std::string answer = nmog ? cell.substr(0, cell.size() - NmogSuffix().size()) : cell;
      bool v1 = false, v2 = false;
      box.checker(r.ne[0], r.ne[1], r.ne[2], nmog, nmog, answer, "", typed[0], typed[1], typed[2],
                  v1, v2);
      if (v1) return true;
      continue;
    }
    bool outputs = true;
    for (size_t k = 0; k < a.out.size() && k < 2; ++k)
      outputs = outputs && a.out[k] == r.out[k] + (r.nm[k] ? NmogSuffix() : "");
    if (outputs) return true;
  }
  return false;
}

enum class Agreement { Agrees, OnlyByAWrongMark, Contradicts };

// A hypothesis row: its verdicts judged again. The file keeps the answers and the verdicts but
// not the refusal marks the student set, so the row agrees when the marks the box itself calls
// for give its verdicts; when only a mark the box does not call for would, the row cannot be
// told from an edited one.
Agreement CheckingRowAgrees(const std::string& code, const ReadAttempt& a) {
  std::array<std::string, 3> task;
  std::array<std::string, 2> answers;
  Verdicts claimed;
  for (size_t k = 0; k < a.in.size() && k < 3; ++k) task[k] = a.in[k];
  for (size_t k = 0; k < a.out.size() && k < 2; ++k) {
    const bool wrong = MarkedWrong(a.out[k]);
    answers[k] = wrong ? a.out[k].substr(0, a.out[k].size() - WrongSuffix().size()) : a.out[k];
    (k == 0 ? claimed.out1 : claimed.out2) = !wrong;
  }
  const Run r = RunBox(code, task);
  const Marks boxMarks{r.ne[0], r.ne[1], r.ne[2], r.nm[0]};
  if (JudgeAttempt(code, task, answers, boxMarks) == claimed) return Agreement::Agrees;
  const int inputs = static_cast<int>(a.in.size());
  for (unsigned bits = 0; bits < (1u << (inputs + 1)); ++bits) {
    Marks m;
    m.nmog = bits & 1u;
    m.ne1 = inputs >= 1 && (bits & 2u);
    m.ne2 = inputs >= 2 && (bits & 4u);
    m.ne3 = inputs >= 3 && (bits & 8u);
    if (m == boxMarks) continue;
    if (JudgeAttempt(code, task, answers, m) == claimed) return Agreement::OnlyByAWrongMark;
  }
  return Agreement::Contradicts;
}

struct FileSource {
  int fd = -1;
  int error = 0;
  size_t operator()(char* buffer, size_t size) {
    for (;;) {
      const ssize_t n = read(fd, buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR) continue;
      error = errno;
      return 0;
    }
  }
};

void Unchecked(FileSummary& s, int n, const std::string& reason) {
  if (s.unchecked.size() < kKeep) s.unchecked.push_back({n, reason});
}

// Whether attempt `n` agrees with the box (nullptr: a box the program does not know); an
// attempt that cannot be checked is noted.
bool Agrees(const Box* box, FileSummary& s, const ReadAttempt& a, int n) {
  if (!box) {
    Unchecked(s, n, "правила этого ящика нет в программе: попытку не с чем сверить");
    return true;
  }
  if (s.kind == ProtocolKind::Testing) return TestingRowAgrees(*box, a);
  switch (CheckingRowAgrees(s.code, a)) {
    case Agreement::Agrees:
      return true;
    case Agreement::Contradicts:
      return false;
    case Agreement::OnlyByAWrongMark:
      Unchecked(s, n,
                "ответ совпадает с ящиком, а «неверно» объясняется только кнопкой отказа, "
                "нажатой зря; файл не хранит эти кнопки");
      return true;
  }
  return true;
}

// The figures of a hypothesis-checking file, one attempt (`one` holds it alone) more.
void AddFigures(FileSummary& s, const ReadProtocolFile& one) {
  const CheckFigures f = FiguresOf(one);
  const bool right = f.right == 1;
  s.figures.right += f.right;
  s.figures.wrong += f.wrong;
  for (int k = 0; k < 2; ++k) {
    s.figures.outRight[k] += f.outRight[k];
    s.figures.outWrong[k] += f.outWrong[k];
  }
  s.figures.finalRun = right ? s.figures.finalRun + 1 : 0;
  s.lastVerdicts.push_back(right);
  if (s.lastVerdicts.size() > kVerdictTail) s.lastVerdicts.erase(s.lastVerdicts.begin());
}

FileSummary Summarize(const std::string& path, ProtocolLineReader& reader) {
  FileSummary s;
  s.path = path;
  s.place = PlaceOf(path);
  if (!reader.ReadHeader()) {
    s.error = {path, reader.Error().line, reader.Error().reasonRu, reader.Error().reason};
    return s;
  }
  s.kind = reader.Kind();
  s.code = reader.Code();
  const Box* box = FindBox(s.code);
  ReadProtocolFile one;  // FiguresOf judges one attempt at a time
  one.kind = s.kind;
  one.code = s.code;
  one.attempts.resize(1);
  for (ReadAttempt& a = one.attempts[0]; reader.Next(a);) {
    const int n = ++s.attempts;
    if (!Agrees(box, s, a, n)) {
      ++s.mismatchCount;
      if (s.mismatch.size() < kKeep) s.mismatch.push_back(n);
    }
    if (s.kind == ProtocolKind::Checking) AddFigures(s, one);
  }
  if (reader.Failed()) {
    s.error = {path, reader.Error().line, reader.Error().reasonRu, reader.Error().reason};
    return s;
  }
  s.warnings = reader.Warnings();
  s.ok = true;
  return s;
}

}  // namespace

Problem ReadProtocolAt(const std::string& path, const Limits& limits,
                       const std::function<void(ProtocolLineReader&)>& read) {
  auto failed = [&path](std::string reason, std::string reasonEn) {
    return Problem{path, 0, std::move(reason), std::move(reasonEn)};
  };
  // O_NONBLOCK: a FIFO put in place of the file must not hang the open.
  const FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const int fd = file.Get();
  if (!file) {
    const int e = errno;
    return failed("не читается: " + SystemReason(e),
                  std::string("cannot be read: ") + std::strerror(e));
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      return failed("это папка, а не файл протокола",
                    "is a folder (report searches folders; show takes files)");
    return failed("не обычный файл (канал или устройство): не читается", "is not a regular file");
  }
  if (static_cast<std::uint64_t>(st.st_size) > limits.maxFileBytes) return TooLarge(path, limits);
  FileSource source{fd};
  ProtocolLineReader reader([&source](char* b, size_t n) { return source(b, n); });
  read(reader);
  if (source.error != 0)
    return failed("файл прочитан не до конца: " + SystemReason(source.error),
                  std::string("cannot be read: ") + std::strerror(source.error));
  return {};
}

FileSummary SummarizeProtocol(const std::string& path, const Limits& limits) {
  FileSummary s;
  const Problem p = ReadProtocolAt(
      path, limits, [&](ProtocolLineReader& reader) { s = Summarize(path, reader); });
  if (!p.reason.empty()) {
    s.path = path;
    s.place = PlaceOf(path);
    s.ok = false;
    s.error = p;
  }
  return s;
}

FileSummary SummarizeProtocolBytes(const std::string& path, std::string_view bytes) {
  ProtocolLineReader reader(SourceOfBytes(bytes));
  return Summarize(path, reader);
}

}  // namespace vornax::classroom

namespace vornax {

FileReading ReadProtocolPath(const std::string& path) {
  FileReading f;
  f.path = path;
  ReadProtocolFile p;
  const classroom::Problem problem =
      classroom::ReadProtocolAt(path, {}, [&](ProtocolLineReader& reader) {
        if (!reader.ReadHeader()) {
          f.error = reader.Error();
          return;
        }
        p.kind = reader.Kind();
        p.code = reader.Code();
        for (ReadAttempt a; reader.Next(a);) p.attempts.push_back(a);
        if (reader.Failed()) {
          f.error = reader.Error();
          return;
        }
        f.warnings = reader.Warnings();
        f.protocol = std::move(p);
      });
  if (!problem.reason.empty()) {
    f.protocol.reset();
    f.error = {0, problem.reasonEn, problem.reason};
  }
  return f;
}

}  // namespace vornax

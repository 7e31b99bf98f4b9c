/*
 * Reads teacher-side protocol files (testing or hypothesis checking) and turns them into terminal
 * text, CSV, JSON or a printed box key. ReadProtocolPath refuses folders, non-regular files and
 * files whose first bytes match no protocol header, and hands everything else to ReadProtocol.
 * ShowProtocols and CollectProtocols both read through it; CollectProtocols also expands folders
 * into sorted lists of protocol files. FormatReport then sums up each FileReading with FiguresOf.
 * DescribeBox and DescribeAll render BoxKey texts and run each key example through the box rule,
 * so the printed answer comes from the rule itself.
 */
#include "cli/teacher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/runtime_boxes.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace {

namespace fs = std::filesystem;

// Width of UTF-8 text on a terminal: one column per code point (the texts are Windows-1251
// letters, digits and signs, none of them wide).
size_t Width(const std::string& utf8) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Вход", eight bytes, is
  // four columns.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Pads with spaces up to `width` columns and never cuts; a cell already as wide or wider comes
// back unchanged.
std::string PadRight(const std::string& s, size_t width) {
  const size_t w = Width(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

// Rows of cells as aligned columns, " | " between them, a rule under the first row. A column
// is never wider than `cap` for the alignment's sake; a longer cell just pushes its row.
std::string Aligned(const std::vector<std::vector<std::string>>& rows, size_t cap = 40) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length, so the widths vector grows to the longest row seen, and a short
    // row simply has fewer columns.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], std::min(Width(row[c]), cap));
  }
  std::string s;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (c) line += " | ";
      // The last cell of a row is not padded, so lines carry no trailing blanks.
      line += c + 1 < rows[r].size() ? PadRight(rows[r][c], widths[c]) : rows[r][c];
    }
    s += line + "\n";
    // The rule follows the first row only and spans every column of any row, with "-+-" lying
    // under each " | ".
    if (r == 0) {
      std::string rule;
      for (size_t c = 0; c < widths.size(); ++c)
        rule += (c ? "-+-" : "") + std::string(widths[c], '-');
      s += rule + "\n";
    }
  }
  return s;
}

// A file name for a terminal: control characters made visible, like the files' own texts.
std::string PrintablePath(const std::string& path) {
  std::string s;
  for (const char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Only bytes below 0x20 and DEL are rewritten, a tab becoming "\x09" for example; bytes of
    // 0x80 and up pass through untouched, so UTF-8 names stay readable.
    if (c < 0x20 || c == 0x7F) {
      static const char* kHex = "0123456789ABCDEF";
      s += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else {
      s += ch;
    }
  }
  return s;
}

std::string KindName(ProtocolKind kind) {
  return kind == ProtocolKind::Testing ? "тестирование" : "проверка гипотезы";
}

std::string ErrorText(const FileReading& f) {
  // A line of 0 means the error belongs to no particular line, so only the reason is shown.
  return f.error.line > 0 ? "line " + std::to_string(f.error.line) + ": " + f.error.reason
                          : f.error.reason;
}

bool IsProtocolName(const fs::path& p) {
  std::string ext = p.extension().string();
  // The extension is lowered first, so "A.TES" and "b.Pro" are found as well.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".tes" || ext == ".pro";
}

constexpr size_t kFirstLook = 256;  // more than any header line, in either encoding

// Whether `start` (the file's first kFirstLook bytes or the whole file) begins with a protocol
// header, in Windows-1251 or in UTF-8 (which the reader names as the problem).
bool StartsLikeProtocol(std::string_view start) {
  // Each header is tried in both encodings.
  for (const std::string& h :
       {kTestProtocolHeader, kCheckProtocolHeader, Cp1251ToUtf8(kTestProtocolHeader),
        Cp1251ToUtf8(kCheckProtocolHeader)}) {
    // Only the shorter length is compared, so a file shorter than a header still passes when its
    // bytes match that header's beginning and is left to the full reader. An empty `start` would
    // match too.
    const size_t n = std::min(h.size(), start.size());
    if (start.compare(0, n, h, 0, n) == 0) return true;
  }
  return false;
}

}  // namespace

FileReading ReadProtocolPath(const std::string& path) {
  FileReading f;
  f.path = path;
  std::error_code ec;
  // The error code is not checked here; a failing check falls through to the regular-file test,
  // which reports it.
  if (fs::is_directory(path, ec)) {
    f.error = {0, "is a folder (report searches folders; show takes files)"};
    return f;
  }
  if (!fs::is_regular_file(path, ec)) {
    // A device or a pipe could be endless; a protocol is always a plain file.
    f.error = {0, ec ? "cannot be read: " + ec.message() : std::string("is not a regular file")};
    return f;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    f.error = {0, std::string("cannot be read: ") + std::strerror(errno)};
    return f;
  }
  // The first line decides whether the rest is worth reading: a large file that is no
  // protocol (a video renamed .pro) is refused without loading it.
  std::string bytes(kFirstLook, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  // An empty file skips this test and goes on to ReadProtocol, which decides what an empty file
  // means.
  if (!bytes.empty() && !StartsLikeProtocol(bytes)) {
    size_t end = bytes.find("\r\n");
    // Without a CR LF the first line ends at the first lone CR or LF, or at the end of the bytes
    // read when there is neither. find_first_of yields npos then, which the min turns into the
    // size.
    if (end == std::string::npos) end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    // The first line is given back to ReadProtocol with a CR LF, so the refusal carries the
    // reader's own reason for that header. Only the error is kept, and the protocol stays empty.
    f.error = ReadProtocol(bytes.substr(0, end) + "\r\n").error;
    return f;
  }
  // Only after the header check does the rest of the stream get loaded, after the bytes already
  // read.
  bytes.append(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    f.error = {0, std::string("cannot be read: ") + std::strerror(errno)};
    return f;
  }
  ReadResult r = ReadProtocol(bytes);
  f.protocol = std::move(r.protocol);
  f.error = std::move(r.error);
  return f;
}

std::string FormatProtocol(const std::string& path, const ReadProtocolFile& p) {
  std::string s =
      PrintablePath(path) + "\n" +
      (p.kind == ProtocolKind::Testing ? "Протокол тестирования черного ящика № "
                                       : "Протокол проверки гипотезы о черном ящике № ") +
      p.code + ", попыток: " + std::to_string(p.attempts.size()) + "\n\n";
  std::vector<std::vector<std::string>> rows(1);
  rows[0].push_back("№");
  // The header row has one column per input and per output, as many as the box code defines. A
  // code with two inputs and one output gives №, Вход 1, Вход 2, Выход 1.
  for (int k = 1; k <= InputCount(p.code); ++k) rows[0].push_back("Вход " + std::to_string(k));
  for (int k = 1; k <= OutputCount(p.code); ++k) rows[0].push_back("Выход " + std::to_string(k));
  for (size_t n = 0; n < p.attempts.size(); ++n) {
    // Attempts are numbered from 1, and their cells go through Printable so that control bytes in
    // box texts show.
    std::vector<std::string> row = {std::to_string(n + 1)};
    for (const std::string& c : p.attempts[n].in) row.push_back(Printable(c));
    for (const std::string& c : p.attempts[n].out) row.push_back(Printable(c));
    rows.push_back(std::move(row));
  }
  return s + Aligned(rows);
}

int ShowProtocols(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  int status = 0;
  bool first = true;
  for (const std::string& path : paths) {
    const FileReading f = ReadProtocolPath(path);
    if (!f.protocol) {
      err << "vornax-box: " << PrintablePath(path) << ": " << ErrorText(f) << "\n";
      status = 1;
      continue;
    }
    // A blank line goes only between two protocols that were shown, never before the first or
    // after a failed file.
    if (!first) out << "\n";
    first = false;
    out << FormatProtocol(path, *f.protocol);
  }
  return status;
}

std::vector<FileReading> CollectProtocols(const std::vector<std::string>& paths) {
  std::vector<FileReading> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    // Anything that is not a folder, including a path that does not exist, is read directly, and
    // ReadProtocolPath reports what is wrong with it.
    if (!fs::is_directory(path, ec)) {
      files.push_back(ReadProtocolPath(path));
      continue;
    }
    std::vector<std::string> found;
    // Folders that refuse entry are skipped silently rather than ending the search.
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code fileEc;
      // A per-entry status error is ignored, and that entry is skipped.
      if (it->is_regular_file(fileEc) && IsProtocolName(it->path()))
        found.push_back(it->path().string());
    }
    // A failed search adds one error entry for the folder, and the files found before the failure
    // are still read.
    if (ec) {
      FileReading bad;
      bad.path = path;
      bad.error = {0, "the folder cannot be searched: " + ec.message()};
      files.push_back(bad);
    }
    // Sorting the paths gives the same order on each run, whatever order the file system lists
    // entries in.
    std::sort(found.begin(), found.end());
    for (const std::string& p : found) files.push_back(ReadProtocolPath(p));
  }
  return files;
}

// The box column: a teacher's box is named by its code and its name.
static std::string BoxColumn(const std::string& code) {
  const RuntimeBox* box = FindRuntimeBox(code);
  // A code that FindRuntimeBox does not know is shown on its own.
  return box ? code + " «" + box->Name() + "»" : code;
}

std::string FormatReport(const std::vector<FileReading>& files, ReportFormat format) {
  if (format == ReportFormat::Json) {
    // ordered_json keeps the keys in the order they are inserted, so each object reads file, kind,
    // box and so on.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const FileReading& f : files) {
      nlohmann::ordered_json row = {{"file", f.path}};
      if (!f.protocol) {
        row["error"] = {{"line", f.error.line}, {"reason", f.error.reason}};
        all.push_back(row);
        continue;
      }
      const ReadProtocolFile& p = *f.protocol;
      row["kind"] = p.kind == ProtocolKind::Testing ? "testing" : "checking";
      row["box"] = p.code;
      if (const RuntimeBox* box = FindRuntimeBox(p.code)) row["box_name"] = box->Name();
      row["attempts"] = p.attempts.size();
      // Right and wrong figures exist only for checking protocols, and the per-output pair only
      // for boxes with two outputs.
      if (p.kind == ProtocolKind::Checking) {
        const CheckFigures c = FiguresOf(p);
        row["right"] = c.right;
        row["wrong"] = c.wrong;
        if (OutputCount(p.code) == 2)
          row["outputs"] = {{{"right", c.outRight[0]}, {"wrong", c.outWrong[0]}},
                            {{"right", c.outRight[1]}, {"wrong", c.outWrong[1]}}};
        row["final_right_run"] = c.finalRun;
      }
      all.push_back(row);
    }
    // File names are bytes; a name that is not UTF-8 gets replacement characters.
    return all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }

  std::vector<std::vector<std::string>> rows = {{"файл", "вид", "ящик", "попыток", "верно",
                                                 "неверно", "верно 1", "неверно 1", "верно 2",
                                                 "неверно 2", "верно подряд в конце", "ошибка"}};
  for (const FileReading& f : files) {
    // Each row is sized to the header, so empty strings fill the cells that do not apply, such as
    // the figures of a testing protocol.
    std::vector<std::string> row(rows[0].size());
    // Only the table makes control bytes visible; CSV keeps the path as its bytes.
    row[0] = format == ReportFormat::Table ? PrintablePath(f.path) : f.path;
    if (!f.protocol) {
      // A failed file fills only the last column, "ошибка", and the middle columns stay blank.
      row.back() = ErrorText(f);
    } else {
      const ReadProtocolFile& p = *f.protocol;
      row[1] = KindName(p.kind);
      row[2] = BoxColumn(p.code);
      row[3] = std::to_string(p.attempts.size());
      if (p.kind == ProtocolKind::Checking) {
        const CheckFigures c = FiguresOf(p);
        row[4] = std::to_string(c.right);
        row[5] = std::to_string(c.wrong);
        if (OutputCount(p.code) == 2) {
          row[6] = std::to_string(c.outRight[0]);
          row[7] = std::to_string(c.outWrong[0]);
          row[8] = std::to_string(c.outRight[1]);
          row[9] = std::to_string(c.outWrong[1]);
        }
        row[10] = std::to_string(c.finalRun);
      }
    }
    rows.push_back(std::move(row));
  }
  // The report table lets a column grow to 60 columns, wider than the default of 40.
  if (format == ReportFormat::Table) return Aligned(rows, 60);

  // CSV as spreadsheets read it: the byte order mark tells them it is UTF-8.
  std::string csv = "\xEF\xBB\xBF";
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) csv += ',';
      const std::string& v = row[c];
      // A cell is quoted only when it holds a comma, a quote, CR or LF.
      if (v.find_first_of(",\"\r\n") == std::string::npos) {
        csv += v;
      } else {
        csv += '"';
        // Inner quotes are doubled, so a"b becomes "a""b".
        for (const char ch : v) csv += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        csv += '"';
      }
    }
    csv += "\r\n";
  }
  return csv;
}

namespace {

std::string Count(int n, const char* one, const char* few) {
  // The first form is used only for exactly 1 and the second for every other count.
  return std::to_string(n) + " " + (n == 1 ? one : few);
}

std::string GroupTitle(const std::string& code) {
  // kLevels is indexed straight by Level(code), so Level must return 0 to 3, and 0 gives an empty
  // word.
  static const char* kLevels[] = {"", "низкий", "средний", "высокий"};
  return Count(InputCount(code), "вход", "входа") + ", " +
         Count(OutputCount(code), "выход", "выхода") + ", уровень " + kLevels[Level(code)];
}

// A text of a box in guillemets; in Markdown, the signs that would format are escaped.
std::string Quoted(const std::string& utf8, bool markdown) {
  std::string s;
  for (const char c : utf8) {
    // strchr also finds the terminating NUL, so a zero byte would count as a Markdown sign without
    // the explicit check.
    if (markdown && std::strchr("\\`*_[]<>#|~", c) && c != '\0') s += '\\';
    s += c;
  }
  return "«" + s + "»";
}

// One example run through the box now: "«in1», «in2» → «out1», не могу".
std::string ExampleLine(const std::string& code, const KeyExample& ex, bool markdown) {
  const int inputs = InputCount(code), outputs = OutputCount(code);
  // The fixed arrays hold at most three inputs and two outputs, the counts RunRule takes.
  std::string in[3], left;
  for (int i = 0; i < inputs; ++i) {
    // An example with fewer texts than the box has inputs gets empty strings for the missing ones.
    const std::string text = i < static_cast<int>(ex.in.size()) ? ex.in[i] : "";
    if (i) left += ", ";
    left += Quoted(text, markdown);
    std::string bad;
    auto w = Utf8ToCp1251(text, &bad);
    // The quoted inputs so far are kept, followed by what Utf8ToCp1251 could not convert, and the
    // rule is not run.
    if (!w) return left + " — пример нельзя ввести: " + bad;
    in[i] = *w;
  }
  const bool several = AnswerCheckerFor(code) != nullptr;
  // A box that has an answer checker gets a seed fixed by its code before the rule runs, so its
  // example is drawn the same way each time. std::stoul needs the code to begin with digits.
  if (several) SeedRandom(0x5EED0000u + static_cast<uint32_t>(std::stoul(code)));
  bool ne[3] = {false, false, false}, nm[2] = {false, false};
  std::string out[2];
  // The rule is reached by name, and it fills one not-understood flag per input and one cannot
  // flag per output along with the two output texts.
  RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1], in[2]);
  std::string right;
  // Any not-understood input replaces the whole answer with the list of such inputs, for example
  // "не понимаю: вход 1, вход 3".
  for (int i = 0; i < inputs; ++i)
    if (ne[i]) right += (right.empty() ? "не понимаю: вход " : ", вход ") + std::to_string(i + 1);
  if (right.empty()) {
    for (int o = 0; o < outputs; ++o) {
      if (o) right += ", ";
      right += nm[o] ? std::string("не могу") : Quoted(Cp1251ToUtf8(out[o]), markdown);
    }
    // The note follows only when the first output gave an answer.
    if (several && !nm[0]) right += " (один из верных ответов)";
  }
  return left + " → " + right;
}

}  // namespace

std::string DescribeBox(const std::string& code, const BoxKey* key, bool markdown) {
  std::string s;
  const std::string title = "Ящик " + code + " (" + GroupTitle(code) + ")";
  s += markdown ? "### " + title + "\n\n" : title + "\n";
  // A missing key, a null rule or an empty rule all count as not written, and the other texts are
  // not shown then.
  const bool written = key && key->rule && *key->rule;
  if (!written)
    return s + (markdown ? "Описание ещё не написано.\n\n" : "  Описание ещё не написано.\n");
  // para adds nothing for a null or empty text, so absent sections leave no heading.
  auto para = [&](const char* name, const char* text) {
    if (!text || !*text) return;
    s += markdown ? std::string("**") + name + ".** " + text + "\n\n"
                  : std::string("  ") + name + ": " + text + "\n";
  };
  para("Правило", key->rule);
  para("Отказы", key->refusals);
  para("Ответы", key->answers);
  if (!key->examples.empty()) {
    s += markdown ? "**Примеры:**\n\n" : "  Примеры:\n";
    for (const KeyExample& ex : key->examples)
      s += (markdown ? "- " : "    ") + ExampleLine(code, ex, markdown) + "\n";
    if (markdown) s += "\n";
  }
  return s;
}

std::string DescribeAll(const std::function<const BoxKey*(const std::string&)>& keyOf,
                        bool markdown) {
  std::string s = markdown ? "# Ворнакс: ключ к ящикам\n\n" : "";
  std::string group;
  for (const std::string& code : AllCodes()) {
    // A new group heading starts whenever the first three characters of the code change. AllCodes
    // must list the codes of a group together, or that group's heading repeats.
    if (code.substr(0, 3) != group) {
      group = code.substr(0, 3);
      const std::string title = "Группа " + group + ": " + GroupTitle(code);
      // The group title describes the group's first code. In plain text a blank line goes before
      // each group except at the start, and before each box.
      s += markdown ? "## " + title + "\n\n" : (s.empty() ? "" : "\n") + ("== " + title + " ==\n");
    }
    if (!markdown) s += "\n";
    s += DescribeBox(code, keyOf(code), markdown);
  }
  return s;
}

}  // namespace vornax

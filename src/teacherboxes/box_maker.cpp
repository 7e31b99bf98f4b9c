/*
 * Builds a teacher's box from a form (MadeBox): MadeBoxProblems checks the form, MadeBoxText
 * writes it as a Lua file, and ReadMadeBox reads such a file back. The Lua text ends with "--@ "
 * record lines holding the form. ReadMadeBox rebuilds the form from them and accepts it only if
 * MadeBoxText gives back the same text byte for byte; otherwise the file opens as plain Lua.
 * NextFreeCode and FolderBoxCodes choose codes, BoxFileName makes names that IsSafeBoxFileName
 * vets, and SaveMadeBox writes the file after refusing links, non-files and a code already used in
 * the folder. TryAnswer and TryTasks run a loaded box and turn its replies into Russian lines.
 */
#include "teacherboxes/box_maker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <sstream>

#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "boxes/registry.h"
#include "boxes/text1251.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

// Teacher boxes use the numbers 50..99 as the last two digits of a code; NextFreeCode tries them
// in order.
constexpr int kFirstTeacherNumber = 50, kLastTeacherNumber = 99;
// IsSafeBoxFileName allows 4 characters beyond this limit, room for the "_box" that BoxFileName
// may add.
constexpr std::size_t kFileStemLimit = 40;
constexpr std::size_t kTableRowLimit = 500;
constexpr std::size_t kTaskLimit = 200;
constexpr std::size_t kChainLimit = 16;  // as the sandbox's chain()
constexpr std::size_t kNameLimit = 80;
constexpr std::size_t kFolderScanLimit = 1000;  // files looked at for a code already in use
// ReadMadeBox skips the 4 characters of this prefix before splitting the record.
constexpr const char* kRecord = "--@ ";

// Indexed by the RuleWay and TaskWay values in this order: Record writes the word and ReadMadeBox
// maps it back. ReadMadeBox searches only the first three way words, so a "lua" way record never
// sets a way.
const char* const kWayWord[] = {"table", "chain", "pattern", "lua"};
const char* const kTaskWord[] = {"table", "typed", "generator"};

// --- UTF-8 -----------------------------------------------------------------------------------

// The code points of a UTF-8 text; a broken sequence gives U+FFFD and moves on one byte.
std::vector<std::uint32_t> CodePoints(const std::string& s) {
  std::vector<std::uint32_t> cps;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3 and 11110xxx
    // 4. A continuation byte or a byte of 0xF8 and above gives 0. For example, 0xD0 >> 5 is 6, so
    // 0xD0 starts 2 bytes.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      cps.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte keeps its low 7 - len bits. For 0xD0 0xB0: 0xD0 & 0x1F is 0x10, and (0x10 <<
    // 6) | 0x30 gives U+0430.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char d = s[i + k];
      ok = ok && (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    cps.push_back(ok ? cp : 0xFFFD);
    // For example, 0xD0 followed by "A" gives U+FFFD and then "A", because only the lead byte is
    // passed over.
    i += ok ? len : 1;
  }
  return cps;
}

// Latin spelling of a lower-case Russian letter (а..я, ё); nullptr for anything else.
const char* Latin(std::uint32_t cp) {
  static const char* const kLetters[] = {
      "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
      "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
  // The index is the code point minus 0x0430, so U+0436 is index 6, "zh". The two entries holding
  // "" are non-null, so BoxFileName drops those letters instead of treating them as punctuation.
  if (cp >= 0x0430 && cp <= 0x044F) return kLetters[cp - 0x0430];
  if (cp == 0x0451) return "yo";
  return nullptr;
}

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 32 || c == 127) return true;
  return false;
}

// Why a typed text cannot be a box's input or output (Russian), or empty.
std::string TextProblem(const std::string& utf8) {
  std::string bad;
  // Windows-1251 is checked before control characters; the message shows the character that
  // Utf8ToCp1251 put into bad.
  if (!Utf8ToCp1251(utf8, &bad)) return "знак «" + bad + "» ящику не годится (нет в Windows-1251)";
  if (HasControl(utf8)) return "управляющий знак ящику не годится";
  return {};
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  // An all-blank text returns here, before find_last_not_of could be npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The last part is pushed even when empty: "a;" gives two parts and "" gives one empty part, so
  // ParseTaskList counts a trailing ";" as an input.
  parts.push_back(part);
  return parts;
}

// --- the maker's records -----------------------------------------------------------------------

std::string Escape(const std::string& s) {
  // Only %, tab, newline and carriage return are escaped, the characters that would break a
  // tab-separated line. % itself becomes %25, so a literal "%09" typed in a value survives the
  // round trip.
  std::string out;
  for (char c : s) {
    if (c == '%')
      out += "%25";
    else if (c == '\t')
      out += "%09";
    else if (c == '\n')
      out += "%0A";
    else if (c == '\r')
      out += "%0D";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // i + 2 < s.size() makes sure both hex digits exist before they are read.
    if (s[i] == '%' && i + 2 < s.size()) {
      const std::string hex = s.substr(i + 1, 2);
      if (hex == "25" || hex == "09" || hex == "0A" || hex == "0D") {
        // Only the four escapes that Escape writes are decoded; any other % sequence stays as
        // text.
        out += static_cast<char>(std::stoi(hex, nullptr, 16));
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Record(const std::string& key, const std::vector<std::string>& values) {
  // The result is one line: "--@ key", then each value after a tab.
  std::string line = kRecord + key;
  for (const std::string& v : values) line += "\t" + Escape(v);
  return line + "\n";
}

// --- the text ---------------------------------------------------------------------------------

std::string Args(int inputs) {
  static const char* const kNames[] = {"a", "b", "c"};
  std::string args;
  // inputs must be 1..3, the size of kNames. For example, 2 gives "a, b".
  for (int k = 0; k < inputs; ++k) args += std::string(k ? ", " : "") + kNames[k];
  return args;
}

std::string TaskList(const std::vector<TaskInputs>& tasks, int inputs) {
  std::string text = "{";
  for (const TaskInputs& t : tasks) {
    text += " {";
    for (int k = 0; k < inputs; ++k) text += (k ? ", " : "") + LuaQuote(t[k]);
    text += "},";
  }
  // Removes the comma after the last task; an empty list gives "{ }".
  if (!tasks.empty()) text.pop_back();
  return text + " }";
}

const char* WayName(RuleWay way) {
  switch (way) {
    case RuleWay::Table:
      return "таблица";
    case RuleWay::Chain:
      return "цепочка ящиков";
    case RuleWay::Pattern:
      return "готовое правило";
    case RuleWay::Lua:
      return "текст Lua";
  }
  return "";
}

// The rule by table: `lookup` for one input; rows compared in a loop for several (lookup keys
// one text only).
void TableCode(const MadeBox& box, std::string& prelude, std::string& rule) {
  if (box.inputs == 1) {
    rule = "lookup{\n";
    for (const TableRow& row : box.table) {
      // Each key is the row's first input; with two outputs the value is a pair of quoted texts.
      rule += "    [" + LuaQuote(row.in[0]) + "] = ";
      rule += box.outputs == 1 ? LuaQuote(row.out[0])
                               : "{" + LuaQuote(row.out[0]) + ", " + LuaQuote(row.out[1]) + "}";
      rule += ",\n";
    }
    rule += "  }";
    return;
  }
  // With several inputs the rows go into a local table in the prelude, inputs first, then outputs,
  // and the rule function scans them in order.
  prelude =
      "-- Таблица ящика: в каждой строке сначала входы, потом выходы.\n"
      "-- На входы, которых в таблице нет, ящик отвечает «не понимаю».\n"
      "local rows = {\n";
  for (const TableRow& row : box.table) {
    prelude += "  {";
    for (int k = 0; k < box.inputs; ++k) prelude += (k ? ", " : "") + LuaQuote(row.in[k]);
    for (int k = 0; k < box.outputs; ++k) prelude += ", " + LuaQuote(row.out[k]);
    prelude += "},\n";
  }
  prelude += "}\n";
  static const char* const kNames[] = {"a", "b", "c"};
  std::string same, outs;
  // Lua indexes start at 1. With 2 inputs and 1 output, same is "row[1] == a and row[2] == b" and
  // outs is "row[3]".
  for (int k = 0; k < box.inputs; ++k)
    same += std::string(k ? " and " : "") + "row[" + std::to_string(k + 1) + "] == " + kNames[k];
  for (int k = 0; k < box.outputs; ++k)
    outs += std::string(k ? ", " : "") + "row[" + std::to_string(box.inputs + k + 1) + "]";
  rule = "function(" + Args(box.inputs) +
         ")\n"
         "    for _, row in ipairs(rows) do\n"
         "      if " +
         same + " then return " + outs +
         " end\n"
         "    end\n"
         "    ne_ponimayu()   -- таких входов в таблице нет: «не понимаю» на всех входах\n"
         "  end";
}

std::string Comment(const std::string& text) {
  // An empty description adds no line at all.
  return text.empty() ? "" : "-- " + text + "\n";
}

// The code of a box file as its table gives it literally (code = "11150"); empty when the text
// computes it some other way. Enough to see which codes a folder's files take.
std::string LiteralCode(const std::string& text) {
  for (std::size_t at = text.find("code"); at != std::string::npos;
       at = text.find("code", at + 4)) {
    // Skips "code" as the tail of a longer identifier such as "decode" or "my_code".
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
      continue;
    std::size_t i = at + 4;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Only a quoted value of exactly five digits counts. code = "11150" gives "11150"; code =
    // "1115" or a computed value gives nothing.
    if (i + 7 <= text.size() && text[i] == '"' && text[i + 6] == '"') {
      const std::string code = text.substr(i + 1, 5);
      if (std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return code;
    }
  }
  return {};
}

}  // namespace

// --- the description ---------------------------------------------------------------------------

std::string NextFreeCode(int inputs, int outputs, int level,
                         const std::vector<std::string>& taken) {
  // Returns empty for a shape outside 1..3 inputs, 1..2 outputs and levels 1..3, and also when all
  // fifty numbers are taken.
  if (inputs < 1 || inputs > 3 || outputs < 1 || outputs > 2 || level < 1 || level > 3) return {};
  for (int n = kFirstTeacherNumber; n <= kLastTeacherNumber; ++n) {
    const std::string code = MakeBoxCode(inputs, outputs, level, n);
    // A code is free when FindBox finds no box with it and it is not in taken, for example codes
    // that FolderBoxCodes read from the folder.
    if (!FindBox(code) && std::find(taken.begin(), taken.end(), code) == taken.end()) return code;
  }
  return {};
}

std::string BoxFileName(const std::string& name, const std::string& code) {
  std::string stem;
  for (std::uint32_t cp : CodePoints(name)) {
    // Russian and Latin capitals are lowered first, so Latin() and the a..z test see one case; Ё
    // becomes ё.
    if (cp >= 0x0410 && cp <= 0x042F) cp += 0x20;  // А..Я
    if (cp == 0x0401) cp = 0x0451;                 // Ё
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    // Characters that are not kept, spelled out or turned into "_" are dropped. "Ящик №1" gives
    // "yashchik_1".
    if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '-')
      stem += static_cast<char>(cp);
    else if (const char* latin = Latin(cp))
      stem += latin;
    else if (cp == ' ' || cp == '_' || cp == '.' || cp == '\t')
      stem += '_';
  }
  // One "_" between words, none at the ends, no leading "-" (an option to many programs).
  std::string tidy;
  for (char c : stem)
    if (!(c == '_' && (tidy.empty() || tidy.back() == '_'))) tidy += c;
  while (!tidy.empty() && (tidy.back() == '_' || tidy.back() == '-')) tidy.pop_back();
  while (!tidy.empty() && tidy.front() == '-') tidy.erase(0, 1);
  // After the cut to 40 characters the end is trimmed again, so the stem never ends in "_" or "-".
  if (tidy.size() > kFileStemLimit) {
    tidy.resize(kFileStemLimit);
    while (!tidy.empty() && (tidy.back() == '_' || tidy.back() == '-')) tidy.pop_back();
  }
  // A name with nothing usable, for example only punctuation, falls back to "yashchik", plus "_"
  // and the code when there is one.
  if (tidy.empty()) tidy = "yashchik" + (code.empty() ? std::string() : "_" + code);
  // The stem already holds only allowed characters, so a device stem is the only thing that can
  // fail here: "con" becomes "con_box.vbox".
  if (!IsSafeBoxFileName(tidy + ".vbox")) tidy += "_box";  // a device name on Windows
  return tidy + ".vbox";
}

bool IsSafeBoxFileName(const std::string& fileName) {
  const std::string ext = ".vbox";
  // The name must be longer than ".vbox" and at most 49 characters: a 40-character stem, 4 for
  // "_box", and the extension.
  if (fileName.size() <= ext.size() || fileName.size() > kFileStemLimit + 4 + ext.size() ||
      fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  const std::string stem = fileName.substr(0, fileName.size() - ext.size());
  // A leading "-" is refused even though "-" is allowed further on.
  if (stem.front() == '-' || stem.front() == '.') return false;
  for (char c : stem)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  // Names Windows keeps for devices, with any extension.
  static const char* const kDevices[] = {"con", "prn", "aux", "nul"};
  for (const char* d : kDevices)
    if (stem == d) return false;
  // Only four-character stems are refused here, com0..com9 and lpt0..lpt9; "com10" passes.
  if (stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' &&
      stem[3] <= '9')
    return false;
  return true;
}

// --- the rule ------------------------------------------------------------------------------------

std::string ChainAppendProblem(const std::vector<std::string>& chain, const std::string& code) {
  // Checks one code against the chain built so far: the length limit, that the code is known and
  // built in, and that the last box's outputs match its inputs. It returns empty when the code may
  // be appended.
  if (chain.size() >= kChainLimit)
    return "в цепочке не больше " + std::to_string(kChainLimit) + " ящиков";
  const Box* box = FindBox(code);
  if (!box) return "нет ящика с кодом «" + code + "»";
  if (box->runtime)
    return "ящик " + code +
           " — ящик учителя, а цепочка пока собирается только из встроенных ящиков; возьмите "
           "встроенный или соберите правило в Lua через box()";
  if (!chain.empty()) {
    const int outs = OutputCount(chain.back()), ins = InputCount(code);
    if (outs != ins)
      return "у ящика " + chain.back() + " выходов " + std::to_string(outs) + ", а у ящика " +
             code + " входов " + std::to_string(ins) + ": они не стыкуются";
  }
  return {};
}

std::vector<TaskInputs> ParseTaskList(const std::string& text, int inputs,
                                      std::vector<std::string>& problems) {
  std::vector<TaskInputs> tasks;
  // line counts blank lines too, so a problem names the line the teacher sees.
  int line = 0;
  for (const std::string& raw : Split(text, '\n')) {
    ++line;
    if (Trim(raw).empty()) continue;
    const std::vector<std::string> parts = Split(raw, ';');
    // Each non-blank line must split into exactly inputs parts at ";". With 2 inputs, "3; 4" is a
    // task and "3; 4;" gives 3 parts and a problem.
    if (static_cast<int>(parts.size()) != inputs) {
      problems.push_back("задание в строке " + std::to_string(line) + ": нужно входов " +
                         std::to_string(inputs) + " через «;», а их " +
                         std::to_string(parts.size()));
      continue;
    }
    TaskInputs task;
    // Parts are trimmed, so "3 ; 4" and "3;4" give the same task.
    for (int k = 0; k < inputs; ++k) task[k] = Trim(parts[k]);
    tasks.push_back(task);
  }
  return tasks;
}

// Writes the form ParseTaskList reads back: the inputs joined by "; ", one task per line.
std::string TaskListText(const std::vector<TaskInputs>& tasks, int inputs) {
  std::string text;
  for (const TaskInputs& t : tasks) {
    for (int k = 0; k < inputs; ++k) text += (k ? "; " : "") + t[k];
    text += "\n";
  }
  return text;
}

std::vector<std::string> MadeBoxProblems(const MadeBox& box) {
  std::vector<std::string> problems;
  auto add = [&](std::string p) { problems.push_back(std::move(p)); };
  // A Lua box is checked only for being non-empty and within kBoxFileSizeLimit; the shape, code
  // and table checks below apply to the other ways.
  if (box.way == RuleWay::Lua) {
    if (Trim(box.lua).empty()) add("текст ящика пуст");
    if (box.lua.size() > kBoxFileSizeLimit) add("текст ящика больше 256 КБ");
    return problems;
  }
  if (box.inputs < 1 || box.inputs > 3) add("входов бывает от 1 до 3");
  if (box.outputs < 1 || box.outputs > 2) add("выходов бывает 1 или 2");
  if (box.level < 1 || box.level > 3) add("уровень бывает от 1 до 3");
  // Stops after shape errors, since the code group and the table, chain and task checks below
  // depend on inputs and outputs.
  if (!problems.empty()) return problems;
  if (Trim(box.name).empty()) add("у ящика нет названия");
  if (CodePoints(box.name).size() > kNameLimit)
    add("название длиннее " + std::to_string(kNameLimit) + " знаков");
  if (HasControl(box.name) || HasControl(box.description))
    add("в названии и описании не бывает переводов строки и управляющих знаков");
  // group is the first three digits of a code of this shape, taken from MakeBoxCode with the
  // number 0.
  const std::string group = MakeBoxCode(box.inputs, box.outputs, box.level, 0).substr(0, 3);
  // The code must be five digits that start with group and end in 50..99. For example, with group
  // "111", "11150" passes and "11149" does not.
  if (box.code.size() != 5 || box.code.compare(0, 3, group) != 0 ||
      !std::all_of(box.code.begin(), box.code.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(box.code.substr(3)) < kFirstTeacherNumber)
    add("код ящика — " + group + " и номер от 50 до 99, а не «" + box.code + "»");
  else if (const Box* b = FindBox(box.code); b && !b->runtime)
    add("код " + box.code + " — у встроенного ящика");

  switch (box.way) {
    case RuleWay::Table: {
      if (box.table.empty()) add("в таблице нет ни одной строки");
      if (box.table.size() > kTableRowLimit)
        add("в таблице больше " + std::to_string(kTableRowLimit) + " строк");
      // A repeated input tuple is reported on the later row; rows past kTableRowLimit are not
      // checked.
      std::set<TaskInputs> seen;
      for (std::size_t r = 0; r < box.table.size() && r < kTableRowLimit; ++r) {
        const TableRow& row = box.table[r];
        const std::string at = "строка " + std::to_string(r + 1) + " таблицы: ";
        for (int k = 0; k < box.inputs; ++k)
          if (std::string p = TextProblem(row.in[k]); !p.empty()) add(at + p);
        for (int k = 0; k < box.outputs; ++k)
          if (std::string p = TextProblem(row.out[k]); !p.empty()) add(at + p);
        TaskInputs key;
        for (int k = 0; k < box.inputs; ++k) key[k] = row.in[k];
        if (!seen.insert(key).second) add(at + "такие входы уже есть выше: ответ был бы неясен");
      }
      break;
    }
    case RuleWay::Chain: {
      if (box.chain.empty()) add("в цепочке нет ни одного ящика");
      for (std::size_t i = 0; i < box.chain.size(); ++i) {
        // Each box is checked against the boxes before it, as if appended one at a time; the first
        // problem ends the check because later links depend on it.
        const std::vector<std::string> before(box.chain.begin(), box.chain.begin() + i);
        if (std::string p = ChainAppendProblem(before, box.chain[i]); !p.empty()) {
          add(p);
          return problems;
        }
      }
      if (box.chain.empty()) break;
      // The ends must then fit the new box: the first box's inputs and the last box's outputs.
      if (InputCount(box.chain.front()) != box.inputs)
        add("у первого ящика цепочки, " + box.chain.front() + ", входов " +
            std::to_string(InputCount(box.chain.front())) + ", а у нового ящика " +
            std::to_string(box.inputs));
      if (OutputCount(box.chain.back()) != box.outputs)
        add("у последнего ящика цепочки, " + box.chain.back() + ", выходов " +
            std::to_string(OutputCount(box.chain.back())) + ", а у нового ящика " +
            std::to_string(box.outputs));
      break;
    }
    case RuleWay::Pattern: {
      const BoxPattern* p = FindPattern(box.pattern);
      if (!p) {
        add("готовое правило не выбрано");
        break;
      }
      // The chosen pattern must have the form's exact shape before its values are checked.
      if (p->inputs != box.inputs || p->outputs != box.outputs)
        add("правило «" + std::string(p->title) + "» — для ящика с " + std::to_string(p->inputs) +
            (p->inputs == 1 ? " входом" : " входами") + " и " + std::to_string(p->outputs) +
            (p->outputs == 1 ? " выходом" : " выходами"));
      if (std::string why = PatternValuesProblem(*p, box.patternValues); !why.empty()) add(why);
      break;
    }
    case RuleWay::Lua:
      break;
  }

  // Task ways are tied to rule ways: table inputs only for a table rule and a generator only for a
  // pattern rule.
  switch (box.tasks) {
    case TaskWay::TableInputs:
      if (box.way != RuleWay::Table) add("задания из таблицы бывают только у ящика по таблице");
      break;
    case TaskWay::Generator:
      if (box.way != RuleWay::Pattern)
        add("задания сами придумывает только готовое правило: впишите их списком");
      break;
    case TaskWay::Typed:
      if (box.typedTasks.empty()) add("в списке заданий нет ни одного");
      if (box.typedTasks.size() > kTaskLimit) add("заданий больше " + std::to_string(kTaskLimit));
      // Typed tasks are checked only up to kTaskLimit, and only in the slots the box's inputs use.
      for (std::size_t t = 0; t < box.typedTasks.size() && t < kTaskLimit; ++t)
        for (int k = 0; k < box.inputs; ++k)
          if (std::string p = TextProblem(box.typedTasks[t][k]); !p.empty())
            add("задание " + std::to_string(t + 1) + ": " + p);
      break;
  }
  return problems;
}

std::string MadeBoxText(const MadeBox& box) {
  // A Lua box is written exactly as typed, with no header and no records.
  if (box.way == RuleWay::Lua) return box.lua;
  std::string prelude, rule, tasks, about;
  switch (box.way) {
    case RuleWay::Table:
      TableCode(box, prelude, rule);
      about = box.inputs == 1
                  ? "Правило — таблица: слева в квадратных скобках то, что вводит ученик, справа — "
                    "ответ ящика.\n-- На любой другой вход ящик скажет «не понимаю»."
                  : "Правило — таблица (ниже). На любые другие входы ящик скажет «не понимаю».";
      break;
    case RuleWay::Chain: {
      rule = "chain(";
      for (std::size_t i = 0; i < box.chain.size(); ++i)
        rule += (i ? ", " : "") + LuaQuote(box.chain[i]);
      rule += ")";
      about =
          "Правило — цепочка встроенных ящиков: выходы каждого становятся входами следующего.\n"
          "-- Если откажет любой ящик цепочки, откажет и вся цепочка.";
      break;
    }
    case RuleWay::Pattern: {
      // Relies on a pattern that FindPattern knows, which MadeBoxProblems checks; the text is
      // meant to be written only for a form without problems.
      const BoxPattern& p = *FindPattern(box.pattern);
      const PatternLua lua = PatternCode(p, box.patternValues);
      prelude = lua.prelude;
      rule = lua.rule;
      tasks = lua.tasks;
      about = std::string("Правило — готовое «") + p.title + "», например " + p.about +
              ".\n-- Числа и буквы правила — в переменных ниже: их можно поменять.";
      break;
    }
    case RuleWay::Lua:
      break;
  }
  std::string tasksAbout;
  // Generator keeps the tasks that PatternCode set; the other two task ways overwrite tasks.
  switch (box.tasks) {
    case TaskWay::TableInputs: {
      std::vector<TaskInputs> inputs;
      // TableInputs turns the rows' inputs into the task list, in table order.
      for (const TableRow& row : box.table) inputs.push_back(row.in);
      tasks = TaskList(inputs, box.inputs);
      tasksAbout = "входы из таблицы";
      break;
    }
    case TaskWay::Typed:
      tasks = TaskList(box.typedTasks, box.inputs);
      tasksAbout = "список";
      break;
    case TaskWay::Generator:
      tasksAbout = "их придумывает функция (random_word() — случайное слово)";
      break;
  }

  std::string text = "-- " + box.name + ": ящик сделан в конструкторе ящиков (" + WayName(box.way) +
                     ").\n" + Comment(box.description) + "-- " + about + "\n";
  if (!prelude.empty()) text += "\n" + prelude;
  text += "\nreturn {\n";
  text += "  code = " + LuaQuote(box.code) + ",   -- входы, выходы, уровень, номер 50..99\n";
  text += "  name = " + LuaQuote(box.name) + ",\n";
  text += "  description = " + LuaQuote(box.description) + ",\n";
  text += "  inputs = " + std::to_string(box.inputs) +
          ", outputs = " + std::to_string(box.outputs) + ", level = " + std::to_string(box.level) +
          ",\n";
  text += "  rule = " + rule + ",\n";
  text += "  -- Задания для проверки гипотезы: " + tasksAbout + ".\n";
  text += "  tasks = " + tasks + ",\n";
  text += "}\n";

  // The form as it was, for the maker to open again.
  text +=
      "\n-- Записи конструктора ящиков: по ним он откроет этот ящик снова. Если править текст\n"
      "-- выше вручную, конструктор откроет файл как текст Lua.\n";
  // The records repeat the whole form, including all three input slots and both output slots of
  // every row and typed task, so ReadMadeBox can rebuild it exactly.
  text += Record("shape", {std::to_string(box.inputs), std::to_string(box.outputs),
                           std::to_string(box.level)});
  text += Record("code", {box.code});
  text += Record("name", {box.name});
  text += Record("description", {box.description});
  text += Record("way", {kWayWord[static_cast<int>(box.way)]});
  for (const TableRow& row : box.table)
    text += Record("row", {row.in[0], row.in[1], row.in[2], row.out[0], row.out[1]});
  // An empty chain writes no chain record.
  if (!box.chain.empty()) text += Record("chain", box.chain);
  if (box.way == RuleWay::Pattern) {
    std::vector<std::string> values{box.pattern};
    values.insert(values.end(), box.patternValues.begin(), box.patternValues.end());
    text += Record("pattern", values);
  }
  text += Record("tasks", {kTaskWord[static_cast<int>(box.tasks)]});
  if (box.tasks == TaskWay::Typed)
    for (const TaskInputs& t : box.typedTasks) text += Record("task", {t[0], t[1], t[2]});
  return text;
}

OpenedBox ReadMadeBox(const std::string& text) {
  OpenedBox opened;
  // The result starts as a Lua box holding the whole text, and stays so unless the records rebuild
  // the form exactly.
  opened.box.way = RuleWay::Lua;
  opened.box.lua = text;
  MadeBox box;
  bool way = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with(kRecord)) continue;
    // substr(4) strips "--@ ". Values are split on tabs and then unescaped, which works because
    // Escape left no tab inside a value.
    std::vector<std::string> f = Split(line.substr(4), '\t');
    for (std::string& v : f) v = Unescape(v);
    // Split always yields at least one part, so f[0] exists even for a bare "--@ " line.
    const std::string key = f[0];
    f.erase(f.begin());
    // number reads a single digit 0..9; anything else gives 0, which MadeBoxProblems then rejects
    // as a shape.
    auto number = [&](std::size_t i) {
      return i < f.size() && f[i].size() == 1 && f[i][0] >= '0' && f[i][0] <= '9' ? f[i][0] - '0'
                                                                                  : 0;
    };
    if (key == "shape" && f.size() == 3) {
      box.inputs = number(0);
      box.outputs = number(1);
      box.level = number(2);
    } else if (key == "code" && f.size() == 1) {
      box.code = f[0];
    } else if (key == "name" && f.size() == 1) {
      box.name = f[0];
    } else if (key == "description" && f.size() == 1) {
      box.description = f[0];
    } else if (key == "way" && f.size() == 1) {
      // Only table, chain and pattern set way; without such a record the text stays Lua.
      for (int w = 0; w < 3; ++w)
        if (f[0] == kWayWord[w]) {
          box.way = static_cast<RuleWay>(w);
          way = true;
        }
    } else if (key == "row" && f.size() == 5) {
      box.table.push_back({{f[0], f[1], f[2]}, {f[3], f[4]}});
    } else if (key == "chain") {
      box.chain = f;
    } else if (key == "pattern" && !f.empty()) {
      box.pattern = f[0];
      box.patternValues.assign(f.begin() + 1, f.end());
    } else if (key == "tasks" && f.size() == 1) {
      for (int t = 0; t < 3; ++t)
        if (f[0] == kTaskWord[t]) box.tasks = static_cast<TaskWay>(t);
    } else if (key == "task" && f.size() == 3) {
      box.typedTasks.push_back({f[0], f[1], f[2]});
    }
  }
  // Only a text the maker would write again word for word opens in the form: anything edited
  // by hand stays the teacher's Lua.
  if (way && MadeBoxProblems(box).empty() && MadeBoxText(box) == text) {
    opened.box = std::move(box);
    opened.byMaker = true;
  }
  return opened;
}

// --- trying and checking -------------------------------------------------------------------------

std::shared_ptr<TeacherBox> TryMadeText(const std::string& text, const std::string& fileName,
                                        std::vector<BoxProblem>& problems) {
  return LoadBoxText(text, fileName, problems);
}

std::string TryAnswer(TeacherBox& box, const TaskInputs& in) {
  std::array<std::string, 3> w;
  // Inputs are converted to Windows-1251 before the call; a character it cannot hold ends the try
  // with a message naming that input.
  for (int k = 0; k < box.Inputs(); ++k) {
    std::string bad;
    std::optional<std::string> t = Utf8ToCp1251(in[k], &bad);
    if (!t) return "вход " + std::to_string(k + 1) + ": знак «" + bad + "» ящику не годится";
    w[k] = *t;
  }
  const BoxReply reply = box.Call(w);
  std::string answer;
  // Input refusals take precedence: if any input gets "не понимаю", the outputs are not shown.
  for (int k = 0; k < box.Inputs(); ++k)
    if (reply.ne[k])
      answer += std::string(answer.empty() ? "" : ", ") + "не понимаю (вход " +
                std::to_string(k + 1) + ")";
  if (answer.empty()) {
    for (int k = 0; k < box.Outputs(); ++k) {
      // Outputs are joined with " | "; each is the quoted value or a refusal for that output.
      answer += k ? " | " : "";
      answer += reply.nmog[k] ? "не могу (выход " + std::to_string(k + 1) + ")"
                              : "«" + Cp1251ToUtf8(reply.out[k]) + "»";
    }
  }
  // A problem the box reported is appended after the answer, with its line when the line is above
  // 0.
  if (reply.problem) {
    const BoxProblem& p = *reply.problem;
    answer += " — " + (p.line > 0 ? "строка " + std::to_string(p.line) + ": " : "") + p.text;
  }
  return answer;
}

std::vector<std::string> TryTasks(TeacherBox& box, int count) {
  std::vector<std::string> lines;
  // Draws count tasks; a task that fails to draw gives a line with its problem, and the loop goes
  // on.
  for (int i = 0; i < count; ++i) {
    const BoxTask task = box.DrawTask();
    if (task.problem) {
      const BoxProblem& p = *task.problem;
      lines.push_back("задание не вышло: " +
                      (p.line > 0 ? "строка " + std::to_string(p.line) + ": " : "") + p.text);
      continue;
    }
    TaskInputs in;
    std::string line;
    for (int k = 0; k < box.Inputs(); ++k) {
      // Drawn inputs come back in Windows-1251 and are turned into UTF-8, because TryAnswer
      // expects UTF-8 and converts them again.
      in[k] = Cp1251ToUtf8(task.in[k]);
      line += (k ? ", " : "") + ("«" + in[k] + "»");
    }
    lines.push_back(line + " → " + TryAnswer(box, in));
  }
  return lines;
}

BoxCheck CheckMadeText(const std::string& text, const std::string& fileName) {
  BoxCheck check;
  check.file = fileName;
  // If loading fails, only the load problems come back; otherwise the result is CheckBox's own,
  // not the check prepared here.
  if (auto box = TryMadeText(text, fileName, check.problems)) return CheckBox(*box);
  return check;
}

int FirstProblemLine(const std::vector<BoxProblem>& problems) {
  // Returns 0 when no problem carries a line number.
  for (const BoxProblem& p : problems)
    if (p.line > 0) return p.line;
  return 0;
}

// --- saving ------------------------------------------------------------------------------------

fs::path ClassBoxFolder(const fs::path& classFolder) {
  // Both helpers take the first folder that BoxFolders lists when given only that one location.
  return BoxFolders(classFolder, {}, {}).front();
}

fs::path OwnBoxFolder(const fs::path& userDataDir) {
  return BoxFolders(std::nullopt, userDataDir, {}).front();
}

std::vector<std::string> FolderBoxCodes(const fs::path& folder) {
  std::vector<std::string> codes;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // Looks at up to kFolderScanLimit entries, stops at the first iteration error, and keeps only
  // codes LiteralCode finds; files whose code is computed are not counted.
  for (std::size_t n = 0; !ec && it != end && n < kFolderScanLimit; it.increment(ec), ++n) {
    if (it->path().extension() != ".vbox" || !it->is_regular_file(ec)) continue;
    std::vector<BoxProblem> ignored;
    if (auto text = ReadBoxFile(it->path(), ignored))
      if (std::string code = LiteralCode(*text); !code.empty()) codes.push_back(code);
  }
  return codes;
}

SaveOutcome SaveMadeBox(const fs::path& folder, const std::string& fileName,
                        const std::string& code, const std::string& text, bool replace) {
  SaveOutcome outcome;
  const fs::path target = folder / fileName;
  auto fail = [&](std::string reason) {
    outcome.result.path = target;
    outcome.result.reason = std::move(reason);
    return outcome;
  };
  // The file name is checked before anything on disk is touched.
  if (!IsSafeBoxFileName(fileName))
    return fail("имя файла «" + fileName +
                "» не годится: только латинские буквы, цифры, «_» и «-»");
  std::error_code ec;
  // The folder is written only where it is: a link put in place of it could lead anywhere.
  if (fs::is_symlink(folder, ec))
    return fail("папка ящиков — ссылка на другое место; ящик туда не записан");
  // A missing folder is created together with its parents.
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return fail("папку не создать: " + ec.message());
  }
  if (!fs::is_directory(folder, ec)) return fail("это не папка");

  // Another file of that folder with the same code: both would be left out at the next start.
  fs::directory_iterator it(folder, ec), end;
  // Skips the file being saved, entries that are not .vbox, and links. A file with the same code
  // elsewhere in the folder refuses the save, even with replace.
  for (std::size_t n = 0; !ec && it != end && n < kFolderScanLimit; it.increment(ec), ++n) {
    const fs::path other = it->path();
    if (other.filename() == fileName || other.extension() != ".vbox" || !it->is_regular_file(ec) ||
        it->is_symlink(ec))
      continue;
    std::vector<BoxProblem> ignored;
    const auto otherText = ReadBoxFile(other, ignored);
    if (otherText && LiteralCode(*otherText) == code)
      return fail("в папке уже есть ящик с кодом " + code + " — файл «" +
                  other.filename().string() + "»: возьмите другой код");
  }

  // symlink_status looks at the name itself, so a link there counts as existing and is not
  // followed.
  const fs::file_status status = fs::symlink_status(target, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status) && !fs::is_symlink(status))
      return fail("на месте файла — не файл");
    // Without replace nothing is written. outcome.exists and a message naming the old file's code,
    // when LiteralCode finds one, go back to the caller; a link's target is not read.
    if (!replace) {
      std::vector<BoxProblem> ignored;
      const auto oldText =
          fs::is_regular_file(status) ? ReadBoxFile(target, ignored) : std::nullopt;
      const std::string oldCode = oldText ? LiteralCode(*oldText) : std::string();
      outcome.exists = true;
      outcome.existing = "файл «" + fileName + "» уже есть" +
                         (oldCode.empty() ? std::string()
                          : oldCode == code ? " (это ящик " + oldCode + ", его прежний текст)"
                                            : " (в нём ящик " + oldCode + ")");
      outcome.result.path = target;
      outcome.result.reason = outcome.existing;
      return outcome;
    }
  }
  // A link at the name is replaced, never followed: nothing is written outside the folder.
  outcome.result = WriteFileInPlace(target, text);
  return outcome;
}

}  // namespace vornax

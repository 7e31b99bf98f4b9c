// The teacher's key: every box described, its examples run through the box now.
#include <cstring>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"
#include "boxkeys/box_key.h"

namespace vornax {

namespace {

// Only n == 1 takes the singular form, so Count(2, "вход", "входа") gives "2 входа".
std::string Count(int n, const char* one, const char* few) {
  return std::to_string(n) + " " + (n == 1 ? one : few);
}

std::string GroupTitle(const std::string& code) {
  static const char* kLevels[] = {"", "низкий", "средний", "высокий"};
  // kLevels maps levels 1 to 3. For example, two inputs, one output and level 2 give "2 входа, 1
  // выход, уровень средний".
  return Count(InputCount(code), "вход", "входа") + ", " +
         Count(OutputCount(code), "выход", "выхода") + ", уровень " + kLevels[Level(code)];
}

// A text of a box in guillemets; in Markdown, the signs that would format are escaped.
std::string Quoted(const std::string& utf8, bool markdown) {
  std::string s;
  for (const char c : utf8) {
    // strchr also matches the terminating NUL, which is why c != '\0' is tested. Bytes of
    // multi-byte UTF-8 letters are never in the set.
    if (markdown && std::strchr("\\`*_[]<>#|~", c) && c != '\0') s += '\\';
    s += c;
  }
  return "«" + s + "»";
}

// One example run through the box now: "«in1», «in2» → «out1», не могу".
std::string ExampleLine(const std::string& code, const KeyExample& ex, bool markdown) {
  const int inputs = InputCount(code), outputs = OutputCount(code);
  std::string in[3], left;
  for (int i = 0; i < inputs; ++i) {
    // An example with fewer inputs than the box has gets empty text for the rest.
    const std::string text(i < static_cast<int>(ex.in.size()) ? ex.in[i] : "");
    if (i) left += ", ";
    left += Quoted(text, markdown);
    std::string bad;
    auto w = Utf8ToCp1251(text, &bad);
    // A text Windows-1251 cannot hold ends the line with the reason; the box is not run.
    if (!w) return left + " — пример нельзя ввести: " + bad;
    in[i] = *w;
  }
  const bool several = AnswerCheckerFor(code) != nullptr;
  // The seed is 0x5EED0000 plus the numeric code, so each such box draws the same answer on every
  // run.
  if (several) SeedRandom(0x5EED0000u + static_cast<uint32_t>(std::stoul(code)));
  bool ne[3] = {false, false, false}, nm[2] = {false, false};
  std::string out[2];
  // All three input and two output slots are passed whatever the box's counts; the unused ones
  // stay empty and false.
  RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1], in[2]);
  std::string right;
  for (int i = 0; i < inputs; ++i)
    if (ne[i]) right += (right.empty() ? "не понимаю: вход " : ", вход ") + std::to_string(i + 1);
  // Any not-understood input replaces the outputs, giving for example "не понимаю: вход 1, вход
  // 3".
  if (right.empty()) {
    for (int o = 0; o < outputs; ++o) {
      if (o) right += ", ";
      right += nm[o] ? std::string(kCannot) : Quoted(Cp1251ToUtf8(out[o]), markdown);
    }
    if (several && !nm[0]) right += " (один из верных ответов)";
  }
  return left + " → " + right;
}

}  // namespace

std::string DescribeBox(const std::string& code, const BoxKey* key, bool markdown) {
  std::string s;
  const std::string title = "Ящик " + code + " (" + GroupTitle(code) + ")";
  s += markdown ? "### " + title + "\n\n" : title + "\n";
  // A missing key, or one with a null or empty rule, counts as not written, whatever examples it
  // has.
  const bool written = key && key->rule && *key->rule;
  if (!written)
    return s + (markdown ? "Описание ещё не написано.\n\n" : "  Описание ещё не написано.\n");
  auto para = [&](const char* name, const char* text) {
    // Null or empty sections are skipped, so a key whose answers is nullptr prints no "Ответы"
    // paragraph.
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
    // A group heading is written whenever the code's first three characters differ from those of
    // the code before it.
    if (code.substr(0, 3) != group) {
      group = code.substr(0, 3);
      const std::string title = "Группа " + group + ": " + GroupTitle(code);
      // In plain text every group heading but the first is preceded by a blank line.
      s += markdown ? "## " + title + "\n\n" : (s.empty() ? "" : "\n") + ("== " + title + " ==\n");
    }
    // In plain text a blank line also precedes every box.
    if (!markdown) s += "\n";
    s += DescribeBox(code, keyOf(code), markdown);
  }
  return s;
}

}  // namespace vornax

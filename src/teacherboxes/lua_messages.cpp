#include "teacherboxes/lua_messages.h"

#include <string_view>
#include <vector>

namespace vornax {

namespace {

struct Rule {
  const char* english;  // the whole message as Lua words it; {} stands for any text
  const char* russian;  // with $1, $2… for the texts the {} stood for
};

// Lua's own runtime and syntax messages, most common first. A name Lua quotes 'so' is shown
// «so»; the parts (a nil value, global 'f', near '=') are put into Russian by kParts.
constexpr Rule kRules[] = {
    {"attempt to load a binary chunk{}", "нужен текст Lua, а не байт-код (binary chunk)"},
    {"attempt to call a {}", "попытка вызвать $1 — это не функция"},
    {"attempt to index a {}", "попытка взять поле у $1"},
    {"attempt to perform arithmetic on a {}", "арифметика с $1"},
    {"attempt to concatenate a {}", "склейка (..) с $1"},
    {"attempt to get length of a {}", "длина (#) у $1"},
    {"attempt to do bitwise operation on a {}", "битовая операция с $1"},
    {"attempt to compare two {} values", "сравнение двух значений типа $1"},
    {"attempt to compare {} with {}", "сравнение $1 с $2"},
    {"attempt to perform 'n//0'", "целочисленное деление на ноль (n//0)"},
    {"attempt to perform 'n%%0'", "остаток от деления на ноль (n%0)"},
    {"attempt to assign to const variable '{}'", "переменная «$1» — константа"},
    {"bad argument #{} to '{}' ({})", "неверный аргумент №$1 функции «$2» ($3)"},
    {"bad argument #{} to '{}'", "неверный аргумент №$1 функции «$2»"},
    {"number has no integer representation", "число не целое"},
    {"table index is nil", "ключ таблицы — nil"},
    {"table index is NaN", "ключ таблицы — не число (NaN)"},
    {"{}stack overflow{}", "слишком глубокая рекурсия (переполнение стека)"},
    {"string length overflow", "слишком длинный текст"},
    {"not enough memory", "не хватает памяти"},
    {"error in error handling", "ошибка в обработчике ошибки"},
    {"'for' {} value must be a number", "в цикле for нужно число"},
    {"'for' step is zero", "шаг цикла for равен нулю"},
    {"invalid value (at index {}) in table for 'concat'",
     "table.concat: в таблице на месте $1 не текст и не число"},
    {"wrong number of arguments to '{}'", "неверное число аргументов у «$1»"},
    {"position out of bounds", "место вне таблицы"},
    {"malformed pattern ({})", "неверный образец ($1)"},
    {"invalid capture index{}", "неверный номер захвата в образце"},
    {"invalid pattern capture", "неверный захват в образце"},
    {"unfinished capture", "незакрытый захват в образце"},
    {"pattern too complex", "слишком сложный образец"},
    {"missing '[' after '%f' in pattern", "в образце после %f нужна «[»"},
    {"unexpected symbol near {}", "непонятный знак рядом с $1"},
    {"'{}' expected (to close '{}' at line {}) near {}",
     "нужно «$1» (чтобы закрыть «$2» из строки $3) рядом с $4"},
    {"'{}' expected near {}", "нужно «$1» рядом с $2"},
    {"<name> expected near {}", "нужно имя рядом с $1"},
    {"<eof> expected near {}", "лишнее рядом с $1: файл должен здесь кончиться"},
    {"unfinished string near {}", "незакрытая строка рядом с $1"},
    {"unfinished long {}", "незакрытая длинная строка или комментарий"},
    {"malformed number near {}", "неверное число рядом с $1"},
    {"syntax error near {}", "синтаксическая ошибка рядом с $1"},
    {"function arguments expected near {}", "нужны аргументы функции рядом с $1"},
    {"invalid escape sequence {}", "неверная escape-последовательность $1"},
    {"decimal escape too large near {}", "слишком большой код знака рядом с $1"},
    {"UTF-8 value too large near {}", "слишком большой код UTF-8 рядом с $1"},
    {"break outside a loop{}", "break вне цикла"},
    {"no visible label '{}' for goto{}", "нет метки «$1» для goto"},
    {"too many local variables{}", "слишком много локальных переменных"},
    {"control structure too long{}", "слишком длинный блок"},
    {"chunk has too many syntax levels", "слишком глубокая вложенность"},
};

// The parts of a message: what a value was and where it came from.
constexpr Rule kParts[] = {
    {"{} expected, got no value", "нужно $1, а ничего не дано"},
    {"{} expected, got {}", "нужно $1, а дано $2"},
    {"{} value (global '{}')", "$1 (глобальная переменная «$2»)"},
    {"{} value (local '{}')", "$1 (локальная переменная «$2»)"},
    {"{} value (field '{}')", "$1 (поле «$2»)"},
    {"{} value (method '{}')", "$1 (метод «$2»)"},
    {"{} value (upvalue '{}')", "$1 (внешняя переменная «$2»)"},
    {"{} value (constant '{}')", "$1 (константа «$2»)"},
    {"{} value", "$1"},
    {"value expected", "нужно значение"},
    {"number has no integer representation", "число не целое"},
    {"out of range", "вне допустимого"},
    {"invalid option '{}'", "неверный вариант «$1»"},
    {"<eof>", "концом файла"},
};

// `text` read by `pattern`: each {} takes the text up to the next literal piece's first
// occurrence (the last {} up to the literal end). The texts taken go to `parts`.
bool Match(std::string_view text, std::string_view pattern, std::vector<std::string>& parts) {
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0;;) {
    const std::size_t hole = pattern.find("{}", at);
    pieces.push_back(pattern.substr(at, hole == std::string_view::npos ? hole : hole - at));
    if (hole == std::string_view::npos) break;
    at = hole + 2;
  }
  parts.clear();
  if (pieces.size() == 1) return text == pattern;
  if (text.substr(0, pieces[0].size()) != pieces[0]) return false;
  std::size_t at = pieces[0].size();
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    std::size_t found;
    if (i + 1 == pieces.size()) {
      if (text.size() < at + piece.size() || text.substr(text.size() - piece.size()) != piece)
        return false;
      found = text.size() - piece.size();
    } else {
      found = text.find(piece, at);
      if (found == std::string_view::npos) return false;
    }
    parts.emplace_back(text.substr(at, found - at));
    at = found + piece.size();
  }
  return true;
}

// `russian` with $1, $2… replaced by `parts`, each passed through `part`.
template <typename Part>
std::string Fill(const char* russian, const std::vector<std::string>& parts, Part part) {
  std::string out;
  for (const char* c = russian; *c; ++c) {
    const auto k = static_cast<std::size_t>(c[1] - '1');
    if (*c == '$' && c[1] >= '1' && c[1] <= '9' && k < parts.size()) {
      out += part(parts[k]);
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// A part in Russian, or as it was when no rule knows it; 'x' becomes «x».
std::string TranslatePart(const std::string& part) {
  std::vector<std::string> inner;
  for (const Rule& rule : kParts)
    if (Match(part, rule.english, inner))
      return Fill(rule.russian, inner, [](const std::string& s) { return s; });
  if (part.size() >= 2 && part.front() == '\'' && part.back() == '\'')
    return "«" + part.substr(1, part.size() - 2) + "»";
  return part;
}

}  // namespace

std::string RussianLuaMessage(const std::string& message) {
  if (message.size() > 2000) return "ошибка Lua (слишком длинное сообщение)";
  std::vector<std::string> parts;
  for (const Rule& rule : kRules)
    if (Match(message, rule.english, parts)) return Fill(rule.russian, parts, TranslatePart);
  // Not one of Lua's own messages that we know: a text with Russian letters is the box's own
  // error("…") or one of our helpers'; anything else keeps its words after a Russian lead.
  for (unsigned char c : message)
    if (c == 0xD0 || c == 0xD1) return message;  // the lead byte of a Cyrillic letter
  return "ошибка Lua: " + message;
}

}  // namespace vornax

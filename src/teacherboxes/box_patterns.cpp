/*
 * Keeps the catalogue of ready rules a teacher can pick, checks the values typed for their
 * parameters, and turns a pattern plus its values into Lua text. Each pattern in AllPatterns is
 * tied to its Lua snippets in kCode only by the shared id string. PatternCode writes one local per
 * parameter, then the pattern's helper code, and hands back the rule and task-generator functions.
 * PatternValuesProblem is the check to run on the values beforehand, since Local quietly writes 0
 * for a number that does not read and skips places that do not read.
 */
#include "teacherboxes/box_patterns.h"

#include <algorithm>
#include <cstdio>

#include "boxes/text1251.h"

namespace vornax {

namespace {

using Kind = PatternParam::Kind;

// ParsePlaces refuses more places than this, so a "pick" rule takes at most 8 letters.
constexpr int kMostPlaces = 8;  // letters taken by "pick"

// The Russian alphabet as the shift and sort rules count it: ё after е, я followed by а.
constexpr const char* kAlphabetLua = "local alphabet = \"абвгдеёжзийклмнопрстуфхцчшщъыьэюя\"\n";

// Made at the first use, not at the start of every program that links the maker (the
// student's too).
const std::vector<BoxPattern>& AllPatterns() {
  // A function-local static is built on the first call only, and C++ makes that first build safe
  // across threads. Each parameter row gives its key, label, kind and a min/max pair: for Number
  // it bounds the value, for Places it bounds each place, for Text max is the longest length in
  // Windows-1251 characters, and for Letter both are unused zeros. Every id here needs a matching
  // kCode entry, or PatternCode leaves the rule empty.
  static const std::vector<BoxPattern> patterns = {
      {"reverse", "Задом наперёд", "«кот» → «ток»; пустое слово — «не понимаю»", 1, 1, {}},
      {"rotate",
       "Последние знаки — в начало",
       "при N = 2: «молоко» → «комоло»; слово не длиннее N — «не понимаю»",
       1,
       1,
       {{"n", "сколько последних знаков переносить", Kind::Number, 1, 10, "1"}}},
      {"shift",
       "Сдвиг букв по алфавиту",
       "при N = 1: «кот» → «лпу», «я» → «а»; не русская буква — «не понимаю»",
       1,
       1,
       {{"n", "на сколько букв сдвигать", Kind::Number, 1, 32, "1"}}},
      {"repeat",
       "Повтор слова",
       "при N = 3: «да» → «дадада»",
       1,
       1,
       {{"n", "сколько раз повторить", Kind::Number, 2, 5, "2"}}},
      {"pick",
       "Буквы на местах",
       "при местах 1, 3: «карандаш» → «кр»; короткое слово — «не понимаю»",
       1,
       1,
       {{"places", "какие по счёту буквы брать (через запятую)", Kind::Places, 1, 20, "1, 3"}}},
      {"replace",
       "Замена буквы",
       "при «а» → «о»: «мама» → «момо»",
       1,
       1,
       {{"from", "какую букву заменять", Kind::Letter, 0, 0, "а"},
        {"to", "на какую букву", Kind::Letter, 0, 0, "о"}}},
      {"count_letters", "Сколько знаков", "«кошка» → «5»", 1, 1, {}},
      {"count_vowels", "Сколько гласных", "«молоко» → «3»", 1, 1, {}},
      {"count_letter",
       "Сколько раз буква",
       "при букве «а»: «банан» → «2» (большая и маленькая — одна буква)",
       1,
       1,
       {{"letter", "какую букву считать", Kind::Letter, 0, 0, "а"}}},
      {"linear",
       "Число: a·x + b",
       "при a = 2, b = 1: «5» → «11»; не целое число — «не понимаю»",
       1,
       1,
       {{"a", "множитель a", Kind::Number, -20, 20, "2"},
        {"b", "слагаемое b", Kind::Number, -1000, 1000, "1"}}},
      {"sort",
       "Буквы по алфавиту",
       "«кот» → «кот», «рама» → «аамр»; не русская буква — «не понимаю»",
       1,
       1,
       {}},
      {"upper", "Большими буквами", "«Кот» → «КОТ»", 1, 1, {}},
      {"swap", "Входы местами", "«кот», «пёс» → «пёс», «кот»", 2, 2, {}},
      {"join",
       "Склеить два слова",
       "при знаке «-»: «кот», «пёс» → «кот-пёс»",
       2,
       1,
       {{"sep", "что ставить между словами (можно ничего)", Kind::Text, 0, 3, "-"}}},
  };
  return patterns;
}

// In Windows-1251, 192..255 holds А..я, while Ё and ё sit apart at 168 and 184, so they need their
// own tests.
bool Is1251Letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192 || c == 168 || c == 184;
}

// A whole number written plainly ("-12"), not too long to be one.
bool ParseInt(const std::string& s, int& out) {
  // Only an optional "-" followed by 1 to 6 digits is taken, so std::stoi can never overflow. "",
  // "-", "+5" and " 5" all fail, which is why callers trim first. For "-12", i is 1, two digits
  // follow, and out becomes -12.
  std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i == s.size() || s.size() - i > 6) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  out = std::stoi(s);
  return true;
}

std::string Trim(const std::string& s) {
  // Only spaces and tabs are dropped, and a string of nothing but those gives an empty result.
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The places of "1, 3 5": nullopt-like empty with `why` when they do not read.
std::vector<int> ParsePlaces(const std::string& s, const PatternParam& p, std::string& why) {
  // Commas, spaces, semicolons and tabs all split items, and the empty items between repeated
  // separators are skipped by take. After the first bad item sets why, take ignores everything
  // after it. The places read before the error are still returned. Example: "1, 3 5" gives {1, 3,
  // 5}, and "1, x" gives {1} with why naming «x».
  std::vector<int> places;
  std::string item;
  auto take = [&]() {
    if (item.empty() || !why.empty()) return;
    int v = 0;
    if (!ParseInt(item, v) || v < p.min || v > p.max)
      why = "место «" + item + "» — не число от " + std::to_string(p.min) + " до " +
            std::to_string(p.max);
    else
      places.push_back(v);
    item.clear();
  };
  for (char c : s) {
    if (c == ',' || c == ' ' || c == ';' || c == '\t')
      take();
    else
      item += c;
  }
  take();
  // The empty test comes before the count test, so "" reports a missing place rather than a count.
  if (why.empty() && places.empty()) why = "нужно хотя бы одно место";
  if (why.empty() && places.size() > kMostPlaces)
    why = "не больше " + std::to_string(kMostPlaces) + " мест";
  return places;
}

// Builds one line such as "local n = 2   -- сколько последних знаков переносить" from a value of "
// 2 ". A Letter value is trimmed, but a Text value is quoted as typed, so the spaces of a join
// separator like " - " survive.
std::string Local(const PatternParam& p, const std::string& value) {
  std::string lua;
  switch (p.kind) {
    case Kind::Number: {
      int v = 0;
      ParseInt(Trim(value), v);
      lua = std::to_string(v);
      break;
    }
    case Kind::Places: {
      std::string why;
      lua = "{";
      for (int v : ParsePlaces(value, p, why))
        lua += (lua.size() > 1 ? ", " : "") + std::to_string(v);
      lua += "}";
      break;
    }
    case Kind::Letter:
      lua = LuaQuote(Trim(value));
      break;
    case Kind::Text:
      lua = LuaQuote(value);
      break;
  }
  return "local " + std::string(p.key) + " = " + lua + "   -- " + p.label + "\n";
}

// Rule bodies: each a Lua function expression, indented to sit inside the box's table.
struct Code {
  const char* id;
  const char* prelude;  // after the parameters' locals
  const char* rule;
  const char* tasks;
};

// The default task generator is one random word, used by the patterns that need nothing special
// from their input.
const char* const kWord = "function()\n    return random_word()\n  end";

// Task generators are fitted to their rules. rotate draws words of n+1 to n+6 letters, so each is
// longer than n. pick draws lengths from two below its farthest place to four above it, so some
// words are too short on purpose. shift wraps its index with %, so я moved by 1 becomes а.
const Code kCode[] = {
    {"reverse", "",
     "function(a)\n"
     "    if a == \"\" then ne_ponimayu(1) end   -- пустое слово ящик не понимает\n"
     "    return reverse(a)\n"
     "  end",
     kWord},
    {"rotate", "",
     "function(a)\n"
     "    local len = length(a)\n"
     "    if len <= n then ne_ponimayu(1) end   -- слово должно быть длиннее n\n"
     "    return sub(a, len - n + 1) .. sub(a, 1, len - n)\n"
     "  end",
     "function()\n"
     "    return random_word(random_number(n + 1, n + 6))\n"
     "  end"},
    {"shift",
     "ALPHABET\n"
     "-- Буква, стоящая в алфавите на n дальше; nil, если знак — не русская буква.\n"
     "local function shifted(c)\n"
     "  local low = lower(c)\n"
     "  for i = 1, length(alphabet) do\n"
     "    if sub(alphabet, i, i) == low then\n"
     "      local k = (i - 1 + n) % length(alphabet) + 1\n"
     "      local m = sub(alphabet, k, k)\n"
     "      if low ~= c then return upper(m) end   -- большая буква остаётся большой\n"
     "      return m\n"
     "    end\n"
     "  end\n"
     "  return nil\n"
     "end\n",
     "function(a)\n"
     "    if a == \"\" then ne_ponimayu(1) end\n"
     "    local out = {}\n"
     "    for i = 1, length(a) do\n"
     "      local m = shifted(sub(a, i, i))\n"
     "      if m == nil then ne_ponimayu(1) end   -- не русская буква\n"
     "      out[#out + 1] = m\n"
     "    end\n"
     "    return table.concat(out)\n"
     "  end",
     kWord},
    {"repeat", "",
     "function(a)\n"
     "    if a == \"\" then ne_ponimayu(1) end\n"
     "    if length(a) > 40 then ne_mogu(1) end   -- ответ вышел бы слишком длинным\n"
     "    local out = {}\n"
     "    for i = 1, n do out[i] = a end\n"
     "    return table.concat(out)\n"
     "  end",
     kWord},
    {"pick", "",
     "function(a)\n"
     "    local out = {}\n"
     "    for _, p in ipairs(places) do\n"
     "      if p > length(a) then ne_ponimayu(1) end   -- в слове нет такой буквы\n"
     "      out[#out + 1] = sub(a, p, p)\n"
     "    end\n"
     "    return table.concat(out)\n"
     "  end",
     "function()\n"
     "    local far = 1   -- самое дальнее место: слова бывают и короче него\n"
     "    for _, p in ipairs(places) do far = math.max(far, p) end\n"
     "    return random_word(random_number(math.max(1, far - 2), far + 4))\n"
     "  end"},
    {"replace", "",
     "function(a)\n"
     "    if a == \"\" then ne_ponimayu(1) end\n"
     "    local out = {}\n"
     "    for i = 1, length(a) do\n"
     "      local c = sub(a, i, i)\n"
     "      if c == from then c = to end\n"
     "      out[#out + 1] = c\n"
     "    end\n"
     "    return table.concat(out)\n"
     "  end",
     "function()\n"
     "    local w = random_word()\n"
     "    if random(2) == 1 then   -- в половине заданий буква точно встретится\n"
     "      local k = random(length(w))\n"
     "      w = sub(w, 1, k - 1) .. from .. sub(w, k + 1)\n"
     "    end\n"
     "    return w\n"
     "  end"},
    {"count_letters", "",
     "function(a)\n"
     "    return tostring(length(a))\n"
     "  end",
     kWord},
    {"count_vowels", "local vowels = \"аеёиоуыэюя\"\n",
     "function(a)\n"
     "    local count = 0\n"
     "    for i = 1, length(a) do\n"
     "      local c = lower(sub(a, i, i))\n"
     "      for j = 1, length(vowels) do\n"
     "        if sub(vowels, j, j) == c then count = count + 1 end\n"
     "      end\n"
     "    end\n"
     "    return tostring(count)\n"
     "  end",
     kWord},
    {"count_letter", "",
     "function(a)\n"
     "    local count = 0\n"
     "    for i = 1, length(a) do\n"
     "      if lower(sub(a, i, i)) == lower(letter) then count = count + 1 end\n"
     "    end\n"
     "    return tostring(count)\n"
     "  end",
     "function()\n"
     "    local w = random_word()\n"
     "    if random(2) == 1 then w = w .. letter end   -- чтобы буква встречалась\n"
     "    return w\n"
     "  end"},
    {"linear", "",
     "function(x)\n"
     "    local v = number(x)\n"
     "    if v == nil then ne_ponimayu(1) end   -- не целое число\n"
     "    if math.abs(v) > 99999 then ne_mogu(1) end   -- слишком большое число\n"
     "    return tostring(a * v + b)\n"
     "  end",
     "function()\n"
     "    return tostring(random_number(-10, 30))\n"
     "  end"},
    {"sort",
     "ALPHABET\n"
     "-- Место буквы в алфавите (большая и маленькая — одно место); nil для других знаков.\n"
     "local function place(c)\n"
     "  local low = lower(c)\n"
     "  for i = 1, length(alphabet) do\n"
     "    if sub(alphabet, i, i) == low then return i end\n"
     "  end\n"
     "  return nil\n"
     "end\n",
     "function(a)\n"
     "    if a == \"\" then ne_ponimayu(1) end\n"
     "    local letters = {}\n"
     "    for i = 1, length(a) do\n"
     "      local c = sub(a, i, i)\n"
     "      if place(c) == nil then ne_ponimayu(1) end   -- не русская буква\n"
     "      letters[#letters + 1] = c\n"
     "    end\n"
     "    table.sort(letters, function(x, y) return place(x) < place(y) end)\n"
     "    return table.concat(letters)\n"
     "  end",
     kWord},
    {"upper", "",
     "function(a)\n"
     "    return upper(a)\n"
     "  end",
     kWord},
    {"swap", "",
     "function(a, b)\n"
     "    return b, a\n"
     "  end",
     "function()\n"
     "    return random_word(), random_word()\n"
     "  end"},
    {"join", "",
     "function(a, b)\n"
     "    return a .. sep .. b\n"
     "  end",
     "function()\n"
     "    return random_word(), random_word()\n"
     "  end"},
};

}  // namespace

// Exposes the lazily built catalogue; its elements stay at the same addresses for the life of the
// program, so pointers from FindPattern remain valid.
const std::vector<BoxPattern>& BoxPatterns() {
  return AllPatterns();
}

// Linear search by id; an unknown id gives nullptr.
const BoxPattern* FindPattern(const std::string& id) {
  for (const BoxPattern& p : AllPatterns())
    if (id == p.id) return &p;
  return nullptr;
}

// Returns only the first problem found, already phrased in Russian. Every value must first convert
// to Windows-1251. Text values are checked untrimmed, the others trimmed, which matches what Local
// writes. A value count that differs from the parameter count is refused before anything else.
std::string PatternValuesProblem(const BoxPattern& pattern,
                                 const std::vector<std::string>& values) {
  if (values.size() != pattern.params.size()) return "не все значения заданы";
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const PatternParam& p = pattern.params[i];
    const std::string name = std::string("«") + p.label + "»: ";
    const std::string value = p.kind == Kind::Text ? values[i] : Trim(values[i]);
    std::string bad;
    const std::optional<std::string> w = Utf8ToCp1251(value, &bad);
    if (!w) return name + "знак «" + bad + "» ящику не годится (нет в Windows-1251)";
    switch (p.kind) {
      case Kind::Number: {
        int v = 0;
        if (!ParseInt(value, v) || v < p.min || v > p.max)
          return name + "нужно целое число от " + std::to_string(p.min) + " до " +
                 std::to_string(p.max) + (value.empty() ? "" : ", а не «" + value + "»");
        break;
      }
      case Kind::Letter:
        if (w->size() != 1 || !Is1251Letter(static_cast<unsigned char>((*w)[0])))
          return name + "нужна одна буква" + (value.empty() ? "" : ", а не «" + value + "»");
        // A letter is kept here only once it has passed, so the replace test below runs only when
        // both letters are valid.
        letters.push_back(UpCase(*w));
        break;
      case Kind::Places: {
        std::string why;
        ParsePlaces(value, p, why);
        if (!why.empty()) return name + why;
        break;
      }
      case Kind::Text:
        // The length is counted on the Windows-1251 bytes, one per character, so with max 3 a
        // value like «-+-» passes and «----» does not.
        if (static_cast<int>(w->size()) > p.max)
          return name + "не длиннее " + std::to_string(p.max) + " знаков";
        for (unsigned char c : *w)
          if (c < 32 || c == 127) return name + "управляющий знак ящику не годится";
        break;
    }
  }
  // The compare is on the trimmed text and is case-sensitive, like the rule's own c == from. So
  // «а» → «А» is accepted, and it does change words.
  if (pattern.id == std::string("replace") && letters.size() == 2 &&
      Trim(values[0]) == Trim(values[1]))
    return "заменять букву на неё же — ящик ничего не делает";
  return {};
}

// Writes the locals in parameter order, only as far as both lists reach, then the pattern's helper
// code. For an id with no kCode entry, the rule and tasks stay empty.
PatternLua PatternCode(const BoxPattern& pattern, const std::vector<std::string>& values) {
  PatternLua lua;
  for (std::size_t i = 0; i < pattern.params.size() && i < values.size(); ++i)
    lua.prelude += Local(pattern.params[i], values[i]);
  for (const Code& c : kCode) {
    if (pattern.id != std::string(c.id)) continue;
    std::string prelude = c.prelude;
    // 9 is the length of "ALPHABET\n", so the whole marker line, newline included, is replaced.
    if (const auto at = prelude.find("ALPHABET\n"); at != std::string::npos)
      prelude.replace(at, 9, kAlphabetLua);
    // A blank line separates the helper code from the locals only when locals were written.
    if (!prelude.empty()) lua.prelude += (lua.prelude.empty() ? "" : "\n") + prelude;
    lua.rule = c.rule;
    lua.tasks = c.tasks;
  }
  return lua;
}

// Quote marks and backslashes get a backslash, and control bytes become a three-digit decimal
// escape, so a tab is written as \009. Three fixed digits keep a digit that follows from being
// read as part of the escape. All other bytes, including multi-byte UTF-8, pass through as they
// are.
std::string LuaQuote(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03d", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace vornax

// The box maker's ready rules: a dozen kinds of rule the built-in boxes teach (reverse, rotate,
// shift in the alphabet, repeat, take letters, replace a letter, count, a·x + b, sort, swap…),
// each with its parameters, its shape and a task generator of its own. Each is written out as a
// few lines of Lua calling the box helpers (reverse, sub, length, number, ne_ponimayu…), with
// its parameters as named locals at the top, so the teacher can open the file and go on by hand.
// Plain C++, no Qt.
#pragma once

#include <string>
#include <vector>

namespace vornax {

// One parameter of a ready rule, typed by the teacher as text.
struct PatternParam {
  enum class Kind {
    Number,  // a whole number in [min, max]
    Letter,  // one letter (Russian or Latin)
    Places,  // positions in the word, "1, 3, 5": each in [min, max], at most `max` of them
    Text,    // any short text in Windows-1251 (at most `max` characters)
  };
  const char* key;    // the Lua local it becomes: "n", "a", "from"…
  const char* label;  // Russian, for the form: "на сколько букв"
  Kind kind;
  int min = 0, max = 0;
  const char* initial;  // the value the form starts with
};

struct BoxPattern {
  const char* id;     // stable, kept in the box file: "reverse", "shift"…
  const char* title;  // Russian: "Сдвиг букв по алфавиту"
  const char* about;  // Russian, one line with an example: «кот» → «лпу» при N = 1
  int inputs, outputs;
  std::vector<PatternParam> params;
};

// Every ready rule, in the order the form lists them.
const std::vector<BoxPattern>& BoxPatterns();
const BoxPattern* FindPattern(const std::string& id);

// Why these values do not fit the pattern's parameters (Russian, one reason), or empty.
// `values` are in the order of `params`.
std::string PatternValuesProblem(const BoxPattern& pattern, const std::vector<std::string>& values);

// The Lua of the pattern with these (fitting) values: the locals and helper functions before the
// box's table (`prelude`), the rule function (`rule`, an expression) and the task generator
// (`tasks`, an expression), each with Russian comments.
struct PatternLua {
  std::string prelude, rule, tasks;
};
PatternLua PatternCode(const BoxPattern& pattern, const std::vector<std::string>& values);

// A Lua string literal for a UTF-8 text: "кот", with \" \\ and control characters escaped.
std::string LuaQuote(const std::string& utf8);

}  // namespace vornax

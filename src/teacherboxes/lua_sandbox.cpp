// The sandbox of a teacher's box. What a box file can reach is built here, name by name:
//  - the chunk is loaded as text only (a precompiled chunk could break the virtual machine);
//  - the environment holds only the helpers, a few base functions and copies of string, table,
//    math and utf8; os, io, require, load, dofile, debug, collectgarbage, package are absent and
//    reading them says so; string.dump and math.random too;
//  - the strings' shared metatable leads to the box's copy of string, never to the full library;
//  - getmetatable sees tables only; setmetatable refuses finalisers (__gc, __close would run
//    outside the budget of any call);
//  - pcall and xpcall cannot catch the end of a call: a spent budget, the memory cap and the
//    refusals pass through them;
//  - C functions that loop without running Lua instructions are guarded: string.rep of an empty
//    text, patterns whose backtracking explodes on long texts, table.move over huge ranges.
// A Lua error unwinds with longjmp: the C functions below keep every C++ object they need in the
// sandbox, never in a local that a Lua error could jump over.
#include "teacherboxes/lua_sandbox.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <lua.hpp>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/testy_data.h"
#include "boxes/text1251.h"
#include "teacherboxes/box_limits.h"
#include "teacherboxes/lua_messages.h"
#include "teacherboxes/lua_parts.h"

namespace vornax {

using namespace lua;

namespace {

// --- building the environment --------------------------------------------------------------------

// Sets a metatable on the table on top whose __index explains the removed names.
void ExplainMissing(lua_State* L, const char* prefix) {
  lua_newtable(L);
  lua_pushstring(L, prefix);
  lua_pushcclosure(L, Forbidden, 1);
  lua_setfield(L, -2, "__index");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
}

// A copy of library `lib` (on the stack at `from`) without the names in `drop`.
void CopyLibrary(lua_State* L, int from, std::initializer_list<const char*> drop) {
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, from) != 0) {
    bool dropped = false;
    for (const char* d : drop) dropped = dropped || std::strcmp(lua_tostring(L, -2), d) == 0;
    if (dropped) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
}

// Replaces field `name` of the table on top by a guard holding the original as upvalue 1.
void Guard(lua_State* L, const char* name, lua_CFunction guard, int extra = -1) {
  lua_getfield(L, -1, name);
  int n = 1;
  if (extra >= 0) {
    lua_pushboolean(L, extra);
    n = 2;
  }
  lua_pushcclosure(L, guard, n);
  lua_setfield(L, -2, name);
}

// What a box sees beside the copied base functions and libraries: ours.
const luaL_Reg kOwnFunctions[] = {
    {"pcall", SafePcall},
    {"xpcall", SafeXpcall},
    {"getmetatable", SafeGetmetatable},
    {"setmetatable", SafeSetmetatable},
    {"reverse", LuaReverse},
    {"upper", LuaUpper},
    {"lower", LuaLower},
    {"length", LuaLength},
    {"sub", LuaSub},
    {"number", LuaNumber},
    {"ne_ponimayu", LuaNePonimayu},
    {"ne_mogu", LuaNeMogu},
    {"box", LuaBox},
    {"chain", LuaChain},
    {"lookup", LuaLookup},
    {"random", LuaRandom},
    {"random_number", LuaRandomNumber},
    {"random_word", LuaRandomWord},
    {nullptr, nullptr},
};

// The guarded copy of the string library at `library` as the environment's `string`.
void CopyStringLibrary(lua_State* L, int library, int env) {
  CopyLibrary(L, library, {"dump", "pack", "unpack", "packsize"});
  Guard(L, "rep", GuardedRep);
  Guard(L, "find", GuardedPattern, 1);
  for (const char* name : {"match", "gmatch", "gsub"}) Guard(L, name, GuardedPattern, 0);
  ExplainMissing(L, "string.");
  // The strings' own metatable leads to this copy, never to the full library.
  lua_pushliteral(L, "");
  lua_getmetatable(L, -1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 2);
  lua_setfield(L, env, "string");
}

int SetupBody(lua_State* L) {
  luaL_requiref(L, "_G", luaopen_base, 0);        // 1
  luaL_requiref(L, "string", luaopen_string, 0);  // 2
  luaL_requiref(L, "table", luaopen_table, 0);    // 3
  luaL_requiref(L, "math", luaopen_math, 0);      // 4
  luaL_requiref(L, "utf8", luaopen_utf8, 0);      // 5
  lua_newtable(L);                                // 6: the environment
  const int env = 6;
  for (const char* name :
       {"assert", "error", "ipairs", "next", "pairs", "rawequal", "rawget", "rawlen", "rawset",
        "select", "tonumber", "tostring", "type", "_VERSION"}) {
    lua_getfield(L, 1, name);
    lua_setfield(L, env, name);
  }
  lua_pushvalue(L, env);
  luaL_setfuncs(L, kOwnFunctions, 0);
  lua_pop(L, 1);

  CopyStringLibrary(L, 2, env);

  CopyLibrary(L, 3, {});
  Guard(L, "move", GuardedMove);
  lua_setfield(L, env, "table");
  CopyLibrary(L, 4, {"random", "randomseed"});
  ExplainMissing(L, "math.");
  lua_setfield(L, env, "math");
  CopyLibrary(L, 5, {});
  lua_setfield(L, env, "utf8");

  lua_pushvalue(L, env);
  lua_setfield(L, env, "_G");
  lua_pushvalue(L, env);
  ExplainMissing(L, "");
  lua_pop(L, 1);
  lua_pushvalue(L, env);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kEnvKey);
  return 0;
}

// --- reading what a box returned ----------------------------------------------------------------

// Text of the value at `index` into `out`: a string, or an integer written out. False for
// anything else (`type` gets its name).
bool TakeText(lua_State* L, int index, std::string& out, std::string* type = nullptr) {
  const int t = lua_type(L, index);
  if (t == LUA_TSTRING) {
    std::size_t n = 0;
    const char* p = lua_tolstring(L, index, &n);
    out.assign(p, n);
    return true;
  }
  if (t == LUA_TNUMBER && lua_isinteger(L, index)) {
    out = std::to_string(lua_tointeger(L, index));
    return true;
  }
  if (t == LUA_TNUMBER) {
    lua_pushvalue(L, index);
    std::size_t n = 0;
    const char* p = lua_tolstring(L, -1, &n);
    out.assign(p, n);
    lua_pop(L, 1);
    return true;
  }
  if (type) *type = lua_typename(L, t);
  return false;
}

// `results` from the `count` values from `first` (one table standing for all of them when
// `expand` and it is alone).
void Collect(lua_State* L, int first, int count, int want, bool expand) {
  LuaSandbox& s = Self(L);
  s.resultTypeError.clear();
  s.resultGiven = {};
  if (expand && count == 1 && lua_type(L, first) == LUA_TTABLE) {
    const int t = first;
    s.resultCount = static_cast<int>(std::min<lua_Unsigned>(lua_rawlen(L, t), 4));
    for (int k = 0; k < want && k < s.resultCount; ++k) {
      lua_rawgeti(L, t, k + 1);
      s.resultGiven[k] = TakeText(L, -1, s.results[k], &s.resultTypeError);
      lua_pop(L, 1);
    }
    return;
  }
  s.resultCount = count;
  for (int k = 0; k < want && k < count; ++k)
    s.resultGiven[k] = TakeText(L, first + k, s.results[k], &s.resultTypeError);
}

void TakeField(lua_State* L, int t, const char* name, std::string& out, bool& text, bool* given) {
  lua_pushstring(L, name);
  if (lua_rawget(L, t) != LUA_TNIL && given) *given = true;
  text = TakeText(L, -1, out);
  lua_pop(L, 1);
}

// The box's rule at field "rule" of table `t`: its kind, a chain's or lookup's shape, and a
// reference to a function.
void TakeRule(lua_State* L, int t, LuaSandbox& s) {
  LuaSandbox::Raw& r = s.raw;
  lua_pushliteral(L, "rule");
  const int rule = lua_rawget(L, t);
  if (rule == LUA_TFUNCTION) {
    const lua_CFunction f = lua_tocfunction(L, -1);
    r.rule = f == ChainCall    ? RuleKind::Chain
             : f == LookupCall ? RuleKind::Lookup
                               : RuleKind::Function;
    if (r.rule == RuleKind::Chain) {
      lua_getupvalue(L, -1, 1);
      lua_getupvalue(L, -2, 2);
      r.ruleInputs = static_cast<int>(lua_tointeger(L, -2));
      r.ruleOutputs = static_cast<int>(lua_tointeger(L, -1));
      lua_pop(L, 2);
    } else if (r.rule == RuleKind::Lookup) {
      lua_getupvalue(L, -1, 2);
      r.ruleInputs = 1;
      r.ruleOutputs = static_cast<int>(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
    s.ruleRef = luaL_ref(L, LUA_REGISTRYINDEX);
  } else {
    r.rule = rule == LUA_TNIL ? RuleKind::None : RuleKind::Other;
    lua_pop(L, 1);
  }
}

// The list of tasks on the top of the stack, each a text or a table of texts.
void TakeTaskList(lua_State* L, int list, LuaSandbox::Raw& r) {
  const lua_Unsigned n = std::min<lua_Unsigned>(lua_rawlen(L, list), 10000);
  for (lua_Unsigned i = 1; i <= n; ++i) {
    r.taskList.emplace_back();
    const int type = lua_rawgeti(L, list, static_cast<lua_Integer>(i));
    if (type == LUA_TTABLE) {
      const lua_Unsigned m = std::min<lua_Unsigned>(lua_rawlen(L, -1), 4);
      for (lua_Unsigned k = 1; k <= m; ++k) {
        lua_rawgeti(L, -1, static_cast<lua_Integer>(k));
        r.taskList.back().emplace_back();
        if (!TakeText(L, -1, r.taskList.back().back()))
          r.taskErrors.push_back("задание " + std::to_string(i) + ": вход " + std::to_string(k) +
                                 " — не текст");
        lua_pop(L, 1);
      }
    } else {
      r.taskList.back().emplace_back();
      if (!TakeText(L, -1, r.taskList.back().back()))
        r.taskErrors.push_back("задание " + std::to_string(i) + " — не текст и не таблица");
    }
    lua_pop(L, 1);
  }
}

int LoadBody(lua_State* L) {
  LuaSandbox& s = Self(L);
  if (luaL_loadbufferx(L, s.scratch.data(), s.scratch.size(), "=box", "t") != LUA_OK)
    return lua_error(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kEnvKey);
  lua_setupvalue(L, -2, 1);
  lua_call(L, 0, 1);
  LuaSandbox::Raw& r = s.raw;
  r.table = lua_type(L, -1) == LUA_TTABLE;
  if (!r.table) return 0;
  const int t = lua_gettop(L);
  TakeField(L, t, "code", r.code, r.codeText, nullptr);
  TakeField(L, t, "name", r.name, r.nameText, nullptr);
  TakeField(L, t, "description", r.description, r.descriptionText, &r.descriptionGiven);
  const char* shape[] = {"inputs", "outputs", "level"};
  for (int k = 0; k < 3; ++k) {
    lua_getfield(L, t, shape[k]);
    r.shape[k] = lua_isinteger(L, -1) ? lua_tointeger(L, -1) : 0;
    lua_pop(L, 1);
  }
  TakeRule(L, t, s);
  lua_pushliteral(L, "tasks");
  const int tasks = lua_rawget(L, t);
  if (tasks == LUA_TFUNCTION) {
    r.tasks = LuaSandbox::Raw::Tasks::Function;
    s.tasksRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
  }
  if (tasks != LUA_TTABLE) {
    r.tasks = tasks == LUA_TNIL ? LuaSandbox::Raw::Tasks::None : LuaSandbox::Raw::Tasks::Other;
    return 0;
  }
  r.tasks = LuaSandbox::Raw::Tasks::List;
  TakeTaskList(L, lua_gettop(L), r);
  return 0;
}

int RuleBody(lua_State* L) {
  LuaSandbox& s = Self(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s.ruleRef);
  for (int k = 0; k < s.inputs; ++k) lua_pushlstring(L, s.in[k].data(), s.in[k].size());
  lua_call(L, s.inputs, LUA_MULTRET);
  Collect(L, 1, lua_gettop(L), s.outputs, false);
  return 0;
}

int TasksBody(lua_State* L) {
  LuaSandbox& s = Self(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s.tasksRef);
  lua_call(L, 0, LUA_MULTRET);
  Collect(L, 1, lua_gettop(L), s.inputs, true);
  return 0;
}

}  // namespace

LuaSandbox::LuaSandbox() {
  cap = kStateCap;
  L = lua_newstate(Allocate, this);
  if (!L) return;
  lua_sethook(L, Hook, LUA_MASKCOUNT, kHookEvery);
  if (Run(SetupBody, false) != LuaEnd::Done) {
    lua_close(L);
    L = nullptr;
  }
}

LuaSandbox::~LuaSandbox() {
  if (!L) return;
  cap = std::numeric_limits<std::size_t>::max();
  outOfTime = true;  // nothing the box left behind may run now
  lua_close(L);
}

LuaEnd LuaSandbox::Run(int (*body)(lua_State*), bool rule) {
  if (!L) return LuaEnd::TooLarge;
  budget = kBoxInstructionLimit;
  outOfTime = refused = overAll = false;
  stopLine = line = 0;
  ne = {};
  nmog = {};
  message.clear();
  inRule = rule;
  cap = std::min(used + kBoxMemoryLimit, kStateCap + kBoxMemoryLimit);
  lua_settop(L, 0);
  lua_pushcfunction(L, body);
  const int status = lua_pcall(L, 0, 0, 0);
  inRule = false;
  LuaEnd end = LuaEnd::Done;
  if (status == LUA_OK) {
    end = LuaEnd::Done;
  } else if (outOfTime) {
    end = LuaEnd::TooLong;
    line = stopLine;
  } else if (status == LUA_ERRMEM) {
    end = LuaEnd::TooLarge;
  } else if (refused) {
    end = LuaEnd::Refused;
  } else {
    end = LuaEnd::Error;
    if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t n = 0;
      const char* p = lua_tolstring(L, -1, &n);
      message.assign(p, std::min<std::size_t>(n, 4000));
      // "box:LINE: text" for an error raised in the file
      if (message.compare(0, 4, "box:") == 0) {
        const std::size_t colon = message.find(':', 4);
        if (colon != std::string::npos && colon > 4 &&
            message.find_first_not_of("0123456789", 4) == colon) {
          line = std::atoi(message.c_str() + 4);
          message.erase(0, colon + 1);
          if (!message.empty() && message[0] == ' ') message.erase(0, 1);
        }
      }
      message = RussianLuaMessage(message);
    } else {
      message = "ошибка без текста (error вызвана не с текстом)";
    }
  }
  lua_settop(L, 0);
  cap = kStateCap + kBoxMemoryLimit;
  if (end != LuaEnd::Done && end != LuaEnd::Refused) {
    outOfTime = true;  // a finaliser has no budget left
    lua_gc(L, LUA_GCCOLLECT);
    outOfTime = false;
  }
  return end;
}

LuaEnd LuaSandbox::Load(const std::string& text) {
  scratch = text;
  const LuaEnd end = Run(LoadBody, false);
  scratch.clear();
  return end;
}

LuaEnd LuaSandbox::CallRule() {
  inCall = true;
  const LuaEnd end = Run(RuleBody, true);
  inCall = false;
  return end;
}

LuaEnd LuaSandbox::CallTasks() {
  inCall = true;
  const LuaEnd end = Run(TasksBody, false);
  inCall = false;
  return end;
}

}  // namespace vornax

// The limits of a teacher's box, enforced from inside its Lua state: the memory it may hold (its
// own cap, and the ceiling of all boxes of the host together), the instructions a call may run
// (a hook every kHookEvery instructions), pcall and xpcall that cannot catch the end of a call,
// metatables that lead nowhere else, and the C functions of the string and table libraries that
// loop without running Lua instructions, guarded: string.rep of an empty text, patterns whose
// backtracking explodes on long texts, table.move over huge ranges.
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
#include "teacherboxes/lua_sandbox.h"

namespace vornax::lua {

LuaSandbox& Self(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<LuaSandbox*>(ud);
}

// The built-in boxes run only inside a call: loading a file runs nothing but its own lines.
void OnlyInCalls(lua_State* L, const char* what) {
  if (!Self(L).inCall) luaL_error(L, "%s: только внутри правила или функции tasks", what);
}

// Draws belong to the tasks: a rule answers the same inputs the same way every time, or the
// re-check of a protocol would disagree with what the student saw.
void OnlyInTasks(lua_State* L, const char* what) {
  OnlyInCalls(L, what);
  if (Self(L).inRule)
    luaL_error(L,
               "%s: в правиле случайности нет — ответ зависит только от входов; случайные "
               "задания берите в функции tasks",
               what);
}

// Everything all the box states of this process hold together: a folder of many boxes, each
// within its own cap, cannot add up past the host's memory.
std::size_t g_allStates = 0;

void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* s = static_cast<LuaSandbox*>(ud);
  const std::size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    s->used -= old;
    g_allStates -= old;
    return nullptr;
  }
  if (nsize > old && s->used - old + nsize > s->cap) return nullptr;
  if (nsize > old && g_allStates - old + nsize > kAllBoxesMemoryLimit) {
    s->overAll = true;
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (p) {
    s->used = s->used - old + nsize;
    g_allStates = g_allStates - old + nsize;
  }
  return p;
}

// Every kHookEvery instructions: spend the budget; once it is gone, stop the run, and stop it
// again wherever it goes on (a box's pcall cannot keep it alive).
void Hook(lua_State* L, lua_Debug*) {
  LuaSandbox& s = Self(L);
  s.budget -= kHookEvery;
  if (s.budget > 0 && !s.outOfTime) return;
  if (!s.outOfTime) {
    s.outOfTime = true;
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "l", &ar)) s.stopLine = ar.currentline;
  }
  lua_pushlightuserdata(L, &kStopKey);
  lua_error(L);
}

// True when an error must go past a box's own pcall: the end of the call is not the box's to
// catch.
bool MustPropagate(lua_State* L, int status) {
  const LuaSandbox& s = Self(L);
  return s.outOfTime || s.refused || status == LUA_ERRMEM || status == LUA_ERRERR;
}

// What the box's pcall and xpcall give back: false and the error, or true and the results.
// A stop (instruction or memory limit, a refusal) is never caught. xpcall's true takes the
// place of its handler at the bottom of the stack (`overHandler`).
int ProtectedCallResults(lua_State* L, int status, bool overHandler) {
  if (status != LUA_OK) {
    if (MustPropagate(L, status)) return lua_error(L);
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  luaL_checkstack(L, 1, "too many results");
  lua_pushboolean(L, 1);
  if (overHandler)
    lua_replace(L, 1);
  else
    lua_insert(L, 1);
  return lua_gettop(L);
}

int SafePcall(lua_State* L) {
  luaL_checkany(L, 1);
  const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  return ProtectedCallResults(L, status, /*overHandler=*/false);
}

int SafeXpcall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 1);  // f, h, args..., f
  lua_copy(L, 2, 1);    // h, h, args..., f
  lua_replace(L, 2);    // h, f, args...
  const int status = lua_pcall(L, n - 2, LUA_MULTRET, 1);
  return ProtectedCallResults(L, status, /*overHandler=*/true);
}

int SafeGetmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (lua_type(L, 1) != LUA_TTABLE || !lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  luaL_getmetafield(L, 1, "__metatable");
  return 1;  // __metatable when set, else the metatable itself
}

int SafeSetmetatable(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int t = lua_type(L, 2);
  luaL_argexpected(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table");
  if (t == LUA_TTABLE) {
    for (const char* field : {"__gc", "__close"}) {
      lua_getfield(L, 2, field);
      if (!lua_isnil(L, -1)) return luaL_error(L, "setmetatable: поле %s недоступно ящику", field);
      lua_pop(L, 1);
    }
  }
  if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
    return luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Reading a name the sandbox removed says why it is missing; any other name reads as nil.
int Forbidden(lua_State* L) {
  struct Gone {
    const char* name;
    const char* why;
  };
  static constexpr Gone kGone[] = {
      {"os", "ящику недоступны файлы и программы компьютера"},
      {"io", "ящику недоступны файлы и программы компьютера"},
      {"require", "ящик не загружает другой код"},
      {"package", "ящик не загружает другой код"},
      {"load", "ящик не загружает другой код"},
      {"loadstring", "ящик не загружает другой код"},
      {"dofile", "ящик не загружает другой код"},
      {"loadfile", "ящик не загружает другой код"},
      {"debug", "ящику недоступны внутренности Lua"},
      {"collectgarbage", "памятью ящика управляет программа"},
      {"dump", "ящик не выдаёт байт-код"},
      {"pack", "двоичные данные ящику не нужны"},
      {"unpack", "двоичные данные ящику не нужны"},
      {"packsize", "двоичные данные ящику не нужны"},
      {"random", "берите random(n), random_number(a, b): их ведёт генератор программы"},
      {"randomseed", "берите random(n), random_number(a, b): их ведёт генератор программы"},
  };
  if (lua_type(L, 2) == LUA_TSTRING) {
    const char* key = lua_tostring(L, 2);
    const char* prefix = lua_tostring(L, lua_upvalueindex(1));
    for (const Gone& g : kGone)
      if (std::strcmp(key, g.name) == 0)
        return luaL_error(L, "«%s%s» недоступно ящику: %s", prefix, key, g.why);
  }
  lua_pushnil(L);
  return 1;
}

// --- guarded C functions of the string and table libraries --------------------------------------

int GuardedRep(lua_State* L) {
  std::size_t l = 0, lsep = 0;
  luaL_checklstring(L, 1, &l);
  const lua_Integer n = luaL_checkinteger(L, 2);
  luaL_optlstring(L, 3, "", &lsep);
  if (n <= 0 || l + lsep == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (static_cast<double>(l + lsep) * static_cast<double>(n) > static_cast<double>(kBoxMemoryLimit))
    return luaL_error(L, "string.rep: слишком длинный текст");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Repetition items of a pattern: each can multiply the backtracking by the text's length.
int Quantifiers(const char* p, std::size_t n) {
  int q = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == '%') {
      ++i;
    } else if (p[i] == '[') {
      for (++i; i < n && p[i] != ']'; ++i)
        if (p[i] == '%') ++i;
    } else if (p[i] == '*' || p[i] == '+' || p[i] == '-' || p[i] == '?') {
      ++q;
    }
  }
  return q;
}

// find, match, gmatch, gsub: refused when the pattern could backtrack for too long on this text
// (the matcher is C and runs no Lua instruction the budget could count).
int GuardedPattern(lua_State* L) {
  std::size_t ls = 0, lp = 0;
  luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const bool find = lua_toboolean(L, lua_upvalueindex(2));
  if (!(find && lua_toboolean(L, 4))) {
    const int q = Quantifiers(p, lp);
    if (q > 0 && std::pow(static_cast<double>(ls) + 1, q + 1) > kPatternWork)
      return luaL_error(L, "образец со слишком многими повторами для текста такой длины");
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int GuardedMove(lua_State* L) {
  const lua_Integer f = luaL_checkinteger(L, 2), e = luaL_checkinteger(L, 3);
  if (e >= f && static_cast<lua_Unsigned>(e) - static_cast<lua_Unsigned>(f) >=
                    static_cast<lua_Unsigned>(kMoveLimit))
    return luaL_error(L, "table.move: больше %d элементов", static_cast<int>(kMoveLimit));
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

}  // namespace vornax::lua

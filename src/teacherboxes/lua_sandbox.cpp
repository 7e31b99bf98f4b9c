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

namespace vornax {

namespace {

constexpr int kHookEvery = 1000;  // instructions between two looks at the budget
constexpr std::size_t kStateCap = 4 * kBoxMemoryLimit;  // all a box may hold between calls
constexpr double kPatternWork = 2e7;                    // backtracking steps a pattern may risk
constexpr lua_Integer kMoveLimit = 1'000'000;           // elements table.move may copy at once
constexpr int kChainLimit = 16;                         // boxes in one chain

char kStopKey, kRefusalKey, kEnvKey;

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

// --- UTF-8 by letters -----------------------------------------------------------------------

// The length of the UTF-8 sequence at p (1 for a broken byte, which counts as one letter).
std::size_t SeqLen(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (n > left) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

lua_Integer Letters(const char* s, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  lua_Integer count = 0;
  for (std::size_t i = 0; i < n; i += SeqLen(p + i, n - i)) ++count;
  return count;
}

// Byte offset of letter `k` (from 0), or n when the text has fewer letters.
std::size_t OffsetOf(const char* s, std::size_t n, lua_Integer k) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  std::size_t i = 0;
  for (; i < n && k > 0; --k) i += SeqLen(p + i, n - i);
  return i;
}

int LuaReverse(lua_State* L) {
  std::size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  luaL_Buffer b;
  char* out = luaL_buffinitsize(L, &b, n);
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = SeqLen(p + i, n - i);
    std::memcpy(out + (n - i - len), s + i, len);
    i += len;
  }
  luaL_pushresultsize(&b, n);
  return 1;
}

// Latin and Cyrillic letters change case; every other character stays, byte for byte.
int ChangeCase(lua_State* L, bool up) {
  std::size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  luaL_Buffer b;
  auto* out = reinterpret_cast<unsigned char*>(luaL_buffinitsize(L, &b, n));
  std::memcpy(out, s, n);
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = SeqLen(out + i, n - i);
    if (len == 1) {
      const unsigned char c = out[i];
      if (up && c >= 'a' && c <= 'z') out[i] = c - 32;
      if (!up && c >= 'A' && c <= 'Z') out[i] = c + 32;
    } else if (len == 2 && (out[i] == 0xD0 || out[i] == 0xD1)) {
      int cp = ((out[i] & 0x1F) << 6) | (out[i + 1] & 0x3F);
      if (up && cp >= 0x430 && cp <= 0x44F)
        cp -= 0x20;
      else if (up && cp >= 0x450 && cp <= 0x45F)
        cp -= 0x50;
      else if (!up && cp >= 0x410 && cp <= 0x42F)
        cp += 0x20;
      else if (!up && cp >= 0x400 && cp <= 0x40F)
        cp += 0x50;
      out[i] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      out[i + 1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    i += len;
  }
  luaL_pushresultsize(&b, n);
  return 1;
}
int LuaUpper(lua_State* L) {
  return ChangeCase(L, true);
}
int LuaLower(lua_State* L) {
  return ChangeCase(L, false);
}

int LuaLength(lua_State* L) {
  std::size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  lua_pushinteger(L, Letters(s, n));
  return 1;
}

// sub(s, i, j) as string.sub, counting letters.
int LuaSub(lua_State* L) {
  std::size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  const lua_Integer count = Letters(s, n);
  lua_Integer i = luaL_checkinteger(L, 2), j = luaL_optinteger(L, 3, -1);
  if (i < 0) i = std::max<lua_Integer>(count + i + 1, 1);
  if (i == 0) i = 1;
  if (j < 0) j = count + j + 1;
  if (j > count) j = count;
  if (i > j) {
    lua_pushliteral(L, "");
    return 1;
  }
  const std::size_t from = OffsetOf(s, n, i - 1);
  const std::size_t to = OffsetOf(s, n, j);
  lua_pushlstring(L, s + from, to - from);
  return 1;
}

// UTF-8 text to Windows-1251 into `out`; false when a character has no Windows-1251 byte.
bool ToCp1251(const char* s, std::size_t n, std::string& out) {
  auto converted = Utf8ToCp1251(std::string(s, n));
  if (!converted) return false;
  out = std::move(*converted);
  return true;
}

// number(s): the integer of a number text by the rules of the built-in boxes, or nil.
int LuaNumber(lua_State* L) {
  std::size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  LuaSandbox& sb = Self(L);
  const bool ok =
      ToCp1251(s, n, sb.scratch) && !BadInteger(sb.scratch) && DigitCount(sb.scratch) <= 18;
  if (ok)
    lua_pushinteger(L, NumberValue(sb.scratch));
  else
    lua_pushnil(L);
  return 1;
}

// --- refusals ---------------------------------------------------------------------------------

void MarkNe(LuaSandbox& s, int k) {
  if (k >= 0 && k < s.inputs)
    s.ne[k] = true;
  else
    s.nmog = {s.outputs >= 1, s.outputs >= 2};
}
void MarkNmog(LuaSandbox& s, int k) {
  if (k >= 0 && k < s.outputs)
    s.nmog[k] = true;
  else
    s.nmog = {s.outputs >= 1, s.outputs >= 2};
}

[[noreturn]] void EndRefused(lua_State* L) {
  Self(L).refused = true;
  lua_pushlightuserdata(L, &kRefusalKey);
  lua_error(L);
  std::abort();  // lua_error does not return
}

int Refuse(lua_State* L, bool input) {
  LuaSandbox& s = Self(L);
  const char* what = input ? "ne_ponimayu" : "ne_mogu";
  if (!s.inRule) return luaL_error(L, "%s: отказ возможен только внутри правила", what);
  const int count = input ? s.inputs : s.outputs;
  const int n = lua_gettop(L);
  for (int a = 1; a <= n; ++a) {
    const lua_Integer k = luaL_checkinteger(L, a);
    if (k < 1 || k > count)
      return luaL_error(L, "%s(%d): у ящика %s %d", what, static_cast<int>(k),
                        input ? "входов" : "выходов", count);
  }
  for (int a = 1; a <= n; ++a) {
    const int k = static_cast<int>(lua_tointeger(L, a)) - 1;
    if (input)
      s.ne[k] = true;
    else
      s.nmog[k] = true;
  }
  if (n == 0) {
    for (int k = 0; k < count; ++k) (input ? s.ne[k] : s.nmog[k]) = true;
  }
  EndRefused(L);
}
int LuaNePonimayu(lua_State* L) {
  return Refuse(L, true);
}
int LuaNeMogu(lua_State* L) {
  return Refuse(L, false);
}

// --- other boxes --------------------------------------------------------------------------------

bool IsBuiltInCode(const std::string& code) {
  const Box* box = FindBox(code);
  return box && !box->runtime;
}

// Reads the inputs of a built-in box from the arguments first.. into scratchIn.
void TakeInputs(lua_State* L, int first, int count, const char* code) {
  LuaSandbox& s = Self(L);
  for (int k = 0; k < 3; ++k) s.scratchIn[k].clear();
  for (int k = 0; k < count; ++k) {
    if (lua_isnoneornil(L, first + k)) continue;
    std::size_t n = 0;
    const char* text = luaL_checklstring(L, first + k, &n);
    if (!ToCp1251(text, n, s.scratchIn[k]))
      luaL_error(L, "ящик %s: на входе %d знак не из Windows-1251", code, k + 1);
  }
}

// Runs built-in box `code` on scratchIn into scratchOut; the flags as the box left them.
void RunBuiltIn(LuaSandbox& s, const char* code, bool (&ne)[3], bool (&nmog)[2]) {
  s.scratch = std::string("DoAlg") + code;
  ne[0] = ne[1] = ne[2] = nmog[0] = nmog[1] = false;
  RunRule(s.scratch, ne[0], ne[1], ne[2], nmog[0], nmog[1], s.scratchOut[0], s.scratchOut[1],
          s.scratchIn[0], s.scratchIn[1], s.scratchIn[2]);
}

int PushOutputs(lua_State* L, int count) {
  LuaSandbox& s = Self(L);
  for (int k = 0; k < count; ++k) {
    s.scratch = Cp1251ToUtf8(s.scratchOut[k]);
    lua_pushlstring(L, s.scratch.data(), s.scratch.size());
  }
  return count;
}

// box(code, ...): the outputs of a built-in box; its refusals end the call as the caller's.
int LuaBox(lua_State* L) {
  OnlyInCalls(L, "box");
  const char* code = luaL_checkstring(L, 1);
  LuaSandbox& s = Self(L);
  s.scratch = code;
  if (!IsBuiltInCode(s.scratch)) return luaL_error(L, "box: нет встроенного ящика «%s»", code);
  const int ins = InputCount(s.scratch), outs = OutputCount(s.scratch);
  TakeInputs(L, 2, ins, code);
  bool ne[3], nmog[2];
  RunBuiltIn(s, code, ne, nmog);
  if (ne[0] || ne[1] || ne[2] || nmog[0] || nmog[1]) {
    if (!s.inRule) return luaL_error(L, "box: ящик %s отказал вне правила", code);
    for (int k = 0; k < 3; ++k)
      if (ne[k]) MarkNe(s, k);
    for (int k = 0; k < 2; ++k)
      if (nmog[k]) MarkNmog(s, k);
    EndRefused(L);
  }
  return PushOutputs(L, outs);
}

// The rule made by chain(...): upvalues inputs, outputs, count, then the codes.
int ChainCall(lua_State* L) {
  OnlyInCalls(L, "chain");
  LuaSandbox& s = Self(L);
  const int count = static_cast<int>(lua_tointeger(L, lua_upvalueindex(3)));
  const char* first = lua_tostring(L, lua_upvalueindex(4));
  TakeInputs(L, 1, static_cast<int>(lua_tointeger(L, lua_upvalueindex(1))), first);
  int outs = 0;
  for (int i = 0; i < count; ++i) {
    const char* code = lua_tostring(L, lua_upvalueindex(4 + i));
    bool ne[3], nmog[2];
    RunBuiltIn(s, code, ne, nmog);
    const bool neAny = ne[0] || ne[1] || ne[2];
    if (neAny || nmog[0] || nmog[1]) {
      if (!s.inRule) return luaL_error(L, "chain: ящик %s отказал вне правила", code);
      if (i == 0 && neAny) {
        for (int k = 0; k < 3; ++k)
          if (ne[k]) MarkNe(s, k);
      } else if (i == count - 1 && !neAny) {
        for (int k = 0; k < 2; ++k)
          if (nmog[k]) MarkNmog(s, k);
      } else {
        MarkNmog(s, -1);  // a link inside the chain refused: the chain cannot answer
      }
      EndRefused(L);
    }
    s.scratch = code;
    outs = OutputCount(s.scratch);
    for (int k = 0; k < 3; ++k) s.scratchIn[k] = k < outs ? s.scratchOut[k] : std::string();
  }
  return PushOutputs(L, outs);
}

// chain(code, code, ...): the outputs of each box are the inputs of the next.
int LuaChain(lua_State* L) {
  const int n = lua_gettop(L);
  if (n < 1) return luaL_error(L, "chain: нужны коды ящиков");
  if (n > kChainLimit) return luaL_error(L, "chain: больше %d ящиков", kChainLimit);
  LuaSandbox& s = Self(L);
  int ins = 0, outs = 0;
  for (int i = 1; i <= n; ++i) {
    const char* code = luaL_checkstring(L, i);
    s.scratch = code;
    if (!IsBuiltInCode(s.scratch)) return luaL_error(L, "chain: нет встроенного ящика «%s»", code);
    const int in = InputCount(s.scratch), out = OutputCount(s.scratch);
    if (i == 1)
      ins = in;
    else if (in != outs)
      return luaL_error(L,
                        "chain: у ящика %s выходов %d, а у следующего, %s, входов %d: они не "
                        "стыкуются",
                        lua_tostring(L, i - 1), outs, code, in);
    outs = out;
  }
  lua_pushinteger(L, ins);
  lua_pushinteger(L, outs);
  lua_pushinteger(L, n);
  for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
  lua_pushcclosure(L, ChainCall, 3 + n);
  return 1;
}

// The rule made by lookup{...}: upvalues the table (copied) and the number of outputs.
int LookupCall(lua_State* L) {
  luaL_checkany(L, 1);
  const int outs = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  if (lua_type(L, 1) == LUA_TSTRING) {
    lua_pushvalue(L, 1);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
      if (outs == 1) return 1;
      const int t = lua_gettop(L);
      lua_rawgeti(L, t, 1);
      lua_rawgeti(L, t, 2);
      return 2;
    }
  }
  LuaSandbox& s = Self(L);
  if (!s.inRule) return 0;
  MarkNe(s, 0);
  EndRefused(L);
}

// lookup{ ["кот"] = "cat" } or, for two outputs, { ["кот"] = {"cat", "кошка"} }.
int LuaLookup(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_newtable(L);
  const int copy = lua_gettop(L);
  int outs = 0;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    if (lua_type(L, -2) != LUA_TSTRING) return luaL_error(L, "lookup: ключ — не текст");
    int kind = 0;
    if (lua_type(L, -1) == LUA_TSTRING) {
      kind = 1;
    } else if (lua_type(L, -1) == LUA_TTABLE) {
      const int v = lua_gettop(L);
      lua_newtable(L);
      bool texts = lua_rawlen(L, v) == 2;
      for (int k = 1; texts && k <= 2; ++k) {
        texts = lua_rawgeti(L, v, k) == LUA_TSTRING;
        lua_rawseti(L, -2, k);
      }
      if (!texts) return luaL_error(L, "lookup: для «%s» нужна пара текстов", lua_tostring(L, -3));
      lua_replace(L, v);
      kind = 2;
    } else {
      return luaL_error(L, "lookup: для «%s» значение — не текст", lua_tostring(L, -2));
    }
    if (outs != 0 && kind != outs)
      return luaL_error(L, "lookup: то один выход, то два — выберите одно");
    outs = kind;
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, copy);
  }
  if (outs == 0) return luaL_error(L, "lookup: таблица пуста");
  lua_pushinteger(L, outs);
  lua_pushcclosure(L, LookupCall, 2);
  return 1;
}

// --- the program's random source ---------------------------------------------------------------

int LuaRandom(lua_State* L) {
  OnlyInTasks(L, "random");
  const lua_Integer n = luaL_checkinteger(L, 1);
  luaL_argcheck(L, n >= 1 && n <= std::numeric_limits<int>::max(), 1, "нужно от 1");
  lua_pushinteger(L, Random(static_cast<int>(n)) + 1);
  return 1;
}

int LuaRandomNumber(lua_State* L) {
  OnlyInTasks(L, "random_number");
  const lua_Integer a = luaL_checkinteger(L, 1), b = luaL_checkinteger(L, 2);
  luaL_argcheck(L, a <= b, 2, "нужно не меньше первого");
  luaL_argcheck(L, b - a < std::numeric_limits<int>::max() && b - a >= 0, 2, "слишком широко");
  lua_pushinteger(L, a + Random(static_cast<int>(b - a + 1)));
  return 1;
}

// random_word([n]): n Russian letters (3 to 8 when n is not given).
int LuaRandomWord(lua_State* L) {
  OnlyInTasks(L, "random_word");
  const lua_Integer n = luaL_optinteger(L, 1, 0);
  luaL_argcheck(L, n >= 0 && n <= 24, 1, "от 1 до 24 букв");
  LuaSandbox& s = Self(L);
  RandomRusWord(s.scratchIn[0], n > 0 ? static_cast<int>(n) : 3 + Random(6));
  s.scratchOut[0] = s.scratchIn[0];
  return PushOutputs(L, 1);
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

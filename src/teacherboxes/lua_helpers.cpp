// The helpers a teacher's box calls by name: texts by letters (UTF-8), the refusals "не понимаю"
// and "не могу", the built-in boxes (box, chain, lookup) and the program's random source. Each
// keeps what it needs in the sandbox, never in a local that a Lua error could jump over.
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

}  // namespace vornax::lua

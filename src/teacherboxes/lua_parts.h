// What the parts of the sandbox (lua_limits.cpp, lua_helpers.cpp, lua_sandbox.cpp) share; only
// they include it. The limits every box runs under, the registry keys of the sandbox, and the C
// functions the environment is built of.
#pragma once

#include <cstddef>
#include <lua.hpp>

#include "teacherboxes/box_limits.h"

namespace vornax {

struct LuaSandbox;

namespace lua {

inline constexpr int kHookEvery = 1000;  // instructions between two looks at the budget
inline constexpr std::size_t kStateCap = 4 * kBoxMemoryLimit;  // all a box may hold between calls
inline constexpr double kPatternWork = 2e7;           // backtracking steps a pattern may risk
inline constexpr lua_Integer kMoveLimit = 1'000'000;  // elements table.move may copy at once
inline constexpr int kChainLimit = 16;                // boxes in one chain

// Their addresses are the keys of the sandbox's entries in the Lua registry.
inline char kStopKey, kRefusalKey, kEnvKey;

// --- the limits (lua_limits.cpp) ---
// The sandbox a Lua state belongs to (its allocator's user data).
LuaSandbox& Self(lua_State* L);
// The built-in boxes run only inside a call: loading a file runs nothing but its own lines.
void OnlyInCalls(lua_State* L, const char* what);
// Draws belong to the tasks: a rule answers the same inputs the same way every time.
void OnlyInTasks(lua_State* L, const char* what);
void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize);
void Hook(lua_State* L, lua_Debug*);
int SafePcall(lua_State* L);
int SafeXpcall(lua_State* L);
int SafeGetmetatable(lua_State* L);
int SafeSetmetatable(lua_State* L);
int Forbidden(lua_State* L);
int GuardedRep(lua_State* L);
int GuardedPattern(lua_State* L);
int GuardedMove(lua_State* L);

// --- the helpers a box calls (lua_helpers.cpp) ---
int LuaReverse(lua_State* L);
int LuaUpper(lua_State* L);
int LuaLower(lua_State* L);
int LuaLength(lua_State* L);
int LuaSub(lua_State* L);
int LuaNumber(lua_State* L);
int LuaNePonimayu(lua_State* L);
int LuaNeMogu(lua_State* L);
int LuaBox(lua_State* L);
int ChainCall(lua_State* L);  // the rule chain(...) made
int LuaChain(lua_State* L);
int LookupCall(lua_State* L);  // the rule lookup{...} made
int LuaLookup(lua_State* L);
int LuaRandom(lua_State* L);
int LuaRandomNumber(lua_State* L);
int LuaRandomWord(lua_State* L);

}  // namespace lua
}  // namespace vornax

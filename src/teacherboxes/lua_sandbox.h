// The Lua side of a teacher's box: one sandboxed Lua state per box file. Only the box host
// (host_session.cpp) uses it: the program itself never runs Lua.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "teacherboxes/host_protocol.h"

struct lua_State;

namespace vornax {

struct LuaSandbox {
  LuaSandbox();
  ~LuaSandbox();
  LuaSandbox(const LuaSandbox&) = delete;
  LuaSandbox& operator=(const LuaSandbox&) = delete;

  lua_State* L = nullptr;

  // The box's shape, known after loading (the refusal helpers check their arguments by it).
  int inputs = 0, outputs = 0;

  // Accounting of the limits (read by the allocator and the hook).
  std::size_t used = 0;
  std::size_t cap = 0;
  std::int64_t budget = 0;  // instructions left in this run
  bool overAll = false;     // an allocation failed on the ceiling of all boxes together
  bool outOfTime = false;   // sticky within a run: every later hook stops the run again
  bool inRule = false;      // the refusal helpers act only inside a rule
  bool inCall = false;      // inside a rule or a tasks function: the program's Random may be drawn
                            // and built-in boxes run (never while loading, which may be on
                            // another thread)
  int stopLine = 0;

  // The results of one run; members, not locals, so that a Lua error thrown past a C function
  // never skips a destructor.
  std::array<bool, 3> ne{};
  std::array<bool, 2> nmog{};
  bool refused = false;
  std::array<std::string, 3> in;       // UTF-8 inputs of a rule call
  std::array<std::string, 3> results;  // UTF-8 outputs of a rule, or inputs of a drawn task
  std::array<bool, 3> resultGiven{};
  std::string resultTypeError;  // a result of a kind that is no text, e.g. "table"
  int resultCount = 0;
  std::string message;  // error message without the position
  int line = 0;
  std::string scratch;
  std::array<std::string, 3> scratchIn, scratchOut;

  // Filled by loading: the raw fields of the returned table.
  using Raw = BoxFields;
  Raw raw;
  int ruleRef = -1, tasksRef = -1;

  // Loads and runs the chunk; on Done `raw` holds the fields.
  LuaEnd Load(const std::string& text);
  // Runs the rule on `in` (UTF-8); on Done `results` holds up to two outputs.
  LuaEnd CallRule();
  // Runs the tasks function; on Done `results` holds the inputs of one task.
  LuaEnd CallTasks();

 private:
  LuaEnd Run(int (*body)(lua_State*), bool rule);
};

}  // namespace vornax

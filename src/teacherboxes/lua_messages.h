// Lua's own error messages in Russian, for the teacher who reads why a box failed.
#pragma once

#include <string>

namespace vornax {

// A message of Lua (without its "box:LINE:" position) in Russian: Lua's common runtime and
// syntax messages are put into Russian whole; a message with Russian letters (a box's own
// error("…"), our helpers') is kept; any other keeps its words after "ошибка Lua: ".
std::string RussianLuaMessage(const std::string& message);

}  // namespace vornax

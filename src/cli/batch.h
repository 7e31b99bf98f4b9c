// The JSON Lines face of the box engine: one request line in, one reply line out.
#pragma once

#include <string>

namespace vornax {

// Answers one line of `vornax-box batch`. Never throws; a bad line gets {"error": "..."}.
std::string HandleBatchLine(const std::string& line);

}  // namespace vornax

// Why a file or a printer operation failed, in words a Russian-speaking student reads.
#pragma once

#include <string>

namespace vornax {

// The reason for the error number `error` (an errno value) as UTF-8 text: Russian for the
// causes a student usually meets when saving or printing to a file (no space left, a read-only
// disk, no rights, a name too long, a folder in the way, no such folder), the system's own
// words (strerror) for anything else.
std::string SystemReason(int error);

}  // namespace vornax

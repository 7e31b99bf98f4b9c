// Why a file or a printer operation failed, in words a Russian-speaking student reads.
#pragma once

#include <string>

namespace vornax {

// The reason for the error number `error` (an errno value) as UTF-8 text, always Russian: words
// for the causes a student or a teacher meets with a disk, a printer or a school's file server
// (no space left, a read-only disk, no rights, a server that does not answer, …), the error's
// number for one nobody meets ("системная ошибка № 131").
std::string SystemReason(int error);

}  // namespace vornax

// The limits of the teacher's boxes: what one call may spend, what all boxes may hold, and how
// long the program waits for the box host before it stops it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vornax {

// Inside the host, per call of a rule or a task function (and of loading a file).
inline constexpr std::int64_t kBoxInstructionLimit = 5'000'000;  // about 50 ms of Lua work
inline constexpr std::size_t kBoxMemoryLimit = 4u << 20;         // 4 MiB above what the box holds
// Everything all the boxes of one host hold together: boxes that do not fit are left out.
inline constexpr std::size_t kAllBoxesMemoryLimit = 48u << 20;
// The host process's address space (the Lua states, the allocator's slack, the libraries).
inline constexpr std::size_t kHostAddressSpace = 256u << 20;
// The host's processor time in all: it is restarted when it is spent. A lesson's boxes take
// milliseconds each, and a stopped call costs at most its deadline, so this is only reached by
// a host left running in a loop after the program died.
inline constexpr unsigned kHostCpuSeconds = 60;

inline constexpr std::size_t kBoxFileSizeLimit = 256u << 10;  // a larger file is refused
inline constexpr int kBoxFilesPerFolderLimit = 1000;          // files looked at per folder
inline constexpr int kDrawnTasksChecked = 100;  // tasks a check draws from a tasks function
inline constexpr int kDrawnTasksAtLoad = 10;    // tasks the program's loader tries per box

// Wall-clock limits of one exchange with the host. A call that takes longer is stopped (the
// host is killed and started again) and answers "не могу".
using std::chrono::milliseconds;
inline constexpr milliseconds kStudentCallDeadline{1000};  // a call for the student's bench
inline constexpr milliseconds kCheckCallDeadline{2000};    // a call of a check or the CLI
inline constexpr milliseconds kLoadDeadline{2000};         // loading one box file
inline constexpr milliseconds kCheckDeadline{4000};        // a whole check of one box
// A box whose calls are stopped this many times is left out for the rest of the session.
inline constexpr int kBoxStrikes = 3;

}  // namespace vornax

// Protocol files: the ".tes" / ".pro" text format, and writing it without ever losing a file.
#pragma once

#include <filesystem>
#include <string>

#include "protocol_table.h"

namespace vornax {

enum class ProtocolKind { Testing, Checking };

// The outcome of writing a file. On failure `path` is the file concerned and `reason` why, in
// UTF-8 (SystemReason: Russian for the usual causes); the old file, if any, is left as it was.
struct SaveResult {
  bool ok = false;
  std::filesystem::path path;
  std::string reason;
  std::string Message() const;  // "<path>: <reason>", empty when ok
};

// The name the save dialog returned with the kind's extension appended, whatever it already
// ends with: "a" → "a.tes", "a.tes" → "a.tes.tes".
std::filesystem::path ProtocolFileName(const std::filesystem::path& chosen, ProtocolKind kind);

// The whole file as Windows-1251 bytes with CR LF line ends: `header` + `code`, an empty line,
// then for attempts 1..count: "Попытка: " + cell 0, "Вход k: " + cell k for every input,
// "Выход k: " + the output cells, and an empty line. Cells come from `table` as they stand.
std::string ProtocolText(const std::string& code, const std::string& header,
                         const ProtocolTable& table, int count);

// Writes `bytes` to `path` safely: into a new file in the same directory, renamed over `path`
// only when everything was written and closed. On any failure the temporary file is removed.
SaveResult WriteFileSafely(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vornax

// Protocol files: the ".tes" / ".pro" text format, and writing it without ever losing a file.
#pragma once

#include <filesystem>
#include <string>

#include "workbench/protocol_table.h"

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
// then for every attempt of `table` its AttemptLines and an empty line. Cells come from
// `table` as they stand.
std::string ProtocolText(const std::string& code, const std::string& header,
                         const ProtocolTable& table);

// Writes `bytes` to `path` safely: into a new file in the same directory, synced and renamed
// over `path` only when everything was written and closed, then the directory is synced so
// that the new name survives a power cut. On any failure the temporary file is removed; only a
// failure to sync the directory comes after the new file is already in place.
// When `path` is a symbolic link (or a chain of them), the file at its end is written (and
// created if the link dangles), its temporary file made next to it, and the link kept; the
// result then names that file. A loop of links fails with ELOOP and writes nothing.
SaveResult WriteFileSafely(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vornax

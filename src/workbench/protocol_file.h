// Protocol files: the ".tes" / ".pro" text format; they are written by WriteFileSafely.
#pragma once

#include <filesystem>
#include <string>

#include "storage/durable_file.h"
#include "workbench/protocol_table.h"

namespace vornax {

enum class ProtocolKind { Testing, Checking };

// The name the save dialog returned with the kind's extension appended, whatever it already
// ends with: "a" → "a.tes", "a.tes" → "a.tes.tes".
std::filesystem::path ProtocolFileName(const std::filesystem::path& chosen, ProtocolKind kind);

// The whole file as Windows-1251 bytes with CR LF line ends: `header` + `code`, an empty line,
// then for every attempt of `table` its AttemptLines and an empty line. Cells come from
// `table` as they stand.
std::string ProtocolText(const std::string& code, const std::string& header,
                         const ProtocolTable& table);
// The part of that text for attempt `row` alone: its lines and the empty line after them.
std::string AttemptText(const ProtocolTable& table, int row);

}  // namespace vornax

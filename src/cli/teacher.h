// The teacher's commands of vornax-box: protocol files shown and summed up, the key printed.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "box_key.h"
#include "protocol_read.h"

namespace vornax {

// A file read from disk and checked. `error` is set (with `line` 0 when the file could not be
// read at all) exactly when `protocol` is not.
struct FileReading {
  std::string path;
  std::optional<ReadProtocolFile> protocol;
  ReadError error;
};
FileReading ReadProtocolPath(const std::string& path);

// One protocol as `show` prints it: the file name, the kind and box, a table of the attempts.
std::string FormatProtocol(const std::string& path, const ReadProtocolFile& protocol);

// `show`: every file as a UTF-8 table on `out`; a bad file is a message naming it and its line
// on `err`, and the next file follows. Returns 1 when some file was bad, else 0.
int ShowProtocols(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);

// `report`: the files named and the *.tes / *.pro files under the folders named (searched
// through, in name order), one row each.
std::vector<FileReading> CollectProtocols(const std::vector<std::string>& paths);

enum class ReportFormat { Table, Csv, Json };
// The rows as an aligned UTF-8 table, as CSV for a spreadsheet (UTF-8 with a byte order mark,
// comma-separated, CR LF) or as a JSON array.
std::string FormatReport(const std::vector<FileReading>& files, ReportFormat format);

// `describe`: the key to box `code` (nullptr: not written yet) with its examples run through
// the box now: the outputs shown are the box's own. A box with several right answers runs
// from a fixed seed, so the key prints the same every time.
std::string DescribeBox(const std::string& code, const BoxKey* key, bool markdown);
// Every box in catalogue order under its group's heading.
std::string DescribeAll(const std::function<const BoxKey*(const std::string&)>& keyOf,
                        bool markdown);

}  // namespace vornax

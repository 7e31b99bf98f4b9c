// The teacher's commands of vornax-box: protocol files shown and summed up, the key printed.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "boxkeys/box_key.h"
#include "classroom/class_table.h"
#include "classroom/protocol_check.h"
#include "workbench/protocol_read.h"

namespace vornax {

// One protocol as `show` prints it: the file name, the kind and box, a table of the attempts.
std::string FormatProtocol(const std::string& path, const ReadProtocolFile& protocol);

// `show`: every file as a UTF-8 table on `out`, read in one pass with memory that does not grow
// with the file; a bad file is a message naming it and its line on `err`, and the next file
// follows. A file read with a warning is shown, the warning on `err`. Returns 1 when some file
// was bad, else 0.
int ShowProtocols(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);

// `report`: the files named and the *.tes / *.pro files under the folders named, each read and
// checked against its box, with every place that could not be read.
classroom::ClassTable CollectProtocols(const std::vector<std::string>& paths, int solvedRun = 5);

enum class ReportFormat { Table, Csv, Json };
enum class ReportBy { File, Student, Box };
struct ReportOptions {
  ReportFormat format = ReportFormat::Table;
  ReportBy by = ReportBy::File;
  bool wide = false;     // the table: every column, nothing shortened
  size_t columns = 100;  // the table's width when not wide
};

// The name a box goes by in a report: its code, and for a box a teacher wrote, its title too.
using BoxLabel = std::function<std::string(const std::string& code)>;

// The rows as a UTF-8 table, as CSV for a spreadsheet (UTF-8 with a byte order mark,
// comma-separated, CR LF, no cell a formula) or as a JSON array.
std::string FormatReport(const classroom::ClassTable& table, const ReportOptions& options,
                         const BoxLabel& label = {});
// Whether the report names a problem: a file that is no protocol or a place not read.
bool ReportHasProblems(const classroom::ClassTable& table);

}  // namespace vornax

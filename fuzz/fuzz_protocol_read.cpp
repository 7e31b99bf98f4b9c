// Any bytes as a student's protocol file: reading never crashes, a file that reads is one the
// workbench could have written (writing it again gives the same bytes), a file that does not
// read names a line inside it, and show's and report's output is well-formed in every format.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "boxes/catalogue.h"
#include "classroom/protocol_check.h"
#include "cli/teacher.h"
#include "workbench/protocol_file.h"
#include "workbench/protocol_read.h"
#include "workbench/workbench_texts.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ReadResult r = ReadProtocol(bytes);
  const std::string path = "class/\x1B[1mstudent,\"1\".tes";
  if (!r.protocol) {
    // The bad line is in the file, or just after its last line when an attempt is cut short.
    size_t lines = 0;
    for (size_t i = 0; i + 1 < size; ++i)
      if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++lines;
    if (r.error.line < 1 || static_cast<size_t>(r.error.line) > lines + 1) std::abort();
    if (r.error.reason.empty() || r.error.reason.find('\x1B') != std::string::npos) std::abort();
    if (r.error.reasonRu.empty() || r.error.reasonRu.find('\x1B') != std::string::npos)
      std::abort();
  } else {
    const ReadProtocolFile& p = *r.protocol;
    if (!IsBoxCode(p.code)) std::abort();
    ProtocolTable t = ProtocolTable::Layout(InputCount(p.code), OutputCount(p.code));
    for (size_t n = 0; n < p.attempts.size(); ++n) {
      const ReadAttempt& a = p.attempts[n];
      if (static_cast<int>(a.in.size()) != t.inputCount ||
          static_cast<int>(a.out.size()) != t.outputCount)
        std::abort();
      std::vector<std::string> row = {std::to_string(n + 1)};
      row.insert(row.end(), a.in.begin(), a.in.end());
      row.insert(row.end(), a.out.begin(), a.out.end());
      t.rows.push_back(row);
    }
    const std::string& header =
        p.kind == ProtocolKind::Testing ? kTestProtocolHeader : kCheckProtocolHeader;
    // A file read with a warning lacks only the final empty line the program writes.
    const std::string whole = r.warnings.empty() ? bytes : bytes + "\r\n";
    if (ProtocolText(p.code, header, t) != whole) std::abort();
    const CheckFigures c = FiguresOf(p);
    if (c.right + c.wrong != static_cast<int>(p.attempts.size()) || c.finalRun > c.right)
      std::abort();
    const std::string shown = FormatProtocol(path, p);
    if (shown.find('\x1B') != std::string::npos) std::abort();
  }
  // The same bytes read a line at a time and checked against the box: the same verdict.
  const classroom::FileSummary summary = classroom::SummarizeProtocolBytes(path, bytes);
  if (summary.ok != r.protocol.has_value()) std::abort();
  if (summary.ok && summary.attempts != static_cast<int>(r.protocol->attempts.size())) std::abort();
  const classroom::ClassTable files = classroom::BuildClassTable({summary});
  const auto json =
      nlohmann::json::parse(FormatReport(files, {ReportFormat::Json}), nullptr, false);
  if (json.is_discarded() || json.size() != 1) std::abort();
  for (const ReportBy by : {ReportBy::File, ReportBy::Student, ReportBy::Box}) {
    const std::string table = FormatReport(files, {ReportFormat::Table, by});
    if (table.find('\x1B') != std::string::npos) std::abort();
    const std::string csv = FormatReport(files, {ReportFormat::Csv, by});
    if (csv.compare(0, 3, "\xEF\xBB\xBF") != 0) std::abort();
  }
  return 0;
}

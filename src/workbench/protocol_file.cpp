/*
 * Builds the text of .tes and .pro protocol files. ProtocolText writes the header line and an
 * empty line, then AttemptText for each attempt in order. Every line ends with CR LF.
 */
#include "workbench/protocol_file.h"

#include "workbench/workbench_texts.h"

namespace vornax {

namespace {

const std::string kLineEnd = "\r\n";

}  // namespace

std::filesystem::path ProtocolFileName(const std::filesystem::path& chosen, ProtocolKind kind) {
  std::filesystem::path p = chosen;
  p += kind == ProtocolKind::Testing ? kTestProtocolExtension : kCheckProtocolExtension;
  return p;
}

std::string ProtocolText(const std::string& code, const std::string& header,
                         const ProtocolTable& table) {
  std::string s = header + code + kLineEnd + kLineEnd;
  for (int i = 1; i <= table.AttemptCount(); ++i) s += AttemptText(table, i);
  return s;
}

std::string AttemptText(const ProtocolTable& table, int row) {
  std::string s;
  for (const std::string& line : AttemptLines(table, row)) s += line + kLineEnd;
  // The empty line closes each attempt, so the file ends with one too.
  return s + kLineEnd;
}

}  // namespace vornax

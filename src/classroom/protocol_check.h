// One protocol file read in one pass and checked against its box: every attempt run through
// the box again, the attempts the box contradicts ("не сходится с ящиком") named by number.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classroom/class_layout.h"
#include "workbench/protocol_read.h"

namespace vornax::classroom {

// An attempt that could not be run through the box again, and why (Russian).
struct Unchecked {
  int attempt = 0;
  std::string reason;
};

struct FileSummary {
  std::string path;
  Place place;
  bool ok = false;  // false: `error` says why the file is no protocol
  Problem error;
  std::vector<std::string> warnings;  // Russian, e.g. the final empty line missing
  ProtocolKind kind = ProtocolKind::Testing;
  std::string code;  // the box named in the file's header
  int attempts = 0;
  CheckFigures figures;  // hypothesis checking: right, wrong, right in a row at the end
  std::vector<bool>
      lastVerdicts;           // hypothesis checking: the last (at most 64) attempts, right = true
  std::vector<int> mismatch;  // attempt numbers (from 1) the box contradicts
  int mismatchCount = 0;      // all of them, when more than the list keeps (10000)
  std::vector<Unchecked> unchecked;  // attempts the box could not check again
};

// Opens the protocol file at `path` and hands `read` a line reader over it. The problem returned
// (an empty reason when there is none) says why the file could not be opened or read to its end:
// missing, no rights, a folder, a device or FIFO (never opened for reading), larger than
// limits.maxFileBytes, a read error. The reader's own verdict on the bytes stays in the reader.
Problem ReadProtocolAt(const std::string& path, const Limits& limits,
                       const std::function<void(ProtocolLineReader&)>& read);

// Reads and checks the protocol at `path` (a plain file no larger than limits.maxFileBytes).
// Memory does not grow with the file's length. A testing attempt is checked by running the
// box's rule on its inputs (boxes that draw one of several answers: by their answer checker);
// a hypothesis attempt by judging the answer again: it is contradicted when no choice of the
// student's refusal marks (the file does not keep them) gives the verdicts the file shows.
FileSummary SummarizeProtocol(const std::string& path, const Limits& limits = {});

// The same for a protocol's bytes already in memory (the file's path only names it).
FileSummary SummarizeProtocolBytes(const std::string& path, std::string_view bytes);

}  // namespace vornax::classroom

namespace vornax {

// A file read from disk whole and checked. `error` is set (with `line` 0 when the file could
// not be read at all) exactly when `protocol` is not. It holds every attempt: `show` and
// `report` read files a line at a time instead.
struct FileReading {
  std::string path;
  std::optional<ReadProtocolFile> protocol;
  ReadError error;
  std::vector<std::string> warnings;
};
FileReading ReadProtocolPath(const std::string& path);

}  // namespace vornax

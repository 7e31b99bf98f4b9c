// Whoever keeps a record of the bench's attempts as they happen (the attempt journal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbench/protocol_file.h"

namespace vornax {

class AttemptSink {
 public:
  virtual ~AttemptSink() = default;
  // A box was put on the bench: a new session with empty protocols begins.
  virtual void SessionStarted(const std::string& code) = 0;
  // A row was just written into a protocol (attempt number first, then the cells as the
  // grid holds them, Windows-1251).
  virtual void AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) = 0;
  // The student left the box in an orderly way: what was not saved is given up.
  virtual void SessionEnded() = 0;
  // A class folder is set and the student said who they are (folder names, UTF-8): kept with
  // the attempts from the next session on, so that what a killed program leaves finds its way
  // to that student's folder.
  virtual void OwnerNamed(const std::string& /*klass*/, const std::string& /*student*/) {}
  // The class folder holds session `session` (counted from 1 in the order SessionStarted was
  // called) under `stem` ("21101 (2)"): kept with its attempts, so that a copy kept on this
  // computer replaces that file instead of arriving a second time. From any thread.
  virtual void SessionPlaced(std::uint64_t /*session*/, const std::string& /*stem*/) {}
};

}  // namespace vornax

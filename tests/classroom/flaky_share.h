// A class folder's share for the delivery tests: a writer that fails, as a share that is gone
// does, while `down` is set, and counts every write it was asked for.
#pragma once

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include "classroom/class_folder.h"
#include "storage/durable_file.h"
#include "storage/system_reason.h"

namespace vornax {

struct FlakyShare {
  std::atomic<bool> down{false};
  std::atomic<int> writes{0};
  ClassDelivery::Writer Writer() {
    return [this](const std::filesystem::path& p, const std::string& bytes) {
      ++writes;
      if (down) {
        SaveResult r;
        r.path = p;
        r.reason = SystemReason(EIO);
        return r;
      }
      return WriteFileSafely(p, bytes);
    };
  }
};

}  // namespace vornax

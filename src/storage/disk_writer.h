// The writer: one thread that does every slow disk operation of the program, in the order it
// was asked for, so that the window's thread never waits for a disk. The attempt journal's
// records, the protocol saves and any other file the program keeps (a class folder's copies)
// go through the same queue: a record queued before a save is on disk before that save.
//
// Completion callbacks run on the writer's thread. A window hands the answer back to its own
// thread itself (Qt: QMetaObject::invokeMethod(window, …, Qt::QueuedConnection)); the writer
// must then be destroyed before that window (its destructor finishes the queue first).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "storage/durable_file.h"

namespace vornax {

class DiskWriter {
 public:
  using Done = std::function<void(const SaveResult&)>;

  // How writes into one folder went lately. A folder that failed stays `failing` until a write
  // into it succeeds; `failures` counts the failed writes in a row.
  struct TargetState {
    bool failing = false;
    int failures = 0;
    std::string reason;  // of the last failure, Russian (SystemReason)
  };
  // Called on the writer's thread when a folder turns failing or works again.
  using TargetListener =
      std::function<void(const std::filesystem::path& folder, const TargetState& state)>;

  DiskWriter();
  ~DiskWriter();  // does everything still queued, then stops the thread
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Replaces `path` atomically with `bytes` (WriteFileSafely: the old file stays whole until the
  // new one is complete and synced), then calls `done` with the outcome. To retry a failing
  // target, queue the write again later: the writer itself never waits between tries, so a
  // folder that is away holds up nothing else.
  void Replace(std::filesystem::path path, std::string bytes, Done done = {});

  // Runs `job` on the writer's thread after everything queued before it.
  void Post(std::function<void()> job);

  // Blocks until everything queued so far is done. For an orderly end and for tests; never on a
  // window's thread while the student works.
  void Flush();

  // How writes into `folder` went (Replace only); a folder never written is not failing.
  TargetState StateOf(const std::filesystem::path& folder) const;
  void SetTargetListener(TargetListener listener);

  // Jobs queued or running.
  std::size_t Pending() const;

 private:
  void Run();
  void Note(const std::filesystem::path& folder, const SaveResult& r);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::map<std::filesystem::path, TargetState> targets_;
  TargetListener listener_;
  std::thread thread_;  // last: starts when everything above is ready
};

}  // namespace vornax

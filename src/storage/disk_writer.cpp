/*
 * Runs queued jobs one at a time on a thread of its own and tracks which folders' file
 * replacements are failing. Post appends under the mutex and wakes the thread. Run pops a job,
 * runs it unlocked, and signals idle_ when nothing is queued or running, which Flush waits for.
 * The destructor sets stopping_ and joins once the queue is drained.
 */
#include "storage/disk_writer.h"

#include <utility>

namespace vornax {

DiskWriter::DiskWriter() : thread_([this] { Run(); }) {}

DiskWriter::~DiskWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DiskWriter::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void DiskWriter::Replace(std::filesystem::path path, std::string bytes, Done done) {
  Post([this, path = std::move(path), bytes = std::move(bytes), done = std::move(done)] {
    const SaveResult r = WriteFileSafely(path, bytes);
    // Following a link may put the file in another folder, so state is keyed by the folder
    // actually written, falling back to the requested path.
    const std::filesystem::path& file = r.path.empty() ? path : r.path;
    Note(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."), r);
    if (done) done(r);
  });
}

void DiskWriter::Note(const std::filesystem::path& folder, const SaveResult& r) {
  TargetState now;
  TargetListener listener;
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    TargetState& s = targets_[folder];
    const bool wasFailing = s.failing;
    if (r.ok) {
      s = TargetState{};
    } else {
      s.failing = true;
      ++s.failures;
      s.reason = r.reason;
    }
    changed = wasFailing != s.failing;
    now = s;
    // The map keeps only failing folders. changed fires on transitions only: two failures in a row
    // notify once, leaving failures at 2.
    if (!s.failing) targets_.erase(folder);
    listener = listener_;
  }
  // Called outside the lock, so a listener may call StateOf without deadlocking on mutex_.
  if (changed && listener) listener(folder, now);
}

void DiskWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

DiskWriter::TargetState DiskWriter::StateOf(const std::filesystem::path& folder) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = targets_.find(folder);
  return it == targets_.end() ? TargetState{} : it->second;
}

void DiskWriter::SetTargetListener(TargetListener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

std::size_t DiskWriter::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size() + running_;
}

void DiskWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // stopping_ only ends the loop once the queue is empty, so jobs posted before destruction
    // still run.
    if (queue_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes before the writer counts it done
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace vornax

/*
 * Runs queued jobs one at a time on a single detached thread that shares a Shared block with the
 * TeacherWorker. Post appends a job under the mutex and wakes the loop. The destructor sets both
 * stop flags, takes the queue away and waits up to a second on idle. The thread holds its own
 * reference to Shared, so the block lives on with a job that has not returned.
 */
#include "teacher/teacher_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vornax {

struct TeacherWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> jobs;
  bool stop = false, busy = false;
  std::atomic<bool> stopping{false};

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // The predicate is checked under the lock, so a Post made between two jobs is not missed.
      wake.wait(lock, [this] { return stop || !jobs.empty(); });
      if (stop) break;
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      lock.unlock();
      job();
      job = nullptr;  // what it holds goes here, off the window's thread
      lock.lock();
      busy = false;
    }
    busy = false;
    idle.notify_all();
  }
};

TeacherWorker::TeacherWorker() : shared_(std::make_shared<Shared>()) {
  // The lambda copies the shared_ptr, so Loop keeps Shared alive even after the worker is
  // destroyed.
  std::thread([shared = shared_] { shared->Loop(); }).detach();
}

TeacherWorker::~TeacherWorker() {
  // dropped is declared before lock, so the queued jobs and whatever they capture are destroyed
  // after the mutex is released.
  std::deque<std::function<void()>> dropped;
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->stop = true;
  shared_->stopping = true;
  dropped.swap(shared_->jobs);
  shared_->wake.notify_all();
  // A job on a share that answers ends within a moment; one that hangs is left behind.
  shared_->idle.wait_for(lock, std::chrono::seconds(1), [this] { return !shared_->busy; });
}

void TeacherWorker::Post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->stop) return;
  shared_->jobs.push_back(std::move(job));
  shared_->wake.notify_one();
}

bool TeacherWorker::Stopping() const {
  return shared_->stopping.load();
}

std::function<bool()> TeacherWorker::StopFlag() const {
  return [shared = shared_] { return shared->stopping.load(); };
}

}  // namespace vornax

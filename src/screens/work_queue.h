// Work off the window's thread: one thread of its own that runs jobs in the order given, each
// job's result handed back on the window's thread. A job may block (a teacher's box waits for
// its host up to a deadline); the window never does.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <utility>

namespace vornax {

class WorkQueue : public QObject {
 public:
  explicit WorkQueue(QObject* parent = nullptr) : QObject(parent) {
    worker_.moveToThread(&thread_);
    thread_.start(QThread::LowPriority);
  }
  // Waits for the job under way: a box call ends within its deadline.
  ~WorkQueue() override {
    thread_.quit();
    thread_.wait();
  }
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Runs `job` on the queue's thread after the jobs before it, then `done` with its result on
  // this object's thread (not at all if the queue is gone by then).
  template <typename Result>
  void Run(std::function<Result()> job, std::function<void(Result)> done) {
    QMetaObject::invokeMethod(
        &worker_,
        [this, job = std::move(job), done = std::move(done)]() mutable {
          Result result = job();
          QMetaObject::invokeMethod(
              this,
              [done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
              },
              Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }

 private:
  QThread thread_;
  QObject worker_;
};

}  // namespace vornax

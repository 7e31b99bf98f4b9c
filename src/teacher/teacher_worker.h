// The teacher's window's one thread for slow work: walking and reading the class folder,
// running a protocol's rows through its box again, a box's key. Jobs run one at a time in the
// order given; each result comes back on the window's thread, and never after its receiver is
// gone. A share that hangs holds only this thread: the window closes without waiting for it.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace vornax {

class TeacherWorker {
 public:
  TeacherWorker();
  // Drops what is still queued; waits a moment for the job that runs, then leaves it to end by
  // itself (it holds nothing of the window).
  ~TeacherWorker();
  TeacherWorker(const TeacherWorker&) = delete;
  TeacherWorker& operator=(const TeacherWorker&) = delete;

  // Runs `job` on the thread; nothing when the window is closing.
  void Post(std::function<void()> job);

  // Runs `work` on the thread and then `done` with its result on `receiver`'s thread, unless
  // `receiver` is gone by then.
  template <class T>
  void Run(QObject* receiver, std::function<T()> work, std::function<void(T&)> done) {
    QPointer<QObject> guard(receiver);
    Post([guard, work = std::move(work), done = std::move(done)] {
      auto result = std::make_shared<T>(work());
      // Delivered through the application, which outlives every window; the receiver is asked
      // for on the window's thread only.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [guard, result, done] {
            if (guard) done(*result);
          },
          Qt::QueuedConnection);
    });
  }

  // True once the window is closing: a long job asks now and then and gives up.
  bool Stopping() const;
  // The same question as a function a job can carry.
  std::function<bool()> StopFlag() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vornax

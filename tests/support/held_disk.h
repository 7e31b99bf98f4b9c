// A disk whose syncs wait until the test lets them go: what a slow or hanging disk does to
// whoever waits for it. Should the one who is to let them go be the one waiting, nothing would:
// after a minute the sync goes on anyway, and what the test counted meanwhile says so.
#pragma once

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "storage/durable_file.h"

namespace vornax::test {

struct HeldDisk {
  static inline std::mutex mutex;
  static inline std::condition_variable cv;
  static inline bool held = false;
  static inline int waiting = 0;  // syncs held now
  static inline int syncs = 0;    // syncs done since Hold

  static int Sync(int fd, bool data) {
    std::unique_lock<std::mutex> lock(mutex);
    ++waiting;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(60), [] { return !held; });
    --waiting;
    ++syncs;
    return data ? fdatasync(fd) : fsync(fd);
  }
  // From now on every sync waits for Release.
  static void Hold() {
    std::lock_guard<std::mutex> lock(mutex);
    held = true;
    syncs = 0;
    SetSyncCall(&HeldDisk::Sync);
  }
  static bool Waiting() {
    std::lock_guard<std::mutex> lock(mutex);
    return waiting > 0;
  }
  // Until a sync is held.
  static void WaitForASync() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [] { return waiting > 0; });
  }
  static void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      held = false;
    }
    cv.notify_all();
  }
  // The system's sync again.
  static void Restore() {
    Release();
    SetSyncCall(nullptr);
  }
};

}  // namespace vornax::test

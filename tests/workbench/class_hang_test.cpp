// A share that stops answering (a file server that hangs): the journal, the saves and the keeping
// of a left box on this computer go on at the local disk's pace, the student hears of it within
// the time limit, and the end never waits for the share.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "workbench/class_courier.h"
#include "workbench/journal.h"
#include "workbench/system_reason.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every write into the share blocks until `Release`, as a write to a stopped server does.
struct HungShare {
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  int stuck = 0, done = 0;
  void Release() {
    std::lock_guard<std::mutex> lock(m);
    released = true;
    cv.notify_all();
  }
  // Waits until the thread that hung has come back out.
  bool Drained(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, limit, [this] { return done == stuck; });
  }
};

ClassDelivery::Writer HangingWriter(std::shared_ptr<HungShare> h) {
  return [h](const fs::path& p, const std::string& bytes) {
    std::unique_lock<std::mutex> lock(h->m);
    ++h->stuck;
    h->cv.wait(lock, [&] { return h->released; });
    ++h->done;
    h->cv.notify_all();
    lock.unlock();
    return WriteFileSafely(p, bytes);
  };
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

class HungShareTest : public TempFolderTest {};

TEST_F(HungShareTest, LocalWorkNeverWaitsAndTheEndTakesUnderASecond) {
  const fs::path share = dir_ / "share", journals = dir_ / "journals", aside = dir_ / "aside";
  const fs::path student = share / "7б" / "Иванова Мария";
  fs::create_directories(share);
  auto hung = std::make_shared<HungShare>();
  std::mutex m;
  std::vector<SaveResult> told;
  std::condition_variable toldCv;
  DiskWriter local;
  {
    AttemptJournal journal(journals, 31, nullptr, &local);
    auto courier = std::make_unique<ClassCourier>(
        local, share / "7б", student, aside / "7б" / "Иванова Мария",
        [&](const SaveResult& r, const std::vector<std::string>&) {
          std::lock_guard<std::mutex> lock(m);
          told.push_back(r);
          toldCv.notify_all();
        },
        LessonCodeForm, std::chrono::milliseconds(50), HangingWriter(hung),
        std::chrono::milliseconds(300));
    WorkbenchState s;
    ClassAttemptSink sink(s, &journal, *courier);
    sink.OwnerNamed("7б", "Иванова Мария");
    s.SetAttemptSink(&sink);
    const auto start = Clock::now();
    FirstAttempt(s, "12101", "1");
    Clear(s);
    for (const char* in : {"22", "333", "4444", "55555"}) {
      s.SetText(Edit::E_int1, W(in));
      Process(s);
      Clear(s);
    }
    // Every attempt is in the journal, and a save is written, while the share hangs.
    const fs::path saved = dir_ / "saved.tes";
    local.Replace(saved, s.ProtocolFileText(ProtocolKind::Testing));
    local.Flush();
    EXPECT_LT(Seconds(start), 1.0);
    EXPECT_EQ(ReadJournal(ReadFile(journal.Path())).test.AttemptCount(), 5);
    EXPECT_EQ(ReadFile(saved), s.ProtocolFileText(ProtocolKind::Testing));
    {
      // The share's silence is told as a failure once the round passes its time limit.
      std::unique_lock<std::mutex> lock(m);
      ASSERT_TRUE(toldCv.wait_for(lock, std::chrono::seconds(5), [&] { return !told.empty(); }));
      EXPECT_FALSE(told[0].ok);
      EXPECT_EQ(told[0].reason, SystemReason(ETIMEDOUT));
      EXPECT_EQ(told[0].path, share);
    }
    // Leaving the box keeps it on this computer before the journal lets it go.
    const std::string bytes = s.ProtocolFileText(ProtocolKind::Testing);
    s.LeaveForSelection();
    local.Flush();
    EXPECT_EQ(ReadFile(aside / "7б" / "Иванова Мария" / "12101.tes"), bytes);
    EXPECT_EQ(Names(journals), std::set<std::string>{});
    s.SetAttemptSink(nullptr);
    // The program's end: the share gets its short grace, nothing more.
    const auto end = Clock::now();
    courier.reset();
    EXPECT_LT(Seconds(end), 1.0);
  }
  hung->Release();
  EXPECT_TRUE(hung->Drained(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace vornax::test

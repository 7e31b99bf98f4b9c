// A share that stops answering (a file server that hangs): the journal, the saves and the keeping
// of a left box on this computer go on at the local disk's pace, the student hears of it within
// the time limit, and the end never waits for the share.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "classroom/class_courier.h"
#include "flaky_share.h"
#include "storage/system_reason.h"
#include "workbench/journal.h"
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
    auto sink = std::make_unique<ClassAttemptSink>(s, &journal, *courier);
    sink->OwnerNamed("7б", "Иванова Мария");
    s.SetAttemptSink(sink.get());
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
      const auto failed = [&] {
        for (const SaveResult& r : told)
          if (!r.ok) return &r;
        return static_cast<const SaveResult*>(nullptr);
      };
      ASSERT_TRUE(toldCv.wait_for(lock, std::chrono::seconds(5), [&] { return failed(); }));
      EXPECT_EQ(failed()->reason, SystemReason(ETIMEDOUT));
      EXPECT_EQ(failed()->path, share);
    }
    // Leaving the box keeps it on this computer before the journal lets it go.
    const std::string bytes = s.ProtocolFileText(ProtocolKind::Testing);
    s.LeaveForSelection();
    local.Flush();
    EXPECT_EQ(ReadFile(aside / "7б" / "Иванова Мария" / "12101.tes"), bytes);
    EXPECT_EQ(Names(journals), std::set<std::string>{});
    s.SetAttemptSink(nullptr);
    sink.reset();
    // The program's end: the share gets its short grace, nothing more.
    const auto end = Clock::now();
    courier.reset();
    EXPECT_LT(Seconds(end), 1.0);
  }
  hung->Release();
  EXPECT_TRUE(hung->Drained(std::chrono::seconds(10)));
}

// A session the share holds under "12101" goes on during an outage and the program is closed:
// its copy on this computer knows that stem, and the next start replaces the shorter file there
// instead of sending the session again as "12101 (2)". A file there that is no earlier state of
// it (someone else's) is left alone and the copy takes a new stem.
TEST_F(HungShareTest, ASessionArrivesOnceWhateverTheOutage) {
  for (const bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "someone else's file under that stem" : "its own earlier state");
    const fs::path share = dir_ / (foreign ? "share2" : "share1");
    const fs::path asideRoot = dir_ / (foreign ? "aside2" : "aside1");
    const fs::path student = share / "7б" / "Иванова Мария";
    const fs::path aside = asideRoot / "7б" / "Иванова Мария";
    fs::create_directories(share);
    FlakyShare flaky;
    DiskWriter local;
    {
      ClassCourier courier(local, share / "7б", student, aside, nullptr, LessonCodeForm,
                           std::chrono::milliseconds(20), flaky.Writer());
      courier.SessionStarted(1, "12101", "T0", "P0");
      courier.ProtocolChanged(1, ProtocolKind::Testing, "T0+1");
      courier.Settle(std::chrono::seconds(10));
      ASSERT_EQ(ReadFile(student / "12101.tes"), "T0+1");
      flaky.down = true;
      courier.ProtocolChanged(1, ProtocolKind::Testing, "T0+1+2");
      courier.ProtocolChanged(1, ProtocolKind::Checking, "P0+1");
      courier.Settle(std::chrono::seconds(10));
    }  // closed during the outage
    EXPECT_EQ(ReadFile(aside / "12101.tes"), "T0+1+2");
    EXPECT_EQ(ReadFile(aside / "12101.at"), "12101");
    if (foreign) WriteFile(student / "12101.tes", "another computer's session");
    flaky.down = false;
    {
      ClassCourier next(local, share / "7б", student, aside, nullptr, LessonCodeForm,
                        std::chrono::milliseconds(20), flaky.Writer());
      next.DeliverSetAside(asideRoot);
      next.Settle(std::chrono::seconds(10));
    }
    if (!foreign) {
      EXPECT_EQ(Names(student), (std::set<std::string>{"12101.tes", "12101.pro"}));
      EXPECT_EQ(ReadFile(student / "12101.tes"), "T0+1+2");
      EXPECT_EQ(ReadFile(student / "12101.pro"), "P0+1");
    } else {
      EXPECT_EQ(ReadFile(student / "12101.tes"), "another computer's session");
      EXPECT_EQ(ReadFile(student / "12101 (2).tes"), "T0+1+2");
    }
    EXPECT_EQ(Names(aside), std::set<std::string>{});
  }
}

// The journal keeps where the class folder holds the session; recovered for a class's student,
// the protocols carry that stem beside them.
TEST_F(HungShareTest, TheJournalKeepsTheSessionsStemAndRecoveryPassesItOn) {
  const fs::path journals = dir_ / "journals", target = dir_ / "recovered";
  {
    AttemptJournal journal(journals, 41);
    journal.OwnerNamed("7б", "Иванова Мария");
    WorkbenchState s;
    s.SetAttemptSink(&journal);
    FirstAttempt(s, "12101", "1");
    journal.SessionPlaced(1, "12101 (3)");
    Clear(s);
    s.SetText(Edit::E_int1, W("22"));
    Process(s);
    journal.SessionPlaced(2, "12101 (9)");  // another session's: not this one's
    const JournalContents c = ReadJournal(ReadFile(journal.Path()));
    EXPECT_EQ(c.placed, "12101 (3)");
    EXPECT_EQ(c.test.AttemptCount(), 2);
    EXPECT_EQ(c.skipped, 0);
    s.SetAttemptSink(nullptr);
  }
  const auto outcomes = RecoverJournals(journals, target);
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0].result, RecoveryOutcome::Result::Recovered);
  const fs::path tes = outcomes[0].files.at(0);
  fs::path at = tes;
  EXPECT_EQ(ReadFile(at.replace_extension(".at")), "12101 (3)");
  EXPECT_EQ(tes.parent_path(), target / "7б" / "Иванова Мария");
}

}  // namespace
}  // namespace vornax::test

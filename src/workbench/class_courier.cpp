#include "workbench/class_courier.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "workbench/workbench_state.h"
#include "workbench/workbench_texts.h"

namespace vornax {

struct ClassCourier::Shared {
  // What the window handed over, applied to `delivery` on the writer's thread.
  struct Job {
    bool start = false, end = false;
    std::uint64_t session = 0;
    ProtocolKind kind = ProtocolKind::Testing;
    std::string code, bytes, bytes2;
  };

  Shared(DiskWriter& w, std::filesystem::path studentDir, ClassDelivery::Writer write)
      : writer(w), delivery(std::move(studentDir), write), write(write) {}

  DiskWriter& writer;
  std::mutex mutex;
  std::mutex reportMutex;  // held while `report` runs or changes
  std::condition_variable tick, settled;
  std::deque<Job> jobs;
  bool stop = false, finished = false;
  bool roundQueued = false;
  bool pending = false;      // delivery has something it could not write yet
  std::uint64_t handed = 0;  // jobs handed over
  std::uint64_t tried = 0;   // jobs applied and followed by a delivery round

  // Touched only on the writer's thread.
  ClassDelivery delivery;
  ClassDelivery::Writer write;
  std::filesystem::path classDir, aside;
  std::filesystem::path asideRoot;  // set-aside protocols to deliver; under `mutex`
  bool asideDue = false;            // under `mutex`
  Report report;
  bool (*isCode)(const std::string&) = nullptr;
  std::chrono::milliseconds retry{5000};
  std::chrono::steady_clock::time_point nextLesson{};

  // Queues one round on the writer unless one is waiting there already. Under `mutex`.
  void QueueRound(const std::shared_ptr<Shared>& self) {
    if (roundQueued) return;
    roundQueued = true;
    writer.Post([self] { self->Round(false); });
  }
  void Round(bool last);
  bool SweepAside(const std::filesystem::path& root, bool& work, SaveResult& result);
  void KeepAside(bool last, std::uint64_t ended);
  void Ticker(const std::shared_ptr<Shared>& self);
};

void ClassCourier::Shared::Round(bool last) {
  std::unique_lock<std::mutex> lock(mutex);
  roundQueued = false;
  std::deque<Job> batch;
  batch.swap(jobs);
  const std::uint64_t upTo = handed;
  const bool sweep = asideDue && !last;
  const std::filesystem::path sweepRoot = asideRoot;
  asideDue = false;
  lock.unlock();
  std::uint64_t ended = 0;  // the last session the student left
  for (Job& j : batch) {
    if (j.end)
      ended = j.session;
    else if (j.start)
      delivery.SessionStarted(j.session, j.code, std::move(j.bytes), std::move(j.bytes2));
    else
      delivery.ProtocolChanged(j.session, j.kind, std::move(j.bytes));
  }
  const auto now = std::chrono::steady_clock::now();
  const bool lessonDue = !last && now >= nextLesson;
  std::vector<std::string> lesson;
  if (lessonDue) {
    lesson = ReadLessonBoxes(classDir, isCode);
    nextLesson = now + retry;
  }
  bool work = !batch.empty() || delivery.Pending();
  SaveResult result;
  result.ok = true;
  // What earlier sessions set aside goes first: the older work takes the lower numbers.
  const bool asideLeft = sweep && SweepAside(sweepRoot, work, result);
  if (work && result.ok) result = delivery.Deliver();
  KeepAside(last, ended);
  if (work || lessonDue) {
    std::lock_guard<std::mutex> hold(reportMutex);
    if (report) report(result, lesson);
  }
  lock.lock();
  if (asideLeft) asideDue = true;
  pending = delivery.Pending() || asideDue;
  tried = upTo;
  if (last) finished = true;
  settled.notify_all();
}

// Delivers what earlier sessions set aside under `root`; true when some is left for later.
bool ClassCourier::Shared::SweepAside(const std::filesystem::path& root, bool& work,
                                      SaveResult& result) {
  const SetAsideOutcome swept =
      vornax::DeliverSetAside(root, classDir.parent_path(), write, delivery.KeptFiles());
  if (swept.delivered > 0)
    std::fprintf(stderr, "vornax: %d protocol files kept on this computer delivered to %s\n",
                 swept.delivered, classDir.parent_path().c_str());
  if (swept.delivered > 0 || swept.left > 0) {
    work = true;
    result = swept.failure;
  }
  return swept.left > 0;
}

// Kept on this computer while the share does not take them: a copy of the sessions the
// student left (they stay on their way to their own stems), and at the end all.
void ClassCourier::Shared::KeepAside(bool last, std::uint64_t ended) {
  if (aside.empty() || !delivery.Pending() || (!last && ended == 0)) return;
  const auto files = last ? delivery.SaveAside(aside) : delivery.KeepAside(aside, ended);
  if (!files.empty())
    std::fprintf(stderr,
                 "vornax: the class folder %s could not be written; %zu protocol files "
                 "kept in %s\n",
                 delivery.StudentDir().c_str(), files.size(), aside.c_str());
}

// Queues a round every `retry`: failed deliveries are tried again, the lesson read again.
void ClassCourier::Shared::Ticker(const std::shared_ptr<Shared>& self) {
  std::unique_lock<std::mutex> lock(mutex);
  while (!stop) {
    QueueRound(self);
    tick.wait_for(lock, retry, [this] { return stop; });
  }
}

ClassCourier::ClassCourier(DiskWriter& writer, std::filesystem::path classDir,
                           std::filesystem::path studentDir, std::filesystem::path aside,
                           Report report, bool (*isCode)(const std::string&),
                           std::chrono::milliseconds retry, ClassDelivery::Writer write)
    : shared_(std::make_shared<Shared>(writer, std::move(studentDir), std::move(write))) {
  shared_->classDir = std::move(classDir);
  shared_->aside = std::move(aside);
  shared_->report = std::move(report);
  shared_->isCode = isCode;
  shared_->retry = retry;
  ticker_ = std::thread([s = shared_] { s->Ticker(s); });
}

ClassCourier::~ClassCourier() {
  {
    std::lock_guard<std::mutex> hold(shared_->reportMutex);
    shared_->report = nullptr;  // whoever listened is going away
  }
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->stop = true;
  shared_->tick.notify_all();
  lock.unlock();
  ticker_.join();  // it only queues: never waits for a disk
  lock.lock();
  shared_->writer.Post([s = shared_] { s->Round(true); });
  shared_->settled.wait_for(lock, kGrace, [this] { return shared_->finished; });
}

void ClassCourier::SessionStarted(std::uint64_t session, const std::string& code,
                                  std::string emptyTest, std::string emptyCheck) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared::Job j;
  j.start = true;
  j.session = session;
  j.code = code;
  j.bytes = std::move(emptyTest);
  j.bytes2 = std::move(emptyCheck);
  shared_->jobs.push_back(std::move(j));
  ++shared_->handed;
  // A new session alone writes nothing: its first attempt queues the round.
}

void ClassCourier::ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared::Job j;
  j.session = session;
  j.kind = kind;
  j.bytes = std::move(bytes);
  shared_->jobs.push_back(std::move(j));
  ++shared_->handed;
  shared_->QueueRound(shared_);
}

void ClassCourier::SessionEnded(std::uint64_t session) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared::Job j;
  j.end = true;
  j.session = session;
  shared_->jobs.push_back(std::move(j));
  ++shared_->handed;
  shared_->QueueRound(shared_);
}

void ClassCourier::DeliverSetAside(std::filesystem::path asideRoot) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->asideRoot = std::move(asideRoot);
  shared_->asideDue = true;
  ++shared_->handed;  // Settle waits for the sweep too
  shared_->QueueRound(shared_);
}

void ClassCourier::Settle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  const std::uint64_t target = shared_->handed;
  shared_->QueueRound(shared_);
  shared_->settled.wait_for(lock, limit,
                            [&] { return shared_->tried >= target || shared_->finished; });
}

bool ClassCourier::Pending() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->pending || !shared_->jobs.empty() || shared_->asideDue;
}

void ClassAttemptSink::SessionStarted(const std::string& code) {
  // A box left without an orderly end is over too: kept before the journal lets it go.
  if (session_ != 0) courier_.SessionEnded(session_);
  if (next_) next_->SessionStarted(code);
  courier_.SessionStarted(++session_, code,
                          ProtocolText(code, kTestProtocolHeader, bench_.TestProtocol()),
                          ProtocolText(code, kCheckProtocolHeader, bench_.CheckProtocol()));
}

void ClassAttemptSink::AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) {
  if (next_) next_->AttemptRecorded(kind, row);
  const bool testing = kind == ProtocolKind::Testing;
  courier_.ProtocolChanged(
      session_, kind,
      ProtocolText(bench_.CurrentCode(), testing ? kTestProtocolHeader : kCheckProtocolHeader,
                   testing ? bench_.TestProtocol() : bench_.CheckProtocol()));
}

void ClassAttemptSink::SessionEnded() {
  // Written where it is kept before the journal gives the session up: a kill in between
  // loses nothing.
  if (session_ != 0) courier_.SessionEnded(session_);
  if (next_) next_->SessionEnded();
}

void ClassAttemptSink::OwnerNamed(const std::string& klass, const std::string& student) {
  if (next_) next_->OwnerNamed(klass, student);
}

}  // namespace vornax

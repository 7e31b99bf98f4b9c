#include "classroom/class_courier.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "workbench/workbench_state.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

// "<stem>.at" next to a kept copy's "<stem>.tes".
fs::path PlacedFile(const fs::path& tes) {
  fs::path at = tes;
  return at.replace_extension(kPlacedExtension);
}

}  // namespace

struct ClassCourier::Shared {
  // What the window handed over, applied to `delivery` on the courier's thread.
  struct Job {
    bool start = false, end = false;
    std::uint64_t session = 0;
    ProtocolKind kind = ProtocolKind::Testing;
    std::string code, bytes, bytes2;
  };
  // What this computer knows of a session, whatever the share does: its latest protocols, how
  // far the share has them, and its local copy. Under `mutex`.
  struct Entry {
    std::string code;
    std::string bytes[2];
    std::uint64_t version = 0;    // counts the protocols handed over
    std::uint64_t delivered = 0;  // the version the share holds durably
    bool ended = false;           // the student left the box
    fs::path kept[2];             // the local copy, when there is one
    std::uint64_t keptVersion = 0;
    std::string stem;  // under which the class folder holds it, once it does
  };

  Shared(DiskWriter& w, fs::path studentDir, ClassDelivery::Writer write)
      : local(w), delivery(std::move(studentDir), write), write(write) {}

  DiskWriter& local;
  mutable std::mutex mutex;
  std::mutex reportMutex;  // held while `report` runs or changes
  std::condition_variable wake, settled, quiet;
  std::deque<Job> jobs;
  std::map<std::uint64_t, Entry> entries;
  bool stop = false;
  bool roundDue = false;
  bool busy = false;  // a round is on the share
  std::chrono::steady_clock::time_point busySince{};
  bool overdue = false;      // the running round passed the time limit (reported)
  bool pending = false;      // delivery has something it could not write yet
  bool carrying = false;     // the running round took jobs or set-aside files to deliver
  std::uint64_t handed = 0;  // jobs handed over
  std::uint64_t tried = 0;   // jobs applied and followed by a delivery round
  std::uint64_t taking = 0;  // jobs the running round took
  std::uint64_t rounds = 0;  // rounds finished
  fs::path asideRoot;        // set-aside protocols to deliver
  bool asideDue = false;
  Report report;  // under reportMutex
  Placed placed;  // under reportMutex

  // Set at construction.
  fs::path classDir, aside;
  bool (*isCode)(const std::string&) = nullptr;
  std::chrono::milliseconds retry{5000}, timeout{10000};

  // Touched only on the courier's thread.
  ClassDelivery delivery;
  ClassDelivery::Writer write;
  std::chrono::steady_clock::time_point nextLesson{};

  void Tell(const SaveResult& r, const std::vector<std::string>& lesson) {
    std::lock_guard<std::mutex> hold(reportMutex);
    if (report) report(r, lesson);
  }
  void Round();
  void Deliverer(const std::shared_ptr<Shared>& self);
  void Ticker();
  bool SweepAside(const fs::path& root, bool& work, SaveResult& result);
  static void KeepLocally(const std::shared_ptr<Shared>& self, std::uint64_t session);
  static void DropCopy(const std::shared_ptr<Shared>& self, fs::path (&kept)[2]);
};

// One round on the share: what the window handed over since the last one, the lesson, the
// set-aside protocols, then everything not yet written.
void ClassCourier::Shared::Round() {
  std::unique_lock<std::mutex> lock(mutex);
  std::deque<Job> batch;
  batch.swap(jobs);
  const std::uint64_t upTo = handed;
  std::map<std::uint64_t, std::uint64_t> versions;
  for (const auto& [id, e] : entries) versions[id] = e.version;
  const bool sweep = asideDue;
  const fs::path sweepRoot = asideRoot;
  asideDue = false;
  std::set<fs::path> skip;  // local copies of sessions still on their way
  for (const auto& [id, e] : entries)
    for (const fs::path& f : e.kept)
      if (!f.empty()) {
        skip.insert(f);
        skip.insert(PlacedFile(f));
      }
  busy = true;
  busySince = std::chrono::steady_clock::now();
  carrying = !batch.empty() || sweep;
  taking = upTo;
  lock.unlock();

  for (Job& j : batch) {
    if (j.end) continue;
    if (j.start)
      delivery.SessionStarted(j.session, j.code, std::move(j.bytes), std::move(j.bytes2));
    else
      delivery.ProtocolChanged(j.session, j.kind, std::move(j.bytes));
  }
  const auto now = std::chrono::steady_clock::now();
  const bool lessonDue = now >= nextLesson;
  std::vector<std::string> lesson;
  if (lessonDue) {
    lesson = ReadLessonBoxes(classDir, isCode);
    nextLesson = now + retry;
  }
  bool work = !batch.empty() || delivery.Pending();
  SaveResult result;
  result.ok = true;
  // What earlier sessions set aside goes first: the older work takes the lower numbers.
  bool asideLeft = false;
  if (sweep) {
    const SetAsideOutcome swept =
        vornax::DeliverSetAside(sweepRoot, classDir.parent_path(), write, skip);
    if (swept.delivered > 0)
      std::fprintf(stderr, "vornax: %d protocol files kept on this computer delivered to %s\n",
                   swept.delivered, classDir.parent_path().c_str());
    if (swept.delivered > 0 || swept.left > 0) {
      work = true;
      result = swept.failure;
    }
    asideLeft = swept.left > 0;
  }
  if (work && result.ok) result = delivery.Deliver();

  std::vector<std::pair<fs::path, fs::path>> drop;
  std::vector<std::pair<std::uint64_t, std::string>> placedNow;
  lock.lock();
  busy = false;
  const bool wasOverdue = std::exchange(overdue, false);
  for (const auto& [id, version] : versions) {
    const auto it = entries.find(id);
    if (it == entries.end()) continue;
    Entry& e = it->second;
    if (e.stem.empty() && !delivery.StemOf(id).empty()) {
      e.stem = delivery.StemOf(id);
      placedNow.emplace_back(id, e.stem);
    }
    if (delivery.Pending(id)) continue;
    if (version > e.delivered) e.delivered = version;
    // The share has all the local copy holds: the copy goes.
    if (!e.kept[0].empty() && e.delivered >= e.keptVersion) {
      drop.emplace_back(e.kept[0], e.kept[1]);
      e.kept[0].clear();
      e.kept[1].clear();
    }
  }
  // Sessions the share has whole, that the student left and that have no copy, are done.
  for (auto it = entries.begin(); it != entries.end();)
    it =
        it->second.ended && it->second.delivered >= it->second.version && it->second.kept[0].empty()
            ? entries.erase(it)
            : std::next(it);
  lock.unlock();
  for (auto& [tes, pro] : drop) {
    fs::path kept[2] = {tes, pro};
    DropCopy(nullptr, kept);
  }
  if (!placedNow.empty()) {
    std::lock_guard<std::mutex> hold(reportMutex);
    for (const auto& [id, stem] : placedNow)
      if (placed) placed(id, stem);
  }
  if (work || lessonDue || wasOverdue) Tell(result, lesson);
  // Tried, once the local copies the share made needless are gone and whoever listens has
  // heard of it.
  lock.lock();
  if (asideLeft) asideDue = true;
  pending = delivery.Pending() || asideDue;
  carrying = false;
  tried = upTo;
  ++rounds;
  settled.notify_all();
}

// The courier's own thread: a round whenever one is due, until the courier goes.
void ClassCourier::Shared::Deliverer(const std::shared_ptr<Shared>& self) {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stop || roundDue; });
    if (stop) break;
    roundDue = false;
    lock.unlock();
    Round();
    lock.lock();
  }
  quiet.notify_all();
  (void)self;  // held to the end: the thread may outlive the courier
}

// Asks for a round every `retry` and watches the running one: one that takes longer than the
// time limit is reported as a failure once. Never touches a disk.
void ClassCourier::Shared::Ticker() {
  std::unique_lock<std::mutex> lock(mutex);
  auto nextRound = std::chrono::steady_clock::now();
  const auto step = std::min<std::chrono::milliseconds>(retry, std::chrono::milliseconds(100));
  while (!stop) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextRound) {
      roundDue = true;
      wake.notify_all();
      nextRound = now + retry;
    }
    if (busy && !overdue && now - busySince > timeout) {
      overdue = true;
      pending = true;
      lock.unlock();
      Tell(SaveResult::Failed(classDir.parent_path(), ETIMEDOUT), {});
      lock.lock();
      continue;
    }
    wake.wait_for(lock, step, [this] { return stop; });
  }
}

// On the local writer: a copy of the session on this computer unless the share has all of it.
void ClassCourier::Shared::KeepLocally(const std::shared_ptr<Shared>& self, std::uint64_t session) {
  std::unique_lock<std::mutex> lock(self->mutex);
  const auto it = self->entries.find(session);
  if (self->aside.empty() || it == self->entries.end() ||
      it->second.delivered >= it->second.version)
    return;
  Entry& e = it->second;
  const std::string code = e.code;
  std::string bytes[2] = {e.bytes[0], e.bytes[1]};
  fs::path kept[2] = {e.kept[0], e.kept[1]};
  const std::uint64_t version = e.version;
  const std::string stem = e.stem;
  lock.unlock();
  // With where the class folder holds it already: the copy replaces that file there later.
  const bool written = WriteKeptCopy(self->aside, code, bytes, kept, stem);
  if (!kept[0].empty())
    std::fprintf(stderr,
                 "vornax: the class folder has not taken all of box %s yet; its protocols are "
                 "kept in %s\n",
                 code.c_str(), self->aside.c_str());
  lock.lock();
  const auto again = self->entries.find(session);
  if (again == self->entries.end() || again->second.delivered >= version) {
    // The share took all of it meanwhile.
    lock.unlock();
    DropCopy(nullptr, kept);
    return;
  }
  again->second.kept[0] = kept[0];
  again->second.kept[1] = kept[1];
  if (written) again->second.keptVersion = version;
}

void ClassCourier::Shared::DropCopy(const std::shared_ptr<Shared>&, fs::path (&kept)[2]) {
  if (!kept[0].empty()) unlink(PlacedFile(kept[0]).c_str());
  for (const fs::path& f : kept)
    if (!f.empty()) unlink(f.c_str());
}

ClassCourier::ClassCourier(DiskWriter& local, fs::path classDir, fs::path studentDir,
                           fs::path aside, Report report, bool (*isCode)(const std::string&),
                           std::chrono::milliseconds retry, ClassDelivery::Writer write,
                           std::chrono::milliseconds timeout)
    : shared_(std::make_shared<Shared>(local, std::move(studentDir), std::move(write))) {
  shared_->classDir = std::move(classDir);
  shared_->aside = std::move(aside);
  shared_->report = std::move(report);
  shared_->isCode = isCode;
  shared_->retry = retry;
  shared_->timeout = timeout;
  std::thread([s = shared_] { s->Ticker(); }).detach();
  std::thread([s = shared_] { s->Deliverer(s); }).detach();
}

ClassCourier::~ClassCourier() {
  Shared& s = *shared_;
  {
    std::lock_guard<std::mutex> hold(s.reportMutex);
    s.report = nullptr;  // whoever listened is going away
  }
  // A last round on the share, for a little while only.
  std::unique_lock<std::mutex> lock(s.mutex);
  const std::uint64_t target = s.handed, after = s.rounds + (s.busy ? 1 : 0);
  s.roundDue = true;
  s.wake.notify_all();
  s.settled.wait_for(lock, kGrace, [&] { return s.rounds > after && s.tried >= target; });
  s.stop = true;
  s.wake.notify_all();
  // Whatever the share has not taken is kept on this computer: through the local writer, never
  // behind the share.
  for (const auto& [id, e] : s.entries)
    if (e.delivered < e.version)
      s.local.Post([self = shared_, id = id] { Shared::KeepLocally(self, id); });
  lock.unlock();
  s.local.Flush();
}

void ClassCourier::SessionStarted(std::uint64_t session, const std::string& code,
                                  std::string emptyTest, std::string emptyCheck) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared::Entry& e = shared_->entries[session];
  e.code = code;
  e.bytes[0] = emptyTest;
  e.bytes[1] = emptyCheck;
  Shared::Job j;
  j.start = true;
  j.session = session;
  j.code = code;
  j.bytes = std::move(emptyTest);
  j.bytes2 = std::move(emptyCheck);
  shared_->jobs.push_back(std::move(j));
  ++shared_->handed;
  // A new session alone writes nothing: its first attempt asks for the round.
}

void ClassCourier::ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared::Entry& e = shared_->entries[session];
  e.bytes[kind == ProtocolKind::Testing ? 0 : 1] = bytes;
  ++e.version;
  Shared::Job j;
  j.session = session;
  j.kind = kind;
  j.bytes = std::move(bytes);
  shared_->jobs.push_back(std::move(j));
  ++shared_->handed;
  shared_->roundDue = true;
  shared_->wake.notify_all();
}

void ClassCourier::SessionEnded(std::uint64_t session) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  const auto it = shared_->entries.find(session);
  if (it == shared_->entries.end()) return;
  it->second.ended = true;
  // Queued on the local writer now: before the journal, queued after, lets the session go.
  if (it->second.delivered < it->second.version)
    shared_->local.Post([self = shared_, session] { Shared::KeepLocally(self, session); });
}

void ClassCourier::DeliverSetAside(fs::path asideRoot) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->asideRoot = std::move(asideRoot);
  shared_->asideDue = true;
  ++shared_->handed;  // Settle waits for the sweep too
  shared_->roundDue = true;
  shared_->wake.notify_all();
}

void ClassCourier::Settle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  const std::uint64_t target = shared_->handed;
  // A round for what no round has taken yet (none more: its end is what is waited for).
  if (shared_->tried < target && !(shared_->busy && shared_->taking >= target)) {
    shared_->roundDue = true;
    shared_->wake.notify_all();
  }
  shared_->settled.wait_for(lock, limit, [&] { return shared_->tried >= target; });
}

bool ClassCourier::Pending() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  // A round under way has taken its jobs and the set-aside sweep off the lists: they still
  // count until it has told what it left.
  return shared_->pending || shared_->carrying || !shared_->jobs.empty() || shared_->asideDue;
}

void ClassCourier::SetPlacedListener(Placed placed) {
  std::lock_guard<std::mutex> hold(shared_->reportMutex);
  shared_->placed = std::move(placed);
}

ClassAttemptSink::ClassAttemptSink(const WorkbenchState& bench, AttemptSink* next,
                                   ClassCourier& courier)
    : bench_(bench), next_(next), courier_(courier) {
  if (next_)
    courier_.SetPlacedListener([next = next_](std::uint64_t session, const std::string& stem) {
      next->SessionPlaced(session, stem);
    });
}

ClassAttemptSink::~ClassAttemptSink() {
  courier_.SetPlacedListener(nullptr);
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
  // Kept on this computer before the journal gives the session up: a kill in between loses
  // nothing.
  if (session_ != 0) courier_.SessionEnded(session_);
  if (next_) next_->SessionEnded();
}

void ClassAttemptSink::OwnerNamed(const std::string& klass, const std::string& student) {
  if (next_) next_->OwnerNamed(klass, student);
}

}  // namespace vornax

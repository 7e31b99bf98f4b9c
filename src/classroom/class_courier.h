// Carries a student's protocols into the class folder: the window hands it each protocol as a
// save would write it and never waits. Two paths that never meet: the courier's own thread
// writes into the share (a share that hangs holds only that thread), while the program's local
// writer (DiskWriter: the journal, the saves) keeps on this computer what the share has not
// taken when the student leaves a box or the program ends. When the share is slow, full,
// read-only or gone everything is kept and tried again until it is back; an operation on the
// share that takes longer than its time limit counts as a failure ("сервер не отвечает").
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "classroom/class_folder.h"
#include "storage/disk_writer.h"
#include "workbench/attempt_sink.h"

namespace vornax {

class ClassCourier {
 public:
  // Called on one of the courier's threads after every delivery round, and when a round runs
  // past the time limit: ok, or the failure (the share's path and the Russian reason).
  // `lesson`: the lesson's box codes read from `classDir` on that round (the class folder is
  // never read from the window's thread).
  using Report =
      std::function<void(const SaveResult& delivery, const std::vector<std::string>& lesson)>;

  // Delivers into `studentDir` (…/<класс>/<Фамилия Имя>) on the courier's own thread; reads the
  // lesson's boxes from `classDir` (…/<класс>) at start and then every `retry`, which is also
  // the pause before a failed delivery is tried again. `isCode` tells a box code. What the
  // share has not taken when a session ends, or when the courier is destroyed, is kept in the
  // local folder `aside` through `local` (none: empty). `timeout` limits one round on the
  // share.
  ClassCourier(DiskWriter& local, std::filesystem::path classDir, std::filesystem::path studentDir,
               std::filesystem::path aside, Report report, bool (*isCode)(const std::string&),
               std::chrono::milliseconds retry = std::chrono::seconds(5),
               ClassDelivery::Writer write = WriteFileInPlace,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Gives the share up to kGrace to take what is left, keeps the rest in `aside` through the
  // local writer (waiting for that local disk only), and leaves a thread still stuck in a hung
  // share to finish alone (it owns all it uses).
  ~ClassCourier();
  ClassCourier(const ClassCourier&) = delete;
  ClassCourier& operator=(const ClassCourier&) = delete;

  void SessionStarted(std::uint64_t session, const std::string& code, std::string emptyTest,
                      std::string emptyCheck);
  void ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes);
  // The student left the box: what the share has not taken of this session is written into the
  // local folder `aside` by the local writer, before anything queued there after this call (the
  // journal gives the session up right after); the share keeps getting it, and the local copy
  // goes once the share has all of it.
  void SessionEnded(std::uint64_t session);

  // Delivers the protocols set aside under `asideRoot` (DeliverSetAside) on the next round,
  // and again on every round after while the share leaves some of them waiting. Call it again
  // when more were put there (a journal recovered). Their class folder is the one above
  // `classDir`.
  void DeliverSetAside(std::filesystem::path asideRoot);

  // Called on the courier's thread when a session first has its stem in the class folder.
  using Placed = std::function<void(std::uint64_t session, const std::string& stem)>;
  void SetPlacedListener(Placed placed);

  // Waits until everything handed over so far has been tried at least once (tests, the end).
  void Settle(std::chrono::milliseconds limit);
  // Whether attempts are still waiting for the share.
  bool Pending() const;

  static constexpr std::chrono::milliseconds kGrace{400};

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

class WorkbenchState;

// Stands between the bench and the journal: each attempt goes to the journal (`next`) first,
// then the whole protocol, byte for byte what "Записать протокол" would write at that moment,
// to the courier.
class ClassAttemptSink : public AttemptSink {
 public:
  // Tells `next` where the class folder holds each session (SessionPlaced).
  ClassAttemptSink(const WorkbenchState& bench, AttemptSink* next, ClassCourier& courier);
  ~ClassAttemptSink() override;
  ClassAttemptSink(const ClassAttemptSink&) = delete;
  ClassAttemptSink& operator=(const ClassAttemptSink&) = delete;
  void SessionStarted(const std::string& code) override;
  void AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) override;
  void SessionEnded() override;
  void OwnerNamed(const std::string& klass, const std::string& student) override;
  AttemptSink* Next() const { return next_; }
  std::uint64_t Session() const { return session_; }

 private:
  const WorkbenchState& bench_;
  AttemptSink* next_;
  ClassCourier& courier_;
  std::uint64_t session_ = 0;
};

}  // namespace vornax

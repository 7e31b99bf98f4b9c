// Carries a student's protocols into the class folder: the window hands it each protocol as a
// save would write it and never waits; the program's one writer thread (DiskWriter) writes, in
// order with the journal's records and the saves, and when the share is slow, full, read-only
// or gone everything is kept and tried again until it is back.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "workbench/attempt_sink.h"
#include "workbench/class_folder.h"
#include "workbench/disk_writer.h"

namespace vornax {

class ClassCourier {
 public:
  // Called on the writer's thread after every delivery round: ok, or the failure that stopped
  // it (the share's path and the system's reason). `lesson`: the lesson's box codes read from
  // `classDir` on the same round (the class folder is never read from the window's thread).
  using Report =
      std::function<void(const SaveResult& delivery, const std::vector<std::string>& lesson)>;

  // Delivers through `writer` into `studentDir` (…/<класс>/<Фамилия Имя>); reads the lesson's
  // boxes from `classDir` (…/<класс>) at start and then every `retry`, which is also the pause
  // before a failed delivery is tried again (a small timer thread queues the rounds; every disk
  // operation is the writer's). `isCode` tells a box code. What is still undelivered
  // when the courier is destroyed is saved into the local folder `aside` (none: empty).
  ClassCourier(DiskWriter& writer, std::filesystem::path classDir, std::filesystem::path studentDir,
               std::filesystem::path aside, Report report, bool (*isCode)(const std::string&),
               std::chrono::milliseconds retry = std::chrono::seconds(5),
               ClassDelivery::Writer write = WriteFileSafely);
  // Gives the writer up to kGrace to deliver what is left and to keep the rest in `aside`; a
  // writer still stuck in a hung share after that finishes alone (its job owns all it uses).
  ~ClassCourier();
  ClassCourier(const ClassCourier&) = delete;
  ClassCourier& operator=(const ClassCourier&) = delete;

  void SessionStarted(std::uint64_t session, const std::string& code, std::string emptyTest,
                      std::string emptyCheck);
  void ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes);
  // The student left the box: what the share has not taken of this session and the ones
  // before is written into the local folder `aside` on the next round, before anything queued
  // after this call (the journal gives the session up right after).
  void SessionEnded(std::uint64_t session);

  // Delivers the protocols set aside under `asideRoot` (DeliverSetAside) on the next round,
  // and again on every round after while the share leaves some of them waiting. Call it again
  // when more were put there (a journal recovered). Their class folder is the one above
  // `classDir`.
  void DeliverSetAside(std::filesystem::path asideRoot);

  // Waits until everything handed over so far has been tried at least once (tests, the end).
  void Settle(std::chrono::milliseconds limit);
  // Whether attempts are still waiting for the share.
  bool Pending() const;

  static constexpr std::chrono::milliseconds kGrace{2000};

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread ticker_;
};

class WorkbenchState;

// Stands between the bench and the journal: each attempt goes to the journal (`next`) first,
// then the whole protocol, byte for byte what "Записать протокол" would write at that moment,
// to the courier.
class ClassAttemptSink : public AttemptSink {
 public:
  ClassAttemptSink(const WorkbenchState& bench, AttemptSink* next, ClassCourier& courier)
      : bench_(bench), next_(next), courier_(courier) {}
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

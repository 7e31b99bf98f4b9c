// The attempt journal: every attempt is on disk the moment it is made, so that a crash, a kill
// or a power cut loses nothing; and the recovery of journals that such an end left behind.
//
// One file per process, "<pid>.journal" in the journal folder, held under an exclusive lock
// (flock) for as long as the process has it open: a journal whose lock can be taken belongs
// to no running program. Text, one record per line, each line ended by LF:
//
//   vornax-journal 1                 the format and its version
//   box<TAB>21101                    the box on the bench
//   inputs<TAB>2                     its shape
//   outputs<TAB>1
//   started<TAB>2026-12-16T09:05:00+0300   local time the box was entered
//   pid<TAB>4242
//   tes<TAB>1<TAB>кот<TAB>тко<TAB>5d41402a  a row of a protocol ("tes" testing, "pro" hypothesis
//   pro<TAB>1<TAB>…<TAB>…<TAB>…             checking): its cells, then the CRC-32 of everything
//                                            before the last TAB, in 8 hex digits
//
// Cells are UTF-8; "%", TAB, CR, LF and the other control characters stand as "%XX". Rows
// of each protocol come in attempt order. A record that is cut short, fails its CRC or does
// not fit ends the readable part: it and everything after it count as skipped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "attempt_sink.h"
#include "protocol_table.h"

namespace vornax {

inline constexpr int kJournalVersion = 1;
inline const std::string kJournalExtension = ".journal";
inline const std::string kBadJournalExtension = ".bad";  // appended to a file that is no journal

// $XDG_STATE_HOME/vornax, or ~/.local/state/vornax when XDG_STATE_HOME is unset, empty or not an
// absolute path; empty when there is no home folder either.
std::filesystem::path JournalFolder();

// Keeps this process's journal. Nothing is written until the first attempt of a session; an
// orderly end (SessionEnded) removes the file, anything else leaves it for recovery. When the
// folder cannot be written the bench works on without a journal and `warnings` gets one line
// saying so, once for the life of the object.
class AttemptJournal : public AttemptSink {
 public:
  // `pid` names the file (0: this process); `warnings` nullptr: standard error.
  explicit AttemptJournal(std::filesystem::path folder, pid_t pid = 0,
                          std::ostream* warnings = nullptr);
  ~AttemptJournal() override;  // closes the file and leaves it where it is
  AttemptJournal(const AttemptJournal&) = delete;
  AttemptJournal& operator=(const AttemptJournal&) = delete;

  void SessionStarted(const std::string& code) override;
  void AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) override;
  void SessionEnded() override;

  // The journal file of the current session; empty before its first attempt, after its end,
  // and while no journal can be kept.
  const std::filesystem::path& Path() const { return path_; }

 private:
  bool Open();
  void Close(bool remove);
  void Warn(const std::string& what, int err);

  std::filesystem::path folder_;
  pid_t pid_;
  std::ostream* warnings_;
  bool warned_ = false;
  std::string code_;
  std::string started_;
  bool failed_ = false;  // a write failed: the rest of this session goes unrecorded
  int fd_ = -1;
  off_t size_ = 0;  // bytes of complete records
  std::filesystem::path path_;
};

// A journal as read back.
struct JournalContents {
  enum class Status {
    Journal,       // header read; `test` and `check` hold the complete rows
    NotAJournal,   // not a journal of any version, or its header is unreadable
    NewerVersion,  // written by a later version of the program: left alone
  };
  Status status = Status::NotAJournal;
  std::string problem;  // NotAJournal: what is wrong, in English
  std::string code;
  std::string started;  // as written, "YYYY-MM-DDTHH:MM:SS±hhmm"
  ProtocolTable test, check;
  int skipped = 0;  // records cut short or damaged, not recovered
};
JournalContents ReadJournal(const std::string& bytes);

// What became of one journal found at start-up.
struct RecoveryOutcome {
  enum class Result {
    Recovered,    // protocols written (`files`), journal removed
    NotAJournal,  // moved aside to `movedTo`
    Failed,       // nothing written or moved; `reason`; the journal stays for the next start
  };
  Result result = Result::Failed;
  std::filesystem::path journal;
  std::filesystem::path movedTo;
  std::string code;
  std::string started;
  int testAttempts = 0;
  int checkAttempts = 0;
  int skipped = 0;
  std::vector<std::filesystem::path> files;  // .tes then .pro; only protocols with attempts
  std::string reason;
};

// Recovers every journal in `journalFolder` that no running program holds: each protocol with
// attempts is written into `targetFolder` (created when needed) as the save operation writes
// it after the last recorded attempt, under a name that is not taken yet ("21101 2026-12-16
// 09-05.tes", then "… (2).tes", …); then the journal is removed. A journal without any
// record is removed silently; a file that is no journal is renamed with ".bad" appended.
// In file name order.
std::vector<RecoveryOutcome> RecoverJournals(const std::filesystem::path& journalFolder,
                                             const std::filesystem::path& targetFolder);

}  // namespace vornax

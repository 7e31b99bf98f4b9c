// The attempt journal: every attempt is on disk the moment it is made, so that a crash, a kill
// or a power cut loses nothing; and the recovery of journals that such an end left behind.
//
// One file per process, "<pid>.journal" in the journal folder, held under an exclusive lock
// (flock) for as long as the process has it open: a journal whose lock can be taken belongs
// to no running program. Text, one record per line, each line ended by LF:
//
//   vornax-journal 2                 the format and its version (1: the same without "at")
//   box<TAB>21101                    the box on the bench
//   inputs<TAB>2                     its shape
//   outputs<TAB>1
//   started<TAB>2026-12-16T09:05:00+0300   local time the box was entered
//   pid<TAB>4242
//   who<TAB>7б<TAB>Иванова Мария<TAB>9a0c11f2  with a class folder only: the class and the student
//   at<TAB>21101 (2)<TAB>…                  with a class folder: the stem under which the class
//                                            folder holds this session, once it does
//   tes<TAB>1<TAB>кот<TAB>тко<TAB>5d41402a  a row of a protocol ("tes" testing, "pro" hypothesis
//   pro<TAB>1<TAB>…<TAB>…<TAB>…             checking): its cells, then the CRC-32 of everything
//                                            before the last TAB, in 8 hex digits
//
// Cells are UTF-8; "%", TAB, CR, LF and the other control characters stand as "%XX". Rows
// of each protocol come in attempt order. A record that is cut short, fails its CRC or does
// not fit ends the readable part: it and everything after it count as skipped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "storage/disk_writer.h"
#include "storage/durable_file.h"
#include "workbench/attempt_sink.h"
#include "workbench/protocol_table.h"

namespace vornax {

inline constexpr int kJournalVersion = 2;
inline constexpr int kOldestJournalVersion = 1;
inline const std::string kJournalExtension = ".journal";
inline const std::string kBadJournalExtension = ".bad";  // appended to a file that is no journal
// A journal larger than this is set aside unread. A student who makes an attempt every two
// seconds (the box's own work cycle) for twelve hours makes 21 600; even with every field
// filled with a 1000-letter text a record stays under 3 KB: 64 MB is out of reach of any
// real session.
inline constexpr std::uintmax_t kMaxJournalBytes = std::uintmax_t{64} << 20;
// A record longer than this is damaged (five fields of the longest text an edit field takes,
// every letter escaped, stay far below it).
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

// $XDG_STATE_HOME/vornax, or <home>/.local/state/vornax (HomeFolder: $HOME, else the account's
// home from the password database) when XDG_STATE_HOME is unset, empty or not an absolute path;
// empty when there is no home folder either.
std::filesystem::path JournalFolder();

// Keeps this process's journal. Nothing is written until the first attempt of a session; an
// orderly end (SessionEnded) removes the file, anything else leaves it for recovery. When a
// write fails (the folder cannot be written, a full disk, an input/output error) the bench works
// on: the failure goes to `warnings` in one line and to the state listener with the Russian
// reason and the journal folder; the session's rows stay in memory, and the next attempt writes
// the journal again from its start (header and every row so far, replacing what the failed one
// left), which, once it succeeds, the listener hears as well.
//
// With a writer, every file operation runs on the writer's thread in the order of the calls
// (the calls themselves never wait for a disk); without one, in the calling thread.
class AttemptJournal : public AttemptSink {
 public:
  // Called (on the thread that writes) when the journal cannot be kept (`lost`, with the Russian
  // reason and the folder concerned) and when it is kept again (not `lost`, empty reason).
  using StateListener = std::function<void(bool lost, const std::string& reason)>;

  // `pid` names the file (0: this process); `warnings` nullptr: standard error.
  explicit AttemptJournal(std::filesystem::path folder, pid_t pid = 0,
                          std::ostream* warnings = nullptr, DiskWriter* writer = nullptr);
  ~AttemptJournal() override;  // finishes queued records, closes the file, leaves it in place
  void SetStateListener(StateListener listener);
  AttemptJournal(const AttemptJournal&) = delete;
  AttemptJournal& operator=(const AttemptJournal&) = delete;

  void SessionStarted(const std::string& code) override;
  void AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) override;
  void SessionEnded() override;
  void OwnerNamed(const std::string& klass, const std::string& student) override;
  void SessionPlaced(std::uint64_t session, const std::string& stem) override;

  // The program ends without an exit confirmation (the desktop session ends): the queued
  // records reach the file, which is closed and left in place for the caller to turn into
  // protocols at once. Its path; empty when there was none. Waits for the writer.
  std::filesystem::path Leave();

  // The journal file of the current session as far as the writer got; empty before its first
  // attempt, after its end, and while no journal can be kept.
  std::filesystem::path Path() const;

 private:
  void Run(std::function<void()> job);
  bool Rewrite();
  void Close(bool remove);
  void Failed(int err);

  // Set at construction.
  std::filesystem::path folder_;
  pid_t pid_;
  std::ostream* warnings_;
  DiskWriter* writer_;
  StateListener listener_;
  // Touched only by the thread that writes.
  bool lost_ = false;  // the last write failed: the next attempt writes the whole journal again
  std::string code_;
  std::string started_;
  std::string owner_[2];           // class, student: empty without a class folder
  std::vector<std::string> rows_;  // the session's records, each with its line end
  std::uint64_t session_ = 0;      // sessions started so far
  FileHandle fd_;
  off_t size_ = 0;  // bytes of complete records
  mutable std::mutex pathMutex_;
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
  std::string problem;  // NotAJournal: what is wrong, in Russian
  std::string code;
  std::string started;         // as written, "YYYY-MM-DDTHH:MM:SS±hhmm"
  std::string klass, student;  // the "who" record (UTF-8); empty without one
  std::string placed;          // the "at" record: the session's stem in the class folder
  ProtocolTable test, check;
  int skipped = 0;  // records cut short or damaged, not recovered
};
JournalContents ReadJournal(const std::string& bytes);

// Reads a journal record by record as its bytes come, in memory that does not grow with the
// file: each complete row goes to `row` as soon as it is read, not into the tables of
// `Contents()` (no `row`: into those tables).
class JournalReader {
 public:
  using RowCall = std::function<void(ProtocolKind kind, const std::vector<std::string>& row)>;
  explicit JournalReader(RowCall row);
  // The next bytes of the file; false once nothing more is needed (not a journal, newer).
  bool Feed(std::string_view bytes);
  // The end of the file: the last piece without a line end is a torn record.
  const JournalContents& Finish();
  const JournalContents& Contents() const { return c_; }

 private:
  void Line(std::string_view line);
  void Overlong();
  void Header();
  bool Record(std::string_view line);
  void NotAJournal(std::string problem);

  RowCall row_;
  JournalContents c_;
  std::vector<std::string> header_;
  std::string line_;
  bool overlong_ = false;
  bool done_ = false;     // status decided for good: the rest is not read
  bool damaged_ = false;  // a bad record was met: the rest counts as skipped
  int attempts_[2] = {0, 0};
  std::size_t columns_ = 0;
};

// What became of one journal found at start-up.
struct RecoveryOutcome {
  enum class Result {
    Recovered,    // protocols written (`files`), journal removed
    NotAJournal,  // moved aside to `movedTo`
    TooLarge,     // over kMaxJournalBytes: moved aside to `movedTo` unread
    Empty,        // no attempt in it: removed, nothing to tell (RecoverJournals leaves it out)
    Newer,        // a later version's: left alone, nothing to tell (left out as well)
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
// 09-05.tes", then "… (2).tes", …) — a journal with a "who" record into its
// `<класс>/<Фамилия Имя>` below `targetFolder`, where the class folder's set-aside protocols
// wait (DeliverSetAside) —; then the journal is removed. A journal without any
// record is removed silently; a file that is no journal, or one too large for any journal, is
// renamed with ".bad" appended. In file name order; each journal read once, in one pass.
// The four steps, each usable alone:
std::vector<RecoveryOutcome> RecoverJournals(const std::filesystem::path& journalFolder,
                                             const std::filesystem::path& targetFolder);

// The hidden files ".<pid>.journal.new" in `folder` that a program killed while writing its
// journal left: removed when that program is gone and nobody holds them. How many went.
// RecoverJournals does this first.
int RemoveStaleJournalTemps(const std::filesystem::path& folder);
// Scan: the journal files of `folder` ("*.journal", plain files, not hidden), sorted by name.
std::vector<std::filesystem::path> FindJournals(const std::filesystem::path& folder);
// Claim: the journal opened and locked, when no running program holds it and the name still
// leads to it; an empty handle otherwise (a failure to open is told in `failure`).
FileHandle ClaimJournal(const std::filesystem::path& journal, std::string* failure);
// Read: the claimed journal read in one pass, its protocols written into `targetFolder` as they
// are read; `o.journal` must be set. Fills in `o`: Recovered, NotAJournal, TooLarge (not read
// at all), Empty, Newer or Failed (nothing then stays in the target).
void ReadClaimedJournal(int fd, const std::filesystem::path& targetFolder, RecoveryOutcome& o);
// Dispose: removes a recovered or empty journal, moves aside one that is no journal or too
// large (a failure to do so turns the outcome into Failed).
void DisposeJournal(const std::filesystem::path& journalFolder, RecoveryOutcome& o);

}  // namespace vornax

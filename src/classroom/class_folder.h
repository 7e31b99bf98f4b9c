// The class folder: a folder shared by every computer of a class (a school file server mounted
// over SMB or NFS, or a local folder), into which each student's attempts deliver themselves.
//
//   <class folder>/<класс>/<Фамилия Имя>/<code>.tes, <code>.pro      the first session on a box
//   <class folder>/<класс>/<Фамилия Имя>/<code> (2).tes, … (2).pro    the next one, and so on
//   <class folder>/<класс>/задание                                    the lesson's box codes
//
// Names are UTF-8 here; the protocol files hold the Windows-1251 bytes a manual save writes.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "storage/folder_name.h"
#include "workbench/protocol_file.h"
#include "workbench/workbench_texts.h"

namespace vornax {

inline const std::string kLessonFileName = "задание";

// The student's folder in the class folder, reached without following a link: the class's and
// the student's folders are opened one inside the other with O_NOFOLLOW (made when missing; an
// existing one whose name differs only in letter case is taken, under its own spelling). A link
// in place of either is refused (ELOOP, said in Russian). The class folder itself must exist
// (a share that is not mounted leaves an empty mount point) and is never made.
struct StudentFolder {
  FileHandle fd;              // open while the folder is used
  std::filesystem::path via;  // a path through the open folder (/proc/self/fd/N) for its files
  std::filesystem::path shown;  // <class folder>/<класс>/<Фамилия Имя> as spelled there
  SaveResult failure;           // when !fd: the place and the Russian reason
  // `path` under `via` told as the same file under `shown`.
  std::filesystem::path Shown(const std::filesystem::path& path) const;
};
StudentFolder OpenStudentFolder(const std::filesystem::path& classFolder, const std::string& klass,
                                const std::string& student);

// Whether `code` has the form of a box code: a box of the catalogue, or the number a teacher's
// box may have (those load later, and on another thread). Safe on any thread.
bool LessonCodeForm(const std::string& code);

// The lesson's box codes in `classFolder/<класс>/задание`: box codes separated by spaces,
// commas or line ends; anything else in the file is ignored, and only the first 4 KB are read.
// Empty when there is no such file or it cannot be read.
std::vector<std::string> ReadLessonBoxes(const std::filesystem::path& classDir,
                                         bool (*isCode)(const std::string&));
SaveResult WriteLessonBoxes(const std::filesystem::path& classDir,
                            const std::vector<std::string>& codes);

// The stem a new session on box `code` takes in `studentDir` (created when missing): "code",
// "code (2)", "code (3)", … — the first whose ".pro" does not exist and whose ".tes" this call
// creates itself, empty, with an exclusive create. Two computers claiming at once never get the
// same stem, and a file already there is never touched. `reason` gets the system's reason when
// no stem can be claimed (the share is gone, read-only, full, …).
std::string ClaimSessionStem(const std::filesystem::path& studentDir, const std::string& code,
                             std::string& reason);

// Where one student's sessions go, and what is still to be written there. Not thread-safe: it
// lives on the one thread that writes the files.
class ClassDelivery {
 public:
  using Writer = std::function<SaveResult(const std::filesystem::path&, const std::string&)>;
  explicit ClassDelivery(std::filesystem::path studentDir, Writer write = WriteFileInPlace);

  // A box was put on the bench: its files get a new stem at their first delivery, which comes
  // with its first attempt (a session without attempts writes nothing). `emptyTest` and
  // `emptyCheck` are the two files as a save writes them before any attempt.
  void SessionStarted(std::uint64_t session, const std::string& code, std::string emptyTest,
                      std::string emptyCheck);
  // The whole protocol file of `kind` as a save would write it now.
  void ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes);

  // Writes everything not yet delivered, session by session in order; stops at the first
  // failure. The class folder (two levels above `studentDir`) must exist; the class's and the
  // student's folders are made when missing. Returns the failure, or ok when nothing is left to
  // write.
  SaveResult Deliver();
  bool Pending() const;
  // Whether session `id` still has something to write; the stem it took in the class folder
  // (empty before its first delivery, and once it is forgotten).
  bool Pending(std::uint64_t id) const;
  std::string StemOf(std::uint64_t id) const;
  // Writes every protocol not yet delivered into the local folder `dir` instead, each session
  // under a stem claimed there as in the class folder (or over its earlier copy there, see
  // KeepAside), and forgets it (the program is ending with the share still gone). Only
  // sessions up to `upTo`. Returns the files written; what cannot be written stays pending.
  std::vector<std::filesystem::path> SaveAside(const std::filesystem::path& dir,
                                               std::uint64_t upTo = UINT64_MAX);
  // The student left a box with the share gone: a copy of each undelivered session up to
  // `upTo` is written into `dir` (both protocols, as SaveAside does) so that the journal may
  // let it go, and the session stays pending. When it reaches the share under its own stem,
  // its copy is removed; while it is pending its copy is in KeptFiles().
  std::vector<std::filesystem::path> KeepAside(const std::filesystem::path& dir,
                                               std::uint64_t upTo);
  // The copies KeepAside wrote for sessions still pending (links resolved).
  std::set<std::filesystem::path> KeptFiles() const;
  const std::filesystem::path& StudentDir() const { return studentDir_; }
  // The stems claimed so far, in order (for the log and the tests).
  std::vector<std::string> Stems() const;

 private:
  struct Session {
    std::uint64_t id = 0;
    std::string code;
    std::string stem;  // empty until claimed
    std::string bytes[2];
    bool dirty[2] = {false, false};
    std::filesystem::path kept[2];  // its copy on this computer (KeepAside), links resolved
  };
  // Writes the session's two protocols into `dir`: over its copy there, or under a new stem.
  bool WriteCopy(Session& s, const std::filesystem::path& dir,
                 std::vector<std::filesystem::path>& written);
  void DropCopy(Session& s);
  Session* Find(std::uint64_t id);

  std::filesystem::path studentDir_;
  Writer write_;
  std::deque<Session> sessions_;  // delivered ones are kept only while they are the latest
  std::vector<std::string> stems_;
};

// Writes a session's two protocols (testing, checking) into the local folder `dir`: over its
// earlier copy when `kept` names one, otherwise under a stem claimed there as in the class
// folder, whose files (links resolved) it puts into `kept`. False when either file could not be
// written. `placed`, when given, is the stem the class folder holds the session under: written
// beside the copy ("<stem>.at") before the copy itself.
bool WriteKeptCopy(const std::filesystem::path& dir, const std::string& code,
                   const std::string (&bytes)[2], std::filesystem::path (&kept)[2],
                   const std::string& placed = {});

// Protocols set aside on this computer because the share was gone when a session ended
// (ClassDelivery::SaveAside) or recovered from a killed session's journal:
//   <aside root>/<класс>/<Фамилия Имя>/<code>….tes, <code>….pro
//   <aside root>/<класс>/<Фамилия Имя>/<code>….at     the stem the class folder holds it under
//                                                       (kPlacedExtension)
// A file's stem begins with its box code; the files of one stem are one session.
inline constexpr std::uintmax_t kMaxSetAsideFileBytes = std::uintmax_t{64} << 20;
inline constexpr int kMaxSetAsideEntries = 4096;  // entries looked at in one sweep, all levels

struct SetAsideOutcome {
  int delivered = 0;   // files the share now holds durably, removed here
  int left = 0;        // files still here because the share failed
  int skipped = 0;     // entries that are no set-aside protocol: left alone, never sent
  SaveResult failure;  // ok, or the share's failure that stopped the sweep
};

// Delivers every set-aside session under `asideRoot` into `classFolder/<класс>/<Фамилия Имя>/`,
// as a live session is delivered: under the first stem ("code", "code (2)", …) claimed by an
// exclusive create, never over a file that is already there; a stem whose files are already
// there byte for byte (an earlier sweep cut short) counts as delivered. A local file is removed
// only once the share has it synced. The class folder itself must exist (a share that is not
// mounted leaves an empty mount point). Stops at the share's first failure; what is left stays.
// Only real folders and regular files are looked at (links, devices, hidden files, names that
// are no class, student or protocol are skipped), files over kMaxSetAsideFileBytes are
// skipped, and at most kMaxSetAsideEntries entries are read. An aside root inside the class
// folder, or the other way round, is refused (nothing done, failure set).
// Files in `skip` (links resolved) are passed over: copies whose session is still on its way.
SetAsideOutcome DeliverSetAside(const std::filesystem::path& asideRoot,
                                const std::filesystem::path& classFolder,
                                const ClassDelivery::Writer& write = WriteFileInPlace,
                                const std::set<std::filesystem::path>& skip = {});

}  // namespace vornax

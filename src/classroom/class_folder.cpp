#include "classroom/class_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "boxes/catalogue.h"
#include "boxes/runtime_boxes.h"
#include "boxes/text1251.h"
#include "storage/numbered_name.h"
#include "storage/system_reason.h"

namespace vornax {

std::filesystem::path StudentFolder::Shown(const std::filesystem::path& path) const {
  const std::string p = path.string(), v = via.string();
  if (!v.empty() && p.compare(0, v.size(), v) == 0) return shown.string() + p.substr(v.size());
  return path;
}

namespace {

// The name of an entry of the open folder `dirFd` that differs from `name` only in letter case;
// `name` itself when there is none (or the folder cannot be read).
std::string SpellingIn(int dirFd, const std::string& name) {
  const int dup = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (dup < 0) return name;
  DIR* d = fdopendir(dup);
  if (!d) {
    close(dup);
    return name;
  }
  const std::string want = FoldCase(name);
  std::string found = name;
  for (int budget = 100000; budget > 0; --budget) {
    const dirent* e = readdir(d);
    if (!e) break;
    if (FoldCase(e->d_name) == want) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The folder `name` in the open folder `dirFd`, opened without following a link and made
// when missing; `shown` is its path for messages, corrected to the spelling found.
FileHandle OpenFolderIn(int dirFd, const std::string& name, std::filesystem::path& shown,
                        SaveResult& failure) {
  std::string spelled = name;
  for (int tries = 0; tries < 3; ++tries) {
    FileHandle fd(openat(dirFd, spelled.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd) {
      shown /= spelled;
      return fd;
    }
    const int err = errno;
    if (err == ENOENT && tries == 0) {
      // On a share that tells letter case apart, another spelling may stand there already.
      spelled = SpellingIn(dirFd, name);
      if (spelled != name) continue;
    }
    if (err == ENOENT) {
      if (mkdirat(dirFd, spelled.c_str(), 0777) != 0 && errno != EEXIST) {
        failure = SaveResult::Failed(shown / spelled, errno);
        return {};
      }
      continue;
    }
    struct stat st {};
    if ((err == ELOOP || err == ENOTDIR) &&
        fstatat(dirFd, spelled.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      failure = SaveResult::Failed(shown / spelled, ELOOP);
      failure.reason = "вместо папки стоит символическая ссылка; по ней ничего не записывается";
      return {};
    }
    failure = SaveResult::Failed(shown / spelled, err);
    return {};
  }
  failure = SaveResult::Failed(shown / spelled, ENOENT);
  return {};
}

}  // namespace

StudentFolder OpenStudentFolder(const std::filesystem::path& classFolder, const std::string& klass,
                                const std::string& student) {
  StudentFolder f;
  f.shown = classFolder;
  FileHandle root(open(classFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root) {
    // Never made here: an unmounted share leaves only its mount point.
    f.failure = SaveResult::Failed(classFolder, errno == ENOTDIR ? ENOENT : errno);
    return f;
  }
  FileHandle classFd = OpenFolderIn(root.Get(), klass, f.shown, f.failure);
  if (!classFd) return f;
  f.fd = OpenFolderIn(classFd.Get(), student, f.shown, f.failure);
  if (!f.fd) return f;
  const std::filesystem::path proc = "/proc/self/fd/" + std::to_string(f.fd.Get());
  struct stat a {
  }, b{};
  // Without /proc the checked path itself (the folders were just found to be no links).
  // ("/proc/self/fd/N/.": the folder itself opens with O_NOFOLLOW too.)
  f.via = stat(proc.c_str(), &a) == 0 && fstat(f.fd.Get(), &b) == 0 && a.st_ino == b.st_ino &&
                  a.st_dev == b.st_dev
              ? proc / "."
              : f.shown;
  return f;
}

bool LessonCodeForm(const std::string& code) {
  if (IsRuntimeCodeForm(code)) return true;
  if (code.size() != 5 || code.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = std::stoi(code.substr(3));
  return number >= 1 && number <= GroupSize(code.substr(0, 3));
}

std::vector<std::string> ReadLessonBoxes(const std::filesystem::path& classDir,
                                         bool (*isCode)(const std::string&)) {
  std::vector<std::string> codes;
  const std::filesystem::path file = classDir / kLessonFileName;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return codes;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.resize(4096);
    ssize_t got = 0;
    size_t have = 0;
    while (have < text.size() && (got = read(fd, text.data() + have, text.size() - have)) > 0)
      have += static_cast<size_t>(got);
    text.resize(have);
  }
  close(fd);
  std::string word;
  text += ' ';
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      word += c;
      continue;
    }
    if (!word.empty() && isCode(word)) {
      bool seen = false;
      for (const std::string& have : codes) seen = seen || have == word;
      if (!seen) codes.push_back(word);
    }
    word.clear();
  }
  return codes;
}

SaveResult WriteLessonBoxes(const std::filesystem::path& classDir,
                            const std::vector<std::string>& codes) {
  std::error_code ec;
  std::filesystem::create_directories(classDir, ec);
  std::string text;
  for (const std::string& code : codes) text += code + "\n";
  return WriteFileSafely(classDir / kLessonFileName, text);
}

std::string ClaimSessionStem(const std::filesystem::path& studentDir, const std::string& code,
                             std::string& reason) {
  std::error_code ec;
  std::filesystem::create_directories(studentDir, ec);
  if (ec) {
    reason = SystemReason(ec.value());
    return {};
  }
  // A thousand sessions on one box is more than any lesson holds: beyond that the folder is
  // treated as full rather than searched on.
  for (int n = 1; n <= 1000; ++n) {
    const std::string stem = NumberedName(code, n);
    struct stat st {};
    if (lstat((studentDir / (stem + ".pro")).c_str(), &st) == 0) continue;
    const std::filesystem::path tes = studentDir / (stem + ".tes");
    const int err = CreateEmptyFile(tes);
    if (err == 0) return stem;
    if (err != EEXIST) {
      reason = SystemReason(err);
      return {};
    }
  }
  reason = SystemReason(ENOSPC);
  return {};
}

ClassDelivery::ClassDelivery(std::filesystem::path studentDir, Writer write)
    : studentDir_(std::move(studentDir)), write_(std::move(write)) {}

ClassDelivery::Session* ClassDelivery::Find(std::uint64_t id) {
  for (Session& s : sessions_)
    if (s.id == id) return &s;
  return nullptr;
}

void ClassDelivery::SessionStarted(std::uint64_t session, const std::string& code,
                                   std::string emptyTest, std::string emptyCheck) {
  if (Find(session)) return;
  Session s;
  s.id = session;
  s.code = code;
  s.bytes[0] = std::move(emptyTest);
  s.bytes[1] = std::move(emptyCheck);
  sessions_.push_back(std::move(s));
}

void ClassDelivery::ProtocolChanged(std::uint64_t session, ProtocolKind kind, std::string bytes) {
  Session* s = Find(session);
  if (!s) return;
  const int k = kind == ProtocolKind::Testing ? 0 : 1;
  s->bytes[k] = std::move(bytes);
  s->dirty[k] = true;
}

SaveResult ClassDelivery::Deliver() {
  SaveResult result;
  result.ok = true;
  result.path = studentDir_;
  if (!Pending()) return result;
  const StudentFolder folder = OpenStudentFolder(studentDir_.parent_path().parent_path(),
                                                 studentDir_.parent_path().filename().string(),
                                                 studentDir_.filename().string());
  if (!folder.fd) return folder.failure;
  for (Session& s : sessions_) {
    if (!s.dirty[0] && !s.dirty[1]) continue;
    if (s.stem.empty()) {
      std::string reason;
      s.stem = ClaimSessionStem(folder.via, s.code, reason);
      if (s.stem.empty()) {
        result.ok = false;
        result.path = folder.shown;
        result.reason = reason;
        return result;
      }
      stems_.push_back(s.stem);
      // Both files exist from the claim on; the one without attempts yet holds what a save
      // writes for an empty protocol.
      s.dirty[0] = s.dirty[1] = true;
    }
    for (int k = 0; k < 2; ++k) {
      if (!s.dirty[k]) continue;
      SaveResult w = write_(folder.via / (s.stem + (k == 0 ? ".tes" : ".pro")), s.bytes[k]);
      if (!w.ok) {
        w.path = folder.Shown(w.path);
        return w;
      }
      s.dirty[k] = false;
    }
    DropCopy(s);  // the share has it under its own stem now
  }
  // Sessions fully delivered are forgotten, all but the last, which may have more attempts.
  while (sessions_.size() > 1 && !sessions_.front().dirty[0] && !sessions_.front().dirty[1])
    sessions_.pop_front();
  return result;
}

bool ClassDelivery::Pending(std::uint64_t id) const {
  for (const Session& s : sessions_)
    if (s.id == id) return s.dirty[0] || s.dirty[1];
  return false;
}

std::string ClassDelivery::StemOf(std::uint64_t id) const {
  for (const Session& s : sessions_)
    if (s.id == id) return s.stem;
  return {};
}

bool ClassDelivery::Pending() const {
  for (const Session& s : sessions_)
    if (s.dirty[0] || s.dirty[1]) return true;
  return false;
}

bool WriteKeptCopy(const std::filesystem::path& dir, const std::string& code,
                   const std::string (&bytes)[2], std::filesystem::path (&kept)[2],
                   const std::string& placed) {
  if (kept[0].empty()) {
    std::string reason;
    const std::string stem = ClaimSessionStem(dir, code, reason);
    if (stem.empty()) return false;
    for (int k = 0; k < 2; ++k) {
      const std::filesystem::path file = dir / (stem + (k == 0 ? ".tes" : ".pro"));
      std::error_code ec;
      kept[k] = std::filesystem::weakly_canonical(file, ec);
      if (ec) kept[k] = file;
    }
  }
  bool all = true;
  if (!placed.empty()) {
    std::filesystem::path at = kept[0];
    all = WriteFileSafely(at.replace_extension(kPlacedExtension), placed).ok;
  }
  for (int k = 0; k < 2; ++k) all = WriteFileSafely(kept[k], bytes[k]).ok && all;
  return all;
}

bool ClassDelivery::WriteCopy(Session& s, const std::filesystem::path& dir,
                              std::vector<std::filesystem::path>& written) {
  // This computer's disk, not the share's writer.
  const bool all = WriteKeptCopy(dir, s.code, s.bytes, s.kept);
  if (!s.kept[0].empty())
    for (const std::filesystem::path& file : s.kept) written.push_back(file);
  return all;
}

void ClassDelivery::DropCopy(Session& s) {
  if (s.kept[0].empty()) return;
  for (std::filesystem::path& file : s.kept) {
    unlink(file.c_str());
    file.clear();
  }
}

std::vector<std::filesystem::path> ClassDelivery::SaveAside(const std::filesystem::path& dir,
                                                            std::uint64_t upTo) {
  std::vector<std::filesystem::path> written;
  for (Session& s : sessions_) {
    if ((!s.dirty[0] && !s.dirty[1]) || s.id > upTo) continue;
    if (!WriteCopy(s, dir, written)) continue;
    s.dirty[0] = s.dirty[1] = false;
    s.kept[0].clear();  // the copy is this session's only place now: the next start sends it
    s.kept[1].clear();
  }
  return written;
}

std::vector<std::filesystem::path> ClassDelivery::KeepAside(const std::filesystem::path& dir,
                                                            std::uint64_t upTo) {
  std::vector<std::filesystem::path> written;
  for (Session& s : sessions_)
    if ((s.dirty[0] || s.dirty[1]) && s.id <= upTo) WriteCopy(s, dir, written);
  return written;
}

std::set<std::filesystem::path> ClassDelivery::KeptFiles() const {
  std::set<std::filesystem::path> files;
  for (const Session& s : sessions_)
    for (const std::filesystem::path& file : s.kept)
      if (!file.empty()) files.insert(file);
  return files;
}

std::vector<std::string> ClassDelivery::Stems() const {
  return stems_;
}

namespace {

namespace fs = std::filesystem;

// The names in `dir` (not "." and ".."), at most `budget` of them all calls together; false
// when the folder cannot be read (`err` says why).
bool ListFolder(const fs::path& dir, int& budget, std::vector<std::string>& names, int& err) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    err = errno;
    return false;
  }
  DIR* d = fdopendir(fd);
  if (!d) {
    err = errno;
    close(fd);
    return false;
  }
  while (budget > 0) {
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) break;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    --budget;
    names.push_back(name);
  }
  err = errno;
  closedir(d);
  return err == 0;
}

// The whole of a regular file that is no link and holds at most `limit` bytes.
bool ReadPlainFile(const fs::path& path, std::uintmax_t limit, std::string& bytes) {
  FileHandle fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (!fd || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > limit)
    return false;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  for (;;) {
    char extra = 0;
    char* to = have < bytes.size() ? bytes.data() + have : &extra;
    const ssize_t n = read(fd.Get(), to, have < bytes.size() ? bytes.size() - have : 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (have == bytes.size()) return false;  // it grew while read
    have += static_cast<size_t>(n);
  }
  return have == bytes.size();
}

// Whether the share's `path` holds `bytes` exactly, compared a piece at a time (it is synced
// then: it counts as delivered only once it is durable).
// Whether what `fd` holds from here to its end is a beginning of `bytes`; `at` says how much
// of them it held.
bool ReadsAsPrefixOf(int fd, const std::string& bytes, size_t& at) {
  char buf[65536];
  at = 0;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (at + static_cast<size_t>(n) > bytes.size() ||
        bytes.compare(at, static_cast<size_t>(n), buf, static_cast<size_t>(n)) != 0)
      return false;
    at += static_cast<size_t>(n);
  }
}

bool SameOnShare(const fs::path& path, const std::string& bytes) {
  FileHandle fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (!fd || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) != bytes.size())
    return false;
  size_t at = 0;
  return ReadsAsPrefixOf(fd.Get(), bytes, at) && at == bytes.size() && SyncFile(fd.Get()) == 0;
}

// The path with its links resolved as far as it exists; written out when it cannot be (a share
// that hangs or reports an error).
fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(p, ec);
  if (ec) r = fs::absolute(p, ec).lexically_normal();
  if (!r.has_filename()) r = r.parent_path();
  return r;
}

bool Inside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// A class's or a student's folder name exactly as the identity window makes them.
bool PlainFolderName(const std::string& name) {
  const FolderName checked = CheckFolderName(name, "");
  return checked.Ok() && checked.name == name;
}

// "<code>[ …].tes|.pro", not hidden: the code, or empty.
std::string SetAsideCode(const std::string& name, const std::string& ext) {
  if (name.empty() || name.front() == '.' || name.size() < 5 + ext.size() ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return {};
  const std::string stem = name.substr(0, name.size() - ext.size());
  const std::string code = stem.substr(0, 5);
  if ((stem.size() > 5 && stem[5] != ' ') || !LessonCodeForm(code)) return {};
  return code;
}

const char* const kExt[2] = {".tes", ".pro"};

struct SetAsideSession {
  std::string code;
  fs::path local[2];  // empty: this session has no such file
  std::string bytes[2];
  fs::path placedFile;  // "<stem>.at", when the class folder held the session once
  std::string placed;   // the stem it held it under
};

// Whether the share's file `path` holds the first bytes of `bytes` (all of them, or a shorter
// protocol of the same session: its attempts are a prefix of ours), or is missing.
bool ShareHasPrefixOrNothing(const fs::path& path, const std::string& bytes) {
  FileHandle fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd) return errno == ENOENT;
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) > bytes.size())
    return false;
  size_t at = 0;
  return ReadsAsPrefixOf(fd.Get(), bytes, at);
}

// A stem that already holds this session (an earlier sweep cut short before the local files
// went) takes what is missing; a stem holding anything else is someone's other work. The stem,
// or empty, with which of its files are already on the share in `same`.
std::string StemHoldingSession(const fs::path& studentDir, const std::set<std::string>& there,
                               const SetAsideSession& s, bool (&same)[2]) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = NumberedName(s.code, n);
    bool mine = false, other = false;
    bool equal[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
      if (s.local[k].empty() || !there.count(candidate + kExt[k])) continue;
      equal[k] = SameOnShare(studentDir / (candidate + kExt[k]), s.bytes[k]);
      (equal[k] ? mine : other) = true;
    }
    if (mine && !other) {
      same[0] = equal[0];
      same[1] = equal[1];
      return candidate;
    }
  }
  return {};
}

// Puts one session's files into the student's folder of the share; ok once the share holds
// them durably.
SaveResult DeliverSession(const fs::path& classFolder, const std::string& klass,
                          const std::string& student, const SetAsideSession& s,
                          const ClassDelivery::Writer& write) {
  const StudentFolder folder = OpenStudentFolder(classFolder, klass, student);
  if (!folder.fd) return folder.failure;
  const fs::path& studentDir = folder.via;
  std::vector<std::string> listed;
  int budget = 4 * kMaxSetAsideEntries, err = 0;
  if (!ListFolder(studentDir, budget, listed, err)) return SaveResult::Failed(folder.shown, err);
  bool same[2] = {false, false};
  std::string stem;
  // The stem the class folder held this session under, while what it holds there is an earlier
  // state of it: replaced there, never sent a second time under a new number.
  if (!s.placed.empty()) {
    bool ours = false, foreign = false;
    for (int k = 0; k < 2; ++k) {
      const fs::path there = studentDir / (s.placed + kExt[k]);
      if (s.local[k].empty()) continue;
      (ShareHasPrefixOrNothing(there, s.bytes[k]) ? ours : foreign) = true;
      same[k] = SameOnShare(there, s.bytes[k]);
    }
    if (ours && !foreign)
      stem = s.placed;
    else
      same[0] = same[1] = false;
  }
  if (stem.empty())
    stem = StemHoldingSession(studentDir, std::set<std::string>(listed.begin(), listed.end()), s,
                              same);
  bool claimed = false;
  if (stem.empty()) {
    std::string reason;
    stem = ClaimSessionStem(studentDir, s.code, reason);
    if (stem.empty()) {
      SaveResult r = SaveResult::Failed(folder.shown, EIO);
      r.reason = reason;
      return r;
    }
    claimed = true;
  }
  for (int k = 0; k < 2; ++k) {
    if (s.local[k].empty() || same[k]) continue;
    SaveResult w = write(studentDir / (stem + kExt[k]), s.bytes[k]);
    if (!w.ok) {
      // A claim left empty would hold its stem for nothing.
      if (claimed && (k == 0 || s.local[0].empty()))
        unlink((studentDir / (stem + kExt[0])).c_str());
      w.path = folder.Shown(w.path);
      return w;
    }
  }
  // The claim's empty ".tes" goes when the session has no testing protocol: its ".pro" now
  // keeps the stem from anyone else.
  if (claimed && s.local[0].empty()) unlink((studentDir / (stem + kExt[0])).c_str());
  if (const int e = SyncFolder(studentDir); e != 0) return SaveResult::Failed(folder.shown, e);
  return SaveResult::Written(folder.shown);
}

// The sessions set aside in one student's folder, by stem in name order; files named otherwise
// are counted as skipped, those in `skip` are still on their way and left alone.
std::map<std::string, SetAsideSession> SetAsideSessions(const fs::path& studentAside, int& budget,
                                                        const std::set<fs::path>& skip,
                                                        SetAsideOutcome& out) {
  int err = 0;
  std::vector<std::string> files;
  ListFolder(studentAside, budget, files, err);
  std::map<std::string, SetAsideSession> sessions;
  for (const std::string& file : files) {
    if (const std::string code = SetAsideCode(file, kPlacedExtension); !code.empty()) {
      if (skip.count(studentAside / file)) continue;
      SetAsideSession& s = sessions[file.substr(0, file.size() - kPlacedExtension.size())];
      s.placedFile = studentAside / file;
      continue;
    }
    int k = 0;
    std::string code = SetAsideCode(file, kExt[0]);
    if (code.empty()) code = SetAsideCode(file, kExt[k = 1]);
    if (code.empty()) {
      ++out.skipped;
      continue;
    }
    if (skip.count(studentAside / file)) continue;  // its session is still on its way
    SetAsideSession& s = sessions[file.substr(0, file.size() - 4)];
    s.code = code;
    s.local[k] = studentAside / file;
  }
  return sessions;
}

// Reads one set-aside session and delivers it into `studentDir`; its local files go once the
// share holds them.
void DeliverSetAsideSession(const fs::path& studentAside, const fs::path& classFolder,
                            const std::string& klass, const std::string& student,
                            SetAsideSession& s, const ClassDelivery::Writer& write,
                            SetAsideOutcome& out) {
  // One session's bytes in memory at a time.
  for (int k = 0; k < 2; ++k)
    if (!s.local[k].empty() && !ReadPlainFile(s.local[k], kMaxSetAsideFileBytes, s.bytes[k])) {
      ++out.skipped;
      s.local[k].clear();
    }
  const int count = !s.local[0].empty() + !s.local[1].empty();
  if (count == 0) {
    if (!s.placedFile.empty()) unlink(s.placedFile.c_str());  // its protocols went before it
    return;
  }
  // The stem the class folder held it under: a name of that box's form, or nothing.
  if (!s.placedFile.empty() && ReadPlainFile(s.placedFile, 255, s.placed) &&
      NumberOfName(s.placed, s.code) == 0)
    s.placed.clear();
  out.failure = DeliverSession(classFolder, klass, student, s, write);
  if (out.failure.ok) {
    for (const fs::path& local : s.local)
      if (!local.empty()) unlink(local.c_str());
    if (!s.placedFile.empty()) unlink(s.placedFile.c_str());
    SyncFolder(studentAside);
    out.delivered += count;
  } else {
    out.left += count;
  }
}

}  // namespace

SetAsideOutcome DeliverSetAside(const fs::path& asideRoot, const fs::path& classFolder,
                                const ClassDelivery::Writer& write,
                                const std::set<fs::path>& skip) {
  SetAsideOutcome out;
  out.failure.ok = true;
  const fs::path aside = Resolved(asideRoot), share = Resolved(classFolder);
  if (aside.empty() || share.empty() || Inside(aside, share) || Inside(share, aside)) {
    out.failure = SaveResult::Failed(asideRoot, EINVAL);
    return out;
  }
  struct stat st {};
  if (stat(aside.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return out;  // nothing set aside
  int budget = kMaxSetAsideEntries, err = 0;
  std::vector<std::string> classes;
  ListFolder(aside, budget, classes, err);
  for (const std::string& klass : classes) {
    const fs::path classAside = aside / klass;
    if (!PlainFolderName(klass) || lstat(classAside.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      ++out.skipped;
      continue;
    }
    std::vector<std::string> students;
    ListFolder(classAside, budget, students, err);
    for (const std::string& student : students) {
      const fs::path studentAside = classAside / student;
      if (!PlainFolderName(student) || lstat(studentAside.c_str(), &st) != 0 ||
          !S_ISDIR(st.st_mode)) {
        ++out.skipped;
        continue;
      }
      auto sessions = SetAsideSessions(studentAside, budget, skip, out);
      for (auto& [stem, s] : sessions) {
        if (!out.failure.ok) {  // the share is away: the rest waits, unread
          out.left += !s.local[0].empty() + !s.local[1].empty();
          continue;
        }
        DeliverSetAsideSession(studentAside, classFolder, klass, student, s, write, out);
        s = SetAsideSession{};
      }
    }
  }
  return out;
}

}  // namespace vornax

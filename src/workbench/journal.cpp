#include "workbench/journal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>

#include "boxes/catalogue.h"
#include "boxes/runtime_boxes.h"
#include "boxes/text1251.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

const std::string kMagic = "vornax-journal";
const std::string kTestingTag = "tes";
const std::string kCheckingTag = "pro";
// A journal is read whole; anything larger than this is taken for something else.
constexpr std::size_t kMaxJournalBytes = std::size_t{256} << 20;

uint32_t Crc32(std::string_view s) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : s) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Hex8(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A Windows-1251 cell as it stands in a record: UTF-8, "%" and control characters as "%XX".
std::string EncodeCell(const std::string& cell) {
  std::string out;
  for (const char ch : Cp1251ToUtf8(cell)) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F || b == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", b);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> DecodeCell(std::string_view s) {
  std::string utf8;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) return std::nullopt;
    if (b != '%') {
      utf8 += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    utf8 += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return Utf8ToCp1251(utf8);
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DDTHH:MM:SS±hhmm"
bool IsTimestamp(std::string_view s) {
  static const std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dddd";
  if (s.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char want = kShape[i];
    if (want == 'd'   ? !(s[i] >= '0' && s[i] <= '9')
        : want == '+' ? s[i] != '+' && s[i] != '-'
                      : s[i] != want)
      return false;
  }
  return true;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
  return buf;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes a new or removed name in `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool Missing(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) != 0 && errno == ENOENT;
}

std::string Reason(int err) {
  return std::strerror(err);
}

// Writes `bytes` under the first free name of stem + ext, stem + " (2)" + ext, … in `folder`:
// first into a hidden file, then linked to the free name (an existing file is never
// replaced, and no name ever shows a half-written file).
SaveResult WriteNewFile(const fs::path& folder, const std::string& stem, const std::string& ext,
                        const std::string& bytes) {
  SaveResult r;
  r.path = folder / (stem + ext);
  auto fail = [&r](int err) {
    r.ok = false;
    r.reason = Reason(err);
    return r;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(ec.value());
  const fs::path temp = folder / ("." + stem + ext + "." + std::to_string(getpid()) + ".part");
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return fail(errno);
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    return fail(err);
  }
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return fail(err);
  }
  for (int n = 1; n <= 1000; ++n) {
    const fs::path target = folder / (stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext);
    if (link(temp.c_str(), target.c_str()) == 0) {
      unlink(temp.c_str());
      SyncFolder(folder);
      r.ok = true;
      r.path = target;
      return r;
    }
    const int err = errno;
    if (err == EEXIST) continue;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS) {
      unlink(temp.c_str());
      return fail(err);
    }
    // A file system without hard links: take the name if nobody has it.
    if (!Missing(target)) continue;
    if (rename(temp.c_str(), target.c_str()) != 0) {
      const int renameError = errno;
      unlink(temp.c_str());
      return fail(renameError);
    }
    SyncFolder(folder);
    r.ok = true;
    r.path = target;
    return r;
  }
  unlink(temp.c_str());
  return fail(EEXIST);
}

bool ReadWhole(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > kMaxJournalBytes) return true;
  }
}

}  // namespace

fs::path JournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return fs::path(state) / "vornax";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  }
  if (base.empty()) return {};  // nowhere to keep a journal
  return fs::path(base) / ".local" / "state" / "vornax";
}

AttemptJournal::AttemptJournal(fs::path folder, pid_t pid, std::ostream* warnings)
    : folder_(std::move(folder)),
      pid_(pid != 0 ? pid : getpid()),
      warnings_(warnings ? warnings : &std::cerr) {}

AttemptJournal::~AttemptJournal() {
  Close(false);
}

void AttemptJournal::Warn(const std::string& what, int err) {
  if (warned_) return;
  warned_ = true;
  *warnings_ << "vornax: attempts are not journalled (" << what << ": " << Reason(err)
             << "); work goes on without a journal\n";
  warnings_->flush();
}

bool AttemptJournal::Open() {
  if (folder_.empty()) {
    Warn("no home folder", ENOENT);
    return false;
  }
  // The folder is private to its user; the folders above it are the usual ones.
  std::error_code ec;
  fs::create_directories(folder_.parent_path(), ec);
  if (ec) {
    Warn(folder_.parent_path().string(), ec.value());
    return false;
  }
  if (mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
    Warn(folder_.string(), errno);
    return false;
  }
  const std::string header = kMagic + " " + std::to_string(kJournalVersion) + "\nbox\t" + code_ +
                             "\ninputs\t" + std::to_string(InputCount(code_)) + "\noutputs\t" +
                             std::to_string(OutputCount(code_)) + "\nstarted\t" + started_ +
                             "\npid\t" + std::to_string(pid_) + "\n";
  // The header goes into a hidden file first: under its real name a journal is always whole
  // and always locked by its program.
  const fs::path temp = folder_ / ("." + std::to_string(pid_) + kJournalExtension + ".new");
  const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Warn(temp.string(), errno);
    return false;
  }
  auto abandon = [&](const std::string& what, int err) {
    close(fd);
    unlink(temp.c_str());
    Warn(what, err);
    return false;
  };
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return abandon(temp.string(), errno);
  if (!WriteAll(fd, header) || fsync(fd) != 0) return abandon(temp.string(), errno);
  // "<pid>.journal"; a journal of an earlier process with the same id that still waits for
  // recovery keeps its name, this one becomes "<pid>-2.journal".
  fs::path name;
  for (int n = 1; name.empty(); ++n) {
    if (n > 1000) return abandon(folder_.string(), EEXIST);
    const fs::path candidate =
        folder_ /
        (std::to_string(pid_) + (n == 1 ? "" : "-" + std::to_string(n)) + kJournalExtension);
    if (Missing(candidate)) name = candidate;
  }
  if (rename(temp.c_str(), name.c_str()) != 0) return abandon(name.string(), errno);
  SyncFolder(folder_);
  fd_ = fd;
  size_ = static_cast<off_t>(header.size());
  path_ = name;
  return true;
}

void AttemptJournal::Close(bool remove) {
  if (fd_ < 0) return;
  if (remove) {
    unlink(path_.c_str());  // still locked while the name goes
    SyncFolder(folder_);
  }
  close(fd_);
  fd_ = -1;
  path_.clear();
}

void AttemptJournal::SessionStarted(const std::string& code) {
  Close(true);  // a session that never ended is over: the bench starts afresh
  code_ = code;
  started_ = LocalTimestamp();
  failed_ = false;
}

void AttemptJournal::AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) {
  if (code_.empty() || failed_) return;
  if (fd_ < 0 && !Open()) {
    failed_ = true;
    return;
  }
  std::string body = kind == ProtocolKind::Testing ? kTestingTag : kCheckingTag;
  for (const std::string& cell : row) body += "\t" + EncodeCell(cell);
  const std::string line = body + "\t" + Hex8(Crc32(body)) + "\n";
  if (!WriteAll(fd_, line) || fdatasync(fd_) != 0) {
    const int err = errno;
    // No half record stays behind; later attempts of this session go unrecorded, so the
    // journal never has a gap.
    if (ftruncate(fd_, size_) == 0) fdatasync(fd_);
    failed_ = true;
    Warn(path_.string(), err);
    return;
  }
  size_ += static_cast<off_t>(line.size());
}

void AttemptJournal::SessionEnded() {
  Close(true);
  code_.clear();
  failed_ = false;
}

JournalContents ReadJournal(const std::string& bytes) {
  JournalContents c;
  auto notAJournal = [&c](const std::string& problem) {
    c.status = JournalContents::Status::NotAJournal;
    c.problem = problem;
    return c;
  };
  std::vector<std::string_view> lines = Split(bytes, '\n');
  // The last piece has no line end: empty when the file ends cleanly, a torn record otherwise.
  const std::string_view tail = lines.back();
  lines.pop_back();

  const std::string versionPrefix = kMagic + " ";
  if (lines.empty() || lines[0].substr(0, versionPrefix.size()) != versionPrefix ||
      !AllDigits(lines[0].substr(versionPrefix.size())))
    return notAJournal("the first line is not \"" + kMagic + " <version>\"");
  const std::string_view version = lines[0].substr(versionPrefix.size());
  if (version != std::to_string(kJournalVersion)) {
    if (version.size() < 9 && std::stoi(std::string(version)) > kJournalVersion) {
      c.status = JournalContents::Status::NewerVersion;
      return c;
    }
    return notAJournal("unknown version " + std::string(version));
  }

  static const char* const kKeys[] = {"box", "inputs", "outputs", "started", "pid"};
  std::string values[5];
  for (int k = 0; k < 5; ++k) {
    const std::string prefix = std::string(kKeys[k]) + "\t";
    if (lines.size() <= static_cast<std::size_t>(k + 1) ||
        lines[k + 1].substr(0, prefix.size()) != prefix)
      return notAJournal(std::string("no \"") + kKeys[k] + "\" line");
    values[k] = lines[k + 1].substr(prefix.size());
  }
  const std::string& code = values[0];
  // A teacher's box may not be loaded yet when journals are recovered: its code's form is enough.
  if (!IsBoxCode(code) && !IsRuntimeCodeForm(code))
    return notAJournal("\"" + code + "\" is no box code");
  if (values[1] != std::to_string(InputCount(code)) ||
      values[2] != std::to_string(OutputCount(code)))
    return notAJournal("the shape does not fit box " + code);
  if (!IsTimestamp(values[3])) return notAJournal("the start time is unreadable");
  if (!AllDigits(values[4])) return notAJournal("the process id is unreadable");

  c.status = JournalContents::Status::Journal;
  c.code = code;
  c.started = values[3];
  c.test = ProtocolTable::Layout(InputCount(code), OutputCount(code));
  c.check = ProtocolTable::Layout(InputCount(code), OutputCount(code));
  const std::size_t columns = static_cast<std::size_t>(c.test.ColumnCount());

  auto record = [&](std::string_view line) {
    const std::size_t crcAt = line.rfind('\t');
    if (crcAt == std::string_view::npos) return false;
    const std::string_view body = line.substr(0, crcAt);
    if (line.substr(crcAt + 1) != Hex8(Crc32(body))) return false;
    const std::vector<std::string_view> fields = Split(body, '\t');
    ProtocolTable* table = fields[0] == kTestingTag    ? &c.test
                           : fields[0] == kCheckingTag ? &c.check
                                                       : nullptr;
    if (!table || fields.size() != 1 + columns) return false;
    std::vector<std::string> row;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      auto cell = DecodeCell(fields[i]);
      if (!cell) return false;
      row.push_back(std::move(*cell));
    }
    if (row[0] != std::to_string(table->AttemptCount() + 1)) return false;
    table->rows.push_back(std::move(row));
    return true;
  };
  for (std::size_t i = 6; i < lines.size(); ++i) {
    if (!record(lines[i])) {
      c.skipped = static_cast<int>(lines.size() - i) + (tail.empty() ? 0 : 1);
      return c;
    }
  }
  if (!tail.empty()) c.skipped = 1;
  return c;
}

std::vector<RecoveryOutcome> RecoverJournals(const fs::path& journalFolder,
                                             const fs::path& targetFolder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(journalFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || name.size() <= kJournalExtension.size() ||
        name.compare(name.size() - kJournalExtension.size(), kJournalExtension.size(),
                     kJournalExtension) != 0)
      continue;
    std::error_code typeError;
    if (it->symlink_status(typeError).type() != fs::file_type::regular) continue;
    found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());

  std::vector<RecoveryOutcome> outcomes;
  for (const fs::path& path : found) {
    RecoveryOutcome o;
    o.journal = path;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // recovered by another program meanwhile
      o.reason = Reason(errno);
      outcomes.push_back(std::move(o));
      continue;
    }
    // A journal whose lock is held belongs to a running program. A name that no longer leads
    // to the file that was locked was recovered by another program meanwhile.
    struct stat opened {
    }, named{};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 ||
        stat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
      close(fd);
      continue;
    }
    std::string bytes;
    if (!ReadWhole(fd, bytes)) {
      o.reason = Reason(errno);
      close(fd);
      outcomes.push_back(std::move(o));
      continue;
    }
    if (bytes.empty()) {  // nothing was ever written into it
      unlink(path.c_str());
      close(fd);
      continue;
    }
    JournalContents c;
    if (bytes.size() > kMaxJournalBytes)
      c.problem = "larger than any journal";
    else
      c = ReadJournal(bytes);
    if (c.status == JournalContents::Status::NewerVersion) {
      close(fd);
      continue;
    }
    if (c.status == JournalContents::Status::NotAJournal) {
      o.result = RecoveryOutcome::Result::NotAJournal;
      o.reason = c.problem;
      fs::path aside = path.string() + kBadJournalExtension;
      for (int n = 2; !Missing(aside) && n <= 1000; ++n)
        aside = path.string() + "." + std::to_string(n) + kBadJournalExtension;
      if (rename(path.c_str(), aside.c_str()) == 0) {
        o.movedTo = aside;
        SyncFolder(journalFolder);
      } else {
        o.result = RecoveryOutcome::Result::Failed;
        o.reason = c.problem + "; it cannot be moved aside: " + Reason(errno);
      }
      close(fd);
      outcomes.push_back(std::move(o));
      continue;
    }

    o.code = c.code;
    o.started = c.started;
    o.testAttempts = c.test.AttemptCount();
    o.checkAttempts = c.check.AttemptCount();
    o.skipped = c.skipped;
    if (o.testAttempts == 0 && o.checkAttempts == 0 && o.skipped == 0) {
      unlink(path.c_str());
      SyncFolder(journalFolder);
      close(fd);
      continue;
    }
    // "21101 2026-12-16 09-05"
    const std::string stem = c.code + " " + c.started.substr(0, 10) + " " +
                             c.started.substr(11, 2) + "-" + c.started.substr(14, 2);
    bool written = true;
    const struct {
      const ProtocolTable& table;
      const std::string& header;
      const std::string& extension;
    } kinds[] = {{c.test, kTestProtocolHeader, kTestProtocolExtension},
                 {c.check, kCheckProtocolHeader, kCheckProtocolExtension}};
    for (const auto& kind : kinds) {
      if (kind.table.AttemptCount() == 0) continue;
      const SaveResult r = WriteNewFile(targetFolder, stem, kind.extension,
                                        ProtocolText(c.code, kind.header, kind.table));
      if (!r.ok) {
        o.reason = r.Message();
        written = false;
        break;
      }
      o.files.push_back(r.path);
    }
    if (written) {
      o.result = RecoveryOutcome::Result::Recovered;
      unlink(path.c_str());
      SyncFolder(journalFolder);
    } else {
      // Next time from the start: no half set of files.
      for (const fs::path& f : o.files) unlink(f.c_str());
      o.files.clear();
    }
    close(fd);
    outcomes.push_back(std::move(o));
  }
  return outcomes;
}

}  // namespace vornax

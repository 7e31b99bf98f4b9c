#include "workbench/journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "boxes/catalogue.h"
#include "boxes/runtime_boxes.h"
#include "boxes/text1251.h"
#include "storage/folder_name.h"
#include "storage/system_reason.h"
#include "workbench/workbench_texts.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

const std::string kMagic = "vornax-journal";
const std::string kTestingTag = "tes";
const std::string kCheckingTag = "pro";
const std::string kOwnerTag = "who";
const std::string kPlacedTag = "at";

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

// UTF-8 text as it stands in a record: "%" and control characters as "%XX".
std::string Escape(const std::string& utf8) {
  std::string out;
  for (const char ch : utf8) {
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

std::optional<std::string> Unescape(std::string_view s) {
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
  return utf8;
}

// A Windows-1251 cell as it stands in a record.
std::string EncodeCell(const std::string& cell) {
  return Escape(Cp1251ToUtf8(cell));
}

std::optional<std::string> DecodeCell(std::string_view s) {
  auto utf8 = Unescape(s);
  if (!utf8) return std::nullopt;
  return Utf8ToCp1251(*utf8);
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

bool Missing(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) != 0 && errno == ENOENT;
}

std::string Reason(int err) {
  return SystemReason(err);
}

// Makes the journal folder, private to its user; the folders above it are the usual ones.
// 0, or the error with the path it concerns in `where`.
int MakeJournalFolder(const fs::path& folder, std::string& where) {
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (ec) {
    where = folder.parent_path().string();
    return ec.value();
  }
  where = folder.string();
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  if (struct stat st{}; stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return ENOTDIR;  // a file where the folder should be
  return 0;
}

// The journal's first lines: the box, its counts, the start, the process, and who works when a
// class folder names the student.
std::string JournalHeader(const std::string& code, const std::string& started, pid_t pid,
                          const std::string (&owner)[2]) {
  std::string header = kMagic + " " + std::to_string(kJournalVersion) + "\nbox\t" + code +
                       "\ninputs\t" + std::to_string(InputCount(code)) + "\noutputs\t" +
                       std::to_string(OutputCount(code)) + "\nstarted\t" + started + "\npid\t" +
                       std::to_string(pid) + "\n";
  if (!owner[1].empty()) {
    const std::string who = kOwnerTag + "\t" + Escape(owner[0]) + "\t" + Escape(owner[1]);
    header += who + "\t" + Hex8(Crc32(who)) + "\n";
  }
  return header;
}

// "<pid>.journal"; a journal of an earlier process with the same id that still waits for
// recovery keeps its name, this one becomes "<pid>-2.journal". Empty when every name is taken.
fs::path FreeJournalName(const fs::path& folder, pid_t pid) {
  for (int n = 1; n <= 1000; ++n) {
    const fs::path candidate =
        folder /
        (std::to_string(pid) + (n == 1 ? "" : "-" + std::to_string(n)) + kJournalExtension);
    if (Missing(candidate)) return candidate;
  }
  return {};
}

}  // namespace

fs::path JournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return fs::path(state) / "vornax";
  const fs::path home = HomeFolder();
  if (home.empty()) return {};  // nowhere to keep a journal
  return home / ".local" / "state" / "vornax";
}

AttemptJournal::AttemptJournal(fs::path folder, pid_t pid, std::ostream* warnings,
                               DiskWriter* writer)
    : folder_(std::move(folder)),
      pid_(pid != 0 ? pid : getpid()),
      warnings_(warnings ? warnings : &std::cerr),
      writer_(writer) {}

AttemptJournal::~AttemptJournal() {
  if (writer_) writer_->Flush();  // the queued records reach the file first
  Close(false);
}

void AttemptJournal::SetStateListener(StateListener listener) {
  listener_ = std::move(listener);
}

void AttemptJournal::Run(std::function<void()> job) {
  if (writer_)
    writer_->Post(std::move(job));
  else
    job();
}

fs::path AttemptJournal::Path() const {
  std::lock_guard<std::mutex> lock(pathMutex_);
  return path_;
}

// The journal is not kept for now: said once for each time it goes, with the folder (the files
// in it are the program's own business).
void AttemptJournal::Failed(int err) {
  if (lost_) return;
  lost_ = true;
  const std::string where = folder_.empty() ? "нет домашней папки" : folder_.string();
  *warnings_ << "vornax: attempts are not journalled for now (" << where << ": errno " << err
             << "); the next attempt tries again\n";
  warnings_->flush();
  if (listener_) listener_(true, where + ": " + Reason(err));
}

// Writes the session so far (header and every row) into a hidden file, then gives it the
// journal's name, over what a failed write left there: under its real name a journal is always
// whole and always locked by its program.
bool AttemptJournal::Rewrite() {
  if (folder_.empty()) {
    Failed(ENOENT);
    return false;
  }
  std::string where;
  if (const int err = MakeJournalFolder(folder_, where); err != 0) {
    Failed(err);
    return false;
  }
  std::string text = JournalHeader(code_, started_, pid_, owner_);
  for (const std::string& row : rows_) text += row;
  const fs::path temp = folder_ / ("." + std::to_string(pid_) + kJournalExtension + ".new");
  FileHandle fd(open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    Failed(errno);
    return false;
  }
  auto abandon = [&](int err) {
    fd.Close();
    unlink(temp.c_str());
    Failed(err);
    return false;
  };
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return abandon(errno);
  int err = WriteAll(fd.Get(), text);
  if (err == 0) err = SyncFile(fd.Get());
  if (err != 0) return abandon(err);
  fs::path name = Path();
  if (name.empty()) name = FreeJournalName(folder_, pid_);
  if (name.empty()) return abandon(EEXIST);
  if (rename(temp.c_str(), name.c_str()) != 0) return abandon(errno);
  SyncFolder(folder_);
  fd_ = std::move(fd);  // the file a failed write left (if any) is gone with its name
  size_ = static_cast<off_t>(text.size());
  {
    std::lock_guard<std::mutex> lock(pathMutex_);
    path_ = name;
  }
  if (std::exchange(lost_, false)) {
    *warnings_ << "vornax: attempts are journalled again in " << name.string() << "\n";
    warnings_->flush();
    if (listener_) listener_(false, {});
  }
  return true;
}

void AttemptJournal::Close(bool remove) {
  if (!fd_) return;
  std::lock_guard<std::mutex> lock(pathMutex_);
  if (remove) {
    unlink(path_.c_str());  // still locked while the name goes
    SyncFolder(folder_);
  }
  fd_.Close();
  path_.clear();
}

void AttemptJournal::SessionStarted(const std::string& code) {
  Run([this, code, started = LocalTimestamp()] {
    Close(true);  // a session that never ended is over: the bench starts afresh
    ++session_;
    code_ = code;
    started_ = started;
    rows_.clear();
  });
}

void AttemptJournal::AttemptRecorded(ProtocolKind kind, const std::vector<std::string>& row) {
  std::string body = kind == ProtocolKind::Testing ? kTestingTag : kCheckingTag;
  for (const std::string& cell : row) body += "\t" + EncodeCell(cell);
  Run([this, line = body + "\t" + Hex8(Crc32(body)) + "\n"] {
    if (code_.empty()) return;
    rows_.push_back(line);
    // The first attempt, or the first after a failure: the whole session from its start.
    if (!fd_ || lost_) {
      Rewrite();
      return;
    }
    int err = WriteAll(fd_.Get(), line);
    if (err == 0) err = SyncData(fd_.Get());
    if (err != 0) {
      // No half record stays behind; the row is kept for the next try.
      if (ftruncate(fd_.Get(), size_) == 0) SyncData(fd_.Get());
      Failed(err);
      return;
    }
    size_ += static_cast<off_t>(line.size());
  });
}

void AttemptJournal::OwnerNamed(const std::string& klass, const std::string& student) {
  Run([this, klass, student] {
    owner_[0] = klass;
    owner_[1] = student;
  });
}

void AttemptJournal::SessionPlaced(std::uint64_t session, const std::string& stem) {
  const std::string body = kPlacedTag + "\t" + Escape(stem);
  Run([this, session, line = body + "\t" + Hex8(Crc32(body)) + "\n"] {
    // Only into the session it belongs to, and only once it has a journal.
    if (session != session_ || code_.empty() || rows_.empty()) return;
    rows_.push_back(line);
    if (!fd_ || lost_) return;  // the next rewrite takes it
    int err = WriteAll(fd_.Get(), line);
    if (err == 0) err = SyncData(fd_.Get());
    if (err != 0) {
      if (ftruncate(fd_.Get(), size_) == 0) SyncData(fd_.Get());
      Failed(err);  // the next attempt writes it all again
      return;
    }
    size_ += static_cast<off_t>(line.size());
  });
}

void AttemptJournal::SessionEnded() {
  Run([this] {
    Close(true);
    code_.clear();
    rows_.clear();
  });
}

fs::path AttemptJournal::Leave() {
  fs::path left;
  Run([this, &left] {
    left = Path();
    Close(false);
    code_.clear();
    rows_.clear();
  });
  if (writer_) writer_->Flush();
  return left;
}

// Reading ------------------------------------------------------------------------------------

JournalReader::JournalReader(RowCall row) : row_(std::move(row)) {}

void JournalReader::NotAJournal(std::string problem) {
  c_.status = JournalContents::Status::NotAJournal;
  c_.problem = std::move(problem);
  done_ = true;
}

bool JournalReader::Feed(std::string_view bytes) {
  while (!bytes.empty() && !done_) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!overlong_) {
      if (line_.size() + piece.size() > kMaxRecordBytes) {
        overlong_ = true;
        line_.clear();
      } else {
        line_.append(piece);
      }
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    if (overlong_)
      Overlong();
    else
      Line(line_);
    line_.clear();
    overlong_ = false;
  }
  return !done_;
}

// A line longer than any record: damaged whatever it holds.
void JournalReader::Overlong() {
  if (c_.status != JournalContents::Status::Journal)
    return NotAJournal("слишком длинная строка в заголовке");
  damaged_ = true;
  ++c_.skipped;
}

void JournalReader::Line(std::string_view line) {
  if (c_.status != JournalContents::Status::Journal) {
    header_.emplace_back(line);
    if (header_.size() == 1) {
      const std::string versionPrefix = kMagic + " ";
      const std::string_view first = header_[0];
      if (first.substr(0, versionPrefix.size()) != versionPrefix ||
          !AllDigits(first.substr(versionPrefix.size())))
        return NotAJournal("первая строка не «" + kMagic + " <версия>»");
      const std::string_view version = first.substr(versionPrefix.size());
      const int number = version.size() < 9 ? std::stoi(std::string(version)) : -1;
      if (number < kOldestJournalVersion || number > kJournalVersion) {
        if (version.size() < 9 && number > kJournalVersion) {
          c_.status = JournalContents::Status::NewerVersion;
          done_ = true;
          return;
        }
        return NotAJournal("неизвестная версия " + std::string(version));
      }
    }
    if (header_.size() == 6) Header();
    return;
  }
  if (damaged_) {
    ++c_.skipped;
    return;
  }
  if (!Record(line)) {
    damaged_ = true;
    ++c_.skipped;
  }
}

void JournalReader::Header() {
  static const char* const kKeys[] = {"box", "inputs", "outputs", "started", "pid"};
  std::string values[5];
  for (int k = 0; k < 5; ++k) {
    const std::string prefix = std::string(kKeys[k]) + "\t";
    const std::string& line = header_[static_cast<std::size_t>(k) + 1];
    if (line.compare(0, prefix.size(), prefix) != 0)
      return NotAJournal(std::string("нет строки «") + kKeys[k] + "»");
    values[k] = line.substr(prefix.size());
  }
  const std::string& code = values[0];
  // A teacher's box may not be loaded yet when journals are recovered: its code's form is enough.
  if (!IsBoxCode(code) && !IsRuntimeCodeForm(code))
    return NotAJournal("«" + code + "» — не номер ящика");
  if (values[1] != std::to_string(InputCount(code)) ||
      values[2] != std::to_string(OutputCount(code)))
    return NotAJournal("число входов и выходов не подходит ящику " + code);
  if (!IsTimestamp(values[3])) return NotAJournal("время начала не читается");
  if (!AllDigits(values[4])) return NotAJournal("номер процесса не читается");
  c_.status = JournalContents::Status::Journal;
  c_.code = code;
  c_.started = values[3];
  c_.test = ProtocolTable::Layout(InputCount(code), OutputCount(code));
  c_.check = ProtocolTable::Layout(InputCount(code), OutputCount(code));
  columns_ = static_cast<std::size_t>(c_.test.ColumnCount());
  header_.clear();
}

bool JournalReader::Record(std::string_view line) {
  const std::size_t crcAt = line.rfind('\t');
  if (crcAt == std::string_view::npos) return false;
  const std::string_view body = line.substr(0, crcAt);
  if (line.substr(crcAt + 1) != Hex8(Crc32(body))) return false;
  const std::vector<std::string_view> fields = Split(body, '\t');
  if (fields[0] == kOwnerTag) {
    // Once, before the first row.
    if (fields.size() != 3 || !c_.student.empty() || attempts_[0] + attempts_[1] > 0) return false;
    auto klass = Unescape(fields[1]), student = Unescape(fields[2]);
    if (!klass || !student || student->empty()) return false;
    c_.klass = std::move(*klass);
    c_.student = std::move(*student);
    return true;
  }
  if (fields[0] == kPlacedTag) {
    auto stem = fields.size() == 2 ? Unescape(fields[1]) : std::nullopt;
    if (!stem || stem->empty() || stem->size() > 255) return false;
    c_.placed = std::move(*stem);
    return true;
  }
  const int which = fields[0] == kTestingTag ? 0 : fields[0] == kCheckingTag ? 1 : -1;
  if (which < 0 || fields.size() != 1 + columns_) return false;
  std::vector<std::string> row;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    auto cell = DecodeCell(fields[i]);
    if (!cell) return false;
    row.push_back(std::move(*cell));
  }
  if (row[0] != std::to_string(attempts_[which] + 1)) return false;
  ++attempts_[which];
  const ProtocolKind kind = which == 0 ? ProtocolKind::Testing : ProtocolKind::Checking;
  if (row_)
    row_(kind, row);
  else
    (which == 0 ? c_.test : c_.check).rows.push_back(std::move(row));
  return true;
}

const JournalContents& JournalReader::Finish() {
  if (done_) return c_;
  const bool torn = !line_.empty() || overlong_;
  if (c_.status != JournalContents::Status::Journal) {
    if (header_.empty() && !torn)
      NotAJournal("файл пуст");
    else if (header_.empty())
      NotAJournal("первая строка не «" + kMagic + " <версия>»");
    else
      NotAJournal("заголовок оборван");
    return c_;
  }
  if (torn) ++c_.skipped;
  done_ = true;
  return c_;
}

JournalContents ReadJournal(const std::string& bytes) {
  JournalReader reader(nullptr);  // the rows are collected into its tables
  reader.Feed(bytes);
  return reader.Finish();
}

// Recovery -----------------------------------------------------------------------------------

std::vector<fs::path> FindJournals(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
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
  return found;
}

FileHandle ClaimJournal(const fs::path& journal, std::string* failure) {
  FileHandle fd(open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) {
    // Gone: recovered by another program meanwhile.
    if (errno != ENOENT && failure) *failure = Reason(errno);
    return {};
  }
  // A journal whose lock is held belongs to a running program. A name that no longer leads
  // to the file that was locked was recovered by another program meanwhile.
  struct stat opened {
  }, named{};
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || fstat(fd.Get(), &opened) != 0 ||
      stat(journal.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
      opened.st_dev != named.st_dev)
    return {};
  return fd;
}

namespace {

// "21101 2026-12-16 09-05"
std::string RecoveredStem(const std::string& code, const std::string& started) {
  return code + " " + started.substr(0, 10) + " " + started.substr(11, 2) + "-" +
         started.substr(14, 2);
}

// The two protocols of a journal written into the target as their rows are read.
class RecoveredFiles {
 public:
  explicit RecoveredFiles(const fs::path& target) : target_(target) {}

  // A row of `kind`; false when its file cannot be written (`error` says why).
  bool Row(const JournalContents& c, ProtocolKind kind, const std::vector<std::string>& row) {
    if (failed_) return false;
    const int k = kind == ProtocolKind::Testing ? 0 : 1;
    if (!files_[k]) {
      const bool testing = kind == ProtocolKind::Testing;
      files_[k] =
          std::make_unique<NewFile>(OwnersFolder(c), RecoveredStem(c.code, c.started),
                                    testing ? kTestProtocolExtension : kCheckProtocolExtension);
      ProtocolTable empty = ProtocolTable::Layout(InputCount(c.code), OutputCount(c.code));
      int err = files_[k]->Begin();
      if (err == 0)
        err = files_[k]->Append(
            ProtocolText(c.code, testing ? kTestProtocolHeader : kCheckProtocolHeader, empty));
      if (err != 0) return Fail(files_[k]->FirstName(), err);
      one_ = empty;
    }
    one_.rows.assign(1, row);
    if (const int err = files_[k]->Append(AttemptText(one_, 1)); err != 0)
      return Fail(files_[k]->FirstName(), err);
    return true;
  }

  // Commits the files (testing first); on failure none stays.
  bool Commit(std::vector<fs::path>* names) {
    for (auto& f : files_) {
      if (!f) continue;
      const SaveResult r = f->Commit();
      if (!r.ok) {
        failed_ = true;
        error_ = r;
        for (const fs::path& n : *names) unlink(n.c_str());
        names->clear();
        return false;
      }
      names->push_back(r.path);
    }
    return true;
  }

  const SaveResult& Error() const { return error_; }

 private:
  // A class student's protocols go where that student's set-aside protocols wait for the
  // share: <target>/<класс>/<Фамилия Имя>; names that are no plain folder names stay outside.
  fs::path OwnersFolder(const JournalContents& c) const {
    const FolderName klass = CheckFolderName(c.klass, ""), student = CheckFolderName(c.student, "");
    if (c.student.empty() || !klass.Ok() || klass.name != c.klass || !student.Ok() ||
        student.name != c.student)
      return target_;
    return target_ / c.klass / c.student;
  }

  bool Fail(const fs::path& path, int err) {
    failed_ = true;
    error_.ok = false;
    error_.path = path;
    error_.error = err;
    error_.reason = Reason(err);
    return false;
  }

  fs::path target_;
  std::unique_ptr<NewFile> files_[2];
  ProtocolTable one_;  // the row being written
  bool failed_ = false;
  SaveResult error_;
};

// Hands the file to `reader` in pieces of a fixed size until it ends or the reader has seen
// enough: 0, or the errno of a failed read.
int FeedFrom(int fd, JournalReader& reader) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0 || !reader.Feed(std::string_view(buf, static_cast<std::size_t>(n)))) return 0;
  }
}

}  // namespace

void ReadClaimedJournal(int fd, const fs::path& targetFolder, RecoveryOutcome& o) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    o.result = RecoveryOutcome::Result::Failed;
    o.reason = Reason(errno);
    return;
  }
  if (st.st_size == 0) {  // nothing was ever written into it
    o.result = RecoveryOutcome::Result::Empty;
    return;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxJournalBytes) {
    o.result = RecoveryOutcome::Result::TooLarge;
    o.reason = "файл больше " + std::to_string(kMaxJournalBytes >> 20) + " МБ";
    return;
  }
  RecoveredFiles files(targetFolder);
  bool writing = true;
  JournalReader* self = nullptr;
  JournalReader reader([&](ProtocolKind kind, const std::vector<std::string>& row) {
    if (writing) writing = files.Row(self->Contents(), kind, row);
    if (kind == ProtocolKind::Testing)
      ++o.testAttempts;
    else
      ++o.checkAttempts;
  });
  self = &reader;
  if (const int err = FeedFrom(fd, reader); err != 0) {
    o.result = RecoveryOutcome::Result::Failed;
    o.reason = Reason(err);
    return;
  }
  const JournalContents& c = reader.Finish();
  if (c.status == JournalContents::Status::NewerVersion) {
    o.result = RecoveryOutcome::Result::Newer;
    return;
  }
  if (c.status == JournalContents::Status::NotAJournal) {
    o.result = RecoveryOutcome::Result::NotAJournal;
    o.reason = c.problem;
    return;
  }
  o.code = c.code;
  o.started = c.started;
  o.skipped = c.skipped;
  if (o.testAttempts == 0 && o.checkAttempts == 0 && o.skipped == 0) {
    o.result = RecoveryOutcome::Result::Empty;
    return;
  }
  // Next time from the start: no half set of files.
  if (!writing || !files.Commit(&o.files)) {
    o.result = RecoveryOutcome::Result::Failed;
    o.reason = files.Error().Message();
    o.files.clear();
    return;
  }
  // Where the class folder already holds this session: its copies here replace that file there.
  if (!c.placed.empty() && !c.student.empty()) {
    std::set<fs::path> stems;
    for (const fs::path& f : o.files) stems.insert(f.parent_path() / f.stem());
    for (const fs::path& stem : stems) WriteFileSafely(stem.string() + kPlacedExtension, c.placed);
  }
  o.result = RecoveryOutcome::Result::Recovered;
}

void DisposeJournal(const fs::path& journalFolder, RecoveryOutcome& o) {
  switch (o.result) {
    case RecoveryOutcome::Result::Recovered:
    case RecoveryOutcome::Result::Empty:
      unlink(o.journal.c_str());
      SyncFolder(journalFolder);
      return;
    case RecoveryOutcome::Result::NotAJournal:
    case RecoveryOutcome::Result::TooLarge: {
      fs::path aside = o.journal.string() + kBadJournalExtension;
      for (int n = 2; !Missing(aside) && n <= 1000; ++n)
        aside = o.journal.string() + "." + std::to_string(n) + kBadJournalExtension;
      if (rename(o.journal.c_str(), aside.c_str()) == 0) {
        o.movedTo = aside;
        SyncFolder(journalFolder);
      } else {
        o.reason += "; его не удалось переименовать: " + Reason(errno);
        o.result = RecoveryOutcome::Result::Failed;
      }
      return;
    }
    case RecoveryOutcome::Result::Failed:
    case RecoveryOutcome::Result::Newer:
      return;
  }
}

int RemoveStaleJournalTemps(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // ".<pid>.journal.new", the hidden file a journal is written in before it takes its name.
    const std::string name = it->path().filename().string();
    const std::string tail = kJournalExtension + ".new";
    if (name.size() <= 1 + tail.size() || name[0] != '.' ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    const std::string pid = name.substr(1, name.size() - 1 - tail.size());
    if (!AllDigits(pid) || pid.size() > 9) continue;
    // Its program is gone, and nobody holds the file: nothing will ever rename it.
    if (kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
    FileHandle fd(open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!fd || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) SyncFolder(folder);
  return removed;
}

std::vector<RecoveryOutcome> RecoverJournals(const fs::path& journalFolder,
                                             const fs::path& targetFolder) {
  std::vector<RecoveryOutcome> outcomes;
  RemoveStaleJournalTemps(journalFolder);
  for (const fs::path& path : FindJournals(journalFolder)) {
    RecoveryOutcome o;
    o.journal = path;
    std::string failure;
    const FileHandle fd = ClaimJournal(path, &failure);
    if (!fd) {
      if (!failure.empty()) {
        o.reason = failure;
        outcomes.push_back(std::move(o));
      }
      continue;
    }
    ReadClaimedJournal(fd.Get(), targetFolder, o);
    DisposeJournal(journalFolder, o);  // still locked while it goes
    if (o.result != RecoveryOutcome::Result::Empty && o.result != RecoveryOutcome::Result::Newer)
      outcomes.push_back(std::move(o));
  }
  return outcomes;
}

}  // namespace vornax

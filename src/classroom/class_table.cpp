#include "classroom/class_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

namespace vornax::classroom {

const Cell* StudentRow::Find(const std::string& code) const {
  for (const Cell& c : cells)
    if (c.code == code) return &c;
  return nullptr;
}

int StudentRow::Solved() const {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return c.solved; }));
}

int StudentRow::Attempts() const {
  int n = 0;
  for (const Cell& c : cells) n += c.Attempts();
  return n;
}

int StudentRow::Mismatches() const {
  int n = 0;
  for (const Cell& c : cells) n += c.mismatches;
  return n;
}

namespace {

// The cell of one box for one student, from the box's files (put in session order here).
Cell CellOf(const std::string& code, std::vector<const FileSummary*>& boxFiles, int solvedRun) {
  // Sessions in order; the testing file of a session before its checking file.
  std::stable_sort(boxFiles.begin(), boxFiles.end(),
                   [](const FileSummary* a, const FileSummary* b) {
                     return std::tuple(a->place.session, a->kind == ProtocolKind::Checking) <
                            std::tuple(b->place.session, b->kind == ProtocolKind::Checking);
                   });
  Cell cell;
  cell.code = code;
  for (const FileSummary* f : boxFiles) {
    (f->kind == ProtocolKind::Testing ? cell.testing : cell.checking) += f->attempts;
    cell.right += f->figures.right;
    cell.wrong += f->figures.wrong;
    cell.mismatches += f->mismatchCount;
    cell.files.push_back(f->path);
  }
  // Per session (a number, or a file's own name outside the class layout): whether all its
  // files agree with the box, and the run of right answers that ends it. Sessions are told
  // apart by their files, not by their order: two computers under one name number theirs
  // independently.
  struct Session {
    bool agrees = true;
    int finalRun = 0;
  };
  std::map<std::pair<int, std::string>, Session> sessions;
  for (const FileSummary* f : boxFiles) {
    const std::string own =
        f->place.session > 0 ? std::string() : std::filesystem::path(f->path).stem().string();
    Session& s = sessions[{f->place.session, own}];
    s.agrees = s.agrees && f->mismatchCount == 0;
    if (f->kind == ProtocolKind::Checking) s.finalRun = std::max(s.finalRun, f->figures.finalRun);
  }
  for (const auto& [key, s] : sessions) {
    cell.finalRun = std::max(cell.finalRun, s.finalRun);
    // An edited protocol never makes "решено": the box disagrees with the file.
    cell.solved = cell.solved || (s.agrees && s.finalRun >= solvedRun);
  }
  return cell;
}

// The table of `files` (in path order), without the files themselves.
ClassTable Tabulate(const std::vector<const FileSummary*>& files, const TableOptions& options) {
  ClassTable table;
  table.solvedRun = std::max(1, options.solvedRun);
  // class → student → box → the box's files
  std::map<std::string,
           std::map<std::string, std::map<std::string, std::vector<const FileSummary*>>>>
      grouped;
  for (const FileSummary* f : files) {
    if (!f->ok) {
      table.problems.push_back(f->error);
      continue;
    }
    grouped[f->place.klass][f->place.student][f->code].push_back(f);
  }
  for (auto& [klass, students] : grouped) {
    ClassSheet sheet;
    sheet.klass = klass;
    for (auto& [student, boxes] : students) {
      StudentRow row;
      row.klass = klass;
      row.student = student;
      for (auto& [code, boxFiles] : boxes) {
        Cell cell = CellOf(code, boxFiles, table.solvedRun);
        if (std::find(sheet.codes.begin(), sheet.codes.end(), code) == sheet.codes.end())
          sheet.codes.push_back(code);
        row.cells.push_back(std::move(cell));
      }
      sheet.rows.push_back(std::move(row));
    }
    std::sort(sheet.codes.begin(), sheet.codes.end());
    table.sheets.push_back(std::move(sheet));
  }
  return table;
}

}  // namespace

ClassTable BuildClassTable(std::vector<FileSummary> files, const TableOptions& options) {
  std::sort(files.begin(), files.end(),
            [](const FileSummary& a, const FileSummary& b) { return a.path < b.path; });
  std::vector<const FileSummary*> all;
  all.reserve(files.size());
  for (const FileSummary& f : files) all.push_back(&f);
  ClassTable table = Tabulate(all, options);
  table.files = std::move(files);
  return table;
}

ClassTable ScanClass(const std::vector<std::string>& paths, const TableOptions& options,
                     const Limits& limits, const std::function<bool()>& cancelled) {
  Walk walk = FindProtocols(paths, limits, cancelled);
  std::vector<FileSummary> files;
  files.reserve(walk.files.size());
  for (const FoundFile& f : walk.files) {
    if (cancelled && cancelled()) break;
    files.push_back(SummarizeProtocol(f.path, limits));
  }
  ClassTable table = BuildClassTable(std::move(files), options);
  table.problems.insert(table.problems.begin(), walk.problems.begin(), walk.problems.end());
  return table;
}

ClassFolderReader::ClassFolderReader(std::string folder, Limits limits)
    : folder_(std::move(folder)), limits_(limits) {}

namespace {

// The protocol files under a folder with their stamps, by names and stat alone: every folder
// opened relative to the one above it, every entry stat'ed relative to its folder (no path
// walked again from the root, no name taken apart). It gives up at anything the full walk has
// to judge and report: a link, a place it cannot read, a protocol name on something that is no
// plain file, a limit.
class QuickStamps {
 public:
  QuickStamps(const Limits& limits, const std::function<bool()>& cancelled)
      : limits_(limits), cancelled_(cancelled) {}

  // The files and, for a cheaper look next time, the folders with their own stamps.
  bool Take(const std::string& folder, std::vector<std::pair<std::string, Stamp>>& files,
            std::vector<std::pair<std::string, Stamp>>& folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    Folder(fd, root == "/" ? "" : root, 0);
    if (!ok_) return false;
    std::sort(files_.begin(), files_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    files = std::move(files_);
    folders = std::move(folders_);
    return true;
  }

 private:
  static bool IsProtocol(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 4 || name[n - 4] != '.') return false;
    const std::string ext = {static_cast<char>(std::tolower(name[n - 3])),
                             static_cast<char>(std::tolower(name[n - 2])),
                             static_cast<char>(std::tolower(name[n - 1]))};
    return ext == "tes" || ext == "pro";
  }

  void Folder(int fd, const std::string& path, int depth) {
    struct stat own;
    if (fstat(fd, &own) == 0) folders_.push_back({path.empty() ? "/" : path, StampOf(own)});
    DIR* dir = fdopendir(fd);
    if (!dir) {
      close(fd);
      ok_ = false;
      return;
    }
    if (depth > limits_.maxDepth || (cancelled_ && cancelled_())) ok_ = false;
    while (ok_) {
      errno = 0;
      const dirent* d = readdir(dir);
      if (!d) {
        ok_ = errno == 0;
        break;
      }
      const char* name = d->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      struct stat st;
      if (++entries_ > limits_.maxEntries ||
          fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode)) {
        ok_ = false;
        break;
      }
      if (S_ISDIR(st.st_mode)) {
        const int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
          ok_ = false;
          break;
        }
        Folder(child, path + "/" + name, depth + 1);
      } else if (IsProtocol(name)) {
        if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limits_.maxFileBytes ||
            files_.size() >= limits_.maxFiles) {
          ok_ = false;
          break;
        }
        files_.push_back({path + "/" + name, StampOf(st)});
      }
    }
    closedir(dir);
  }

  const Limits& limits_;
  const std::function<bool()>& cancelled_;
  std::vector<std::pair<std::string, Stamp>> files_, folders_;
  std::size_t entries_ = 0;
  bool ok_ = true;
};

}  // namespace

ClassFolderReader::Look ClassFolderReader::LookAgain(const std::function<bool()>& cancelled) {
  Look look;
  // Files come, go and are replaced (the program writes a file anew and renames it into place)
  // only by changing their folder: while no folder's stamp changed, the files' stamps are
  // taken only every kEveryFiles looks, for a file someone rewrote in place.
  constexpr int kEveryFiles = 10;
  if (!folders_.empty() && ++folderLooks_ < kEveryFiles) {
    bool same = true;
    for (const auto& [path, stamp] : folders_) {
      struct stat st;
      if (stat(path.c_str(), &st) != 0 || !(StampOf(st) == stamp)) {
        same = false;
        break;
      }
    }
    if (same) return look;
  }
  folderLooks_ = 0;
  folders_.clear();
  std::vector<std::pair<std::string, Stamp>> stamps, folders;
  std::vector<Problem> problems;
  // After a walk that found nothing to report, the stamps alone tell what changed; anything
  // they cannot judge (a link, a place not read) takes the full walk.
  if (walked_ && problems_.empty() &&
      QuickStamps(limits_, cancelled).Take(folder_, stamps, folders)) {
    folders_ = std::move(folders);
  } else {
    Walk walk = FindProtocols({folder_}, limits_, cancelled);
    if (cancelled && cancelled()) return look;
    // The folder named is the only place reported under its own name when it cannot be read.
    for (const Problem& p : walk.problems) {
      if (p.path != folder_) continue;
      look.unreachable = true;
      look.reason = p.reason;
      return look;
    }
    stamps.reserve(walk.files.size());
    for (FoundFile& f : walk.files) stamps.emplace_back(std::move(f.path), f.stamp);
    problems = std::move(walk.problems);
  }
  std::vector<std::pair<std::string, Known>> known;
  known.reserve(stamps.size());
  auto old = known_.begin();  // both in path order
  for (auto& [path, stamp] : stamps) {
    while (old != known_.end() && old->first < path) {
      look.changed = true;  // gone
      ++old;
    }
    if (old != known_.end() && old->first == path && old->second.stamp == stamp) {
      known.push_back(std::move(*old++));
      continue;
    }
    if (old != known_.end() && old->first == path) ++old;
    if (cancelled && cancelled()) {  // closing: what was read goes
      known_.clear();
      walked_ = false;
      return {};
    }
    look.changed = true;
    ++look.reread;
    FileSummary summary = SummarizeProtocol(path, limits_);
    known.push_back({std::move(path), {stamp, std::move(summary)}});
  }
  if (old != known_.end()) look.changed = true;
  const auto same = [](const Problem& a, const Problem& b) {
    return a.path == b.path && a.line == b.line && a.reason == b.reason;
  };
  if (!std::equal(problems.begin(), problems.end(), problems_.begin(), problems_.end(), same))
    look.changed = true;
  known_ = std::move(known);
  problems_ = std::move(problems);
  walked_ = true;
  return look;
}

void ClassFolderReader::Forget() {
  known_.clear();
  problems_.clear();
  folders_.clear();
  walked_ = false;
}

ClassTable ClassFolderReader::Table(const TableOptions& options) const {
  std::vector<const FileSummary*> files;
  files.reserve(known_.size());
  for (const auto& [path, k] : known_) files.push_back(&k.summary);
  ClassTable table = Tabulate(files, options);
  table.problems.insert(table.problems.begin(), problems_.begin(), problems_.end());
  return table;
}

const FileSummary* ClassFolderReader::Summary(const std::string& path) const {
  const auto it = std::lower_bound(known_.begin(), known_.end(), path,
                                   [](const auto& k, const std::string& p) { return k.first < p; });
  return it != known_.end() && it->first == path ? &it->second.summary : nullptr;
}

void SortRows(ClassTable& table, SortBy by) {
  for (ClassSheet& sheet : table.sheets) {
    std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                     [by](const StudentRow& a, const StudentRow& b) {
                       if (by == SortBy::Solved && a.Solved() != b.Solved())
                         return a.Solved() > b.Solved();
                       return a.student < b.student;
                     });
  }
}

std::vector<StudentSummary> ByStudent(const ClassTable& table) {
  std::vector<StudentSummary> all;
  for (const ClassSheet& sheet : table.sheets) {
    for (const StudentRow& row : sheet.rows) {
      StudentSummary s;
      s.klass = row.klass;
      s.student = row.student;
      s.boxesTried = static_cast<int>(row.cells.size());
      s.boxesSolved = row.Solved();
      s.attempts = row.Attempts();
      s.mismatches = row.Mismatches();
      all.push_back(std::move(s));
    }
  }
  return all;
}

std::vector<BoxSummary> ByBox(const ClassTable& table) {
  std::vector<BoxSummary> all;
  for (const ClassSheet& sheet : table.sheets) {
    for (const std::string& code : sheet.codes) {
      BoxSummary b;
      b.klass = sheet.klass;
      b.code = code;
      for (const StudentRow& row : sheet.rows) {
        const Cell* c = row.Find(code);
        if (!c) continue;
        ++b.students;
        b.solved += c->solved ? 1 : 0;
        b.attempts += c->Attempts();
        b.mismatches += c->mismatches;
      }
      all.push_back(std::move(b));
    }
  }
  return all;
}

std::string CellText(const Cell& c) {
  std::string s;
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
  if (c.testing > 0) add("тест " + std::to_string(c.testing));
  if (c.checking > 0)
    add("гипотеза " + std::to_string(c.checking) + " (верно " + std::to_string(c.right) +
        ", неверно " + std::to_string(c.wrong) + "), подряд " + std::to_string(c.finalRun));
  if (c.solved) add("решено");
  if (c.mismatches > 0) add("не сходится с ящиком: " + std::to_string(c.mismatches));
  if (s.empty() && !c.files.empty()) s = "попыток нет";
  return s;
}

}  // namespace vornax::classroom

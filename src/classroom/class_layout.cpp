/*
 * Finds protocol files under the paths given and reports each place it could not read.
 * FindProtocols visits every named path at depth 0. Walker::Visit sorts each entry into one of
 * four kinds: a folder, which is read in sorted name order and walked deeper; a regular file,
 * which is kept when it is named or has a protocol extension; a folder reached through a link,
 * which is queued for WalkLinked; or a problem, which is reported. The walker keeps shared sets of
 * device and inode pairs, so each file and folder is taken once. Its entry and file counters span
 * the whole walk. Take then sorts what was found by path.
 */
#include "classroom/class_layout.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "boxes/catalogue.h"
#include "storage/numbered_name.h"
#include "storage/system_reason.h"

namespace vornax::classroom {

namespace {

namespace fs = std::filesystem;

// Lowers the string byte by byte, so ".TES" becomes ".tes"; used only on extensions.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsProtocolName(const std::string& name) {
  const std::string ext = Lower(fs::path(name).extension().string());
  return ext == ".tes" || ext == ".pro";
}

// "22106" → 1, "22106 (3)" → 3; 0 when the stem is no box code with an optional session.
int SessionOf(const std::string& stem, std::string& code) {
  // Splits at the first blank, so "22106 (3)" gives the code "22106"; a stem without a blank is
  // taken whole as the code.
  const size_t blank = stem.find(' ');
  code = stem.substr(0, blank);
  if (!IsBoxCode(code)) return 0;
  return NumberOfName(stem, code);
}

using Key = std::pair<dev_t, ino_t>;

// Holds limits_ and cancelled_ by reference, so both must outlive the walker, as they do inside
// FindProtocols.
class Walker {
 public:
  Walker(const Limits& limits, const std::function<bool()>& cancelled)
      : limits_(limits), cancelled_(cancelled) {}

  // `linkTaken`: a link to a folder put off until the plain folders were walked, taken now.
  void Visit(const std::string& path, int depth, bool named, bool linkTaken = false) {
    // Once stopped_ is set, by cancellation or by the entry limit, every later Visit returns at
    // once, and so the walk unwinds.
    if (stopped_ || (cancelled_ && cancelled_())) {
      stopped_ = true;
      return;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      const int e = errno;
      if (named) Report(path, Reason(e, "не читается"), std::strerror(e));
      return;
    }
    const bool link = S_ISLNK(st.st_mode);
    // Only a link is followed with stat, and only when lstat succeeded, so st then describes the
    // link's target.
    if (link && stat(path.c_str(), &st) != 0) {
      const int e = errno;
      const std::string name = fs::path(path).filename().string();
      // A broken link found inside a folder is ignored when its name has a non-protocol extension.
      // A broken link with no extension could have been a folder, so it is reported.
      if (!named && !IsProtocolName(name) && fs::path(name).has_extension()) return;
      if (e == ELOOP)
        Report(path, "ссылка ведёт по кругу (петля ссылок): не читается", "a loop of links");
      else if (e == ENOENT)
        Report(path, "ссылка никуда не ведёт: её файла или папки нет", "a dangling link");
      else
        Report(path, "ссылка не открывается: " + SystemReason(e), std::strerror(e));
      return;
    }
    if (S_ISDIR(st.st_mode)) {
      // In place of a class's or a student's folder (one or two levels below a folder named)
      // a link is refused, as the students' programs refuse to write through it.
      if (link && !named && (depth == 1 || depth == 2)) {
        Report(path,
               "символическая ссылка вместо папки класса или ученика: программа учеников через "
               "неё не пишет, она не просматривается",
               "a symbolic link in place of a class or student folder: not followed");
        return;
      }
      // A folder reached through a link is walked last, so that its files keep the names of
      // their own folders when it is also reached directly (a class linked into another).
      if (link && !linkTaken) {
        linked_.push_back({path, depth});
        return;
      }
      // Checked only when the link is taken from the queue; Folder's ancestors_ test cannot catch
      // this, because queued links are walked with an empty ancestor stack.
      if (link && Inside(path)) {
        Report(path, "ссылка ведёт в папку, внутри которой лежит сама (петля): не просматривается",
               "a link to a folder that holds it (a loop)");
        return;
      }
      Folder(path, st, depth);
    } else if (S_ISREG(st.st_mode)) {
      File(path, st, named);
    } else if (named || IsProtocolName(fs::path(path).filename().string())) {
      Report(path,
             "не обычный файл (канал, устройство или сокет): такой файл не читается, чтобы не "
             "ждать без конца",
             "not a regular file (a FIFO, a device or a socket)");
    }
  }

  // Visiting a queued link can queue further links found inside it; the loop keeps going until
  // none are left or the walk stops.
  void WalkLinked() {
    while (!linked_.empty() && !stopped_) {
      const auto [path, depth] = linked_.front();
      linked_.erase(linked_.begin());
      Visit(path, depth, false, true);
    }
  }

  Walk Take() {
    std::stable_sort(walk_.files.begin(), walk_.files.end(),
                     [](const FoundFile& a, const FoundFile& b) { return a.path < b.path; });
    return std::move(walk_);
  }

 private:
  // Whether the link at `path` leads to a folder that holds the link itself.
  static bool Inside(const std::string& path) {
    // Any error resolving either path counts as "not inside", so the folder is walked and the
    // ancestors_ and folders_ checks still apply.
    std::error_code ec1, ec2;
    const fs::path target = fs::canonical(path, ec1);
    const fs::path here = fs::canonical(fs::path(path).parent_path(), ec2);
    if (ec1 || ec2) return false;
    const std::string t = target.string(), h = here.string();
    // For a link /a/b/l leading to /a: h is "/a/b" and t is "/a", and h[2] is '/', so the result
    // is true. The "/" case is needed because h[1] then follows the root, not a slash.
    return h == t || (h.size() > t.size() && h.compare(0, t.size(), t) == 0 &&
                      (t == "/" || h[t.size()] == '/'));
  }

  static std::string Reason(int error, const char* what) {
    if (error == ENOENT) return "нет такого файла или папки";
    if (error == EACCES || error == EPERM) return std::string(what) + ": нет прав на чтение";
    return std::string(what) + ": " + SystemReason(error);
  }

  // A limit reached at `path`: "больше <limit> <what>".
  void Over(const std::string& path, std::size_t limit, const std::string& what,
            const std::string& whatEn) {
    Report(path, "больше " + std::to_string(limit) + " " + what,
           "more than " + std::to_string(limit) + " " + whatEn);
  }

  void Report(const std::string& path, std::string reason, std::string reasonEn) {
    walk_.problems.push_back({path, 0, std::move(reason), std::move(reasonEn)});
  }

  void Folder(const std::string& path, const struct stat& st, int depth) {
    const Key key{st.st_dev, st.st_ino};
    // A folder that is among its own ancestors is a loop and is reported. A folder merely seen
    // before by another path is skipped silently on the next line.
    if (std::find(ancestors_.begin(), ancestors_.end(), key) != ancestors_.end()) {
      Report(path, "ссылка ведёт в папку, внутри которой лежит сама (петля): не просматривается",
             "a link to a folder that holds it (a loop)");
      return;
    }
    // The folder is marked as seen before the depth check, so a folder that is too deep is
    // reported only once.
    if (!folders_.insert(key).second) return;  // reached before, by another name
    if (depth > limits_.maxDepth) {
      Report(path,
             "папка глубже " + std::to_string(limits_.maxDepth) +
                 " уровней: не просматривается (в папке класса так глубоко протоколов нет)",
             "deeper than " + std::to_string(limits_.maxDepth) + " folders: not searched");
      return;
    }
    DIR* dir = opendir(path.c_str());
    if (!dir) {
      const int e = errno;
      Report(path, Reason(e, "папка не открывается"),
             std::string("the folder cannot be searched: ") + std::strerror(e));
      return;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; errno is cleared before each call, so
    // only a real error leaves it nonzero.
    errno = 0;
    while (const dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name == "." || name == "..") continue;
      // entries_ counts across all folders together. Passing the limit stops the whole walk, not
      // just this folder.
      if (++entries_ > limits_.maxEntries) {
        Over(path, limits_.maxEntries, "записей во всех папках: остальное не просмотрено",
             "entries: the rest skipped");
        stopped_ = true;
        break;
      }
      names.push_back(name);
      errno = 0;
    }
    if (errno != 0 && !stopped_) {
      const int e = errno;
      Report(path, Reason(e, "папка прочитана не до конца"),
             std::string("the folder could not be read to its end: ") + std::strerror(e));
    }
    closedir(dir);
    // Sorted so that the walk order, and therefore which file wins a duplicate or the file limit,
    // does not depend on the file system's order.
    std::sort(names.begin(), names.end());
    ancestors_.push_back(key);
    for (const std::string& name : names) Visit((fs::path(path) / name).string(), depth + 1, false);
    ancestors_.pop_back();
  }

  void File(const std::string& path, const struct stat& st, bool named) {
    if (!named && !IsProtocolName(fs::path(path).filename().string())) return;
    // Dedup happens before the size and count checks, so a file named twice is reported or counted
    // only once.
    if (!files_.insert({st.st_dev, st.st_ino}).second) return;  // named twice
    if (static_cast<std::uint64_t>(st.st_size) > limits_.maxFileBytes) {
      Problem p = TooLarge(path, limits_);
      Report(path, std::move(p.reason), std::move(p.reasonEn));
      return;
    }
    // Only the first file over maxFiles is reported; later ones are dropped silently through
    // tooMany_.
    if (walk_.files.size() >= limits_.maxFiles) {
      if (!tooMany_)
        Over(path, limits_.maxFiles, "протоколов: этот и следующие не читаются", "protocol files");
      tooMany_ = true;
      return;
    }
    walk_.files.push_back({path, PlaceOf(path), StampOf(st)});
  }

  const Limits& limits_;
  const std::function<bool()>& cancelled_;
  Walk walk_;
  std::set<Key> files_, folders_;
  std::vector<Key> ancestors_;
  std::vector<std::pair<std::string, int>> linked_;
  std::size_t entries_ = 0;
  bool stopped_ = false, tooMany_ = false;
};

}  // namespace

Stamp StampOf(const struct stat& st) {
  const auto ns = [](const timespec& t) {
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

Place PlaceOf(const std::string& path) {
  Place place;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  // If the path cannot be made absolute, the given path is used as it stands, so relative parent
  // folders may then be missing from the Place.
  if (ec) p = path;
  p = p.lexically_normal();
  const std::string ext = Lower(p.extension().string());
  // Any failure returns the Place with all fields empty and session 0, so InLayout() is false.
  if (ext != ".tes" && ext != ".pro") return place;
  std::string code;
  const int session = SessionOf(p.stem().string(), code);
  if (session == 0) return place;
  place.code = code;
  place.session = session;
  place.kind = ext == ".tes" ? ProtocolKind::Testing : ProtocolKind::Checking;
  const fs::path folder = p.parent_path();
  // Without a relative part, the folder is the root, which names no student; the same check on the
  // folder above guards klass.
  if (folder.has_relative_path()) {
    place.student = folder.filename().string();
    const fs::path above = folder.parent_path();
    if (above.has_relative_path()) place.klass = above.filename().string();
  }
  return place;
}

Walk FindProtocols(const std::vector<std::string>& paths, const Limits& limits,
                   const std::function<bool()>& cancelled) {
  Walker walker(limits, cancelled);
  std::set<std::string> given;
  // This drops exact repeats of the same string. Other spellings of one file are caught later by
  // the device and inode sets.
  for (const std::string& path : paths)
    if (given.insert(path).second) walker.Visit(path, 0, true);
  // Links are taken only after every named path was walked, so files keep the names of their plain
  // folders.
  walker.WalkLinked();
  return walker.Take();
}

Problem TooLarge(const std::string& path, const Limits& limits) {
  // Whole MiB, rounded down: the default 256 << 20 bytes gives "256".
  const std::string mib = std::to_string(limits.maxFileBytes >> 20);
  return {path, 0, "файл больше " + mib + " МиБ: протокол таким не бывает, файл не читается",
          "larger than " + mib + " MiB: not read"};
}

}  // namespace vornax::classroom

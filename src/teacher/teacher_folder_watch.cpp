#include "teacher/teacher_folder_watch.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "classroom/class_folder.h"
#include "screens/local_path.h"
#include "teacher/teacher_worker.h"

namespace vornax {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

constexpr int kWatchLimit = 2000;                 // folders watched at most; the looks see the rest
constexpr int kFastest = 1000, kSlowest = 10000;  // ms between looks
// Looks are spaced so that one costs at most 1/kShare of the time between them: 1 % of a core.
// (A look at 30 students × 10 boxes costs about 5 ms on a local disk, 22 ms through a FUSE
// share: a look every 1 s and every 2.2 s.)
constexpr int kShare = 100;

std::int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A lesson file's stamp, to read it again only when it changed; nothing when there is none.
std::optional<classroom::Stamp> LessonStamp(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  return classroom::StampOf(st);
}

// Whether the system tells of changes in `folder`: a local file system. Network and FUSE file
// systems (a share mounted through smbnetfs, CIFS, NFS) do not, and a watch there could wait
// on the network.
bool ReportsChanges(const std::string& folder) {
  struct statfs fs;
  if (statfs(folder.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x65735546:  // FUSE
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x564C:      // NCP
    case 0x01021997:  // 9P
      return false;
    default:
      return true;
  }
}

}  // namespace

// What the worker keeps between looks.
struct TeacherFolderWatch::State {
  explicit State(const std::string& folder) : reader(folder) {}
  classroom::ClassFolderReader reader;
  std::vector<std::string> classes;  // of the last table
  std::map<std::string, std::optional<classroom::Stamp>> lessonStamps;
  std::map<std::string, std::vector<std::string>> lessonCodes;  // by class folder
  // Counts up while a look makes progress (each folder and file it takes): a look that stops
  // counting waits on the folder.
  std::atomic<std::uint64_t> beats{0};
};

// What one look brings back to the window's thread.
struct TeacherFolderWatch::Outcome {
  bool reached = true;
  QString reason;
  bool changed = false;
  classroom::ClassTable table;
  classroom::ClassProgress progress;
  int files = 0;
  QStringList folders;  // to watch, when changed
  bool lessonsChanged = false;
  QMap<QString, QStringList> lessons;
  std::int64_t cpuNs = 0;
};

TeacherFolderWatch::TeacherFolderWatch(const QString& folder, TeacherWorker& worker,
                                       QObject* parent)
    : QObject(parent),
      folder_(folder),
      worker_(worker),
      state_(std::make_shared<State>(ToPath(folder).string())) {
  watcher_ = new QFileSystemWatcher(this);
  next_ = new QTimer(this);
  next_->setSingleShot(true);
  connect(next_, &QTimer::timeout, this, &TeacherFolderWatch::LookNow);
  // A burst of changes (a file replaced) is one look, a moment later.
  const auto soon = [this] {
    if (running_)
      again_ = true;
    else
      next_->start(150);
  };
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, soon);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, soon);
  hang_ = new QTimer(this);
  hang_->setSingleShot(true);
  connect(hang_, &QTimer::timeout, this, &TeacherFolderWatch::CheckHang);
}

TeacherFolderWatch::~TeacherFolderWatch() = default;

void TeacherFolderWatch::SetInterval(int ms) {
  interval_ = ms;
  if (next_->isActive()) next_->start(Interval());
}

int TeacherFolderWatch::Interval() const {
  return interval_ > 0 ? interval_ : automatic_;
}

void TeacherFolderWatch::SetHangAfter(int ms) {
  hangAfter_ = ms;
}

void TeacherFolderWatch::SetSolvedRun(int n) {
  solvedRun_ = n;
  rebuild_ = true;
  LookNow();
}

classroom::ClassTable TeacherFolderWatch::TakeTable() {
  return std::move(latest_);
}

void TeacherFolderWatch::LookAfresh() {
  afresh_ = true;
  LookNow();
}

void TeacherFolderWatch::LookNow() {
  if (running_) {
    again_ = true;
    return;
  }
  Start();
}

void TeacherFolderWatch::Start() {
  running_ = true;
  again_ = false;
  next_->stop();
  lookStarted_ = QDateTime::currentDateTime();
  lookTime_.start();
  lastBeats_ = state_->beats.load();
  hang_->start(hangAfter_);
  const bool rebuild = std::exchange(rebuild_, false);
  const bool afresh = std::exchange(afresh_, false);
  classroom::TableOptions options;
  options.solvedRun = solvedRun_;
  const QString folder = folder_;
  worker_.Run<Outcome>(
      this,
      [state = state_, folder, options, rebuild, afresh, stop = worker_.StopFlag()] {
        Outcome o;
        const std::int64_t cpu = ThreadCpuNs();
        if (afresh) state->reader.Forget();
        const classroom::ClassFolderReader::Look look = state->reader.LookAgain([&] {
          ++state->beats;
          return stop();
        });
        if (look.unreachable) {
          o.reached = false;
          o.reason = Q(look.reason);
          // "решено" asked anew: the last files are still here.
          if (rebuild) {
            o.changed = true;
            o.table = state->reader.Table(options);
            o.progress = classroom::ProgressOf(o.table, state->reader);
            o.files = static_cast<int>(state->reader.Files());
          }
          o.cpuNs = ThreadCpuNs() - cpu;
          return o;
        }
        if (look.changed || rebuild) {
          o.changed = true;
          o.table = state->reader.Table(options);
          o.progress = classroom::ProgressOf(o.table, state->reader);
          o.files = static_cast<int>(state->reader.Files());
          // The folders to watch, where the system reports changes (not on a network share):
          // the class folder, its classes and their students.
          if (ReportsChanges(ToPath(folder).string())) {
            std::set<QString> dirs{folder};
            for (const classroom::ClassSheet& sheet : o.table.sheets)
              for (const classroom::StudentRow& row : sheet.rows)
                for (const classroom::Cell& cell : row.cells)
                  for (const std::string& path : cell.files) {
                    const QString dir = QFileInfo(Q(path)).absolutePath();
                    if (!dirs.insert(dir).second) continue;
                    if (!sheet.klass.empty()) dirs.insert(QFileInfo(dir).absolutePath());
                  }
            for (const QString& d : dirs)
              if (o.folders.size() < kWatchLimit) o.folders << d;
          }
          state->classes.clear();
          for (const classroom::ClassSheet& sheet : o.table.sheets)
            if (!sheet.klass.empty()) state->classes.push_back(sheet.klass);
        }
        // Each class's lesson, read again only when its file changed.
        std::vector<std::pair<QString, std::string>> places{{QString(), ToPath(folder).string()}};
        for (const std::string& klass : state->classes)
          places.push_back({Q(klass), ToPath(QDir(folder).filePath(Q(klass))).string()});
        for (const auto& [klass, dir] : places) {
          const std::optional<classroom::Stamp> stamp = LessonStamp(dir + "/" + kLessonFileName);
          auto& known = state->lessonStamps[dir];
          if (known != stamp || !state->lessonCodes.count(dir)) {
            known = stamp;
            state->lessonCodes[dir] =
                stamp ? ReadLessonBoxes(dir, LessonCodeForm) : std::vector<std::string>{};
            o.lessonsChanged = true;
          }
          QStringList codes;
          for (const std::string& c : state->lessonCodes[dir]) codes << Q(c);
          if (!codes.isEmpty()) o.lessons.insert(klass, codes);
        }
        o.cpuNs = ThreadCpuNs() - cpu;
        return o;
      },
      [this](Outcome& o) { Finished(o); });
}

void TeacherFolderWatch::Finished(Outcome& o) {
  running_ = false;
  hang_->stop();
  // Spaced by what a look costs when it finds nothing new (reading changed files is not
  // repeated), on average over the last ten (a look at the files' own stamps among them).
  if (o.reached && !o.changed) {
    costs_.push_back(o.cpuNs);
    if (costs_.size() > 10) costs_.pop_front();
    std::int64_t sum = 0;
    for (const std::int64_t c : costs_) sum += c;
    const std::int64_t mean = sum / static_cast<std::int64_t>(costs_.size());
    automatic_ = std::clamp(static_cast<int>(mean / 1000000 * kShare), kFastest, kSlowest);
  }
  if (!o.reached) {
    if (!failingSince_.isValid()) failingSince_ = lookStarted_;
    emit unreachable(failingSince_, o.reason);
    if (o.changed) {
      latest_ = std::move(o.table);
      progress_ = std::move(o.progress);
      emit tableRead(o.files);
    }
  } else {
    if (failingSince_.isValid()) {
      failingSince_ = QDateTime();
      emit reachable();
    }
    if (o.changed) {
      QStringList add;
      for (const QString& d : o.folders)
        if (!watched_.contains(d)) add << d;
      if (!add.isEmpty()) {
        watcher_->addPaths(add);
        for (const QString& d : add) watched_.insert(d);
      }
      latest_ = std::move(o.table);
      progress_ = std::move(o.progress);
      emit tableRead(o.files);
    }
    if (o.lessonsChanged) emit lessonsRead(o.lessons);
  }
  emit looked();
  if (again_)
    Start();
  else
    next_->start(Interval());
}

// A look that does not end: the folder does not answer (a share whose server stopped).
void TeacherFolderWatch::CheckHang() {
  if (!running_ || failingSince_.isValid()) return;
  // Still reading (a large class the first time): not a hang.
  const std::uint64_t beats = state_->beats.load();
  if (beats != lastBeats_) {
    lastBeats_ = beats;
    hang_->start(hangAfter_);
    return;
  }
  failingSince_ = lookStarted_;
  emit unreachable(failingSince_, QStringLiteral("папка класса не отвечает"));
}

}  // namespace vornax

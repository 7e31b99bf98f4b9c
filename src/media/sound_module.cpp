// The sound module: the only code that talks to the sound server. The program loads it when
// the first sound is needed, after the splash's first frame, so that the PulseAudio client and
// what it links cost nothing before it. A sound's headers are read and checked once on a
// worker thread; each playing of it runs on a thread of its own that reads its samples a chunk
// at a time, so a screen's sounds take no memory while they are silent, sounds of different
// screens (the intro's and the selection screen's) sound together, and nothing the window's
// thread does waits for the disk or the server.
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "media/intro_media.h"
#include "media/sound_output.h"

namespace {

using vornax::media::PlayControl;
using vornax::media::WavPcm;

// The headers of a WAV file are within its first 4 KiB.
constexpr qint64 kHeadBytes = 4096;

// The states a sound goes through, numbered as the toolkit's sound effects number theirs.
enum Status { kNull = 0, kLoading = 1, kReady = 2, kError = 3 };

// One source's file and layout, filled in by its reading thread; shared with every playing.
struct Samples {
  std::mutex mutex;
  Status status = kLoading;
  QString path;
  WavPcm format;
  std::string name;
  // Asked to play while still being read, and its end flag.
  std::shared_ptr<PlayControl> waiting;
  std::shared_ptr<std::atomic<bool>> waitingEnded;
};

// The playings still running. When the program ends, every sound has been told to stop, and
// each playing notices within a chunk: the module waits that long for them (and no longer),
// so that none is cut off inside the sound server's client while the program comes down.
std::atomic<int> g_playing{0};
struct AwaitPlayings {
  ~AwaitPlayings() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (g_playing > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
} g_awaitPlayings;

// Says once per program that nothing will sound (the message filter puts it in Russian).
void SayNoServer() {
  static std::once_flag said;
  std::call_once(said, [] { qWarning("No audio device detected"); });
}

// Plays `samples` from its file until its end or `control`'s stop.
void Play(const Samples& samples, PlayControl& control) {
  const WavPcm& f = samples.format;
  QFile file(samples.path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(f.data.offset))) return;
  const auto read = [&file](char* into, std::size_t n) {
    return std::size_t(std::max<qint64>(0, file.read(into, qint64(n))));
  };
  if (!vornax::media::PlaySamples(f, read, samples.name, control).reachedServer && !control.stop)
    SayNoServer();
}

// Plays `samples` on a thread of its own; `ended` is set when it is over.
void StartPlaying(std::shared_ptr<Samples> samples, std::shared_ptr<PlayControl> control,
                  std::shared_ptr<std::atomic<bool>> ended) {
  ++g_playing;
  std::thread([samples = std::move(samples), control = std::move(control),
               ended = std::move(ended)]() mutable {
    Play(*samples, *control);
    *ended = true;
    samples.reset();  // let go of everything before the program may come down
    control.reset();
    ended.reset();
    --g_playing;
  }).detach();
}

class VornaxSound : public QObject {
  Q_OBJECT
  Q_PROPERTY(QUrl source READ Source WRITE SetSource)
  Q_PROPERTY(bool muted READ Muted WRITE SetMuted)
  Q_PROPERTY(bool playing READ Playing)
  Q_PROPERTY(int status READ StatusNow)

 public:
  explicit VornaxSound(QObject* parent) : QObject(parent) {}
  ~VornaxSound() override { stop(); }

  QUrl Source() const { return source_; }
  void SetSource(const QUrl& url) {
    stop();
    source_ = url;
    samples_.reset();
    if (url.isEmpty()) return;
    samples_ = std::make_shared<Samples>();
    std::thread([samples = samples_, path = url.toLocalFile()] { Read(samples, path); }).detach();
  }

  bool Muted() const { return muted_; }
  void SetMuted(bool muted) {
    muted_ = muted;
    if (current_) current_->muted = muted;
  }

  bool Playing() const { return current_ && !*ended_; }

  int StatusNow() const {
    if (!samples_) return kNull;
    std::lock_guard lock(samples_->mutex);
    return samples_->status;
  }

 public slots:
  // From the start again when it is playing; a sound still being read starts when it is read.
  void play() {
    stop();
    if (!samples_) return;
    current_ = std::make_shared<PlayControl>();
    current_->muted = muted_.load();
    ended_ = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(samples_->mutex);
    if (samples_->status == kLoading) {
      samples_->waiting = current_;
      samples_->waitingEnded = ended_;
    } else if (samples_->status == kReady) {
      StartPlaying(samples_, current_, ended_);
    } else {
      *ended_ = true;  // unreadable: nothing sounds
    }
  }

  void stop() {
    if (!current_) return;
    current_->stop = true;
    *ended_ = true;
    if (samples_) {
      std::lock_guard lock(samples_->mutex);
      samples_->waiting.reset();
      samples_->waitingEnded.reset();
    }
    current_.reset();
  }

 private:
  // On the reading thread: the file, checked; a playing asked for meanwhile starts now.
  static void Read(const std::shared_ptr<Samples>& samples, const QString& path) {
    QFile file(path);
    std::optional<WavPcm> format;
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray head = file.read(kHeadBytes);
      format = vornax::media::ReadWavPcm(std::string_view(head.constData(), head.size()),
                                         static_cast<std::uint64_t>(file.size()));
    }
    std::lock_guard lock(samples->mutex);
    if (format) {
      samples->path = path;
      samples->format = *format;
      samples->name = QFileInfo(path).fileName().toStdString();
    }
    samples->status = format ? kReady : kError;
    std::shared_ptr<PlayControl> waiting = std::exchange(samples->waiting, nullptr);
    std::shared_ptr<std::atomic<bool>> ended = std::exchange(samples->waitingEnded, nullptr);
    if (!waiting) return;
    if (format)
      StartPlaying(samples, std::move(waiting), std::move(ended));
    else
      *ended = true;
  }

  QUrl source_;
  std::atomic<bool> muted_{false};
  std::shared_ptr<Samples> samples_;
  std::shared_ptr<PlayControl> current_;
  std::shared_ptr<std::atomic<bool>> ended_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace

// A sound for the file at `path`, owned by `parent`; it is read in the background and driven
// through its slots and properties (play, stop, muted, playing, status, source).
extern "C" Q_DECL_EXPORT QObject* VornaxMakeSoundEffect(const QString& path, QObject* parent) {
  auto* sound = new VornaxSound(parent);
  sound->SetSource(QUrl::fromLocalFile(path));
  return sound;
}

#include "sound_module.moc"

#include "screens/s2_splash.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string_view>

#include "screens/after_frame.h"
#include "screens/assets.h"
#include "screens/controls.h"
#include "screens/pictures.h"
#include "screens/sound.h"
#include "screens/splash_controls.h"

namespace vornax {

namespace {

constexpr int kSoundReady = 2, kSoundError = 3;  // a sound effect's "status"

// The length of the WAV at `path` from its headers; -1 when it has none this can tell.
std::int64_t SoundLengthMs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = file.read(4096);
  const auto length = media::WavLengthMs(std::string_view(head.constData(), head.size()),
                                         static_cast<std::uint64_t>(file.size()));
  return length ? *length : -1;
}

}  // namespace

bool IntroFrames::Load(const QString& path) {
  Clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(media::kMaxIntroBytes)) return false;
  bytes_ = file.readAll();
  frames_ = media::SplitJpegStream(std::string_view(bytes_.constData(), bytes_.size()));
  if (frames_.empty()) bytes_.clear();
  return !frames_.empty();
}

QImage IntroFrames::Frame(int index) const {
  if (index < 0 || index >= Count()) return {};
  const media::ByteRange& r = frames_[index];
  return QImage::fromData(
      QByteArrayView(bytes_.constData() + r.offset, static_cast<qsizetype>(r.size)), "JPG");
}

void IntroFrames::Clear() {
  bytes_ = QByteArray();
  frames_.clear();
}

TF_zast::TF_zast(const AssetLocator& assets, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      assets_(assets),
      clock_(new QTimer(this)) {
  setObjectName("F_zast");
  setWindowTitle(QStringLiteral("Ворнакс"));
  setFixedSize(792, 542);
  setFocusPolicy(Qt::StrongFocus);
  Pictures pictures(assets);
  for (const ScreenControl& row : SplashControls()) PlaceControl(this, &pictures, row.place);
  videoArea_ = findChild<QLabel*>("MP_zast_avi_display");
  videoArea_->hide();
  clock_->setObjectName("MP_zast_avi");
  clock_->setSingleShot(true);
  clock_->setTimerType(Qt::PreciseTimer);  // a coarse timer would let the frames drift
  pictures.Report(this);
}

// The sound is a child that outlives this destructor's body: it is silenced first.
TF_zast::~TF_zast() {
  clock_->stop();
  if (sound_) QMetaObject::invokeMethod(sound_, "stop");
}

void TF_zast::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  activateWindow();
  setFocus();
  if (!started_) {
    started_ = true;
    // A short delay, not a zero one, and never before the first frame has been painted: on a
    // busy machine the display can take longer than the delay to expose the window, and the
    // media's set-up (the sound module, the video's frames) would then hold that frame back.
    QTimer::singleShot(kMediaDelayMs, this,
                       [this] { AfterNextFrame(this, this, [this] { FormActivate(); }); });
  }
}

// Reads the frames and starts decoding the sound; a file that is missing simply does not play,
// and then only the other one or the space bar ends the splash.
void TF_zast::FormActivate() {
  if (ended_) return;  // the space bar came first
  const QString video = assets_.Find("b1_01.mjpg");
  if (!video.isEmpty()) frames_.Load(video);
  const QString wav = assets_.Find("zasr.wav");
  std::int64_t soundMs = -1;
  if (!wav.isEmpty()) {
    soundMs = SoundLengthMs(wav);
    sound_ = MakeSoundEffect(wav, this);
    if (sound_) sound_->setObjectName("MP_zast_wav");
  }
  // Either end reported the end of the splash before: the shorter one leads.
  const std::int64_t videoMs = frames_.Count() > 0 ? frames_.LengthMs() : -1;
  if (videoMs >= 0 && soundMs >= 0)
    lengthMs_ = std::min(videoMs, soundMs);
  else
    lengthMs_ = std::max(videoMs, soundMs);
  if (lengthMs_ < 0 && !sound_) return;  // nothing to play
  sinceStart_.start();
  connect(clock_, &QTimer::timeout, this, &TF_zast::WaitForSound);
  WaitForSound();
}

// The frames start with the sound, once it is decoded (or has failed, or takes too long).
void TF_zast::WaitForSound() {
  if (ended_) return;
  const int status = sound_ ? sound_->property("status").toInt() : kSoundError;
  if (status != kSoundReady && status != kSoundError &&
      sinceStart_.elapsed() < kLongestSoundWaitMs) {
    clock_->start(kSoundWaitMs);
    return;
  }
  disconnect(clock_, &QTimer::timeout, this, &TF_zast::WaitForSound);
  StartIntro();
}

void TF_zast::StartIntro() {
  running_ = true;
  if (sound_) QMetaObject::invokeMethod(sound_, "play");
  sinceStart_.start();
  connect(clock_, &QTimer::timeout, this, &TF_zast::Tick);
  Tick();
}

// Shows the frame now due (skipping late ones, so the picture keeps step with the sound) and
// ends the splash when the intro is over; the frame clock, not the sound, says when: without
// an audio device the sound never reports its end.
void TF_zast::Tick() {
  if (ended_ || !running_) return;
  const std::int64_t now = sinceStart_.elapsed();
  if (lengthMs_ >= 0 && now >= lengthMs_) {
    running_ = false;
    EndSplash();
    return;
  }
  const std::int64_t due = media::FrameAt(now, media::kIntroFramesPerSecond);
  if (due < frames_.Count() && due != shown_) {
    const QImage image = frames_.Frame(static_cast<int>(due));
    if (!image.isNull()) {
      videoArea_->resize(image.size());  // the video's own size
      videoArea_->setPixmap(QPixmap::fromImage(image));
      videoArea_->show();
    }
    shown_ = static_cast<int>(due);
  }
  std::int64_t next = media::FrameDueMs(due + 1, media::kIntroFramesPerSecond);
  if (due + 1 >= frames_.Count()) next = lengthMs_;  // no more frames: only the end is left
  if (next < 0) return;  // a sound of unknown length and no frames: only the space bar ends it
  clock_->start(static_cast<int>(std::max<std::int64_t>(0, next - now)));
}

// The splash is not shown again: its picture and its window's buffer (together about as much
// memory as a whole screen's pictures) go before the next screen's first frame asks for memory.
void TF_zast::LetGo() {
  if (isVisible()) return;  // shown again after all (tests do): keep it whole
  if (auto* picture = findChild<QLabel*>("I_zast")) picture->clear();
  videoArea_->clear();
  destroy();
  ReturnFreeMemory();
}

bool TF_zast::IntroPlaying() const {
  return running_ && !ended_;
}

void TF_zast::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space) {
    EndSplash();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TF_zast::EndSplash() {
  if (ended_) return;
  ended_ = true;
  clock_->stop();
  if (sound_) sound_->setProperty("muted", true);
  hide();
  frames_.Clear();
  // Queued: the splash may be inside its own key event here.
  QMetaObject::invokeMethod(this, &TF_zast::LetGo, Qt::QueuedConnection);
  emit ended();
  QTimer::singleShot(kClosePlayersMs, this, &TF_zast::ClosePlayers);
}

void TF_zast::ClosePlayers() {
  clock_->stop();
  running_ = false;
  if (sound_) {
    QMetaObject::invokeMethod(sound_, "stop");
    sound_->setProperty("source", QUrl());
  }
  frames_.Clear();
}

}  // namespace vornax

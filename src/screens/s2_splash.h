// The splash screen F_zast: its picture, the intro video (MP_zast_avi) shown inside the window
// and the intro sound (MP_zast_wav). The space bar or the end of the intro ends it.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "media/intro_media.h"

class QLabel;
class QTimer;

namespace vornax {

class AssetLocator;
class Pictures;

// The intro's frames: a Motion-JPEG stream (b1_01.mjpg) kept compressed, one frame decoded by
// the toolkit's JPEG reader when it is due.
class IntroFrames {
 public:
  // Reads the stream at `path` (nothing when it is missing, too large or holds no picture).
  bool Load(const QString& path);
  int Count() const { return static_cast<int>(frames_.size()); }
  std::int64_t LengthMs() const { return media::FrameDueMs(Count(), media::kIntroFramesPerSecond); }
  QImage Frame(int index) const;  // null when out of range or undecodable
  void Clear();

 private:
  QByteArray bytes_;
  std::vector<media::ByteRange> frames_;
};

class TF_zast : public QWidget {
  Q_OBJECT
 public:
  explicit TF_zast(const AssetLocator& assets, QWidget* parent = nullptr);
  ~TF_zast() override;

  // Silences the intro, hides the splash and reports `ended` — the first time only, so a late
  // end report cannot bring the selection screen back over the bench. The intro's sound and
  // frames are let go by ClosePlayers(), by itself kClosePlayersMs later, or sooner when the
  // next screen has been painted.
  void EndSplash();
  void ClosePlayers();  // stops the frame clock and the sound and lets them go; again: nothing

  // The intro runs: its frame clock ticks (from when the sound is ready, so both keep step).
  bool IntroPlaying() const;
  // The intro sound (a sound effect, see MakeSoundEffect), null until the media start just
  // after the splash's first frame, or when there is no sound.
  QObject* IntroSound() const { return sound_; }
  const IntroFrames& Frames() const { return frames_; }
  int FrameShown() const { return shown_; }  // -1 before the first frame of the intro
  // When the intro ends by itself, from its start: the shorter of the video and the sound
  // present; -1 when neither is (only the space bar ends the splash then).
  std::int64_t IntroLengthMs() const { return lengthMs_; }

 signals:
  void ended();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FormActivate();
  void WaitForSound();
  void StartIntro();
  void Tick();
  void LetGo();
  static constexpr int kMediaDelayMs = 30;
  static constexpr int kClosePlayersMs = 500;
  static constexpr int kSoundWaitMs = 10;          // how often a loading sound is asked
  static constexpr int kLongestSoundWaitMs = 500;  // then the frames start without it

  const AssetLocator& assets_;
  QLabel* videoArea_;  // where MP_zast_avi shows its picture: left 350, top 125, its own size
  IntroFrames frames_;
  QObject* sound_ = nullptr;
  QTimer* clock_;
  QElapsedTimer sinceStart_;  // from the start of the intro (or of the wait for its sound)
  std::int64_t lengthMs_ = -1;
  int shown_ = -1;
  bool started_ = false;
  bool running_ = false;
  bool ended_ = false;
};

}  // namespace vornax

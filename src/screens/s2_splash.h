// The splash screen F_zast: its picture, the intro video (MP_zast_avi) shown inside the window
// and the intro sound (MP_zast_wav). The space bar or the end of either player ends it.
#pragma once

#include <QWidget>

class QLabel;
class QMediaPlayer;
class QAudioOutput;
class QVideoSink;

namespace vornax {

class AssetLocator;
class Pictures;

class TF_zast : public QWidget {
  Q_OBJECT
 public:
  explicit TF_zast(const AssetLocator& assets, QWidget* parent = nullptr);
  ~TF_zast() override;

  // Stops and closes both players, hides the splash and reports `ended` — the first time only,
  // so a late end report from a player cannot bring the selection screen back over the bench.
  void EndSplash();

  // Null until the media start, just after the splash is first painted.
  QMediaPlayer* VideoPlayer() const { return video_; }
  QMediaPlayer* SoundPlayer() const { return sound_; }

 signals:
  void ended();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FormActivate();
  void MakePlayers();
  static constexpr int kMediaDelayMs = 30;

  const AssetLocator& assets_;
  QLabel* videoArea_;  // where MP_zast_avi shows its picture: left 350, top 125, its own size
  QMediaPlayer* video_ = nullptr;
  QVideoSink* sink_ = nullptr;
  QMediaPlayer* sound_ = nullptr;
  QAudioOutput* soundOut_ = nullptr;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace vornax

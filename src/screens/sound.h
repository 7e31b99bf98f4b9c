// One screen's sound player (MP_otkr_wav, MP_pole_wav, …): a new sound stops the one still
// playing, and any failure (a missing or unplayable file) is ignored silently.
#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace vornax {

class AssetLocator;

class ScreenSound : public QObject {
  Q_OBJECT
 public:
  ScreenSound(const AssetLocator& assets, const QString& name, QObject* parent);
  ~ScreenSound() override;  // stops the player first: a pipeline is not torn down mid-play

  // The sound switch of the screen: Play() is silent while it is off.
  void SetSwitch(bool on) { on_ = on; }
  bool Switch() const { return on_; }

  void Play(const QString& file);        // only while the switch is on
  void PlayAlways(const QString& file);  // whatever the switch says ("neverno.wav")
  void Stop();

  QMediaPlayer* Player();  // made on first use: no sound pipeline before it is needed

 signals:
  // A sound was found and handed to the player.
  void started(const QString& file);

 private:
  const AssetLocator& assets_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  bool on_ = true;
};

}  // namespace vornax

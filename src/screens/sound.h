// One screen's sound player (MP_otkr_wav, MP_pole_wav, …) for its short interface sounds.
// Whether a sound plays is decided before it gets here (SoundSwitch); this only plays: a new
// sound stops the one still playing, and any failure (a missing or unplayable file) is ignored
// silently. Each sound is decoded once, when the screen first plays one, and then only started
// and stopped: no media pipeline is built per click. Nothing waits for a sound to end (without
// an audio device it may never report one).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSoundEffect;

namespace vornax {

class AssetLocator;

class ScreenSound : public QObject {
  Q_OBJECT
 public:
  // `files`: every sound the screen plays, by bare name.
  ScreenSound(const AssetLocator& assets, const QString& name, const QStringList& files,
              QObject* parent);
  ~ScreenSound() override;

  void Play(const QString& file);  // stops the sound still playing, then starts `file`
  void Stop();

 signals:
  // A sound was found and handed to the audio output.
  void started(const QString& file);

 private:
  void Load();  // the screen's sounds, once

  const AssetLocator& assets_;
  QStringList files_;
  bool loaded_ = false;
  QHash<QString, QSoundEffect*> effects_;  // by bare name; only the files that were found
  QSoundEffect* current_ = nullptr;
};

}  // namespace vornax

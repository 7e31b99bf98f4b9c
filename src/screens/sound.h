// One screen's sound player (MP_otkr_wav, MP_pole_wav, …) for its short interface sounds.
// Whether a sound plays is decided before it gets here (SoundSwitch); this only plays: a new
// sound stops the one still playing, and any failure (a missing or unplayable file) is ignored
// silently. Each sound is decoded once, when the screen is completed (or, at the latest, when
// it first plays one), and then only started and stopped: no media pipeline is built per
// click, and showing a screen does not wait for its sounds. Nothing waits for a sound to end
// (without an audio device it may never report one).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vornax {

class AssetLocator;

// A sound effect (made by the sound module) for the file at `path`, owned by `parent`, read in
// the background; null when the sound module cannot be loaded (then nothing sounds). The
// module, and the sound server's client with it, is loaded by the first call. Drive it through
// its slots and properties: "play", "stop", "muted", "playing" (until its end or a stop, with
// or without a sound server), "status" (1 while it is read, 2 when ready, 3 on an error),
// "source".
QObject* MakeSoundEffect(const QString& path, QObject* parent);
// Whether the sound module is loaded in this process (it never is before the first sound).
bool SoundModuleLoaded();

class ScreenSound : public QObject {
  Q_OBJECT
 public:
  // `files`: every sound the screen plays, by bare name.
  ScreenSound(const AssetLocator& assets, const QString& name, const QStringList& files,
              QObject* parent);
  ~ScreenSound() override;

  void Load();                     // the screen's sounds, once
  void Play(const QString& file);  // stops the sound still playing, then starts `file`
  void Stop();

 signals:
  // A sound was found and handed to the audio output.
  void started(const QString& file);

 private:
  const AssetLocator& assets_;
  QStringList files_;
  bool loaded_ = false;
  QHash<QString, QObject*> effects_;  // by bare name; only the files that were found
  QObject* current_ = nullptr;
};

}  // namespace vornax

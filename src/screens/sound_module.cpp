// The sound module: the only code that touches Qt Multimedia. The program loads it when the
// first sound is needed, after the splash's first frame, so that Qt Multimedia and what it
// links (the PulseAudio client, Qt Network, the codec libraries) cost nothing before it.
#include <QSoundEffect>
#include <QUrl>
#include <QtGlobal>

// A sound effect for the file at `path`, owned by `parent`; it decodes in the background and
// is driven through its slots and properties (play, stop, muted, playing, status, source).
extern "C" Q_DECL_EXPORT QObject* VornaxMakeSoundEffect(const QString& path, QObject* parent) {
  auto* effect = new QSoundEffect(parent);
  effect->setSource(QUrl::fromLocalFile(path));
  return effect;
}

#include "sound.h"

#include <QSoundEffect>
#include <QUrl>

#include "assets.h"

namespace vornax {

ScreenSound::ScreenSound(const AssetLocator& assets, const QString& name, const QStringList& files,
                         QObject* parent)
    : QObject(parent), assets_(assets), files_(files) {
  setObjectName(name);
}

ScreenSound::~ScreenSound() {
  Stop();
}

void ScreenSound::Load() {
  if (loaded_) return;
  loaded_ = true;
  for (const QString& file : files_) {
    const QString path = assets_.Find(file);
    if (path.isEmpty()) continue;
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));  // decoded in the background, once
    effects_.insert(file, effect);
  }
}

void ScreenSound::Play(const QString& file) {
  Load();
  Stop();
  QSoundEffect* effect = effects_.value(file);
  if (!effect) return;
  effect->play();  // a sound still loading starts when it is ready
  current_ = effect;
  emit started(file);
}

void ScreenSound::Stop() {
  if (current_) current_->stop();
  current_ = nullptr;
}

}  // namespace vornax

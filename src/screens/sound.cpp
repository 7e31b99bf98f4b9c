#include "sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "assets.h"

namespace vornax {

ScreenSound::ScreenSound(const AssetLocator& assets, const QString& name, QObject* parent)
    : QObject(parent),
      assets_(assets),
      player_(new QMediaPlayer(this)),
      output_(new QAudioOutput(this)) {
  setObjectName(name);
  player_->setAudioOutput(output_);
}

void ScreenSound::Play(const QString& file) {
  if (on_) PlayAlways(file);
}

void ScreenSound::PlayAlways(const QString& file) {
  player_->stop();
  const QString path = assets_.Find(file);
  if (path.isEmpty()) return;
  player_->setSource(QUrl::fromLocalFile(path));
  player_->play();
  emit started(QFileInfo(path).fileName());
}

void ScreenSound::Stop() {
  player_->stop();
}

}  // namespace vornax

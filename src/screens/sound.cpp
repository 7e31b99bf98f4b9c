#include "sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "assets.h"

namespace vornax {

ScreenSound::ScreenSound(const AssetLocator& assets, const QString& name, QObject* parent)
    : QObject(parent), assets_(assets) {
  setObjectName(name);
}

ScreenSound::~ScreenSound() {
  if (player_) player_->stop();
}

QMediaPlayer* ScreenSound::Player() {
  if (!player_) {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
  }
  return player_;
}

void ScreenSound::Play(const QString& file) {
  if (on_) PlayAlways(file);
}

void ScreenSound::PlayAlways(const QString& file) {
  if (player_) player_->stop();
  const QString path = assets_.Find(file);
  if (path.isEmpty()) return;
  Player()->setSource(QUrl::fromLocalFile(path));
  player_->play();
  emit started(QFileInfo(path).fileName());
}

void ScreenSound::Stop() {
  if (player_) player_->stop();
}

}  // namespace vornax

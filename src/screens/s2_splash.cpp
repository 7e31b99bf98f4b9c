#include "s2_splash.h"

#include <QAudioOutput>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "assets.h"
#include "widgets.h"

namespace vornax {

namespace {

// The video shows its picture at left 350, top 125, in its own size once it plays.
// clang-format off
const ControlRow kLayout[] = {
    {"I_zast",              {0, 0, 792, 542},      ControlKind::Picture, "zast_86.jpg"},
    {"MP_zast_avi_display", {350, 125, 320, 240},  ControlKind::Label},
};
// clang-format on

}  // namespace

TF_zast::TF_zast(const AssetLocator& assets, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), assets_(assets) {
  setObjectName("F_zast");
  setWindowTitle(QStringLiteral("Ворнакс"));
  setFixedSize(792, 542);
  setFocusPolicy(Qt::StrongFocus);
  Pictures pictures(assets);
  for (const ControlRow& row : kLayout) PlaceControl(this, &pictures, row);
  videoArea_ = findChild<QLabel*>("MP_zast_avi_display");
  videoArea_->hide();

  pictures.Report(this);
}

// The players are children that outlive this destructor's body: no frame or end report may
// reach the half-destroyed splash.
TF_zast::~TF_zast() {
  if (sink_) sink_->disconnect(this);
  for (QMediaPlayer* player : {video_, sound_}) {
    if (!player) continue;
    player->disconnect(this);
    player->stop();
  }
}

// The players (and with them the whole sound and video pipeline) are made only when the
// splash has been painted: the student sees the picture at once.
void TF_zast::MakePlayers() {
  video_ = new QMediaPlayer(this);
  video_->setObjectName("MP_zast_avi");
  sink_ = new QVideoSink(this);
  video_->setVideoSink(sink_);
  connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (ended_ || !frame.isValid()) return;
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    videoArea_->resize(image.size());  // the video's own size
    videoArea_->setPixmap(QPixmap::fromImage(image));
    videoArea_->show();
  });

  sound_ = new QMediaPlayer(this);
  sound_->setObjectName("MP_zast_wav");
  soundOut_ = new QAudioOutput(this);
  sound_->setAudioOutput(soundOut_);

  for (QMediaPlayer* player : {video_, sound_})
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
      // Queued: the player is not stopped from inside its own report.
      if (s == QMediaPlayer::EndOfMedia)
        QMetaObject::invokeMethod(this, &TF_zast::EndSplash, Qt::QueuedConnection);
    });
}

void TF_zast::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  activateWindow();
  setFocus();
  if (!started_) {
    started_ = true;
    // A short delay, not a zero one: the first frame must have reached the screen first.
    QTimer::singleShot(kMediaDelayMs, this, &TF_zast::FormActivate);
  }
}

// Starts the video and the sound; a file that is missing simply does not play, and then only
// the other player or the space bar ends the splash.
void TF_zast::FormActivate() {
  if (ended_) return;  // the space bar came first
  MakePlayers();
  const QString avi = assets_.Find("b1_01.avi");
  if (!avi.isEmpty()) {
    video_->setSource(QUrl::fromLocalFile(avi));
    video_->play();
  }
  const QString wav = assets_.Find("zasr.wav");
  if (!wav.isEmpty()) {
    sound_->setSource(QUrl::fromLocalFile(wav));
    sound_->play();
  }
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
  for (QMediaPlayer* player : {video_, sound_}) {
    if (!player) continue;  // never made: the splash ended before its media started
    player->stop();
    player->setSource(QUrl());
  }
  hide();
  emit ended();
}

}  // namespace vornax

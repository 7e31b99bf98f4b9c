#include "s3_selection.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QPainter>

#include "assets.h"
#include "catalogue.h"
#include "random.h"
#include "sound.h"
#include "widgets.h"

namespace vornax {

namespace {

// The state image every item of LV_kod carries: a small black box.
QIcon BoxIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 70, 90), 1));
  p.setBrush(QColor(30, 30, 36));
  p.drawRect(QRectF(2.5, 5.5, 9, 9));
  p.setBrush(QColor(70, 72, 86));
  p.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(6, 2), QPointF(15, 2), QPointF(11.5, 5.5)}));
  p.setBrush(QColor(10, 10, 14));
  p.drawPolygon(
      QPolygonF({QPointF(11.5, 5.5), QPointF(15, 2), QPointF(15, 11), QPointF(11.5, 14.5)}));
  return QIcon(pm);
}

}  // namespace

TF_otkr::TF_otkr(const AssetLocator& assets, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("F_otkr");
  setWindowTitle(QStringLiteral("Ворнакс — выбор ящика"));
  setFixedSize(795, 541);
  setFont(ArialPx(16));
  SeedRandom(SessionSeed());

  Pictures pictures(assets);
  I_otkr = new ImageControl(this, "I_otkr", rect(), pictures.Load("otkr_86.jpg"), false);
  const QPixmap kInt = pictures.Load("kn_int.bmp"), kOut = pictures.Load("kn_out.bmp"),
                kUr = pictures.Load("kn_ur.bmp"), kYtv = pictures.Load("kn_ytv.bmp");

  const QPoint intAt[] = {{50, 110}, {175, 110}, {292, 110}, {106, 146}};
  const QPoint outAt[] = {{136, 280}, {262, 280}, {210, 315}};
  const QPoint urAt[] = {{53, 446}, {202, 446}, {356, 446}};
  inputs_ = new QButtonGroup(this);
  outputs_ = new QButtonGroup(this);
  levels_ = new QButtonGroup(this);
  auto group = [this](QButtonGroup* g, GlyphButton** buttons, int n, const char* prefix,
                      const QPoint* at, const QPixmap& strip, const char* wav) {
    for (int i = 0; i < n; ++i) {
      buttons[i] = new GlyphButton(this, QString("%1%2").arg(prefix).arg(i + 1), at[i], strip);
      buttons[i]->setCheckable(true);
      g->addButton(buttons[i], i);
    }
    // A click on the button already down counts too: it rebuilds (and in random mode redraws).
    connect(g, &QButtonGroup::buttonClicked, this, [this, wav] {
      sound_->Play(QString::fromLatin1(wav));
      BuildBoxList();
    });
  };
  sound_ = new ScreenSound(assets, "MP_otkr_wav", this);
  group(inputs_, SB_int, 4, "SB_int", intAt, kInt, "int.wav");
  group(outputs_, SB_out, 3, "SB_out", outAt, kOut, "out.wav");
  group(levels_, SB_ur, 3, "SB_ur", urAt, kUr, "ur.wav");

  LV_kod = new QListWidget(this);
  LV_kod->setObjectName("LV_kod");
  LV_kod->setGeometry(528, 96, 233, 377);
  LV_kod->setFont(ArialPx(16, true));
  LV_kod->setViewMode(QListView::ListMode);
  LV_kod->setFlow(QListView::TopToBottom);
  LV_kod->setWrapping(true);
  LV_kod->setResizeMode(QListView::Adjust);
  LV_kod->setSpacing(2);
  LV_kod->setSelectionMode(QAbstractItemView::SingleSelection);
  LV_kod->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LV_kod->setStyleSheet("QListWidget { background: white; color: black; }");
  LV_kod->viewport()->installEventFilter(this);

  SB_ytv = new GlyphButton(this, "SB_ytv", {50, 507}, kYtv);
  SB_zvuk = new GlyphButton(this, "SB_zvuk", {418, 507}, kYtv);
  SB_zvuk->setCheckable(true);
  SB_exit = new GlyphButton(this, "SB_exit", {602, 507}, kYtv);
  connect(SB_ytv, &QAbstractButton::clicked, this, &TF_otkr::SB_ytvClick);
  connect(SB_zvuk, &QAbstractButton::clicked, this, [this] {
    soundSwitch_ = SB_zvuk->isChecked() ? QStringLiteral("no") : QStringLiteral("yes");
    sound_->SetSwitch(!SB_zvuk->isChecked());
  });
  connect(SB_exit, &QAbstractButton::clicked, this, &TF_otkr::SB_exitClick);

  confirm_ = new ExitConfirmation(this, pictures, {193, 240});
  connect(confirm_, &ExitConfirmation::confirmed, this, &TF_otkr::exitConfirmed);

  SB_int[3]->setChecked(true);
  SB_out[2]->setChecked(true);
  SB_ur[0]->setChecked(true);
  BuildBoxList();
  pictures.Report(this);
}

void TF_otkr::BuildBoxList() {
  bool random = false;
  int inputs = inputs_->checkedId() + 1;
  if (inputs == 4) {
    random = true;
    inputs = Random(3) + 1;
  }
  int outputs = outputs_->checkedId() + 1;
  if (outputs == 3) {
    random = true;
    outputs = Random(2) + 1;
  }
  const int level = levels_->checkedId() + 1;
  const int size = GroupSize(MakeBoxCode(inputs, outputs, level, 1).substr(0, 3));
  LV_kod->clear();
  if (size <= 0) return;
  static const QIcon icon = BoxIcon();
  auto add = [&](int number) {
    auto* item = new QListWidgetItem(
        icon, QString::fromStdString(MakeBoxCode(inputs, outputs, level, number)), LV_kod);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  };
  if (random) {
    add(Random(size) + 1);  // every box of the group equally likely
  } else {
    for (int n = 1; n <= size; ++n) add(n);
  }
  LV_kod->setCurrentRow(0);
}

QString TF_otkr::SelectedCode() const {
  const QList<QListWidgetItem*> items = LV_kod->selectedItems();
  return items.isEmpty() ? QString() : items.first()->text();
}

void TF_otkr::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  activateWindow();
  sound_->Play("smena.wav");
}

bool TF_otkr::eventFilter(QObject* watched, QEvent* e) {
  if (watched == LV_kod->viewport() && e->type() == QEvent::MouseButtonRelease)
    sound_->Play("kod.wav");  // the click itself selects the item under the mouse
  return QWidget::eventFilter(watched, e);
}

void TF_otkr::SB_ytvClick() {
  if (LV_kod->count() == 0) return;  // nothing to work with (the group list could not be built)
  if (LV_kod->selectedItems().isEmpty()) LV_kod->setCurrentRow(0);
  const QString code = SelectedCode();
  sound_->Stop();
  hide();
  emit boxChosen(code, soundSwitch_);
}

void TF_otkr::SB_exitClick() {
  sound_->Play("final.wav");
  confirm_->Open();
}

}  // namespace vornax

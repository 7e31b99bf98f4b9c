/*
 * Runs the box selection window. Complete places the controls, loads the screen's sounds, joins
 * the numbered speed buttons into three exclusive QButtonGroups and wires up the list and the
 * buttons. Each speed button click plays its group's sound and calls BuildBoxList. BuildBoxList
 * turns the checked ids into counts and refills LV_kod from SelectionList; the last input or
 * output button stands for kRandomCount. Preselect and BoxesChanged run the same rebuild from
 * outside. SB_ytvClick hides the window and emits boxChosen with the selected code and the sound
 * switch. Complete guards against a second call and must run before the control-touching methods
 * that don't call it themselves.
 */
#include "screens/s3_selection.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QPainter>

#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "boxes/selection_list.h"
#include "screens/assets.h"
#include "screens/controls.h"
#include "screens/exit_confirmation.h"
#include "screens/pictures.h"
#include "screens/selection_controls.h"
#include "screens/sound.h"

namespace vornax {

namespace {

// The state image every item of LV_kod carries: a small black box.
QIcon BoxIcon() {
  // Drawn on a transparent 16×16 pixmap: first the 9×9 front face, then a lighter top face and a
  // darker right face, each slanted 3.5 px up and to the right; the .5 offsets centre the 1-px pen
  // on pixels.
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

// LV_kod: bold codes in columns, top to bottom, one selected at a time.
void SetUpList(QListWidget* list) {
  list->setFont(ArialPx(16, true));
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  // With TopToBottom flow, wrapping fills one column before starting the next, and Adjust re-lays
  // the columns whenever the list is resized.
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setSpacing(2);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setStyleSheet("QListWidget { background: white; color: black; }");
}

// The three groups of speed buttons: the button ids are the counts 1, 2, … in order, the last
// of inputs and outputs "случайно"; each group has its sound.
struct ButtonGroup {
  const char* prefix;
  int buttons;
  const char* sound;
};
// The button counts set how many fixed choices there are: inputs 1–3 and outputs 1–2, each plus a
// random button, while all three level ids go to SelectionList as they are.
constexpr ButtonGroup kInputs{"SB_int", 4, "int.wav"};
constexpr ButtonGroup kOutputs{"SB_out", 3, "out.wav"};
constexpr ButtonGroup kLevels{"SB_ur", 3, "ur.wav"};

const QStringList kSounds{"int.wav", "out.wav", "ur.wav", "kod.wav", "smena.wav", "final.wav"};

}  // namespace

TF_otkr::TF_otkr(const AssetLocator& assets, QWidget* parent, Contents contents)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), assets_(assets) {
  SetUpWindow(this, "F_otkr", QStringLiteral("Ворнакс — выбор ящика"), {795, 541}, ArialPx(16));
  // Seeded before the first BuildBoxList, which may already draw a random box.
  SeedRandom(SessionSeed());
  // With Contents::Later the window stays empty until Complete runs, for example through
  // Preselect.
  if (contents == Contents::Now) Complete();
}

void TF_otkr::Complete() {
  if (complete_) return;
  complete_ = true;
  Pictures pictures(assets_);
  for (const SelectionControl& row : SelectionControls()) PlaceControl(this, &pictures, row.place);
  sound_ = new ScreenSound(assets_, "MP_otkr_wav", kSounds, this);
  sound_->Load();
  inputs_ = SpeedButtons(kInputs.prefix, kInputs.buttons, kInputs.sound);
  outputs_ = SpeedButtons(kOutputs.prefix, kOutputs.buttons, kOutputs.sound);
  levels_ = SpeedButtons(kLevels.prefix, kLevels.buttons, kLevels.sound);

  // Found by name, so these lookups must come after the PlaceControl loop that creates the
  // children.
  LV_kod = findChild<QListWidget*>("LV_kod");
  SetUpList(LV_kod);
  // Mouse events reach the viewport, not the list itself, so the filter watches the viewport.
  LV_kod->viewport()->installEventFilter(this);

  SB_zvuk = findChild<GlyphButton*>("SB_zvuk");
  SB_zvuk->setCheckable(true);
  connect(findChild<GlyphButton*>("SB_ytv"), &QAbstractButton::clicked, this,
          &TF_otkr::SB_ytvClick);
  connect(SB_zvuk, &QAbstractButton::clicked, this,
          [this] { soundSwitch_.Set(!SB_zvuk->isChecked()); });
  connect(findChild<GlyphButton*>("SB_exit"), &QAbstractButton::clicked, this,
          &TF_otkr::SB_exitClick);

  confirm_ = new ExitConfirmation(this, pictures, {193, 240});
  connect(confirm_, &ExitConfirmation::confirmed, this, &TF_otkr::exitConfirmed);

  // The first list is therefore one randomly drawn box at level 1.
  inputs_->button(4)->setChecked(true);
  outputs_->button(3)->setChecked(true);
  levels_->button(1)->setChecked(true);
  // Needs the three groups and LV_kod set up above.
  BuildBoxList();
  pictures.Report(this);
}

QButtonGroup* TF_otkr::SpeedButtons(const char* prefix, int count, const char* sound) {
  // A QButtonGroup is exclusive by default, so exactly one button per group stays down once one is
  // checked.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < count; ++i) {
    // For example, "SB_int" and count 4 give SB_int1 … SB_int4 with ids 1 … 4.
    auto* b = findChild<GlyphButton*>(QString::fromLatin1(prefix) + QString::number(i + 1));
    b->setCheckable(true);
    group->addButton(b, i + 1);
  }
  // A click on the button already down counts too: it rebuilds (and in random mode redraws).
  connect(group, &QButtonGroup::buttonClicked, this, [this, sound] {
    Play(sound);
    BuildBoxList();
  });
  return group;
}

void TF_otkr::Play(const char* file) {
  const SoundRequest r = soundSwitch_.Request(file);
  if (r.play) sound_->Play(QString::fromStdString(r.file));
}

// The last button of inputs and of outputs is "случайно".
void TF_otkr::BuildBoxList() {
  const auto count = [](const QButtonGroup* g) {
    const int id = g->checkedId();
    // For inputs (4 buttons), id 4 equals the size and gives kRandomCount, while id 2 gives 2.
    return id == g->buttons().size() ? kRandomCount : id;
  };
  const std::vector<std::string> codes =
      SelectionList(count(inputs_), count(outputs_), levels_->checkedId());
  LV_kod->clear();
  // Built on the first call and then shared by every item across all rebuilds.
  static const QIcon icon = BoxIcon();
  for (const std::string& code : codes) {
    auto* item = new QListWidgetItem(icon, QString::fromStdString(code), LV_kod);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
  // Keeps one item selected, so SB_ytv has a code whenever the list is not empty.
  if (!codes.empty()) LV_kod->setCurrentRow(0);
}

bool TF_otkr::Preselect(const QString& code) {
  const std::string c = code.toStdString();
  // Checked before Complete, so a code that is not a box leaves a deferred screen unbuilt.
  if (!IsBoxCode(c)) return false;
  Complete();
  inputs_->button(InputCount(c))->setChecked(true);
  outputs_->button(OutputCount(c))->setChecked(true);
  levels_->button(Level(c))->setChecked(true);
  BuildBoxList();
  // BuildBoxList selected row 0; this moves the selection to the code. The buttons stay changed
  // even when the code is missing from the list and false is returned.
  const QList<QListWidgetItem*> items = LV_kod->findItems(code, Qt::MatchExactly);
  if (!items.isEmpty()) LV_kod->setCurrentItem(items.first());
  return !items.isEmpty();
}

void TF_otkr::BoxesChanged() {
  // In random mode the drawn box is kept rather than redrawn.
  if (!complete_ || inputs_->checkedId() == inputs_->buttons().size() ||
      outputs_->checkedId() == outputs_->buttons().size())
    return;
  // Read before BuildBoxList clears the list and drops the selection.
  const QString selected = SelectedCode();
  BuildBoxList();
  const auto found = LV_kod->findItems(selected, Qt::MatchExactly);
  if (!found.isEmpty()) LV_kod->setCurrentItem(found.first());
}

QString TF_otkr::SelectedCode() const {
  const QList<QListWidgetItem*> items = LV_kod->selectedItems();
  return items.isEmpty() ? QString() : items.first()->text();
}

void TF_otkr::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  activateWindow();
  Play("smena.wav");
}

bool TF_otkr::eventFilter(QObject* watched, QEvent* e) {
  if (watched == LV_kod->viewport() && e->type() == QEvent::MouseButtonRelease)
    Play("kod.wav");  // the click itself selects the item under the mouse
  // Passing the event on lets the list still receive the release.
  return QWidget::eventFilter(watched, e);
}

void TF_otkr::SB_ytvClick() {
  if (LV_kod->count() == 0) return;  // nothing to work with (the group list could not be built)
  if (LV_kod->selectedItems().isEmpty()) LV_kod->setCurrentRow(0);
  const QString code = SelectedCode();
  // Stopped before hiding so the sound does not carry on over the workbench.
  sound_->Stop();
  hide();
  emit boxChosen(code, SoundSwitch());
}

void TF_otkr::SB_exitClick() {
  Play("final.wav");
  confirm_->Open();
}

}  // namespace vornax

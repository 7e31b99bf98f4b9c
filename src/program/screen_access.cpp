#include "program/screen_access.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>
#include <span>
#include <vector>

#include "screens/accessibility.h"
#include "screens/bench_controls.h"
#include "screens/controls.h"
#include "screens/s2_splash.h"
#include "screens/s3_selection.h"
#include "screens/s4_workbench.h"
#include "screens/s6_help.h"
#include "screens/selection_controls.h"
#include "screens/splash_controls.h"
#include "screens/text_edge.h"

namespace vornax {

namespace {

const char* const kFieldNames[] = {"E_int1", "E_int2", "E_int3", "E_out1", "E_out2"};  // by Edit

template <class T = QWidget>
T* Find(const QWidget* screen, const char* name) {
  return screen->findChild<T*>(QString::fromLatin1(name));
}

// The control of a screen's row: a row naming no control of the screen stops the program.
template <class T = QWidget>
T* ControlOf(const QWidget* screen, const char* name) {
  T* w = Find<T>(screen, name);
  if (!w) qFatal("%s has no control %s", qPrintable(screen->objectName()), name);
  return w;
}

// A row's name, role, label and focus: an image control's role and state, a field's or grid's
// name and the label that names it.
void Present(QWidget* screen, const ControlAccess& a, QWidget* w) {
  if (qobject_cast<ImageControl*>(w)) {
    SetImageAccessibility(w, a.role, QString::fromUtf8(a.name), a.on);
    return;
  }
  if (!a.name) return;
  w->setAccessibleName(QString::fromUtf8(a.name));
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setFocusPolicy(Qt::StrongFocus);
  if (auto* grid = qobject_cast<QTableWidget*>(w)) grid->setTabKeyNavigation(false);
  if (a.buddy) ControlOf<QLabel>(screen, a.buddy)->setBuddy(w);
}

// The screen's controls chained in its Tab order.
void ChainTabs(QWidget* screen, TabOrder order) {
  QWidget* previous = nullptr;
  for (const char* name : order) {
    QWidget* w = ControlOf(screen, name);
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// The rows' shortcuts: each key presses the first shown image of the rows that carry it.
void BindKeys(QWidget* bench, QObject* owner) {
  QList<QKeyCombination> keys;
  for (const BenchControl& row : BenchControls())
    if (row.access.key && !keys.contains(*row.access.key)) keys << *row.access.key;
  for (const QKeyCombination key : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), bench);
    QObject::connect(shortcut, &QShortcut::activated, owner, [bench, key] {
      for (const BenchControl& row : BenchControls())
        if (auto* image =
                row.access.key == key ? ControlOf<ImageControl>(bench, row.place.name) : nullptr;
            image && image->isVisible()) {
          emit image->clicked();
          return;
        }
    });
  }
}

// Every control of `screen` with a help text gets it as its description.
void Describe(QWidget* screen, const ContextHelp* help) {
  if (!help) return;
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    const QString text = help->TextOf(w);
    if (!text.isEmpty() && w->accessibleDescription() != text) w->setAccessibleDescription(text);
  }
}

// Tab enters a group of radio buttons at its checked button, as other toolkits do and a screen
// reader expects ("Случайное число входов, отмечен"). Qt's own rule gives the Tab stop to the
// button focused last, the group's first one until then; the arrows move and check within it.
void EnterAtChecked(QButtonGroup* group) {
  QAbstractButton* checked = group->checkedButton();
  if (!checked ||
      (QApplication::focusWidget() && group->buttons().contains(QApplication::focusWidget())))
    return;  // no stop to move to, or the student is inside the group: Qt keeps it there
  for (QAbstractButton* b : group->buttons())
    b->setFocusPolicy(b == checked ? Qt::TabFocus : Qt::NoFocus);
}

// Qt tells assistive technology that a grid cell is showing whenever it lies within its grid's
// rectangle, even while the grid itself is hidden. Hidden columns keep their widths, draw nothing
// and make the cells of a hidden grid invisible to a screen reader too.
void HideCellsOfHiddenGrid(QTableWidget* grid, const QWidget* window) {
  const bool hidden = !grid->isVisibleTo(window);
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->isColumnHidden(c) != hidden) grid->setColumnHidden(c, hidden);
}

}  // namespace

void MakeSplashAccessible(TF_zast& splash, const ContextHelp* help) {
  splash.setAccessibleName(QStringLiteral("Ворнакс — заставка"));
  for (const ScreenControl& row : SplashControls())
    Present(&splash, row.access, ControlOf(&splash, row.place.name));
  // The window tells what its picture does: the picture is all there is of it.
  if (help) splash.setAccessibleDescription(help->TextOf(ControlOf(&splash, "I_zast")));
  Describe(&splash, help);
}

void MakeSelectionAccessible(TF_otkr& selection, const ContextHelp* help) {
  selection.setAccessibleName(QStringLiteral("Ворнакс — выбор ящика"));
  for (const SelectionControl& row : SelectionControls()) {
    QWidget* w = ControlOf(&selection, row.place.name);
    Present(&selection, row.access, w);
    if (const SelectionCaption* c = row.caption) {
      const QFontMetrics fm(ArialPx(c->px, true));
      static_cast<GlyphButton*>(w)->ExtendOverCaption(
          c->left - w->x() + fm.horizontalAdvance(QString::fromUtf8(c->text)) + 3);
    }
  }
  for (QButtonGroup* group : selection.findChildren<QButtonGroup*>()) {
    if (!group->exclusive()) continue;
    EnterAtChecked(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group] { EnterAtChecked(group); });
  }
  // Enter or a double click on a code works with that box, as "Работать с ящиком" does.
  QObject::connect(ControlOf<QListWidget>(&selection, "LV_kod"), &QListWidget::itemActivated,
                   &selection,
                   [&selection] { ControlOf<QAbstractButton>(&selection, "SB_ytv")->click(); });
  ChainTabs(&selection, SelectionTabOrder());
  Describe(&selection, help);
}

WorkbenchAccess::WorkbenchAccess(TF_pole& bench, const ContextHelp* help)
    : QObject(&bench), bench_(bench), help_(help) {
  setObjectName(QStringLiteral("WorkbenchAccess"));
  bench.setAccessibleName(QStringLiteral("Ворнакс — рабочее поле"));
  for (const BenchControl& row : BenchControls())
    Present(&bench, row.access, ControlOf(&bench, row.place.name));
  ChainTabs(&bench, BenchTabOrder());
  BindKeys(&bench, this);
  connect(&bench, &TF_pole::rendered, this, &WorkbenchAccess::Rendered);
  connect(qApp, &QApplication::focusChanged, this, &WorkbenchAccess::FocusChanged);
  if (help && help->Window()) help->Window()->installEventFilter(this);
  bench.installEventFilter(this);
  Rendered();
}

// The help window over the bench: the bench's notice no longer holds, as under the print window.
// Nor once the bench is left: the next visit starts without the last one's notice.
bool WorkbenchAccess::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &bench_ && event->type() == QEvent::Show) ClearAnnouncement(&bench_);
  if (watched == &bench_ && event->type() == QEvent::Hide && !event->spontaneous())
    WithdrawAttemptNotice();
  return QObject::eventFilter(watched, event);
}

// What the last attempt gave no longer holds; a notice of where attempts go still does.
void WorkbenchAccess::WithdrawAttemptNotice() {
  if (!told_.isEmpty() && LastAnnouncement(&bench_) == told_) ClearAnnouncement(&bench_);
  told_.clear();
}

void WorkbenchAccess::FocusChanged(QWidget* old, QWidget* now) {
  if (old && !old->isVisible() && qobject_cast<ImageControl*>(old) && bench_.isAncestorOf(old))
    focusLostByHiding_ = old;  // a pressed image gave way to its other image
  else if (now)
    focusLostByHiding_ = nullptr;
}

// What the bench's state says anew since the last rendering: the box's answer in testing mode,
// refusals and verdicts as they appear, a new hypothesis task.
QStringList WorkbenchAccess::Notices() {
  const WorkbenchState& state = bench_.State();
  QStringList notices;
  const bool checking = state.GetMode() == Mode::Checking;
  const bool processed = state.Shown(Control::I_metla);
  auto said = [](Edit e, const WorkbenchState& s) {
    const char* name = BenchControlNamed(kFieldNames[static_cast<int>(e)]).access.name;
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(name), FromCp1251(s.Field(e).text));
  };
  if (processed && !wasProcessed_ && !checking)
    for (Edit out : {Edit::E_out1, Edit::E_out2})
      if (state.Field(out).visible && !state.Field(out).text.empty()) notices << said(out, state);
  wasProcessed_ = processed;
  QStringList shown;
  for (const BenchControl& row : BenchControls()) {
    if (!row.notice || !state.Shown(*row.shown)) continue;
    shown << row.place.name;
    if (!shownMarkers_.contains(row.place.name)) notices << QString::fromUtf8(row.notice);
  }
  shownMarkers_ = shown;
  QStringList task;
  if (checking && state.Shown(Control::I_jachik))
    for (Edit in : {Edit::E_int1, Edit::E_int2, Edit::E_int3})
      if (state.Field(in).visible) task << said(in, state);
  if (!task.isEmpty() && task != task_)
    notices << QStringLiteral("Новое задание. %1").arg(task.join(QStringLiteral("; ")));
  if (checking)
    task_ = task.isEmpty() ? task_ : task;
  else
    task_.clear();
  return notices;
}

void WorkbenchAccess::Rendered() {
  Describe(&bench_, help_);
  for (QTableWidget* grid : bench_.findChildren<QTableWidget*>())
    HideCellsOfHiddenGrid(grid, &bench_);
  // A notice of the other mode, or of the bench under the print window or the exit question,
  // no longer holds.
  const WorkbenchState& state = bench_.State();
  const bool covered = state.Shown(Control::I_pp_1) || state.Shown(Control::I_exit1);
  if (state.GetMode() != noticeMode_ || covered) ClearAnnouncement(&bench_);
  // The broom cleared the fields: what the last attempt gave no longer holds either.
  if (wasProcessed_ && !state.Shown(Control::I_metla)) WithdrawAttemptNotice();
  noticeMode_ = state.GetMode();
  const QStringList notices = Notices();
  if (!notices.isEmpty() && bench_.isVisible()) {
    told_ = notices.join(QStringLiteral(". "));
    Announce(&bench_, told_);
  }
  if (focusLostByHiding_) {
    KeepFocusInPlace(&bench_, focusLostByHiding_);
    if (QApplication::focusWidget() != focusLostByHiding_ && focusLostByHiding_ &&
        QApplication::focusWidget() &&
        QApplication::focusWidget()->geometry() == focusLostByHiding_->geometry())
      focusLostByHiding_ = nullptr;
  }
}

}  // namespace vornax

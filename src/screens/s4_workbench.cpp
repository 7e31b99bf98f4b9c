/*
 * Draws a WorkbenchState and feeds the student's actions to it. Control clicks, edits, keys and
 * timer ends each call a state method that returns a Reaction. Apply carries the Reaction out: a
 * teacher's box call on a work queue, stopping or starting Timer1 and Timer2, sounds and focus.
 * Render then copies the state into the labels, the five edit fields and the two protocol grids.
 * Enter lays the grids out once per box, and later renders only refill cell texts. Saving goes
 * through a file dialog, an overwrite question and SaveOffThread, which waits in a local event
 * loop for the DiskWriter's answer.
 */
#include "screens/s4_workbench.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <vector>

#include "screens/accessibility.h"
#include "screens/assets.h"
#include "screens/bench_controls.h"
#include "screens/box_calls.h"
#include "screens/controls.h"
#include "screens/exit_confirmation.h"
#include "screens/local_path.h"
#include "screens/pictures.h"
#include "screens/russian.h"
#include "screens/settings_writer.h"
#include "screens/sound.h"
#include "screens/text_edge.h"
#include "screens/work_queue.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {

namespace {

// SaveDialog compares selectedNameFilter against these strings, so they must stay identical to the
// filters set on the dialog.
const QString kFilterTes = QStringLiteral("протокол тестирования (*.tes)");
const QString kFilterPro = QStringLiteral("протокол проверки гипотезы (*.pro)");

QColor ToColor(FieldColor c) {
  switch (c) {
    case FieldColor::Maroon:
      return QColor(128, 0, 0);
    case FieldColor::Blue:
      return QColor(0, 0, 255);
    case FieldColor::Black:
      return QColor(0, 0, 0);
  }
  // Reached only by a value outside the enum's three cases.
  return QColor(0, 0, 0);
}

// clang-format off
// The keys an edit field passes to the bench.
const struct {
  // Keys missing from this table are left to the edit field, so ordinary typing is never passed to
  // the bench.
  int qtKey;
  Key key;
} kKeys[] = {
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter,  Key::Enter},
    {Qt::Key_Up,     Key::Up},
    {Qt::Key_Down,   Key::Down},
    {Qt::Key_Delete, Key::Delete},
};
// clang-format on

const char* const kEdits[] = {"E_int1", "E_int2", "E_int3", "E_out1", "E_out2"};  // by Edit

QStringList BenchSounds() {
  QStringList files;
  for (const std::string* f :
       {&kSoundTestir, &kSoundProver, &kSoundJachik, &kSoundMetla, &kSoundProtTes, &kSoundProtPro,
        &kSoundZapis, &kSoundPechat, &kSoundFinal, &kSoundNeverno, &kSoundNeverno1})
    files << QString::fromStdString(*f);
  return files;
}

void SetUpGrid(QTableWidget* g) {
  // Grid row r shows table row r + 1, so the grid has one row fewer than the table.
  g->setRowCount(ProtocolTable::kGridRows - 1);
  g->setFont(ArialPx(13));
  g->horizontalHeader()->setFont(ArialPx(13));  // six headers must fit in the narrow grid
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  g->horizontalHeader()->setHighlightSections(false);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(20);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setStyleSheet("QTableWidget { background: white; color: black; gridline-color: #a0a0a0; }");
}

}  // namespace

TF_pole::TF_pole(const AssetLocator& assets, QWidget* parent, Contents contents)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), assets_(assets) {
  SetUpWindow(this, "F_pole", QStringLiteral("Ворнакс"), {792, 542}, ArialPx(16));
  state_.SetBoxCallsAway(true);  // a teacher's box never holds the window
  if (contents == Contents::Now) Complete();
}

void TF_pole::Complete() {
  if (complete_) return;
  complete_ = true;
  Pictures pictures(assets_);
  for (const BenchControl& row : BenchControls()) {
    QWidget* w = PlaceControl(this, &pictures, row.place);
    // Only rows that name a shown entry go into controls_, and Render toggles those by
    // state_.Shown.
    if (row.shown) controls_[*row.shown] = w;
  }
  // Looked up by name after the PlaceControl loop above has created them.
  L_kod = findChild<QLabel*>("L_kod");
  L_notice = findChild<QLabel*>("L_notice");
  SG_testir = findChild<QTableWidget*>("SG_testir");
  SG_prover = findChild<QTableWidget*>("SG_prover");
  for (QTableWidget* g : {SG_testir, SG_prover}) SetUpGrid(g);
  SetUpFields();
  confirm_ = new ExitConfirmation(this, pictures, {425, 304});
  sound_ = new ScreenSound(assets_, "MP_pole_wav", BenchSounds(), this);
  sound_->Load();
  Timer1 = new QTimer(this);
  Timer2 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer2->setObjectName("Timer2");
  for (QTimer* t : {Timer1, Timer2}) {
    // Single-shot: each cycle step is started by a Reaction's startTimer, and the timeout's Finish
    // step decides what follows.
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 100 ms early
    t->setInterval(WorkbenchState::kCycleMs);
  }
  // Connect wires confirm_ and the timers, so it must come after they are made.
  Connect();
  // The first Render sets the visibility and fields from the fresh state.
  Render();
  pictures.Report(this);
}

void TF_pole::SetUpFields() {
  for (int i = 0; i < 5; ++i) {
    auto* e = findChild<QLineEdit*>(kEdits[i]);
    edits_[i] = e;
    // The caption is found through the control table's buddy name and is hidden together with its
    // field.
    captions_[i] = findChild<QLabel*>(BenchControlNamed(kEdits[i]).access.buddy);
    e->setFocusPolicy(Qt::ClickFocus);  // Tab skips the edit fields
    e->setValidator(new Cp1251Validator(e));
    // Routes Enter, the arrows and Delete through eventFilter.
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      // textEdited fires only on user edits, never on Render's setText, so there is no loop; when
      // the state refuses the text, Render puts the state's text back.
      if (!state_.SetText(static_cast<Edit>(i), ToCp1251(text))) Render();
    });
  }
}

void TF_pole::Connect() {
  // Only rows with a step or a window get a click handler. The lambda keeps a reference to row, so
  // the table returned by BenchControls must outlive the connection.
  for (const BenchControl& row : BenchControls())
    if (row.step || row.opens != BenchWindow::None)
      connect(findChild<ImageControl*>(row.place.name), &ImageControl::clicked, this,
              [this, &row] { Press(row); });
  connect(confirm_, &ExitConfirmation::confirmed, this, &TF_pole::exitConfirmed);
  connect(confirm_, &ExitConfirmation::closed, this, [this] {
    // Tells the state the exit was declined so it can undo what opening the confirmation changed.
    state_.ExitDeclined();
    Render();
  });
  // Each timer's end runs its finishing step, whose Reaction may start the next step's timer.
  connect(Timer1, &QTimer::timeout, this, [this] { Apply(state_.FinishProcessing()); });
  connect(Timer2, &QTimer::timeout, this, [this] { Apply(state_.FinishClearing()); });
}

void TF_pole::AskToExit() {
  // Same path as a click on I_exit2.
  Press(BenchControlNamed("I_exit2"));
}

void TF_pole::Press(const BenchControl& row) {
  // savingNow_ stays true while SaveOffThread's local loop still delivers clicks.
  if (row.opens == BenchWindow::Save && savingNow_)
    return;  // one save at a time: the hourglass says the last one is not done
  if (row.opens == BenchWindow::Exit)
    confirm_->Open();  // first: it takes the focus from I_exit2 and gives it back
  // The step runs before the window opens, so the state already reflects the press.
  if (row.step) Apply(row.step(state_));
  switch (row.opens) {
    case BenchWindow::Save:
      SaveDialog();
      break;
    case BenchWindow::Print:
      emit printRequested();
      break;
    case BenchWindow::Selection:
      // Stopping both timers keeps a pending cycle step from firing on the hidden bench.
      Timer1->stop();
      Timer2->stop();
      confirm_->Close();
      hide();
      emit backToSelection();
      break;
    case BenchWindow::Exit:  // the hypothesis grid hid: the panel lies over it
    case BenchWindow::None:
      break;
  }
}

void TF_pole::SetWriter(DiskWriter* writer) {
  writer_ = writer;
}

DiskWriter& TF_pole::Writer() {
  // A writer set from outside wins; otherwise one is made on first use and kept.
  if (writer_) return *writer_;
  if (!ownWriter_) ownWriter_ = std::make_unique<DiskWriter>();
  return *ownWriter_;
}

void TF_pole::SetStorageNotice(WorkbenchState::Storage source, const QString& text) {
  // Taken before the change: a text already among the notices is not announced again.
  const QString before = QString::fromStdString(state_.StorageNotices());
  state_.SetStorageNotice(source, text.toStdString());
  // Guarded because Render uses widgets made by Complete.
  if (complete_) Render();
  if (!text.isEmpty() && !before.contains(text)) Announce(this, text);
}

void TF_pole::PrintWindowClosed() {
  state_.PrintWindowClosed();
  Render();
}

void TF_pole::SetCycleInterval(int ms) {
  // Timer1 and Timer2 exist only after Complete, so this must be called after it.
  Timer1->setInterval(ms);
  Timer2->setInterval(ms);
}

void TF_pole::Enter(const QString& code, const QString& soundSwitch) {
  const std::optional<Reaction> r = state_.EnterBox(code.toStdString(), soundSwitch.toStdString());
  // A rejected code leaves the window exactly as it was.
  if (!r) return;
  setWindowTitle(QStringLiteral("Ворнакс — ящик %1").arg(code));
  // Headers, widths and cell items are set here once per box; Render's FillGrid then only changes
  // texts.
  LayOutGrid(SG_testir, state_.TestProtocol());
  LayOutGrid(SG_prover, state_.CheckProtocol());
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
  // Applied after show, so the focus request lands on a visible window.
  Apply(*r);
}

void TF_pole::RunBoxCall(const BoxCall& call) {
  if (!boxCalls_) boxCalls_ = new WorkQueue(this);
  // The box is looked up here and copied into the worker lambda together with the call; the second
  // lambda hands the answer to the state.
  const std::shared_ptr<TeacherBox> box = FindTeacherBox(call.code);
  boxCalls_->Run<BoxAnswer>([call, box] { return AnswerBoxCall(call, box); },
                            [this](BoxAnswer answer) { Apply(state_.BoxAnswered(answer)); });
}

void TF_pole::Apply(const Reaction& r) {
  // The stops come before the sounds and before startTimer, so one Reaction can halt both timers
  // and then start one.
  if (r.boxCall) RunBoxCall(*r.boxCall);
  if (r.stopTimers) {
    Timer1->stop();
    Timer2->stop();
  }
  if (r.stopSound) sound_->Stop();
  for (const SoundRequest& s : r.sounds)
    if (s.play) sound_->Play(QString::fromStdString(s.file));
  if (r.startTimer) (*r.startTimer == Timer::Timer1 ? Timer1 : Timer2)->start();
  Render();
  // Focus comes after Render, which may have just made the field visible or editable.
  if (r.focus) edits_[static_cast<int>(*r.focus)]->setFocus();
}

void TF_pole::Render() {
  L_kod->setText(QString::fromStdString(state_.CurrentCode()));
  for (const auto& [control, widget] : controls_) widget->setVisible(state_.Shown(control));
  for (int i = 0; i < 5; ++i) {
    const FieldView& f = state_.Field(static_cast<Edit>(i));
    QLineEdit* e = edits_[i];
    const QString text = FromCp1251(f.text);
    // Compared first so that setText does not reset the cursor while the student types.
    if (e->text() != text) e->setText(text);
    e->setReadOnly(f.readOnly);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, ToColor(f.color));
    e->setPalette(pal);
    e->setVisible(f.visible);
    captions_[i]->setVisible(f.visible);
  }
  FillGrid(SG_testir, state_.TestProtocol());
  FillGrid(SG_prover, state_.CheckProtocol());
  // One line, cut with "…" where it is too long; the whole text in the tooltip.
  const QString notices = QString::fromStdString(state_.StorageNotices());
  // For example, "a\nb" becomes "a  ·  b".
  const QString line = QString(notices).replace('\n', QStringLiteral("  ·  "));
  const QString shown =
      L_notice->fontMetrics().elidedText(line, Qt::ElideMiddle, L_notice->width());
  if (L_notice->text() != shown) L_notice->setText(shown);
  L_notice->setToolTip(notices);
  L_notice->setAccessibleName(line);
  L_notice->setVisible(!notices.isEmpty());
  emit rendered();
}

void TF_pole::LayOutGrid(QTableWidget* grid, const ProtocolTable& table) {
  // Deletes the previous box's items; new ones are made below for every cell.
  grid->clearContents();
  grid->setColumnCount(table.ColumnCount());
  QStringList header;
  for (const std::string& h : table.header) header << FromCp1251(h);
  grid->setHorizontalHeaderLabels(header);
  // The table's widths (up to 380 pixels) are wider than the grid: scaled in proportion to fit
  // beside the vertical scroll bar, "№" never narrower than two-digit attempt numbers need. The
  // student can still widen a column with the mouse.
  const int columns = table.ColumnCount();
  int total = 0;
  for (int c = 0; c < columns; ++c) total += table.columnWidths[c];
  const int room =
      grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width();
  // Example: widths {40, 200, 140} (total 380), room 300, first 30. rest is 340, widths[1] =
  // 200·270/340 = 158 and widths[2] = 140·270/340 = 111. That uses 299 px, so the loop below adds
  // 1 to widths[2].
  if (columns > 1 && total > room) {
    QHeaderView* header = grid->horizontalHeader();
    const int first = std::max(header->sectionSizeHint(0),
                               grid->fontMetrics().horizontalAdvance(QStringLiteral("99")) + 8);
    const int rest = total - table.columnWidths[0];
    std::vector<int> widths(columns, first);
    int used = first;
    for (int c = 1; c < columns; ++c) {
      widths[c] = table.columnWidths[c] * (room - first) / rest;
      used += widths[c];
    }
    // Integer division leaves fewer pixels than there are columns; one each goes to the columns
    // from the last leftward until room is filled.
    for (int c = columns - 1; c > 0 && used < room; --c, ++used) ++widths[c];  // the pixels left
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, widths[c]);
  } else {
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, table.columnWidths[c]);
  }
  // Every cell gets an item, so FillGrid only sets texts; it skips any missing item.
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int c = 0; c < columns; ++c) grid->setItem(row, c, new QTableWidgetItem);
  // A new box starts at the top left, whatever the previous one's grid was scrolled to.
  grid->scrollToTop();
  grid->horizontalScrollBar()->setValue(0);
}

// Grid row r shows attempt r + 1; attempts past the 29th are kept in the table only.
void TF_pole::FillGrid(QTableWidget* grid, const ProtocolTable& table) {
  // The min guards against a table with more columns than the grid was laid out for.
  const int columns = std::min(grid->columnCount(), table.ColumnCount());
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int c = 0; c < columns; ++c)
      if (QTableWidgetItem* item = grid->item(row, c)) {
        const QString text = FromCp1251(table.Cell(c, row + 1));
        if (item->text() != text) item->setText(text);
      }
}

bool TF_pole::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  for (int i = 0; i < 5; ++i) {
    if (watched != edits_[i]) continue;
    const int pressed = static_cast<QKeyEvent*>(e)->key();
    std::optional<Key> key;
    for (const auto& k : kKeys)
      if (k.qtKey == pressed) key = k.key;
    // Returning false lets the edit field handle the key itself.
    if (!key) return false;
    const Reaction r = state_.KeyPressed(static_cast<Edit>(i), *key);
    Apply(r);
    // The key is consumed only when the state says it handled it.
    return r.keyHandled;
  }
  return QWidget::eventFilter(watched, e);
}

namespace {

// A file name has room for 255 bytes (a Russian letter takes two). The dialog greys out its
// button for a longer name without a word; a line under the name says why, as it is typed.
void ExplainLongNames(QFileDialog& dialog) {
  // This edit exists only in Qt's own widget dialog.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!name || !grid) return;  // the desktop's own dialog: it says so itself
  auto* why = new QLabel(&dialog);
  why->setObjectName(QStringLiteral("nameTooLong"));
  why->setWordWrap(true);
  why->hide();
  grid->addWidget(why, grid->rowCount(), 0, 1, grid->columnCount());
  auto update = [&dialog, why](const QString& typed) {
    const QString extension = dialog.selectedNameFilter() == kFilterPro
                                  ? QString::fromStdString(kCheckProtocolExtension)
                                  : QString::fromStdString(kTestProtocolExtension);
    // Counts bytes in the file system's encoding with the extension appended; under UTF-8, 128
    // Russian letters alone make 256 bytes, already over the limit.
    const qsizetype bytes = QFile::encodeName(QFileInfo(typed).fileName() + extension).size();
    constexpr qsizetype kNameMax = 255;
    why->setText(QStringLiteral("Имя слишком длинное: в имени файла вместе с «%1» помещается "
                                "не больше %2 байт (русская буква — два байта), а здесь %3. "
                                "Сократите имя.")
                     .arg(extension)
                     .arg(kNameMax)
                     .arg(bytes));
    why->setVisible(bytes > kNameMax);
  };
  QObject::connect(name, &QLineEdit::textChanged, why, update);
  // Changing the type changes the extension, so the count is redone for the current name.
  QObject::connect(&dialog, &QFileDialog::filterSelected, why,
                   [name, update] { update(name->text()); });
}

}  // namespace

// Save: the toolkit's dialog with the two protocol types; the type's extension is appended to
// the name as typed; replacing an existing file is asked first.
void TF_pole::SaveDialog() {
  // Restored at the end, whatever the dialog or the save did to the current directory.
  const QString cwd = QDir::currentPath();
  auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Запись протокола"));
  dialog->setObjectName("SaveDialog1");
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);  // asked below, on the final name
  dialog->setNameFilters({kFilterTes, kFilterPro});
  // The .tes type is offered until the student has chosen a type once.
  dialog->selectNameFilter(lastFilter_.isEmpty() ? kFilterTes : lastFilter_);
  ExplainLongNames(*dialog);
  SpeakRussian(*dialog);
  // The results are read before CloseFileDialog takes the dialog away.
  const bool accepted = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString selectedFilter = dialog->selectedNameFilter();
  const QString selected = accepted ? dialog->selectedFiles().first() : QString();
  // Qt's history of the dialog is written by the writer, not here.
  CloseFileDialog(std::move(dialog), Writer());
  // Runs whether the dialog was accepted or not.
  state_.SaveDialogClosed();
  Render();
  if (accepted) {
    lastFilter_ = selectedFilter;
    const ProtocolKind kind =
        lastFilter_ == kFilterPro ? ProtocolKind::Checking : ProtocolKind::Testing;
    const std::filesystem::path chosen = ToPath(selected);
    // The name with the type's extension appended, which is the file the overwrite question
    // checks.
    const QString target = QFile::decodeName(ProtocolFileName(chosen, kind).c_str());
    bool write = true;
    if (QFileInfo::exists(target)) {
      write = QMessageBox::question(this, QStringLiteral("Ворнакс"),
                                    QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                                        .arg(QDir::toNativeSeparators(target)),
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    }
    if (write) {
      const SaveResult result = SaveOffThread(kind, chosen);
      if (!result.ok)
        QMessageBox::critical(this, QStringLiteral("Ворнакс"),
                              QStringLiteral("Протокол не записан.\n%1")
                                  .arg(QString::fromLocal8Bit(result.Message().c_str())));
    }
  }
  QDir::setCurrent(cwd);
}

// The protocol's bytes are taken now; the writer's thread writes and syncs them. The hourglass
// stays up until it answers, while the window goes on painting and answering (a local event
// loop: no disk wait on this thread).
SaveResult TF_pole::SaveOffThread(ProtocolKind kind, const std::filesystem::path& chosen) {
  // Blocks another Save in Press while the local loop below still delivers clicks.
  savingNow_ = true;
  setCursor(Qt::WaitCursor);
  QEventLoop wait;
  std::optional<SaveResult> answer;
  // The callback may run on another thread. The queued invokeMethod brings the answer to this
  // object's thread. Capturing wait and answer by reference holds only because this function does
  // not return before answer is set.
  Writer().Replace(ProtocolFileName(chosen, kind), state_.ProtocolFileText(kind),
                   [this, &wait, &answer](const SaveResult& r) {
                     QMetaObject::invokeMethod(
                         this,
                         [&wait, &answer, r] {
                           answer = r;
                           wait.quit();
                         },
                         Qt::QueuedConnection);
                   });
  while (!answer) wait.exec();
  unsetCursor();
  savingNow_ = false;
  return *answer;
}

}  // namespace vornax

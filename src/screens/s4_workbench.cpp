#include "s4_workbench.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include "assets.h"
#include "sound.h"
#include "widgets.h"

namespace vornax {

namespace {

const QString kFilterTes = QStringLiteral("протокол тестирования (*.tes)");
const QString kFilterPro = QStringLiteral("протокол проверки гипотезы (*.pro)");

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

QColor ToColor(FieldColor c) {
  switch (c) {
    case FieldColor::Maroon:
      return QColor(128, 0, 0);
    case FieldColor::Blue:
      return QColor(0, 0, 255);
    case FieldColor::Black:
      return QColor(0, 0, 0);
  }
  return QColor(0, 0, 0);
}

}  // namespace

TF_pole::TF_pole(const AssetLocator& assets, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), assets_(assets) {
  setObjectName("F_pole");
  setWindowTitle(QStringLiteral("Ворнакс"));
  setFixedSize(792, 542);
  setFont(ArialPx(16));
  Pictures pictures(assets);
  auto image = [&](const QString& name, const QRect& r, const char* file, bool hand = true) {
    return new ImageControl(this, name, r, pictures.Load(QString::fromLatin1(file)), hand);
  };
  auto label = [&](const QString& name, const QRect& r, const QString& text, int px,
                   const QColor& color) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setFont(ArialPx(px, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setGeometry(r);
    return l;
  };

  image("I_pole", rect(), "pole_86.jpg", false);
  L_kod = label("L_kod", {692, 5, 60, 24}, {}, 21, kWhite);

  // Tabs: clicking either image of the current mode's pair switches to the other mode.
  auto* tTestir = image("I_testir", {0, 0, 205, 32}, "b3_tp_01.jpg");
  auto* tTestirNe = image("I_testir_neakt", {0, 0, 205, 32}, "b3_tp_02.jpg");
  auto* tProver = image("I_prover", {206, 0, 310, 32}, "b3_tp_03.jpg");
  auto* tProverNe = image("I_prover_neakt", {206, 0, 310, 32}, "b3_tp_04.jpg");
  controls_[Control::I_testir] = tTestir;
  controls_[Control::I_testir_neakt] = tTestirNe;
  controls_[Control::I_prover] = tProver;
  controls_[Control::I_prover_neakt] = tProverNe;
  for (ImageControl* tab : {tTestirNe, tProver})
    connect(tab, &ImageControl::clicked, this, [this] { Apply(state_.I_testir_neaktClick()); });
  for (ImageControl* tab : {tTestir, tProverNe})
    connect(tab, &ImageControl::clicked, this, [this] { Apply(state_.I_prover_neaktClick()); });

  const QString inName[] = {"1", "2", "3"};
  for (int k = 0; k < 3; ++k) {
    const int top = 56 + 72 * k;
    captions_[k] = label("L_int" + inName[k], {20, top, 90, 22},
                         QStringLiteral("Вход %1").arg(k + 1), 16, kWhite);
    controls_[static_cast<Control>(static_cast<int>(Control::L_int1_ne) + k)] =
        label(QStringLiteral("L_int%1_ne").arg(k + 1), {112, top, 120, 22},
              QStringLiteral("не понимаю"), 16, kRed);
    auto* e = new QLineEdit(this);
    e->setObjectName("E_int" + inName[k]);
    e->setGeometry(20, top + 24, 330, 30);
    edits_[k] = e;
  }
  for (int k = 0; k < 2; ++k) {
    const int top = 56 + 64 * k;
    const QString n = QString::number(k + 1);
    captions_[3 + k] = label("L_out" + n, {710, top, 80, 22}, "Выход " + n, 16, kWhite);
    const QRect at(574, top, 120, 22);
    controls_[k ? Control::L_nmog_out2 : Control::L_nmog_out1] =
        label("L_nmog_out" + n, at, QStringLiteral("не могу"), 16, kRed);
    controls_[k ? Control::L_out2_da : Control::L_out1_da] =
        label("L_out" + n + "_da", at, QStringLiteral("верно"), 16, kRed);
    controls_[k ? Control::L_out2_ne : Control::L_out1_ne] =
        label("L_out" + n + "_ne", at, QStringLiteral("неверно"), 16, kRed);
    auto* e = new QLineEdit(this);
    e->setObjectName("E_out" + n);
    e->setGeometry(470, k ? 141 : 80, 310, 30);
    edits_[3 + k] = e;
  }
  for (int i = 0; i < 5; ++i) {
    QLineEdit* e = edits_[i];
    e->setFont(ArialPx(19));
    e->setFocusPolicy(Qt::ClickFocus);  // Tab skips the edit fields
    e->setValidator(new Cp1251Validator(e));
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      if (!state_.SetText(static_cast<Edit>(i), ToCp1251(text))) Render();
    });
  }

  // The box and the broom, one of four shown by phase, each with its callout.
  const QRect boxAt(368, 80, 80, 160);
  auto* jachik = image("I_jachik", boxAt, "b3_kn_01.jpg");
  controls_[Control::I_jachik] = jachik;
  controls_[Control::I_jachik_vkl] = image("I_jachik_vkl", boxAt, "b3_kn_02.jpg");
  auto* metla = image("I_metla", boxAt, "b3_kn_03.jpg");
  controls_[Control::I_metla] = metla;
  controls_[Control::I_metla_vkl] = image("I_metla_vkl", boxAt, "b3_kn_04.jpg");
  connect(jachik, &ImageControl::clicked, this, [this] { Apply(state_.I_jachikClick()); });
  connect(metla, &ImageControl::clicked, this, [this] { Apply(state_.I_metlaClick()); });
  controls_[Control::I_vunoska_jachik] =
      image("I_vunoska_jachik", {280, 48, 240, 32}, "b3_vn_01.jpg", false);
  controls_[Control::I_vunoska_jachik_vkl] =
      image("I_vunoska_jachik_vkl", {280, 48, 240, 32}, "b3_vn_02.jpg", false);
  controls_[Control::I_vunoska_metla] =
      image("I_vunoska_metla", {280, 48, 240, 32}, "b3_vn_03.jpg", false);
  controls_[Control::I_vunoska_metla_vkl] =
      image("I_vunoska_metla_vkl", {296, 48, 240, 32}, "b3_vn_04.jpg", false);

  // Protocols: the show / hide bars and the two grids.
  auto* lab2Tes = image("I_lab2_protes", {0, 272, 360, 32}, "b3_p1_02.jpg");
  auto* lab1Tes = image("I_lab1_protes", {0, 272, 360, 32}, "b3_p1_01.jpg");
  auto* lab2Pro = image("I_lab2_propro", {360, 272, 430, 32}, "b3_p2_02.jpg");
  auto* lab1Pro = image("I_lab1_propro", {360, 272, 430, 32}, "b3_p2_01.jpg");
  controls_[Control::I_lab2_protes] = lab2Tes;
  controls_[Control::I_lab1_protes] = lab1Tes;
  controls_[Control::I_lab2_propro] = lab2Pro;
  controls_[Control::I_lab1_propro] = lab1Pro;
  connect(lab2Tes, &ImageControl::clicked, this, [this] { Apply(state_.I_lab2_protesClick()); });
  connect(lab1Tes, &ImageControl::clicked, this, [this] {
    state_.I_lab1_protesClick();
    Render();
  });
  connect(lab2Pro, &ImageControl::clicked, this, [this] { Apply(state_.I_lab2_proproClick()); });
  connect(lab1Pro, &ImageControl::clicked, this, [this] {
    state_.I_lab1_proproClick();
    Render();
  });
  auto grid = [this](const QString& name, const QRect& r) {
    auto* g = new QTableWidget(ProtocolTable::kGridRows - 1, 0, this);
    g->setObjectName(name);
    g->setGeometry(r);
    g->setFont(ArialPx(13));
    g->horizontalHeader()->setFont(ArialPx(13, true));
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setHighlightSections(false);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setStyleSheet("QTableWidget { background: white; color: black; gridline-color: #a0a0a0; }");
    return g;
  };
  SG_testir = grid("SG_testir", {16, 312, 337, 177});
  SG_prover = grid("SG_prover", {392, 312, 337, 177});
  controls_[Control::SG_testir] = SG_testir;
  controls_[Control::SG_prover] = SG_prover;

  // Marks of hypothesis mode.
  struct MarkImages {
    Mark mark;
    Control clear, set;
    const char *clearName, *setName, *clearFile, *setFile;
    QRect at;
  } marks[] = {
      {Mark::Nmog,
       Control::I_pg_nmg_1,
       Control::I_pg_nmg_2,
       "I_pg_nmg_1",
       "I_pg_nmg_2",
       "b3_nmg_1.jpg",
       "b3_nmg_2.jpg",
       {472, 200, 65, 25}},
      {Mark::Ne1,
       Control::I_pg_np1_1,
       Control::I_pg_np1_2,
       "I_pg_np1_1",
       "I_pg_np1_2",
       "b3_np1_1.jpg",
       "b3_np1_2.jpg",
       {568, 181, 145, 25}},
      {Mark::Ne2,
       Control::I_pg_np2_1,
       Control::I_pg_np2_2,
       "I_pg_np2_1",
       "I_pg_np2_2",
       "b3_np2_1.jpg",
       "b3_np2_2.jpg",
       {568, 213, 145, 25}},
      {Mark::Ne3,
       Control::I_pg_np3_1,
       Control::I_pg_np3_2,
       "I_pg_np3_1",
       "I_pg_np3_2",
       "b3_np3_1.jpg",
       "b3_np3_2.jpg",
       {568, 245, 145, 25}},
  };
  for (const MarkImages& m : marks) {
    auto* clear = image(m.clearName, m.at, m.clearFile);
    auto* set = image(m.setName, m.at, m.setFile);
    controls_[m.clear] = clear;
    controls_[m.set] = set;
    const Mark mark = m.mark;
    connect(clear, &ImageControl::clicked, this, [this, mark] {
      state_.I_pg_1Click(mark);
      Render();
    });
    connect(set, &ImageControl::clicked, this, [this, mark] {
      state_.I_pg_2Click(mark);
      Render();
    });
  }

  // The bottom row: save, print, new box, exit.
  I_zp_2 = image("I_zp_2", {0, 510, 259, 32}, "b3_zp_02.jpg");
  I_zp_1 = image("I_zp_1", {0, 510, 259, 32}, "b3_zp_01.jpg");
  I_pp_2 = image("I_pp_2", {259, 510, 259, 32}, "b3_pp_02.jpg");
  I_pp_1 = image("I_pp_1", {259, 510, 259, 32}, "b3_pp_01.jpg");
  I_nb_1 = image("I_nb_1", {518, 510, 174, 32}, "b3_nb_01.jpg");
  I_exit2 = image("I_exit2", {691, 510, 100, 32}, "b3_ex_02.jpg");
  I_exit1 = image("I_exit1", {691, 510, 100, 32}, "b3_ex_01.jpg");
  for (ImageControl* hidden : {I_zp_1, I_pp_1, I_exit1}) hidden->hide();
  connect(I_zp_2, &ImageControl::clicked, this, &TF_pole::I_zp_2Click);
  connect(I_pp_2, &ImageControl::clicked, this, [this] {
    Apply(state_.I_pp_2Click());
    I_pp_2->hide();
    I_pp_1->show();
    emit printRequested();
  });
  connect(I_nb_1, &ImageControl::clicked, this, [this] {
    Apply(state_.I_nb_1Click());
    Timer1->stop();
    Timer2->stop();
    confirm_->Close();
    I_exit1->hide();
    I_exit2->show();
    hide();
    emit backToSelection();
  });
  connect(I_exit2, &ImageControl::clicked, this, &TF_pole::I_exit2Click);

  confirm_ = new ExitConfirmation(this, pictures, {425, 304});
  connect(confirm_, &ExitConfirmation::confirmed, this, &TF_pole::exitConfirmed);
  connect(confirm_, &ExitConfirmation::closed, this, [this] {
    I_exit1->hide();
    I_exit2->show();
  });

  sound_ = new ScreenSound(assets, "MP_pole_wav", this);
  Timer1 = new QTimer(this);
  Timer2 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer2->setObjectName("Timer2");
  for (QTimer* t : {Timer1, Timer2}) {
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 100 ms early
    t->setInterval(WorkbenchState::kCycleMs);
  }
  connect(Timer1, &QTimer::timeout, this, [this] { Apply(state_.Timer1Timer()); });
  connect(Timer2, &QTimer::timeout, this, [this] { Apply(state_.Timer2Timer()); });

  Render();
  pictures.Report(this);
}

void TF_pole::PrintWindowClosed() {
  I_pp_1->hide();
  I_pp_2->show();
}

void TF_pole::SetCycleInterval(int ms) {
  Timer1->setInterval(ms);
  Timer2->setInterval(ms);
}

int TF_pole::CycleInterval() const {
  return Timer1->interval();
}

void TF_pole::Enter(const QString& code, const QString& soundSwitch) {
  const std::optional<Reaction> r =
      state_.FormActivate(code.toStdString(), soundSwitch.toStdString());
  if (!r) return;
  setWindowTitle(QStringLiteral("Ворнакс — ящик %1").arg(code));
  LayOutGrid(SG_testir, state_.TestProtocol());
  LayOutGrid(SG_prover, state_.CheckProtocol());
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
  Apply(*r);
}

void TF_pole::Apply(const Reaction& r) {
  if (r.stopTimers) {
    Timer1->stop();
    Timer2->stop();
  }
  if (r.stopSound) sound_->Stop();
  for (const SoundRequest& s : r.sounds)
    if (s.play) sound_->PlayAlways(QString::fromStdString(s.file));
  if (r.startTimer) (*r.startTimer == Timer::Timer1 ? Timer1 : Timer2)->start();
  Render();
  if (r.focus) edits_[static_cast<int>(*r.focus)]->setFocus();
}

void TF_pole::Render() {
  L_kod->setText(QString::fromStdString(state_.CurrentCode()));
  for (const auto& [control, widget] : controls_) widget->setVisible(state_.Shown(control));
  for (int i = 0; i < 5; ++i) {
    const FieldView& f = state_.Field(static_cast<Edit>(i));
    QLineEdit* e = edits_[i];
    const QString text = FromCp1251(f.text);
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
  emit rendered();
}

void TF_pole::LayOutGrid(QTableWidget* grid, const ProtocolTable& table) {
  grid->clearContents();
  grid->setColumnCount(table.ColumnCount());
  QStringList header;
  for (const std::string& h : table.header) header << FromCp1251(h);
  grid->setHorizontalHeaderLabels(header);
  for (int c = 0; c < table.ColumnCount(); ++c) grid->setColumnWidth(c, table.columnWidths[c]);
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int c = 0; c < table.ColumnCount(); ++c) grid->setItem(row, c, new QTableWidgetItem);
}

// Grid row r shows attempt r + 1; attempts past the 29th are kept in the table only.
void TF_pole::FillGrid(QTableWidget* grid, const ProtocolTable& table) {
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
    std::optional<Key> key;
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        key = Key::Enter;
        break;
      case Qt::Key_Up:
        key = Key::Up;
        break;
      case Qt::Key_Down:
        key = Key::Down;
        break;
      case Qt::Key_Delete:
        key = Key::Delete;
        break;
      default:
        break;
    }
    if (!key) return false;
    const Reaction r = state_.KeyPressed(static_cast<Edit>(i), *key);
    Apply(r);
    return r.keyHandled;
  }
  return QWidget::eventFilter(watched, e);
}

void TF_pole::I_exit2Click() {
  Apply(state_.I_exit2Click());  // the hypothesis grid hides: the panel lies over it
  confirm_->Open();              // first: it takes the focus from I_exit2 and gives it back
  I_exit2->hide();
  I_exit1->show();
}

// Save: the toolkit's dialog with the two protocol types; the type's extension is appended to
// the name as typed; replacing an existing file is asked first.
void TF_pole::I_zp_2Click() {
  const QString cwd = QDir::currentPath();
  Apply(state_.I_zp_2Click());
  QFileDialog dialog(this, QStringLiteral("Запись протокола"));
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, on the final name
  dialog.setNameFilters({kFilterTes, kFilterPro});
  dialog.selectNameFilter(lastFilter_.isEmpty() ? kFilterTes : lastFilter_);
  I_zp_2->hide();
  I_zp_1->show();
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  I_zp_1->hide();
  I_zp_2->show();
  if (accepted) {
    lastFilter_ = dialog.selectedNameFilter();
    const ProtocolKind kind =
        lastFilter_ == kFilterPro ? ProtocolKind::Checking : ProtocolKind::Testing;
    const std::filesystem::path chosen(
        QFile::encodeName(dialog.selectedFiles().first()).toStdString());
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
      setCursor(Qt::WaitCursor);
      const SaveResult result = state_.SaveProtocol(kind, chosen);
      unsetCursor();
      if (!result.ok)
        QMessageBox::critical(this, QStringLiteral("Ворнакс"),
                              QStringLiteral("Протокол не записан.\n%1")
                                  .arg(QString::fromLocal8Bit(result.Message().c_str())));
    }
  }
  QDir::setCurrent(cwd);
}

}  // namespace vornax

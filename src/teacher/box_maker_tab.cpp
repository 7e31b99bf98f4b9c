/*
 * Gives the teacher a form for making a box: name, shape, code, file name, and a rule made in one
 * of four ways, one TC_sposob page each (table, chain, ready pattern, Lua). Every edit ends in
 * Changed, which bumps generation_, disables saving and restarts a half-second timer. Check then
 * builds a MadeBox with Form and checks its text on queue_, and ShowCheck takes a result only
 * while its generation still matches. Try, Save, OpenFile and RefreshTakenCodes likewise run on
 * queue_ and apply their result in a callback. Fill loads a box with filling_ set, so the handlers
 * it fires stay quiet until its closing Changed.
 */
#include "teacher/box_maker_tab.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "boxes/catalogue.h"
#include "screens/russian.h"
#include "screens/settings_writer.h"
#include "screens/work_queue.h"
#include "storage/disk_writer.h"

namespace vornax {

namespace {

constexpr int kCheckPauseMs = 500;  // the check runs after typing has paused this long
constexpr int kTriedTasks = 5;      // task draws shown by "Попробовать"

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
std::string S(const QString& s) {
  return s.toStdString();
}
// Paths go through QFile's file-name encoding, so the bytes match what Qt itself uses to open the
// same name.
std::filesystem::path ToPath(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}
QString FromPath(const std::filesystem::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// The helpers a box's Lua may call, for the list beside the editor.
const char* const kHelpers[] = {
    "reverse(s) — слово задом наперёд",
    "upper(s), lower(s) — большими, маленькими буквами",
    "length(s) — длина в буквах",
    "sub(s, i, j) — буквы с i-й по j-ю",
    "number(s) — целое число или nil",
    "ne_ponimayu(k) — «не понимаю» на входе k",
    "ne_mogu(k) — «не могу» на выходе k",
    "box(код, …) — выходы встроенного ящика",
    "chain(код, код, …) — цепочка встроенных ящиков",
    "lookup{ [\"кот\"] = \"cat\" } — ответ по таблице",
    "random(n) — число от 1 до n (в tasks)",
    "random_number(a, b) — число от a до b (в tasks)",
    "random_word(n) — случайное слово (в tasks)",
};

// A label for `widget`, its buddy, and the accessible name both carry.
QLabel* Buddy(const QString& text, QWidget* widget, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(widget);
  // The accessible name is the label without its mnemonic '&' and its trailing colon: "Наз&вание:"
  // gives "Название".
  QString name = text;
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  widget->setAccessibleName(name);
  return label;
}

// The object name lets the button be found by name; autoDefault is off so that a focused button
// never becomes the default that Enter presses.
QPushButton* Button(const QString& text, const char* object, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(object));
  QString name = text;
  name.remove(QLatin1Char('&'));
  b->setAccessibleName(name);
  b->setAutoDefault(false);
  return b;
}

// A strip at the editor's left edge; the editor sets its width and does its painting, so the strip
// holds no state of its own.
class LineMargin : public QWidget {
 public:
  explicit LineMargin(LuaEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->LineNumberWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

 private:
  LuaEditor* editor_;
};

}  // namespace

// --- the Lua editor --------------------------------------------------------------------------

LuaEditor::LuaEditor(QWidget* parent) : QPlainTextEdit(parent), margin_(new LineMargin(this)) {
  // No wrapping keeps one text block per line, which is what the margin numbers.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
  setTabChangesFocus(true);  // Tab leaves the editor; the teacher indents with spaces
  // The margin widens as the line count gains a digit, for example from 99 lines to 100.
  connect(this, &QPlainTextEdit::blockCountChanged, this,
          [this] { setViewportMargins(LineNumberWidth(), 0, 0, 0); });
  // A scroll (dy not 0) moves the numbers with the text; any other update repaints just the strip
  // beside the changed rectangle.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy)
      margin_->scroll(0, dy);
    else
      margin_->update(0, rect.y(), margin_->width(), rect.height());
  });
  // The first margin is set here, because blockCountChanged fires only once the count changes.
  setViewportMargins(LineNumberWidth(), 0, 0, 0);
}

int LuaEditor::LineNumberWidth() const {
  int digits = 1;
  // Counts the digits of the line count, with room for at least two. For 150 lines, n goes 150,
  // 15, 1, so digits = 3 and the width is 8 plus three widths of '9'; for 5 lines it is 8 plus
  // two.
  for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void LuaEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect r = contentsRect();
  // The margin covers the left of the contents rect, over the space set aside by
  // setViewportMargins.
  margin_->setGeometry(QRect(r.left(), r.top(), LineNumberWidth(), r.height()));
}

void LuaEditor::PaintLineNumbers(QPaintEvent* event) {
  QPainter painter(margin_);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  QTextBlock block = firstVisibleBlock();
  // The first visible block's top comes in viewport coordinates, so the numbers line up with the
  // text while it scrolls.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  // Stops once a block starts below the area to repaint; each number is right-aligned with 4 px to
  // spare.
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    const int line = block.blockNumber() + 1;
    // The marked line's number is drawn in red, the others in the placeholder colour.
    painter.setPen(line == marked_ ? QColor(176, 0, 0)
                                   : palette().color(QPalette::PlaceholderText));
    painter.drawText(0, top, margin_->width() - 4, height, Qt::AlignRight, QString::number(line));
    block = block.next();
    top += height;
  }
}

void LuaEditor::MarkLine(int line) {
  marked_ = line;
  QList<QTextEdit::ExtraSelection> marks;
  // `line` counts from 1. With 0 or a line past the end, the list stays empty and any earlier
  // highlight is removed.
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (line > 0 && block.isValid()) {
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(QColor(255, 224, 224));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = QTextCursor(block);
    marks << mark;
  }
  setExtraSelections(marks);
  // Repaints the margin so the red number follows the new mark.
  margin_->update();
}

// --- the tab ---------------------------------------------------------------------------------

BoxMakerTab::BoxMakerTab(const std::optional<QString>& classFolder, const QString& userDataDir,
                         QWidget* parent)
    : QWidget(parent),
      classFolder_(classFolder),
      userDataDir_(userDataDir),
      queue_(new WorkQueue(this)),
      pause_(new QTimer(this)) {
  setObjectName(QStringLiteral("F_novyj_jachik"));
  setAccessibleName(QStringLiteral("Новый ящик"));
  pause_->setSingleShot(true);
  pause_->setInterval(kCheckPauseMs);
  connect(pause_, &QTimer::timeout, this, &BoxMakerTab::Check);
  // Build must come first, since both calls below read and set its widgets. ShapeChanged picks a
  // first code while takenCodes_ is still empty; when the refresh returns, recode = true picks
  // again if that code is taken.
  Build();
  RefreshTakenCodes(true);
  ShapeChanged();
}

BoxMakerTab::~BoxMakerTab() {
  delete queue_;  // waits for a call under way; its result goes nowhere
  queue_ = nullptr;
}

void BoxMakerTab::Build() {
  auto* layout = new QVBoxLayout(this);

  // The box: its name, shape and file.
  auto* about = new QGroupBox(QStringLiteral("Ящик"), this);
  auto* form = new QGridLayout(about);
  E_name = new QLineEdit(about);
  E_name->setObjectName(QStringLiteral("E_name"));
  E_opisanie = new QLineEdit(about);
  E_opisanie->setObjectName(QStringLiteral("E_opisanie"));
  SE_vhody = new QSpinBox(about);
  SE_vhody->setObjectName(QStringLiteral("SE_vhody"));
  // These ranges bound the rest of the form: at most three try fields and at most five table
  // columns.
  SE_vhody->setRange(1, 3);
  SE_vyhody = new QSpinBox(about);
  SE_vyhody->setObjectName(QStringLiteral("SE_vyhody"));
  SE_vyhody->setRange(1, 2);
  SE_uroven = new QSpinBox(about);
  SE_uroven->setObjectName(QStringLiteral("SE_uroven"));
  SE_uroven->setRange(1, 3);
  E_kod = new QLineEdit(about);
  E_kod->setObjectName(QStringLiteral("E_kod"));
  E_kod->setMaxLength(5);
  E_fajl = new QLineEdit(about);
  E_fajl->setObjectName(QStringLiteral("E_fajl"));
  form->addWidget(Buddy(QStringLiteral("Наз&вание:"), E_name, about), 0, 0);
  form->addWidget(E_name, 0, 1, 1, 5);
  form->addWidget(Buddy(QStringLiteral("Оп&исание:"), E_opisanie, about), 1, 0);
  form->addWidget(E_opisanie, 1, 1, 1, 5);
  form->addWidget(Buddy(QStringLiteral("В&ходов:"), SE_vhody, about), 2, 0);
  form->addWidget(SE_vhody, 2, 1);
  form->addWidget(Buddy(QStringLiteral("В&ыходов:"), SE_vyhody, about), 2, 2);
  form->addWidget(SE_vyhody, 2, 3);
  form->addWidget(Buddy(QStringLiteral("Уров&ень:"), SE_uroven, about), 2, 4);
  form->addWidget(SE_uroven, 2, 5);
  form->addWidget(Buddy(QStringLiteral("Код я&щика:"), E_kod, about), 3, 0);
  form->addWidget(E_kod, 3, 1);
  form->addWidget(Buddy(QStringLiteral("&Файл:"), E_fajl, about), 3, 2);
  form->addWidget(E_fajl, 3, 3, 1, 3);
  layout->addWidget(about);

  // The rule, one page a way.
  TC_sposob = new QTabWidget(this);
  TC_sposob->setObjectName(QStringLiteral("TC_sposob"));
  TC_sposob->setAccessibleName(QStringLiteral("Правило ящика"));

  auto* table = new QWidget(TC_sposob);
  auto* tableLayout = new QVBoxLayout(table);
  // The column count set here is replaced at once by TableShape, which follows the spin boxes.
  SG_tablica = new QTableWidget(4, 2, table);
  SG_tablica->setObjectName(QStringLiteral("SG_tablica"));
  // With Tab navigation off, Tab leaves the table instead of moving between cells.
  SG_tablica->setTabKeyNavigation(false);
  auto* tableLabel = Buddy(QStringLiteral("Табли&ца: входы → выходы; на всё другое ящик скажет "
                                          "«не понимаю»"),
                           SG_tablica, table);
  // Set after Buddy, which had given the whole long label text as the accessible name.
  SG_tablica->setAccessibleName(QStringLiteral("Таблица ящика"));
  tableLayout->addWidget(tableLabel);
  tableLayout->addWidget(SG_tablica);
  auto* rowButtons = new QHBoxLayout;
  auto* addRow = Button(QStringLiteral("Добавить строку"), "B_dobavit_stroku", table);
  auto* dropRow = Button(QStringLiteral("Удалить строку"), "B_udalit_stroku", table);
  rowButtons->addWidget(addRow);
  rowButtons->addWidget(dropRow);
  rowButtons->addStretch();
  tableLayout->addLayout(rowButtons);
  TC_sposob->addTab(table, QStringLiteral("Таблица"));

  auto* chain = new QWidget(TC_sposob);
  auto* chainLayout = new QGridLayout(chain);
  CB_jachik = new QComboBox(chain);
  CB_jachik->setObjectName(QStringLiteral("CB_jachik"));
  // Editable, so a code outside AllCodes can be typed; AddToChain reads the typed text, not the
  // selected item.
  CB_jachik->setEditable(true);
  for (const std::string& code : AllCodes()) CB_jachik->addItem(Q(code));
  auto* addLink = Button(QStringLiteral("Добавить в цепочку"), "B_v_cepochku", chain);
  LB_cepochka = new QListWidget(chain);
  LB_cepochka->setObjectName(QStringLiteral("LB_cepochka"));
  auto* dropLink = Button(QStringLiteral("Убрать последний"), "B_ubrat_poslednij", chain);
  L_cepochka = new QLabel(chain);
  L_cepochka->setObjectName(QStringLiteral("L_cepochka"));
  L_cepochka->setWordWrap(true);
  L_cepochka->setAccessibleName(QStringLiteral("Цепочка: почему ящик не встал"));
  chainLayout->addWidget(Buddy(QStringLiteral("&Ящик:"), CB_jachik, chain), 0, 0);
  chainLayout->addWidget(CB_jachik, 0, 1);
  chainLayout->addWidget(addLink, 0, 2);
  chainLayout->addWidget(Buddy(QStringLiteral("Цепо&чка по порядку:"), LB_cepochka, chain), 1, 0);
  chainLayout->addWidget(LB_cepochka, 1, 1);
  chainLayout->addWidget(dropLink, 1, 2, Qt::AlignTop);
  chainLayout->addWidget(L_cepochka, 2, 0, 1, 3);
  TC_sposob->addTab(chain, QStringLiteral("Цепочка"));

  auto* pattern = new QWidget(TC_sposob);
  auto* patternLayout = new QGridLayout(pattern);
  CB_obrazec = new QComboBox(pattern);
  CB_obrazec->setObjectName(QStringLiteral("CB_obrazec"));
  for (const BoxPattern& p : BoxPatterns())
    CB_obrazec->addItem(Q(p.title), QString::fromLatin1(p.id));
  L_obrazec = new QLabel(pattern);
  L_obrazec->setObjectName(QStringLiteral("L_obrazec"));
  L_obrazec->setWordWrap(true);
  patternLayout->addWidget(Buddy(QStringLiteral("&Готовое правило:"), CB_obrazec, pattern), 0, 0);
  patternLayout->addWidget(CB_obrazec, 0, 1);
  patternLayout->addWidget(L_obrazec, 1, 0, 1, 2);
  // Only two parameter fields exist; PatternChosen hides the ones a pattern does not use, and Form
  // reads at most two.
  for (int i = 0; i < 2; ++i) {
    E_param[i] = new QLineEdit(pattern);
    E_param[i]->setObjectName(QStringLiteral("E_param%1").arg(i + 1));
    L_param[i] = Buddy(QStringLiteral("Значение %1:").arg(i + 1), E_param[i], pattern);
    patternLayout->addWidget(L_param[i], 2 + i, 0);
    patternLayout->addWidget(E_param[i], 2 + i, 1);
  }
  patternLayout->setRowStretch(4, 1);
  TC_sposob->addTab(pattern, QStringLiteral("Готовое правило"));

  auto* lua = new QWidget(TC_sposob);
  auto* luaLayout = new QGridLayout(lua);
  M_lua = new LuaEditor(lua);
  M_lua->setObjectName(QStringLiteral("M_lua"));
  auto* helpers = new QListWidget(lua);
  helpers->setObjectName(QStringLiteral("LB_pomoshchniki"));
  for (const char* h : kHelpers) helpers->addItem(QString::fromUtf8(h));
  L_lua = new QLabel(lua);
  L_lua->setObjectName(QStringLiteral("L_lua"));
  L_lua->setWordWrap(true);
  L_lua->setAccessibleName(QStringLiteral("Ошибка в тексте"));
  luaLayout->addWidget(Buddy(QStringLiteral("Текст &Lua:"), M_lua, lua), 0, 0);
  luaLayout->addWidget(Buddy(QStringLiteral("По&мощники:"), helpers, lua), 0, 1);
  luaLayout->addWidget(M_lua, 1, 0);
  luaLayout->addWidget(helpers, 1, 1);
  luaLayout->addWidget(L_lua, 2, 0, 1, 2);
  luaLayout->setColumnStretch(0, 3);
  luaLayout->setColumnStretch(1, 2);
  TC_sposob->addTab(lua, QStringLiteral("Lua"));
  layout->addWidget(TC_sposob, 1);

  // The tasks of hypothesis checking.
  auto* tasks = new QHBoxLayout;
  CB_zadaniya = new QComboBox(this);
  CB_zadaniya->setObjectName(QStringLiteral("CB_zadaniya"));
  // Each item's data is a TaskWay, read back by Form and compared by Changed and the page handler.
  CB_zadaniya->addItem(QStringLiteral("Входы из таблицы"), int(TaskWay::TableInputs));
  CB_zadaniya->addItem(QStringLiteral("Списком"), int(TaskWay::Typed));
  CB_zadaniya->addItem(QStringLiteral("Придумывает правило"), int(TaskWay::Generator));
  M_zadaniya = new QPlainTextEdit(this);
  M_zadaniya->setObjectName(QStringLiteral("M_zadaniya"));
  M_zadaniya->setTabChangesFocus(true);
  M_zadaniya->setPlaceholderText(QStringLiteral("одно задание в строке, входы через «;»"));
  M_zadaniya->setMaximumHeight(80);
  tasks->addWidget(Buddy(QStringLiteral("З&адания:"), CB_zadaniya, this));
  tasks->addWidget(CB_zadaniya);
  tasks->addWidget(Buddy(QStringLiteral("Список задани&й:"), M_zadaniya, this));
  tasks->addWidget(M_zadaniya, 1);
  layout->addLayout(tasks);

  // Trying the box.
  auto* tryRow = new QHBoxLayout;
  // Three try fields, one per possible input; ShapeChanged enables only as many as the box has
  // inputs, and Enter in any of them tries the box.
  for (int k = 0; k < 3; ++k) {
    E_proba[k] = new QLineEdit(this);
    E_proba[k]->setObjectName(QStringLiteral("E_proba%1").arg(k + 1));
    tryRow->addWidget(Buddy(QStringLiteral("Вход &%1:").arg(k + 1), E_proba[k], this));
    tryRow->addWidget(E_proba[k]);
    connect(E_proba[k], &QLineEdit::returnPressed, this, &BoxMakerTab::Try);
  }
  B_poprobovat = Button(QStringLiteral("Попробоват&ь"), "B_poprobovat", this);
  tryRow->addWidget(B_poprobovat);
  layout->addLayout(tryRow);
  M_otvet = new QPlainTextEdit(this);
  M_otvet->setObjectName(QStringLiteral("M_otvet"));
  M_otvet->setReadOnly(true);
  M_otvet->setTabChangesFocus(true);
  M_otvet->setMaximumHeight(110);
  layout->addWidget(Buddy(QStringLiteral("Ответ ящика и задания:"), M_otvet, this));
  layout->addWidget(M_otvet);

  // The check, always in view, and saving.
  L_proverka = new QLabel(this);
  L_proverka->setObjectName(QStringLiteral("L_proverka"));
  L_proverka->setWordWrap(true);
  L_proverka->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  L_proverka->setFocusPolicy(Qt::StrongFocus);  // a screen reader's user can reach it by Tab
  L_proverka->setAccessibleName(QStringLiteral("Проверка ящика"));
  layout->addWidget(L_proverka);
  auto* saveRow = new QHBoxLayout;
  B_v_klass = Button(QStringLiteral("Сохранить в ящики к&ласса"), "B_v_klass", this);
  B_v_moi = Button(QStringLiteral("&Сохранить в мои ящики"), "B_v_moi", this);
  L_sohraneno = new QLabel(this);
  L_sohraneno->setObjectName(QStringLiteral("L_sohraneno"));
  L_sohraneno->setWordWrap(true);
  L_sohraneno->setAccessibleName(QStringLiteral("Сохранение"));
  // An existing box file: into the form when this tab made it, else as its Lua text. The
  // letters of the window are all taken: Ctrl+O opens it from the keyboard.
  B_otkryt = Button(QStringLiteral("Открыть файл ящика…"), "B_otkryt", this);
  B_otkryt->setToolTip(QStringLiteral("Ctrl+O"));
  auto* open =
      new QShortcut(QKeySequence::Open, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(open, &QShortcut::activated, B_otkryt, &QPushButton::click);
  connect(B_otkryt, &QPushButton::clicked, this, &BoxMakerTab::AskFileToOpen);
  saveRow->addWidget(B_v_klass);
  saveRow->addWidget(B_v_moi);
  saveRow->addWidget(B_otkryt);
  saveRow->addWidget(L_sohraneno, 1);
  layout->addLayout(saveRow);

  // Events, forwarded.
  connect(E_name, &QLineEdit::textChanged, this, &BoxMakerTab::NameChanged);
  connect(E_opisanie, &QLineEdit::textChanged, this, &BoxMakerTab::Changed);
  for (QSpinBox* s : {SE_vhody, SE_vyhody, SE_uroven})
    connect(s, &QSpinBox::valueChanged, this, &BoxMakerTab::ShapeChanged);
  connect(E_kod, &QLineEdit::textChanged, this, &BoxMakerTab::NameChanged);
  connect(E_fajl, &QLineEdit::textEdited, this, [this] {
    // textEdited fires only on the teacher's own typing, not on setText. Emptying the field makes
    // the file name follow the box name again; typing anything into it freezes the name.
    fileFollowsName_ = E_fajl->text().isEmpty();
    Changed();
  });
  connect(TC_sposob, &QTabWidget::currentChanged, this, [this](int page) {
    // During Fill the loaded task way and Lua text must not be replaced by the defaults below.
    if (filling_) return;
    // The page index is cast to RuleWay, here and in Form and Fill, so the pages must stay in the
    // order they are added: table, chain, pattern, Lua.
    const RuleWay way = static_cast<RuleWay>(page);
    const TaskWay tasks = way == RuleWay::Table     ? TaskWay::TableInputs
                          : way == RuleWay::Pattern ? TaskWay::Generator
                                                    : TaskWay::Typed;
    CB_zadaniya->setCurrentIndex(CB_zadaniya->findData(int(tasks)));
    if (way == RuleWay::Pattern) PatternChosen();
    // Lua starts from what the other ways made, for the teacher to go on by hand.
    if (way == RuleWay::Lua && M_lua->toPlainText().trimmed().isEmpty()) {
      // Tries table, chain and pattern in that order and takes the first whose box has no
      // problems; if none fits, the editor stays empty.
      for (RuleWay from : {RuleWay::Table, RuleWay::Chain, RuleWay::Pattern}) {
        MadeBox box = Form();
        box.way = from;
        box.tasks = from == RuleWay::Table     ? TaskWay::TableInputs
                    : from == RuleWay::Pattern ? TaskWay::Generator
                                               : TaskWay::Typed;
        if (MadeBoxProblems(box).empty()) {
          M_lua->setPlainText(Q(MadeBoxText(box)));
          break;
        }
      }
    }
    Changed();
  });
  // TableShape blocks the table's signals, so only the teacher's own cell edits arrive here.
  connect(SG_tablica, &QTableWidget::itemChanged, this, &BoxMakerTab::Changed);
  connect(addRow, &QPushButton::clicked, this,
          [this] { SG_tablica->insertRow(SG_tablica->rowCount()); });
  connect(dropRow, &QPushButton::clicked, this, [this] {
    // Removes the selected row, or the last row when none is selected; with no rows left, nothing
    // is removed.
    const int row =
        SG_tablica->currentRow() >= 0 ? SG_tablica->currentRow() : SG_tablica->rowCount() - 1;
    if (row >= 0) SG_tablica->removeRow(row);
    Changed();
  });
  connect(addLink, &QPushButton::clicked, this, &BoxMakerTab::AddToChain);
  connect(CB_jachik->lineEdit(), &QLineEdit::returnPressed, this, &BoxMakerTab::AddToChain);
  // chain_ and the list widget are kept in step: the last code comes out of both together.
  connect(dropLink, &QPushButton::clicked, this, [this] {
    if (chain_.empty()) return;
    chain_.pop_back();
    delete LB_cepochka->takeItem(LB_cepochka->count() - 1);
    L_cepochka->clear();
    Changed();
  });
  connect(CB_obrazec, &QComboBox::currentIndexChanged, this, &BoxMakerTab::PatternChosen);
  for (QLineEdit* e : E_param) connect(e, &QLineEdit::textChanged, this, &BoxMakerTab::Changed);
  connect(M_lua, &QPlainTextEdit::textChanged, this, &BoxMakerTab::Changed);
  connect(CB_zadaniya, &QComboBox::currentIndexChanged, this, &BoxMakerTab::Changed);
  connect(M_zadaniya, &QPlainTextEdit::textChanged, this, &BoxMakerTab::Changed);
  connect(B_poprobovat, &QPushButton::clicked, this, &BoxMakerTab::Try);
  // The first click never replaces a file; a Yes to the question that Save asks calls it again
  // with replace = true.
  connect(B_v_klass, &QPushButton::clicked, this, [this] { Save(Where::Class, false); });
  connect(B_v_moi, &QPushButton::clicked, this, [this] { Save(Where::Own, false); });

  // Shows the first pattern's labels and sets the table headers for the starting shape.
  PatternChosen();
  TableShape();
}

MadeBox BoxMakerTab::Form() const {
  MadeBox box;
  box.inputs = SE_vhody->value();
  box.outputs = SE_vyhody->value();
  box.level = SE_uroven->value();
  box.code = S(E_kod->text().trimmed());
  box.name = S(E_name->text().trimmed());
  box.description = S(E_opisanie->text().trimmed());
  box.way = static_cast<RuleWay>(TC_sposob->currentIndex());
  // Only the columns of the current shape are read. With 2 inputs and 1 output, column 2 goes to
  // out[0]. A row whose cells are all empty is left out.
  for (int r = 0; r < SG_tablica->rowCount(); ++r) {
    TableRow row;
    bool any = false;
    for (int c = 0; c < box.inputs + box.outputs && c < SG_tablica->columnCount(); ++c) {
      const QTableWidgetItem* item = SG_tablica->item(r, c);
      const std::string text = item ? S(item->text()) : std::string();
      any = any || !text.empty();
      (c < box.inputs ? row.in[c] : row.out[c - box.inputs]) = text;
    }
    if (any) box.table.push_back(row);
  }
  box.chain = chain_;
  box.pattern = S(CB_obrazec->currentData().toString());
  // An unknown pattern id gives no values; a known one gives one value per parameter, at most two.
  if (const BoxPattern* p = FindPattern(box.pattern))
    for (std::size_t i = 0; i < p->params.size() && i < 2; ++i)
      box.patternValues.push_back(S(E_param[i]->text()));
  box.lua = S(M_lua->toPlainText());
  box.tasks = static_cast<TaskWay>(CB_zadaniya->currentData().toInt());
  std::vector<std::string> ignored;  // shown by MadeBoxProblems as a missing list
  box.typedTasks = ParseTaskList(S(M_zadaniya->toPlainText()), box.inputs, ignored);
  return box;
}

void BoxMakerTab::Fill(const MadeBox& box) {
  // With filling_ set, the setters below still fire their handlers, but ShapeChanged keeps the
  // loaded code, NameChanged leaves the file name alone, and Changed returns early.
  filling_ = true;
  SE_vhody->setValue(box.inputs);
  SE_vyhody->setValue(box.outputs);
  SE_uroven->setValue(box.level);
  E_kod->setText(Q(box.code));
  E_name->setText(Q(box.name));
  E_opisanie->setText(Q(box.description));
  // Shape first, then columns, then cells, so every column written below already exists.
  TableShape();
  // Always one spare empty row and at least four: 3 rows give 4, 6 rows give 7. clearContents
  // keeps the headers that TableShape set.
  SG_tablica->setRowCount(std::max<int>(4, static_cast<int>(box.table.size()) + 1));
  SG_tablica->clearContents();
  for (std::size_t r = 0; r < box.table.size(); ++r)
    for (int c = 0; c < box.inputs + box.outputs; ++c)
      SG_tablica->setItem(
          int(r), c,
          new QTableWidgetItem(
              Q(c < box.inputs ? box.table[r].in[c] : box.table[r].out[c - box.inputs])));
  chain_ = box.chain;
  LB_cepochka->clear();
  for (const std::string& code : chain_) LB_cepochka->addItem(Q(code));
  // A pattern id this build does not know leaves the pattern page as it was.
  if (const int at = CB_obrazec->findData(Q(box.pattern)); at >= 0) {
    CB_obrazec->setCurrentIndex(at);
    for (std::size_t i = 0; i < box.patternValues.size() && i < 2; ++i)
      E_param[i]->setText(Q(box.patternValues[i]));
  }
  if (box.way == RuleWay::Lua) M_lua->setPlainText(Q(box.lua));
  CB_zadaniya->setCurrentIndex(CB_zadaniya->findData(int(box.tasks)));
  M_zadaniya->setPlainText(Q(TaskListText(box.typedTasks, box.inputs)));
  // The page is set last, while filling_ still mutes its handler.
  TC_sposob->setCurrentIndex(static_cast<int>(box.way));
  filling_ = false;
  // A file opened keeps its name: saving it again replaces it after asking.
  fileFollowsName_ = false;
  Changed();
}

void BoxMakerTab::ShapeChanged() {
  if (!filling_) {
    // A new shape gets the next code that no known file takes; a loaded box keeps its own code.
    const std::string code =
        NextFreeCode(SE_vhody->value(), SE_vyhody->value(), SE_uroven->value(), takenCodes_);
    E_kod->setText(Q(code));
  }
  for (int k = 0; k < 3; ++k) E_proba[k]->setEnabled(k < SE_vhody->value());
  TableShape();
  Changed();
}

void BoxMakerTab::NameChanged() {
  // The file name is derived from the name and code only while it follows the name and no box is
  // being loaded.
  if (fileFollowsName_ && !filling_)
    E_fajl->setText(Q(BoxFileName(S(E_name->text()), S(E_kod->text()))));
  Changed();
}

void BoxMakerTab::TableShape() {
  const int ins = SE_vhody->value(), outs = SE_vyhody->value();
  // Blocking the table's signals keeps the header change from being taken as a cell edit; every
  // caller runs Changed itself.
  const QSignalBlocker quiet(SG_tablica);
  SG_tablica->setColumnCount(ins + outs);
  QStringList headers;
  for (int k = 1; k <= ins; ++k) headers << QStringLiteral("Вход %1").arg(k);
  for (int k = 1; k <= outs; ++k) headers << QStringLiteral("Выход %1").arg(k);
  SG_tablica->setHorizontalHeaderLabels(headers);
}

void BoxMakerTab::PatternChosen() {
  const BoxPattern* p = FindPattern(S(CB_obrazec->currentData().toString()));
  // An unknown id changes nothing, not even the check.
  if (!p) return;
  L_obrazec->setText(Q(p->about));
  for (std::size_t i = 0; i < 2; ++i) {
    const bool used = i < p->params.size();
    L_param[i]->setVisible(used);
    E_param[i]->setVisible(used);
    if (!used) continue;
    const QString label = Q(p->params[i].label);
    L_param[i]->setText(label + QLatin1Char(':'));
    E_param[i]->setAccessibleName(label);
    // A loaded box keeps its values; a fresh choice starts from the pattern's initial values.
    if (!filling_) E_param[i]->setText(Q(p->params[i].initial));
  }
  // A ready rule has its own shape.
  if (!filling_ && TC_sposob->currentIndex() == int(RuleWay::Pattern)) {
    const QSignalBlocker a(SE_vhody), b(SE_vyhody);
    SE_vhody->setValue(p->inputs);
    SE_vyhody->setValue(p->outputs);
    ShapeChanged();
  }
  Changed();
}

void BoxMakerTab::AddToChain() {
  const std::string code = S(CB_jachik->currentText().trimmed());
  // An empty reason means the code fits after the chain's last box; otherwise the reason is shown,
  // and a later success clears it.
  const std::string why = ChainAppendProblem(chain_, code);
  L_cepochka->setText(why.empty() ? QString() : QStringLiteral("Не встаёт: ") + Q(why));
  L_cepochka->setAccessibleDescription(L_cepochka->text());
  if (!why.empty()) return;
  chain_.push_back(code);
  LB_cepochka->addItem(Q(code));
  Changed();
}

void BoxMakerTab::Changed() {
  if (filling_) return;
  // Any check still running for the old generation will be ignored when its answer arrives.
  ++generation_;
  // The box counts as not fit, and cannot be saved, until a check of this exact form answers.
  fit_ = false;
  B_v_klass->setEnabled(false);
  B_v_moi->setEnabled(false);
  // A typed task list is used only with the "Списком" way, and a Lua box brings its own tasks, so
  // both fields are off on the Lua page.
  M_zadaniya->setEnabled(CB_zadaniya->currentData().toInt() == int(TaskWay::Typed) &&
                         TC_sposob->currentIndex() != int(RuleWay::Lua));
  CB_zadaniya->setEnabled(TC_sposob->currentIndex() != int(RuleWay::Lua));
  L_proverka->setText(QStringLiteral("Проверка: проверяется…"));
  // Restarting the single-shot timer means the check runs 500 ms after the last of a burst of
  // edits.
  pause_->start();
}

std::string BoxMakerTab::CurrentText() const {
  const MadeBox box = Form();
  // Empty while the form has problems, which Try and Save treat as "nothing to use".
  return MadeBoxProblems(box).empty() ? MadeBoxText(box) : std::string();
}

void BoxMakerTab::Check() {
  const MadeBox box = Form();
  const std::vector<std::string> problems = MadeBoxProblems(box);
  // Form problems are shown at once, without the queue; only a complete text is checked in the
  // background.
  if (!problems.empty()) {
    ShowCheck(BoxCheck{}, problems);
    return;
  }
  const std::string text = MadeBoxText(box), file = S(E_fajl->text());
  // For example, generation 7 is captured; if the teacher types meanwhile, generation_ becomes 8
  // and the answer for 7 is dropped.
  const quint64 generation = generation_;
  // The name passed with the text is the file field, or "ящик" when that field is empty.
  queue_->Run<BoxCheck>([text, file] { return CheckMadeText(text, file.empty() ? "ящик" : file); },
                        [this, generation](BoxCheck check) {
                          if (generation == generation_) ShowCheck(check, {});
                        });
}

void BoxMakerTab::ShowCheck(const BoxCheck& check, const std::vector<std::string>& formProblems) {
  QString text;
  if (!formProblems.empty()) {
    text = QStringLiteral("Проверка: не годен");
    for (const std::string& p : formProblems) text += QStringLiteral("\n• ") + Q(p);
  } else if (check.fit) {
    text = QStringLiteral("Проверка: годен (заданий прогнано: %1)").arg(check.tasksRun);
  } else {
    text = QStringLiteral("Проверка: не годен");
    for (const BoxProblem& p : check.problems)
      text += QStringLiteral("\n• ") +
              (p.line > 0 ? QStringLiteral("строка %1: ").arg(p.line) : QString()) + Q(p.text);
  }
  // fit_ holds only for a clean form and a passing check; checkedCode_ is the code Save will use.
  fit_ = formProblems.empty() && check.fit;
  checkedCode_ = fit_ ? check.code : std::string();
  L_proverka->setText(text);
  L_proverka->setAccessibleDescription(text);
  // Each save button also needs its folder: a class folder, or a user data folder that is not
  // empty.
  B_v_klass->setEnabled(fit_ && classFolder_.has_value());
  B_v_moi->setEnabled(fit_ && !userDataDir_.isEmpty());

  // The Lua editor marks the first problem's line.
  const bool lua = TC_sposob->currentIndex() == int(RuleWay::Lua);
  const int line = lua ? FirstProblemLine(check.problems) : 0;
  M_lua->MarkLine(line);
  QString where;
  // L_lua shows the first problem on the marked line, or nothing when no line is marked.
  for (const BoxProblem& p : check.problems)
    if (p.line == line && line > 0) {
      where = QStringLiteral("Строка %1: %2").arg(line).arg(Q(p.text));
      break;
    }
  L_lua->setText(where);
  L_lua->setAccessibleDescription(where);
  emit CheckChanged(fit_);
}

void BoxMakerTab::Try() {
  // Works from the form as it stands, not from the last check, so it can be tried before the check
  // answers.
  const std::string text = CurrentText(), file = S(E_fajl->text());
  if (text.empty()) {
    M_otvet->setPlainText(QStringLiteral("Ящик ещё не собран: см. проверку ниже."));
    return;
  }
  TaskInputs in;
  // All three fields are read, including those disabled for a box with fewer inputs.
  for (int k = 0; k < 3; ++k) in[k] = S(E_proba[k]->text());
  M_otvet->setPlainText(QStringLiteral("Ящик думает…"));
  queue_->Run<std::string>(
      [text, file, in] {
        std::vector<BoxProblem> problems;
        auto box = TryMadeText(text, file.empty() ? "ящик" : file, problems);
        if (!box) {
          std::string out = "Ящик не загружается:";
          for (const BoxProblem& p : problems) out += "\n" + p.Format();
          return out;
        }
        // The answer to the typed inputs, then kTriedTasks sample tasks drawn from the box.
        std::string out = "Ответ: " + TryAnswer(*box, in) + "\nЗадания проверки гипотезы:";
        for (const std::string& line : TryTasks(*box, kTriedTasks)) out += "\n  " + line;
        return out;
      },
      [this](std::string out) {
        M_otvet->setPlainText(Q(out));
        M_otvet->setAccessibleDescription(Q(out));
      });
}

void BoxMakerTab::Save(Where where, bool replace) {
  if (!fit_) {
    L_sohraneno->setText(
        QStringLiteral("Ящик не годен: сначала исправьте то, что нашла проверка."));
    return;
  }
  // Without a class folder the class button is never enabled, so this silent return is only a
  // guard.
  if (where == Where::Class && !classFolder_) return;
  const std::filesystem::path folder = where == Where::Class ? ClassBoxFolder(ToPath(*classFolder_))
                                                             : OwnBoxFolder(ToPath(userDataDir_));
  // The code comes from the last passing check, not from the code field.
  const std::string text = CurrentText(), file = S(E_fajl->text().trimmed()), code = checkedCode_;
  L_sohraneno->setText(QStringLiteral("Сохраняется…"));
  queue_->Run<SaveOutcome>(
      [folder, file, code, text, replace] {
        return SaveMadeBox(folder, file, code, text, replace);
      },
      [this, where](SaveOutcome outcome) {
        if (outcome.exists) {
          L_sohraneno->setText(Q(outcome.existing));
          auto* ask = new QMessageBox(QMessageBox::Question, QStringLiteral("Заменить файл?"),
                                      Q(outcome.existing) + QStringLiteral(". Заменить его?"),
                                      QMessageBox::Yes | QMessageBox::No, this);
          ask->setObjectName(QStringLiteral("F_zamenit"));
          ask->setDefaultButton(QMessageBox::No);  // Enter keeps the file; Esc too
          ask->setEscapeButton(QMessageBox::No);
          ask->setAttribute(Qt::WA_DeleteOnClose);
          connect(ask, &QMessageBox::finished, this, [this, where](int answer) {
            // Saving again re-runs every guard above against the form as it is now, not as it was.
            if (answer == QMessageBox::Yes) Save(where, true);
          });
          ask->open();
          return;
        }
        const QString path = FromPath(outcome.result.path);
        if (!outcome.result.ok) {
          L_sohraneno->setText(QStringLiteral("Не сохранён: ") + Q(outcome.result.Message()));
          return;
        }
        L_sohraneno->setText(QStringLiteral("Сохранён: ") + path);
        L_sohraneno->setAccessibleDescription(L_sohraneno->text());
        // Brings the new file's code into takenCodes_ without giving this box a new code.
        RefreshTakenCodes(false);  // the box keeps its code: saving again replaces it
        emit BoxSaved(path);
      });
}

void BoxMakerTab::RefreshTakenCodes(bool recode) {
  std::vector<std::filesystem::path> folders;
  // Codes are gathered from the class folder and the user's own folder, whichever are set.
  if (classFolder_) folders.push_back(ClassBoxFolder(ToPath(*classFolder_)));
  if (!userDataDir_.isEmpty()) folders.push_back(OwnBoxFolder(ToPath(userDataDir_)));
  queue_->Run<std::vector<std::string>>(
      [folders] {
        std::vector<std::string> codes;
        for (const auto& f : folders)
          for (std::string& c : FolderBoxCodes(f)) codes.push_back(std::move(c));
        return codes;
      },
      [this, recode](std::vector<std::string> codes) {
        takenCodes_ = std::move(codes);
        // A new box takes a code no file of those folders has.
        const std::string code = S(E_kod->text());
        // With recode, a code that turns out to be taken is replaced by the next free one.
        if (recode && std::find(takenCodes_.begin(), takenCodes_.end(), code) != takenCodes_.end())
          ShapeChanged();
      });
}

void BoxMakerTab::SetClassFolder(const std::optional<QString>& classFolder) {
  classFolder_ = classFolder;
  // Codes taken in the new class folder may clash with the current one; Changed re-checks, since
  // the class save button depends on this folder.
  RefreshTakenCodes(true);
  Changed();
}

void BoxMakerTab::AskFileToOpen() {
  auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Открыть файл ящика"));
  dialog->setObjectName(QStringLiteral("OpenDialogJachik"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({QStringLiteral("Ящики (*.vbox)"), QStringLiteral("Все файлы (*)")});
  // Starts in the class folder's "ящики" subfolder when there is a class.
  if (classFolder_) dialog->setDirectory(QDir(*classFolder_).filePath(QStringLiteral("ящики")));
  SpeakRussian(*dialog);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString path = chosen ? dialog->selectedFiles().first() : QString();
  // One DiskWriter is made on first use and kept for every later dialog.
  if (!dialogSettings_) dialogSettings_ = std::make_unique<DiskWriter>();
  CloseFileDialog(std::move(dialog), *dialogSettings_);
  if (!path.isEmpty()) OpenFile(path);
}

void BoxMakerTab::OpenFile(const QString& path) {
  const std::filesystem::path file = ToPath(path);
  L_sohraneno->setText(QStringLiteral("Открывается…"));
  queue_->Run<std::pair<std::optional<std::string>, std::string>>(
      [file] {
        std::vector<BoxProblem> problems;
        auto text = ReadBoxFile(file, problems);
        // Only the first problem is reported, as the reason the file did not open.
        return std::make_pair(text, problems.empty() ? std::string() : problems[0].Format());
      },
      [this, path, file](std::pair<std::optional<std::string>, std::string> read) {
        if (!read.first) {
          L_sohraneno->setText(QStringLiteral("Не открыт: ") + Q(read.second));
          return;
        }
        const OpenedBox opened = ReadMadeBox(*read.first);
        const std::string name = file.filename().string();
        // The field is set before Fill, whose filling_ keeps NameChanged from overwriting it. An
        // unusable file name leaves the field empty.
        E_fajl->setText(IsSafeBoxFileName(name) ? Q(name) : QString());
        Fill(opened.box);
        // byMaker tells a file this form wrote from plain Lua text, which is shown as such.
        L_sohraneno->setText((opened.byMaker ? QStringLiteral("Открыт: ")
                                             : QStringLiteral("Открыт как текст Lua: ")) +
                             path);
      });
}

}  // namespace vornax

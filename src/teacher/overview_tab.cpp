/*
 * Builds the class overview widget that the teacher's window gets from the exported factory at the
 * bottom, and draws its charts and table from a shared, read-only ClassProgress. SetProgress
 * stores the data and, once the widget is visible, runs FillClasses, then FillChoices, then
 * Redraw. Each of these steps refills one combo box with filling_ set, so that combo box's own
 * index signals do not start the chain again. Redraw collects the matching ways and stops if they
 * equal shown_; otherwise it deletes the old chart views and calls DrawBox, DrawStudent or
 * DrawAllBoxes, which add views through AddChart and rows to numbers_. Save renders the pictures
 * widget on the window's thread into a QPicture or QImage, hands the writing to the global thread
 * pool, and posts the result back through the application object.
 */
#include "teacher/overview_tab.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QThreadPool>
#include <QValueAxis>
#include <algorithm>

namespace vornax {

namespace {

using classroom::BoxProgress;
using classroom::StudentProgress;
using classroom::Way;

// The tallest PNG saved (about 64 MB of pixels at the widest window).
constexpr int kMostPixels = 16000;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Rounds to a whole percent: 2 of 3 is 66.67 and reads "67 %". A whole of zero or less gives a
// dash, so nothing is divided by zero.
QString Percent(int part, int whole) {
  return whole > 0 ? QStringLiteral("%1 %").arg(qRound(100.0 * part / whole)) : QStringLiteral("—");
}

// An empty student key still gets a readable label in the combo box, the table rows and the chart
// axes, while the item data keeps the key empty.
QString NameOf(const std::string& student) {
  return student.empty() ? QStringLiteral("без имени") : Q(student);
}

// The answers in order as text: "в" right, "н" wrong; the answers a long session did not keep
// are said before them.
QString AnswersText(const Way& w) {
  QString s;
  // Numbering starts at 1, so a first kept answer numbered 5 means four earlier answers were
  // dropped.
  if (!w.answers.empty() && w.answers.front().number > 1)
    s = QStringLiteral("(первые %1 не сохранены) ").arg(w.answers.front().number - 1);
  // Starting one below the first kept number keeps the first answer from getting a gap mark.
  int last = w.answers.empty() ? 0 : w.answers.front().number - 1;
  for (const classroom::Verdict& a : w.answers) {
    if (!s.isEmpty() && !s.endsWith(' ')) s += ' ';  // letter by letter for a screen reader
    // A jump in numbering marks the missing answers. Kept answers 3 right, 4 wrong and 7 right
    // give "(первые 2 не сохранены) в н … в".
    if (a.number != last + 1) s += QStringLiteral("… ");
    s += a.right ? QStringLiteral("в") : QStringLiteral("н");
    last = a.number;
  }
  return s;
}

// Sets up every chart view the same way. The height is fixed, so pictures_ grows taller in the
// scroll area while each view keeps its computed height.
QChartView* NewView(QChart* chart, const char* name, const QString& accessibleName,
                    const QString& description, int height) {
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* view = new QChartView(chart);
  view->setObjectName(QString::fromLatin1(name));
  view->setRenderHint(QPainter::Antialiasing);
  view->setAccessibleName(accessibleName);
  view->setAccessibleDescription(description);
  view->setToolTip(description);
  view->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches each chart and its text
  view->setMinimumHeight(height);
  view->setFixedHeight(height);
  return view;
}

// One row of strips: a student (for a box) or a box (for a student).
struct StripRow {
  QString label;
  // Points into the BoxProgress or StudentProgress being drawn; the chart builders read it only
  // while building, so it must stay valid until they return.
  const Way* way;
};

// The strips of right and wrong answers, one row each from the top, "решено" marked where it
// came.
QChartView* StripChart(const std::vector<StripRow>& rows, const QString& title,
                       const QString& accessibleName, const QString& description) {
  auto* chart = new QChart;
  chart->setTitle(title.toHtmlEscaped());  // a chart's texts are HTML: names stay text
  auto* right = new QScatterSeries;
  right->setName(QStringLiteral("верно"));
  right->setColor(QColor(0x2e, 0x8b, 0x3a));
  right->setMarkerSize(8);
  right->setBorderColor(Qt::transparent);
  auto* wrong = new QScatterSeries;
  wrong->setName(QStringLiteral("неверно"));
  wrong->setColor(QColor(0xc6, 0x28, 0x28));
  wrong->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  wrong->setMarkerSize(8);
  wrong->setBorderColor(Qt::transparent);
  auto* solved = new QScatterSeries;
  solved->setName(QStringLiteral("«решено»"));
  solved->setColor(Qt::transparent);
  solved->setBorderColor(QColor(0x15, 0x3e, 0x9e));
  solved->setPen(QPen(QColor(0x15, 0x3e, 0x9e), 2));
  solved->setMarkerSize(15);
  // Starts at 1, so even with no answers the x axis gets a valid range of 0.5 to 1.5.
  int most = 1;
  const int n = static_cast<int>(rows.size());
  QList<QPointF> rightPoints, wrongPoints, solvedPoints;
  for (int i = 0; i < n; ++i) {
    const Way& w = *rows[i].way;
    // Row 0 gets the highest y, so the first row is drawn at the top: with 3 rows, rows 0, 1 and 2
    // sit at y 2, 1 and 0.
    const double y = n - 1 - i;
    for (const classroom::Verdict& a : w.answers)
      (a.right ? rightPoints : wrongPoints).append(QPointF(a.number, y));
    // A solvedAt of zero means "решено" never came, so no ring is drawn for that row.
    if (w.solvedAt > 0) solvedPoints.append(QPointF(w.solvedAt, y));
    // The axis length comes from each row's checking count, not from the largest answer number.
    most = std::max(most, w.checking);
  }
  right->append(rightPoints);
  wrong->append(wrongPoints);
  solved->append(solvedPoints);
  chart->addSeries(right);
  chart->addSeries(wrong);
  chart->addSeries(solved);
  auto* x = new QValueAxis;
  x->setTitleText(QStringLiteral("ответ по порядку"));
  // Half a unit on each side keeps the first and last markers off the axis edges: a most of 12
  // gives 0.5 to 12.5.
  x->setRange(0.5, most + 0.5);
  x->setLabelFormat(QStringLiteral("%d"));
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(1);
  // Ticks fall every 1 up to 10 answers, every 5 up to 40 and every 10 beyond. Anchored at 1, a
  // most of 25 gives ticks at 1, 6, 11, 16 and 21.
  x->setTickInterval(most > 40 ? 10 : most > 10 ? 5 : 1);
  auto* y = new QCategoryAxis;
  y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Labels are appended from the bottom value upward because QCategoryAxis takes end values in
  // increasing order; each label sits on its row's y value.
  for (int i = n - 1; i >= 0; --i) y->append(rows[i].label.toHtmlEscaped(), n - 1 - i);
  y->setRange(-0.5, n - 0.5);
  y->setGridLineVisible(false);
  y->setTruncateLabels(false);  // a student's name whole
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QScatterSeries* s : {right, wrong, solved}) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  // The height grows by 22 pixels a row: 10 rows give a 420-pixel view.
  return NewView(chart, "CV_otvety", accessibleName, description, 200 + 22 * n);
}

// Bars of the attempts each row needed, "решено" and not yet told apart by colour.
QChartView* AttemptsChart(const std::vector<StripRow>& rows, const QString& title,
                          const QString& accessibleName, const QString& description) {
  auto* chart = new QChart;
  chart->setTitle(title.toHtmlEscaped());  // a chart's texts are HTML: names stay text
  // Each row adds a value to both sets, its attempts to one and 0 to the other. Every stacked bar
  // therefore has a single colour, and both sets keep one value per category.
  auto* done = new QBarSet(QStringLiteral("решено"));
  done->setColor(QColor(0x2e, 0x8b, 0x3a));
  auto* notYet = new QBarSet(QStringLiteral("ещё не решено"));
  notYet->setColor(QColor(0xb0, 0xb0, 0xb0));
  QStringList labels;
  int most = 1;
  // From the top down, as the strips.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const Way& w = *it->way;
    *done << (w.solved ? w.attempts : 0);
    *notYet << (w.solved ? 0 : w.attempts);
    // The labels are collected in the same reversed order, since the left category axis lists its
    // first category at the bottom.
    labels << it->label.toHtmlEscaped();
    most = std::max(most, w.attempts);
  }
  auto* series = new QHorizontalStackedBarSeries;
  series->append(done);
  series->append(notYet);
  series->setBarWidth(0.7);
  chart->addSeries(series);
  auto* y = new QBarCategoryAxis;
  y->append(labels);
  y->setTruncateLabels(false);
  auto* x = new QValueAxis;
  x->setTitleText(QStringLiteral("попыток (тестирование и гипотезы)"));
  x->setRange(0, most);
  // applyNiceNumbers may widen the range beyond most so that the ticks land on round values.
  x->applyNiceNumbers();
  x->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(y, Qt::AlignLeft);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  series->attachAxis(y);
  return NewView(chart, "CV_popytki", accessibleName, description,
                 200 + 22 * static_cast<int>(rows.size()));
}

// Every table cell is read-only at the item level, as well as through the view's edit triggers.
QStandardItem* Cell(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

QStandardItem* Number(int n) {
  QStandardItem* item = Cell(QString::number(n));
  item->setData(Qt::AlignRight, Qt::TextAlignmentRole);
  return item;
}

// Takes the vector by value because nth_element reorders it. For an even count it returns the
// upper middle: 1, 8, 3, 5 gives 5. An empty vector gives 0.
int Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Writes the bytes `write` makes into `path` whole or not at all.
QString WriteWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves any
  // earlier file at path as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("файл не открылся для записи: %1").arg(file.errorString());
  if (!write(file)) {
    // Discards the half-written temporary file, so nothing at path changes.
    file.cancelWriting();
    return QStringLiteral("картинку не удалось записать: %1").arg(file.errorString());
  }
  if (!file.commit()) return QStringLiteral("файл не записан: %1").arg(file.errorString());
  // An empty string means success; Save's callers test for it with isEmpty.
  return {};
}

}  // namespace

// Builds the controls row, then the scrolling pictures area and the numbers table under a vertical
// splitter, and finally wires the three combo boxes into the refill chain.
ClassOverview::ClassOverview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("W_obzor"));
  auto* top = new QHBoxLayout;
  // Each label gets its widget as buddy, so its & shortcut moves focus there. The label is
  // returned so that the chooser's label can be renamed later.
  const auto labelled = [this, top](const QString& text, QWidget* w) {
    auto* label = new QLabel(text, this);
    label->setBuddy(w);
    top->addWidget(label);
    top->addWidget(w);
    return label;
  };
  CB_klass = new QComboBox(this);
  CB_klass->setObjectName(QStringLiteral("CB_klass"));
  CB_klass->setAccessibleName(QStringLiteral("Класс"));
  labelled(QStringLiteral("К&ласс:"), CB_klass);
  CB_vid = new QComboBox(this);
  CB_vid->setObjectName(QStringLiteral("CB_vid"));
  CB_vid->setAccessibleName(QStringLiteral("Вид обзора"));
  CB_vid->addItems({QStringLiteral("по ящику"), QStringLiteral("по ученику")});
  labelled(QStringLiteral("&Вид:"), CB_vid);
  CB_kto = new QComboBox(this);
  CB_kto->setObjectName(QStringLiteral("CB_kto"));
  CB_kto->setMinimumContentsLength(16);
  CB_kto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // L_kto is kept because FillChoices switches its text between box and student.
  L_kto = labelled(QStringLiteral("&Ящик:"), CB_kto);
  B_kartinka = new QPushButton(QStringLiteral("Со&хранить картинку…"), this);
  B_kartinka->setObjectName(QStringLiteral("B_kartinka"));
  B_kartinka->setToolTip(QStringLiteral("Сохранить картинки обзора в PNG или PDF"));
  B_kartinka->setAccessibleDescription(B_kartinka->toolTip());
  top->addWidget(B_kartinka);
  top->addStretch(1);

  // pictures_ holds only the chart views and the empty note. Save renders exactly this widget, so
  // the combo boxes and the table are not in the saved picture.
  pictures_ = new QWidget;
  pictures_->setObjectName(QStringLiteral("W_kartinki"));
  // Gives the widget, and so every rendering of it, a filled background in the palette's Base
  // colour.
  pictures_->setAutoFillBackground(true);
  pictures_->setBackgroundRole(QPalette::Base);
  picturesLayout_ = new QVBoxLayout(pictures_);
  L_pusto = new QLabel(QStringLiteral("Протоколов в папке класса пока нет."), pictures_);
  L_pusto->setObjectName(QStringLiteral("L_pusto"));
  picturesLayout_->addWidget(L_pusto);
  // The stretch stays the last item. AddChart inserts views just before it, so the charts pack at
  // the top.
  picturesLayout_->addStretch(1);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("SA_kartinki"));
  scroll_->setWidget(pictures_);
  // Lets pictures_ take the scroll area's width, while its height follows the fixed chart heights.
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);

  numbers_ = new QStandardItemModel(this);
  TV_chisla = new QTableView(this);
  TV_chisla->setObjectName(QStringLiteral("TV_chisla"));
  TV_chisla->setAccessibleName(QStringLiteral("Числа обзора"));
  TV_chisla->setAccessibleDescription(
      QStringLiteral("Те же числа, что на картинках: по строке на ученика или ящик"));
  TV_chisla->setModel(numbers_);
  // Tab leaves the table instead of stepping between cells, so keyboard focus goes on to the next
  // control.
  TV_chisla->setTabKeyNavigation(false);
  TV_chisla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TV_chisla->setSelectionBehavior(QAbstractItemView::SelectRows);
  TV_chisla->horizontalHeader()->setStretchLastSection(true);
  auto* numbersLabel = new QLabel(QStringLiteral("Ч&исла:"), this);
  numbersLabel->setBuddy(TV_chisla);
  auto* bottom = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(numbersLabel);
  bottomLayout->addWidget(TV_chisla);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(scroll_);
  split->addWidget(bottom);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  split->setSizes({3000, 1000});  // the pictures first, the numbers below
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);

  // Changing the class or the view refills the box or student list. filling_ is set while a list
  // is rebuilt, so the index signals sent by clear and addItem start no second refill or redraw.
  connect(CB_klass, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) FillChoices();
  });
  connect(CB_vid, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) FillChoices();
  });
  // Picking another box or student only redraws.
  connect(CB_kto, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) Redraw();
  });
  connect(B_kartinka, &QPushButton::clicked, this, &ClassOverview::SaveClicked);
}

void ClassOverview::SetProgress(std::shared_ptr<const classroom::ClassProgress> progress) {
  progress_ = std::move(progress);
  // Drawn when seen: a class folder that changes every second costs nothing behind the table.
  if (isVisible()) {
    FillClasses();
  } else {
    dirty_ = true;
  }
}

// Catches up on a refill deferred because SetProgress arrived while hidden. exchange clears the
// flag, so a later show draws nothing again.
void ClassOverview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (std::exchange(dirty_, false)) FillClasses();
}

void ClassOverview::SetSaveAsk(std::function<QString()> ask) {
  ask_ = std::move(ask);
}

// The classes; the one shown stays when it is still there.
void ClassOverview::FillClasses() {
  // Cleared here as well, for calls that come straight from SetProgress, so a later showEvent does
  // not repeat the work.
  dirty_ = false;
  // The class is remembered by its item data, the raw class key, which stays the same while the
  // display text may read "вне классов".
  const QString was = CB_klass->currentData().toString();
  filling_ = true;
  CB_klass->clear();
  if (progress_)
    for (const std::string& k : progress_->Classes())
      CB_klass->addItem(k.empty() ? QStringLiteral("вне классов") : Q(k), Q(k));
  const int i = CB_klass->findData(was);
  // A class that has vanished falls back to the first one. With no classes at all the index stays
  // -1 and the current data is empty.
  CB_klass->setCurrentIndex(i >= 0 ? i : 0);
  filling_ = false;
  // Called directly because the index signal was suppressed by filling_.
  FillChoices();
}

// The boxes (all of them first) or the students of the class; the one shown stays.
void ClassOverview::FillChoices() {
  const QString was = CB_kto->currentData().toString();
  const bool byStudent = CB_vid->currentIndex() == 1;
  // The mode last drawn is kept as a property on L_kto. Before the first call the property is
  // unset and reads as false, which is the by-box mode.
  const bool modeChanged = L_kto->property("byStudent").toBool() != byStudent;
  L_kto->setProperty("byStudent", byStudent);
  L_kto->setText(byStudent ? QStringLiteral("Уч&еник:") : QStringLiteral("&Ящик:"));
  CB_kto->setAccessibleName(byStudent ? QStringLiteral("Ученик") : QStringLiteral("Ящик"));
  filling_ = true;
  CB_kto->clear();
  if (progress_) {
    const std::string klass = CB_klass->currentData().toString().toStdString();
    if (byStudent) {
      for (const std::string& s : progress_->Students(klass)) CB_kto->addItem(NameOf(s), Q(s));
    } else {
      // The first entry carries empty data, which Redraw reads as every box of the class.
      CB_kto->addItem(QStringLiteral("все ящики"), QString());
      for (const std::string& c : progress_->Codes(klass)) CB_kto->addItem(Q(c), Q(c));
    }
  }
  // After a switch between boxes and students the old choice is not searched for, so the first
  // entry is taken.
  const int i = modeChanged ? -1 : CB_kto->findData(was);
  CB_kto->setCurrentIndex(i >= 0 ? i : 0);
  filling_ = false;
  Redraw();
}

// Setting the class or the view may already refill through the signals. The explicit FillChoices
// makes sure the list matches even when neither index changed. A class or code that is not found
// falls back to index 0, which for the code is "все ящики".
void ClassOverview::ShowBox(const QString& klass, const QString& code) {
  CB_klass->setCurrentIndex(std::max(0, CB_klass->findData(klass)));
  CB_vid->setCurrentIndex(0);
  FillChoices();
  CB_kto->setCurrentIndex(std::max(0, CB_kto->findData(code)));
}

// Same steps as ShowBox, but in the student view; an unknown student falls back to the first in
// the list.
void ClassOverview::ShowStudent(const QString& klass, const QString& student) {
  CB_klass->setCurrentIndex(std::max(0, CB_klass->findData(klass)));
  CB_vid->setCurrentIndex(1);
  FillChoices();
  CB_kto->setCurrentIndex(std::max(0, CB_kto->findData(student)));
}

void ClassOverview::AddChart(QWidget* view) {
  // count() - 1 is the position of the trailing stretch, so each new view goes below the previous
  // chart and above the stretch.
  picturesLayout_->insertWidget(picturesLayout_->count() - 1, view);
  view->show();  // in the tab order at once, not after the next events
  // charts_ keeps the views in drawing order, for the tab chain and for deletion in Redraw.
  charts_ << view;
}

void ClassOverview::Redraw() {
  // Builds the key of what would be drawn: the view, the class, the chosen key and a copy of every
  // matching way.
  Shown now;
  now.view = CB_vid->currentIndex();
  now.klass = CB_klass->currentData().toString().toStdString();
  now.which = CB_kto->currentData().toString().toStdString();
  // In the student view a way matches by student. In the box view an empty choice matches every
  // way of the class.
  if (progress_ && CB_kto->count() > 0)
    for (const Way& w : progress_->ways)
      if (w.klass == now.klass &&
          (now.view == 1 ? w.student == now.which : now.which.empty() || w.code == now.which))
        now.ways.push_back(w);
  // When the same ways would be drawn again, the existing views stay, with their focus and scroll
  // position. With no charts yet, the drawing always runs.
  if (now == shown_ && !charts_.isEmpty()) return;
  shown_ = std::move(now);
  // Deleting the views takes them out of picturesLayout_, and each QChartView destroys the chart
  // it owns.
  qDeleteAll(charts_);
  charts_.clear();
  // Rows and columns taken out one by one (not a reset): a screen reader's cells follow.
  numbers_->setRowCount(0);
  numbers_->setColumnCount(0);
  // Counts as empty when there is no data, no ways at all or an empty choice list. The note then
  // shows and saving is disabled.
  const bool empty = !progress_ || progress_->ways.empty() || CB_kto->count() == 0;
  L_pusto->setVisible(empty);
  B_kartinka->setEnabled(!empty);
  if (!empty) {
    const std::string klass = CB_klass->currentData().toString().toStdString();
    const std::string which = CB_kto->currentData().toString().toStdString();
    if (CB_vid->currentIndex() == 1)
      DrawStudent(progress_->Student(klass, which));
    else if (which.empty())
      DrawAllBoxes(Q(klass));
    else
      DrawBox(progress_->Box(klass, which));
  }
  // Reading order: the choices, the charts from the top, the numbers.
  QWidget* previous = B_kartinka;
  // Chains focus from the save button through each chart in order, then on to the table.
  for (QWidget* chart : charts_) {
    setTabOrder(previous, chart);
    previous = chart;
  }
  setTabOrder(previous, TV_chisla);
  TV_chisla->resizeColumnsToContents();
}

void ClassOverview::DrawBox(const BoxProgress& box) {
  // The rows follow box.ways, and the strips, the bars and the table all use that same order.
  std::vector<StripRow> rows;
  for (const Way& w : box.ways) rows.push_back({NameOf(w.student), &w});
  const QString code = Q(box.code);
  // For example, 3 of 12 solved reads "решили 3 из 12 (25 %)". The text goes into both the spoken
  // words and the bars' title.
  const QString share = QStringLiteral("решили %1 из %2 (%3)")
                            .arg(box.solved)
                            .arg(box.students)
                            .arg(Percent(box.solved, box.students));
  // The text alternative: what the pictures show, in words.
  const Way* fastest = nullptr;
  int guessing = 0;
  for (const Way& w : box.ways) {
    // The fastest is the solved way with the earliest solvedAt; on a tie, the first in box.ways is
    // kept.
    if (w.solved && (!fastest || w.solvedAt < fastest->solvedAt)) fastest = &w;
    // Counted here: not yet solved, with a checking count above zero.
    if (!w.solved && w.checking > 0) ++guessing;
  }
  // The same words serve as the accessible description and the tooltip of both charts.
  QString words =
      QStringLiteral("Ящик %1: %2 учеников, %3.").arg(code).arg(box.students).arg(share);
  if (fastest)
    words += QStringLiteral(" Быстрее всех решено: %1, на %2-м ответе.")
                 .arg(NameOf(fastest->student))
                 .arg(fastest->solvedAt);
  words += QStringLiteral(" Проверяют гипотезу и ещё не решили: %1. Подробно — в таблице чисел.")
               .arg(guessing);
  AddChart(StripChart(rows, QStringLiteral("Ящик %1: ответы учеников по порядку").arg(code),
                      QStringLiteral("Ответы учеников по порядку, ящик %1").arg(code), words));
  AddChart(AttemptsChart(rows, QStringLiteral("Ящик %1: попыток понадобилось; %2").arg(code, share),
                         QStringLiteral("Попытки учеников, ящик %1").arg(code), words));
  numbers_->setHorizontalHeaderLabels(
      {QStringLiteral("Ученик"), QStringLiteral("Ответы по порядку (в — верно, н — неверно)"),
       QStringLiteral("«Решено» на ответе"), QStringLiteral("Попыток"), QStringLiteral("Решено")});
  // One table row per way, in the same order as the chart rows. "—" stands where "решено" never
  // came.
  for (const Way& w : box.ways)
    numbers_->appendRow({Cell(NameOf(w.student)), Cell(AnswersText(w)),
                         w.solvedAt > 0 ? Number(w.solvedAt) : Cell(QStringLiteral("—")),
                         Number(w.attempts), Cell(w.solved ? QStringLiteral("да") : "нет")});
}

void ClassOverview::DrawStudent(const StudentProgress& student) {
  std::vector<StripRow> rows;
  // Here the rows are the student's boxes, labelled by code.
  for (const Way& w : student.ways) rows.push_back({Q(w.code), &w});
  const QString name = NameOf(student.student);
  const QString words = QStringLiteral(
                            "%1: ящиков %2, решено %3, попыток %4. Подробно — в "
                            "таблице чисел.")
                            .arg(name)
                            .arg(student.ways.size())
                            .arg(student.solved)
                            .arg(student.attempts);
  AddChart(StripChart(rows, QStringLiteral("%1: ответы по порядку, ящик за ящиком").arg(name),
                      QStringLiteral("Ответы по порядку, ученик %1").arg(name), words));
  AddChart(AttemptsChart(rows,
                         QStringLiteral("%1: попыток понадобилось; решено %2 из %3")
                             .arg(name)
                             .arg(student.solved)
                             .arg(student.ways.size()),
                         QStringLiteral("Попытки по ящикам, ученик %1").arg(name), words));
  numbers_->setHorizontalHeaderLabels(
      {QStringLiteral("Ящик"), QStringLiteral("Ответы по порядку (в — верно, н — неверно)"),
       QStringLiteral("«Решено» на ответе"), QStringLiteral("Попыток"), QStringLiteral("Решено")});
  for (const Way& w : student.ways)
    numbers_->appendRow({Cell(Q(w.code)), Cell(AnswersText(w)),
                         w.solvedAt > 0 ? Number(w.solvedAt) : Cell(QStringLiteral("—")),
                         Number(w.attempts), Cell(w.solved ? QStringLiteral("да") : "нет")});
}

// Every box of the class: the share solved, and each student's attempts as a dot.
void ClassOverview::DrawAllBoxes(const QString& klass) {
  // The boxes are fetched once and drive the bars, the dots and the table in the same order.
  const std::vector<BoxProgress> boxes = progress_->Boxes(klass.toStdString());
  auto* shares = new QChart;
  shares->setTitle(QStringLiteral("Доля решивших, ящик за ящиком"));
  auto* set = new QBarSet(QStringLiteral("решили, %"));
  set->setColor(QColor(0x2e, 0x8b, 0x3a));
  QStringList codes;
  QString words = QStringLiteral("Класс %1, ящиков %2.").arg(klass).arg(boxes.size());
  for (const BoxProgress& b : boxes) {
    *set << 100.0 * b.Share();
    // Codes are HTML-escaped only for the chart labels. The words stay plain text, for the
    // accessible description.
    codes << Q(b.code).toHtmlEscaped();
    words += QStringLiteral(" %1: решили %2 из %3.").arg(Q(b.code)).arg(b.solved).arg(b.students);
  }
  auto* bars = new QBarSeries;
  bars->append(set);
  shares->addSeries(bars);
  auto* codeAxis = new QBarCategoryAxis;
  codeAxis->append(codes);
  auto* percent = new QValueAxis;
  percent->setRange(0, 100);
  // %% gives a literal percent sign, so the value 50 reads "50 %".
  percent->setLabelFormat(QStringLiteral("%d %%"));
  shares->addAxis(codeAxis, Qt::AlignBottom);
  shares->addAxis(percent, Qt::AlignLeft);
  bars->attachAxis(codeAxis);
  bars->attachAxis(percent);
  AddChart(NewView(shares, "CV_doli", QStringLiteral("Доля решивших по ящикам"), words, 320));

  auto* dots = new QChart;
  dots->setTitle(QStringLiteral("Попыток понадобилось: точка — ученик"));
  auto* done = new QScatterSeries;
  done->setName(QStringLiteral("решено"));
  done->setColor(QColor(0x2e, 0x8b, 0x3a));
  done->setMarkerSize(9);
  auto* notYet = new QScatterSeries;
  notYet->setName(QStringLiteral("ещё не решено"));
  notYet->setColor(QColor(0x90, 0x90, 0x90));
  notYet->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  notYet->setMarkerSize(8);
  int most = 1;
  QList<QPointF> donePoints, notYetPoints;
  auto* boxAxis = new QCategoryAxis;
  boxAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    boxAxis->append(Q(boxes[i].code).toHtmlEscaped(), i);
    for (const Way& w : boxes[i].ways) {
      (w.solved ? donePoints : notYetPoints).append(QPointF(i, w.attempts));
      most = std::max(most, w.attempts);
    }
  }
  done->append(donePoints);
  notYet->append(notYetPoints);
  // Half a unit on each side centres the first and last boxes: 4 boxes give -0.5 to 3.5.
  boxAxis->setRange(-0.5, static_cast<double>(boxes.size()) - 0.5);
  auto* attempts = new QValueAxis;
  attempts->setTitleText(QStringLiteral("попыток"));
  // One above the most attempts keeps the highest dot below the top of the range before
  // applyNiceNumbers rounds it.
  attempts->setRange(0, most + 1);
  attempts->applyNiceNumbers();
  attempts->setLabelFormat(QStringLiteral("%d"));
  dots->addSeries(done);
  dots->addSeries(notYet);
  dots->addAxis(boxAxis, Qt::AlignBottom);
  dots->addAxis(attempts, Qt::AlignLeft);
  for (QScatterSeries* s : {done, notYet}) {
    s->attachAxis(boxAxis);
    s->attachAxis(attempts);
  }
  AddChart(NewView(dots, "CV_tochki", QStringLiteral("Попытки учеников по ящикам"), words, 360));

  numbers_->setHorizontalHeaderLabels({QStringLiteral("Ящик"), QStringLiteral("Учеников"),
                                       QStringLiteral("Решили"), QStringLiteral("Доля решивших"),
                                       QStringLiteral("Попыток всего"),
                                       QStringLiteral("Попыток у ученика (медиана)")});
  // Each row's median is taken over the students' attempts in that box, shown next to the box's
  // total.
  for (const BoxProgress& b : boxes) {
    std::vector<int> each;
    for (const Way& w : b.ways) each.push_back(w.attempts);
    numbers_->appendRow({Cell(Q(b.code)), Number(b.students), Number(b.solved),
                         Cell(Percent(b.solved, b.students)), Number(b.attempts),
                         Number(Median(each))});
  }
}

// Does nothing without an asker or when it returns an empty path. A failure is reported in a
// warning box; success shows nothing.
void ClassOverview::SaveClicked() {
  if (!ask_) return;
  const QString path = ask_();
  if (path.isEmpty()) return;
  Save(path, [this](const QString& error) {
    if (!error.isEmpty())
      QMessageBox::warning(this, QStringLiteral("Сохранить картинку"),
                           QStringLiteral("Картинка не сохранена: %1").arg(error));
  });
}

void ClassOverview::Save(const QString& path, std::function<void(const QString&)> done) {
  // Drawn here (widgets live on the window's thread), written on another thread.
  pictures_->ensurePolished();
  const QSize size = pictures_->size();
  // The suffix alone picks the format, ignoring case: "Обзор.PDF" becomes a PDF, and any other
  // name a PNG.
  const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  std::function<QString()> write;
  if (pdf) {
    // The widget is recorded into a QPicture here, on the window's thread, where its widgets live;
    // the worker replays the recording onto the PDF pages.
    auto picture = std::make_shared<QPicture>();
    {
      // The painter ends at the close of this block, before the recording is handed on.
      QPainter painter(picture.get());
      pictures_->render(&painter);
    }
    // Captures the recording through a shared pointer and the size by value, so the worker never
    // touches the widget.
    write = [path, picture, size] {
      return WriteWhole(path, [&](QIODevice& device) {
        QPdfWriter pdfWriter(&device);
        pdfWriter.setPageSize(QPageSize(QPageSize::A4));
        pdfWriter.setPageOrientation(QPageLayout::Portrait);
        pdfWriter.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        // Sets 300 dots per inch, which determines the device pixels the viewport below reports.
        pdfWriter.setResolution(300);
        pdfWriter.setTitle(QStringLiteral("Обзор класса"));
        pdfWriter.setCreator(QStringLiteral("Ворнакс"));
        QPainter painter;
        if (!painter.begin(&pdfWriter)) return false;
        // The width of the page; as many pages as the pictures' height needs.
        const QRect page = painter.viewport();
        // Maps the widget's width onto the page width; the max keeps a zero-width widget from
        // dividing by zero.
        const double scale = static_cast<double>(page.width()) / std::max(1, size.width());
        // Gives the page height in widget pixels, which is the height of each slice. A page 2000
        // device pixels wide and 2800 tall, with a widget 1000 wide, gives scale 2 and slices 1400
        // tall, so a widget 3000 tall takes three pages.
        const int pageHeight = static_cast<int>(page.height() / scale);
        for (int top = 0; top < size.height(); top += pageHeight) {
          if (top > 0) pdfWriter.newPage();
          painter.save();
          painter.scale(scale, scale);
          // The clip is set after scaling and before shifting, so in widget pixels it keeps only
          // the slice that fits this page; translate then moves that slice to the top of the page.
          painter.setClipRect(QRect(0, 0, size.width(), pageHeight));
          painter.translate(0, -top);
          picture->play(&painter);
          painter.restore();
        }
        // The result of end() tells whether the PDF was finished, and it becomes WriteWhole's
        // write result.
        return painter.end();
      });
    };
  } else {
    // A whole school year in one picture stays within memory: at most kMostPixels tall.
    const double scale =
        std::min(1.0, static_cast<double>(kMostPixels) / std::max(1, size.height()));
    // size * scale rounds to whole pixels: a widget 1200 by 40000 gives scale 0.4 and an image 480
    // by 16000.
    auto image = std::make_shared<QImage>(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not initialised, so it is filled white before the widget draws
    // over it.
    image->fill(Qt::white);
    {
      // This painter also ends with its block, before the image goes to the worker thread.
      QPainter painter(image.get());
      painter.scale(scale, scale);
      pictures_->render(&painter);
    }
    write = [path, image] {
      return WriteWhole(path, [&](QIODevice& device) { return image->save(&device, "PNG"); });
    };
  }
  // The guard becomes null if this widget is deleted before the write ends, and done is then
  // skipped.
  QPointer<ClassOverview> guard(this);
  // The worker gets its own copy of write, which owns the image or the recording through shared
  // pointers.
  QThreadPool::globalInstance()->start([write, guard, done] {
    const QString error = write();
    // Queued onto the application object on the window's thread, so done runs there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done, error] {
          if (guard) done(error);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace vornax

// The exported, unmangled name matches kMakeClassOverview. When parent is not null, the new widget
// is owned by parent through Qt's parent–child ownership, and the caller receives the OverviewPort
// part of it.
extern "C" Q_DECL_EXPORT vornax::OverviewPort* VornaxMakeClassOverview(QWidget* parent) {
  return new vornax::ClassOverview(parent);
}

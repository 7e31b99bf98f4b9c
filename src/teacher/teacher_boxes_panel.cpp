/*
 * Lists the teacher's boxes from one folder, each with its check result, and lets the teacher try
 * a chosen box with up to three inputs. Reload loads and checks the folder through the WorkQueue.
 * It then fills the table and boxes_, whose index matches the table row and which holds nullptr
 * for a file that did not load. Select enables the try button and only as many input fields as the
 * chosen box has. Try converts the inputs to Windows-1251 and calls the box through the WorkQueue;
 * a counter lets only the reply to the latest try be shown.
 */
#include "teacher/teacher_boxes_panel.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <set>

#include "boxes/text1251.h"
#include "screens/local_path.h"
#include "screens/work_queue.h"
#include "teacherboxes/teacher_boxes.h"

namespace vornax {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// One row of the table: a box that loaded (with its check) or a file that did not.
struct BoxRow {
  std::shared_ptr<TeacherBox> box;
  QString file, code, name, verdict;
  bool fit = false;
};

std::vector<BoxRow> LoadAndCheck(const QString& folder) {
  std::vector<BoxRow> rows;
  // One folder is passed in; the rows of loaded boxes come first in the result, and the files that
  // failed come after them.
  const LoadedBoxes loaded = LoadBoxFolders({ToPath(folder)});
  // Holds the full paths of the loaded boxes; problems reported for these files get no row of
  // their own.
  std::set<std::string> files;
  for (const auto& box : loaded.boxes) {
    BoxRow r;
    r.box = box;
    r.file = QFileInfo(Q(box->File().string())).fileName();
    r.code = Q(box->Code());
    r.name = Q(box->Name());
    const BoxCheck check = CheckBox(*box);
    r.fit = check.fit;
    r.verdict = Q(FormatCheck(check)).trimmed();
    files.insert(box->File().string());
    rows.push_back(std::move(r));
  }
  // Files that did not load: one row each with every problem.
  std::vector<BoxRow> refused;
  for (const BoxProblem& p : loaded.problems) {
    if (files.count(p.file.string())) continue;
    const QString file = QFileInfo(Q(p.file.string())).fileName();
    BoxRow* row = nullptr;
    // Problems are grouped by file name, so each refused file gets one row with its problems on
    // separate lines.
    for (BoxRow& r : refused)
      if (r.file == file) row = &r;
    if (!row) {
      // A refused row has no box, no code or name, and fit false, so its verdict shows in red.
      refused.push_back({nullptr, file, {}, {}, {}, false});
      row = &refused.back();
    }
    row->verdict += (row->verdict.isEmpty() ? QString() : QStringLiteral("\n")) + Q(p.Format());
  }
  rows.insert(rows.end(), refused.begin(), refused.end());
  return rows;
}

// The rows into the table; the boxes of the rows, by row (nullptr where a file did not load).
std::vector<std::shared_ptr<TeacherBox>> Fill(QTableWidget* table,
                                              const std::vector<BoxRow>& rows) {
  std::vector<std::shared_ptr<TeacherBox>> boxes;
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const BoxRow& row = rows[r];
    // boxes is kept parallel to the rows, so the current row indexes straight into it.
    boxes.push_back(row.box);
    table->setItem(r, 0, new QTableWidgetItem(row.code));
    table->setItem(r, 1, new QTableWidgetItem(row.name));
    table->setItem(r, 2, new QTableWidgetItem(row.file));
    auto* verdict = new QTableWidgetItem(row.verdict);
    if (!row.fit) verdict->setForeground(QColor(176, 0, 0));
    table->setItem(r, 3, verdict);
  }
  table->resizeRowsToContents();
  return boxes;
}

// The answer of a try as the teacher reads it.
QString Answer(const BoxReply& reply, int outputs) {
  QStringList parts;
  // If any input was not understood, only those inputs are reported and the outputs are left out:
  // ne[1] alone gives "вход 2: не понимаю".
  for (int k = 0; k < 3; ++k)
    if (reply.ne[k]) parts << QStringLiteral("вход %1: не понимаю").arg(k + 1);
  if (parts.isEmpty())
    for (int k = 0; k < outputs && k < 2; ++k)
      parts << QStringLiteral("выход %1: %2")
                   .arg(k + 1)
                   .arg(reply.nmog[k] ? QStringLiteral("не могу")
                                      : QStringLiteral("«%1»").arg(Q(Cp1251ToUtf8(reply.out[k]))));
  // A box error is added after either kind of answer.
  if (reply.problem) parts << QStringLiteral("ошибка ящика: ") + Q(reply.problem->Format());
  return parts.join(QStringLiteral("; "));
}

}  // namespace

TeacherBoxesPanel::TeacherBoxesPanel(const QString& boxFolder, QWidget* parent)
    : QWidget(parent), folder_(boxFolder) {
  setObjectName(QStringLiteral("P_jachiki"));
  setAccessibleName(QStringLiteral("Ящики учителя"));
  work_ = new WorkQueue(this);
  auto* layout = new QVBoxLayout(this);
  auto* where = new QLabel(QStringLiteral("Ящики из папки %1").arg(boxFolder), this);
  where->setWordWrap(true);
  layout->addWidget(where);
  SG_jachiki = new QTableWidget(0, 4, this);
  SG_jachiki->setObjectName(QStringLiteral("SG_jachiki"));
  SG_jachiki->setAccessibleName(QStringLiteral("Ящики учителя"));
  SG_jachiki->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Название"),
                                         QStringLiteral("Файл"), QStringLiteral("Проверка")});
  SG_jachiki->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG_jachiki->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG_jachiki->setSelectionMode(QAbstractItemView::SingleSelection);
  SG_jachiki->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(SG_jachiki, 1);

  auto* form = new QFormLayout;
  for (int k = 0; k < 3; ++k) {
    E_proba[k] = new QLineEdit(this);
    E_proba[k]->setObjectName(QStringLiteral("E_proba%1").arg(k + 1));
    E_proba[k]->setAccessibleName(QStringLiteral("Попробовать: вход %1").arg(k + 1));
    L_proba[k] = new QLabel(QStringLiteral("Вход &%1:").arg(k + 1), this);
    L_proba[k]->setBuddy(E_proba[k]);
    form->addRow(L_proba[k], E_proba[k]);
    connect(E_proba[k], &QLineEdit::returnPressed, this, &TeacherBoxesPanel::Try);
  }
  B_proba = new QPushButton(QStringLiteral("Попробовать &ящик"), this);
  B_proba->setObjectName(QStringLiteral("B_proba"));
  B_proba->setEnabled(false);
  connect(B_proba, &QPushButton::clicked, this, &TeacherBoxesPanel::Try);
  form->addRow(B_proba);
  L_otvet = new QLabel(this);
  L_otvet->setObjectName(QStringLiteral("L_otvet"));
  L_otvet->setAccessibleName(QStringLiteral("Ответ ящика"));
  L_otvet->setWordWrap(true);
  L_otvet->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  form->addRow(QStringLiteral("Ответ:"), L_otvet);
  layout->addLayout(form);
  connect(SG_jachiki, &QTableWidget::itemSelectionChanged, this, &TeacherBoxesPanel::Select);
  Select();
}

void TeacherBoxesPanel::Reload() {
  // The folder is copied so that the loading job does not read the panel's member.
  const QString folder = folder_;
  work_->Run<std::vector<BoxRow>>([folder] { return LoadAndCheck(folder); },
                                  [this](std::vector<BoxRow> rows) {
                                    // Replacing boxes_ does not end a try already running, because
                                    // Try holds its own shared pointer to the box.
                                    boxes_ = Fill(SG_jachiki, rows);
                                    Select();
                                    emit loaded();
                                  });
}

void TeacherBoxesPanel::Select() {
  const int row = SG_jachiki->currentRow();
  const std::shared_ptr<TeacherBox> box =
      row >= 0 && row < static_cast<int>(boxes_.size()) ? boxes_[row] : nullptr;
  B_proba->setEnabled(box != nullptr);
  for (int k = 0; k < 3; ++k) {
    // Only the first Inputs() fields are enabled, up to three. With no box, or on a refused row,
    // all are disabled.
    const bool used = box && k < box->Inputs();
    E_proba[k]->setEnabled(used);
    L_proba[k]->setEnabled(used);
  }
  // The answer shown belonged to the previous selection, so it is cleared.
  L_otvet->clear();
}

void TeacherBoxesPanel::Try() {
  const int row = SG_jachiki->currentRow();
  // A refused row has a null box and cannot be tried.
  if (row < 0 || row >= static_cast<int>(boxes_.size()) || !boxes_[row]) return;
  const TeacherBox& box = *boxes_[row];
  std::array<std::string, 3> in;
  // Text with no Windows-1251 form stops the try before the box is called. Unused inputs stay
  // empty strings.
  for (int k = 0; k < box.Inputs() && k < 3; ++k) {
    const auto bytes = Utf8ToCp1251(E_proba[k]->text().toStdString());
    if (!bytes) {
      L_otvet->setText(QStringLiteral("Вход %1: знак, которого нет в кодировке ящиков "
                                      "(Windows-1251).")
                           .arg(k + 1));
      return;
    }
    in[k] = *bytes;
  }
  const int outputs = box.Outputs();
  // Each try takes a new number, and a reply is shown only while its number is still the latest,
  // so a slow earlier reply cannot overwrite a later one.
  const int asked = ++tries_;
  L_otvet->setText(QStringLiteral("ящик работает…"));
  // The job captures its own copy of the box pointer and the converted inputs, and passes
  // kCheckCallDeadline as the call's deadline.
  work_->Run<BoxReply>([box = boxes_[row], in] { return box->Call(in, kCheckCallDeadline); },
                       [this, asked, outputs](BoxReply reply) {
                         if (asked == tries_) L_otvet->setText(Answer(reply, outputs));
                       });
}

}  // namespace vornax

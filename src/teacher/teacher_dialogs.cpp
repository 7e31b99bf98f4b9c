/*
 * Builds the two dialogs of the teacher's window. MakeProtocolsWindow returns at once with
 * placeholder tabs and hands ReadCell to the worker. When the CellReading comes back, it swaps the
 * placeholder for one page per protocol file: a grid from ProtocolGrid, or the reason the file
 * could not be read. It also fills the key tab. AskLesson is modal: on OK it checks every typed
 * code and then the class name, and stays open with the first problem shown until both pass.
 */
#include "teacher/teacher_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "boxes/catalogue.h"
#include "boxkeys/box_key.h"
#include "classroom/class_folder.h"
#include "classroom/protocol_check.h"
#include "screens/text_edge.h"
#include "teacher/teacher_worker.h"
#include "workbench/protocol_read.h"

namespace vornax {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// One protocol as the student saw it on the bench: number, inputs, outputs, and the box's
// verdict on each row.
struct ShownProtocol {
  // `error` is set only when the file could not be read; the other fields then keep their defaults
  // and the page shows the error instead of a grid.
  QString name, error;
  ProtocolKind kind = ProtocolKind::Testing;
  int inputs = 0, outputs = 0;
  std::vector<ReadAttempt> attempts;
  // Attempt numbers counted from 1, as ProtocolGrid looks them up with r + 1.
  std::set<int> mismatch;
  std::vector<std::pair<int, std::string>> unchecked;
};

// What the protocols window shows, read and checked off the window's thread.
struct CellReading {
  std::vector<ShownProtocol> protocols;
  QString key;
};

// Runs on the worker thread, so it touches no widget; it only gathers plain data for the window's
// thread.
CellReading ReadCell(const std::string& code, const std::vector<std::string>& files) {
  CellReading reading;
  for (const std::string& path : files) {
    ShownProtocol s;
    s.name = QFileInfo(Q(path)).fileName();
    const FileReading file = ReadProtocolPath(path);
    if (!file.protocol) {
      // Prefers the Russian reason and falls back to the other one when it is empty.
      s.error = Q(file.error.reasonRu.empty() ? file.error.reason : file.error.reasonRu);
    } else {
      s.kind = file.protocol->kind;
      s.inputs = InputCount(file.protocol->code);
      s.outputs = OutputCount(file.protocol->code);
      s.attempts = file.protocol->attempts;
      // The summary reads the file by its path on its own, apart from ReadProtocolPath above.
      const classroom::FileSummary summary = classroom::SummarizeProtocol(path);
      s.mismatch.insert(summary.mismatch.begin(), summary.mismatch.end());
      for (const classroom::Unchecked& u : summary.unchecked)
        s.unchecked.emplace_back(u.attempt, u.reason);
    }
    reading.protocols.push_back(std::move(s));
  }
  // The key is described once for the whole cell, after all its files.
  reading.key = Q(DescribeBox(code, FindBoxKey(code), false));
  return reading;
}

// Columns are the row number, the inputs, the outputs and the check; e.g. 2 inputs and 1 output
// give 5 columns: №, Вход 1, Вход 2, Выход 1, Проверка ящиком.
QTableWidget* ProtocolGrid(const ShownProtocol& p, QWidget* parent) {
  auto* grid =
      new QTableWidget(static_cast<int>(p.attempts.size()), 2 + p.inputs + p.outputs, parent);
  grid->setObjectName(QStringLiteral("SG_protokol"));
  grid->setAccessibleName(p.name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setTabKeyNavigation(false);  // Tab goes on to the window's button
  QStringList headers{QStringLiteral("№")};
  for (int k = 1; k <= p.inputs; ++k) headers << QStringLiteral("Вход %1").arg(k);
  for (int k = 1; k <= p.outputs; ++k) headers << QStringLiteral("Выход %1").arg(k);
  headers << QStringLiteral("Проверка ящиком");
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  for (int r = 0; r < static_cast<int>(p.attempts.size()); ++r) {
    const ReadAttempt& a = p.attempts[r];
    int c = 0;
    grid->setItem(r, c++, new QTableWidgetItem(QString::number(r + 1)));
    for (int k = 0; k < p.inputs; ++k)
      grid->setItem(r, c++, new QTableWidgetItem(k < int(a.in.size()) ? FromCp1251(a.in[k]) : ""));
    for (int k = 0; k < p.outputs; ++k)
      grid->setItem(r, c++,
                    new QTableWidgetItem(k < int(a.out.size()) ? FromCp1251(a.out[k]) : ""));
    QString check;
    if (p.mismatch.count(r + 1)) check = QStringLiteral("не сходится с ящиком");
    // Checked after the mismatch, so a row that is also listed as unchecked shows the unchecked
    // reason; its red marking below still follows the mismatch set.
    for (const auto& [n, why] : p.unchecked)
      if (n == r + 1) check = QStringLiteral("не проверено: ") + Q(why);
    auto* item = new QTableWidgetItem(check);
    // An empty cell is still named for a screen reader.
    item->setData(Qt::AccessibleTextRole,
                  check.isEmpty() ? QStringLiteral("сходится с ящиком") : check);
    if (p.mismatch.count(r + 1)) {
      item->setForeground(QColor(176, 0, 0));
      // Only the cells already placed (number, inputs, outputs) get the pink background; the check
      // cell itself gets red text.
      for (int k = 0; k < c; ++k) grid->item(r, k)->setBackground(QColor(255, 224, 224));
    }
    grid->setItem(r, c, item);
  }
  grid->resizeColumnsToContents();
  return grid;
}

}  // namespace

QDialog* MakeProtocolsWindow(QWidget* parent, TeacherWorker& worker, const QString& student,
                             const std::string& code, const std::vector<std::string>& files) {
  auto* window = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window->setObjectName(QStringLiteral("F_protokoly"));
  // Matches the header's promise that the window deletes itself when closed; the caller keeps no
  // ownership.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("%1 — ящик № %2").arg(student, Q(code)));
  window->setAccessibleName(window->windowTitle());
  auto* layout = new QVBoxLayout(window);
  auto* tabs = new QTabWidget(window);
  tabs->setObjectName(QStringLiteral("TC_protokoly"));
  tabs->setAccessibleName(QStringLiteral("Протоколы и ключ"));
  layout->addWidget(tabs);
  // Placeholder until the worker's reading arrives; the callback removes it.
  auto* loading = new QLabel(QStringLiteral("Протоколы читаются…"), tabs);
  tabs->addTab(loading, QStringLiteral("Протоколы"));
  auto* key = new QPlainTextEdit(tabs);
  key->setObjectName(QStringLiteral("M_kljuch"));
  key->setAccessibleName(QStringLiteral("Ключ ящика"));
  key->setReadOnly(true);
  key->setTabChangesFocus(true);
  key->setPlainText(QStringLiteral("Ключ составляется…"));
  tabs->addTab(key, QStringLiteral("Ключ ящика"));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, window);
  QObject::connect(close, &QDialogButtonBox::rejected, window, &QDialog::close);
  layout->addWidget(close);
  window->resize(760, 520);
  // The work lambda captures `code` and `files` by value, so it does not refer to the caller's
  // arguments after this function returns.
  worker.Run<CellReading>(
      tabs, [code, files] { return ReadCell(code, files); },
      [tabs, loading, key](CellReading& reading) {
        // removeTab does not delete the page, so the label is freed with deleteLater.
        tabs->removeTab(tabs->indexOf(loading));
        loading->deleteLater();
        // Protocol pages are inserted from index 0 in file order, before the key tab, which stays
        // last.
        int at = 0;
        for (const ShownProtocol& p : reading.protocols) {
          QWidget* page;
          if (!p.error.isEmpty()) {
            auto* label = new QLabel(p.error, tabs);
            label->setWordWrap(true);
            page = label;
          } else {
            page = ProtocolGrid(p, tabs);
          }
          tabs->insertTab(at++, page, p.name);
        }
        tabs->setCurrentIndex(0);
        key->setPlainText(reading.key);
      });
  return window;
}

bool AskLesson(QWidget* parent, const QStringList& classes,
               const QMap<QString, QStringList>& lessons, QString& chosenClass,
               QStringList& chosen) {
  QDialog dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog.setObjectName(QStringLiteral("F_zadanie"));
  dialog.setWindowTitle(QStringLiteral("Задание урока"));
  auto* form = new QFormLayout(&dialog);
  auto* klass = new QComboBox(&dialog);
  klass->setObjectName(QStringLiteral("CB_klass"));
  klass->setAccessibleName(QStringLiteral("Класс"));
  // Editable, so a class not yet in `classes` can be typed as a new name.
  klass->setEditable(true);
  for (const QString& k : classes)
    if (!k.isEmpty()) klass->addItem(k);
  auto* codes = new QLineEdit(&dialog);
  codes->setObjectName(QStringLiteral("E_kody"));
  codes->setAccessibleName(QStringLiteral("Коды ящиков"));
  codes->setPlaceholderText(QStringLiteral("например: 21101 21102"));
  // Shows the current lesson's codes for the class in the box; a class with no lesson gives an
  // empty field.
  const auto current = [&lessons, klass, codes] {
    codes->setText(lessons.value(klass->currentText()).join(' '));
  };
  // Fires on every change of the class text, typing included, so codes typed so far are replaced
  // by that class's lesson.
  QObject::connect(klass, &QComboBox::currentTextChanged, &dialog, current);
  current();
  auto* problem = new QLabel(&dialog);
  problem->setObjectName(QStringLiteral("L_problem"));
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #b00000"));
  form->addRow(QStringLiteral("&Класс:"), klass);
  form->addRow(QStringLiteral("&Коды ящиков:"), codes);
  form->addRow(problem);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Capturing by reference is fine because exec() below keeps the dialog and this frame alive
  // while the button can fire.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    chosen =
        codes->text().split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    for (const QString& c : chosen)
      if (!LessonCodeForm(c.toStdString())) {
        problem->setText(QStringLiteral("«%1» — нет такого ящика.").arg(c));
        return;
      }
    const FolderName name = CheckFolderName(klass->currentText().toStdString(), "Класс");
    if (!name.Ok()) {
      problem->setText(Q(name.problem));
      return;
    }
    // `chosenClass` is written only once both checks pass, just before accepting.
    chosenClass = Q(name.name);
    dialog.accept();
  });
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace vornax

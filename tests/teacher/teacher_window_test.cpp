// The teacher's window on a class folder made of real sessions: the counts and "решено" of each
// cell, a refresh when a file arrives that changes only what changed (the current cell, the
// selection and focus stay), the folder's outage, an edited attempt marked, the .xlsx read back,
// the printed pages read back in points, the lesson's box, the keyboard, and the table as a
// screen reader finds it.
#include "teacher/teacher_window.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QXmlStreamReader>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "classroom/class_folder.h"
#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/text_edge.h"
#include "teacher/teacher_boxes_panel.h"
#include "teacher/teacher_folder_watch.h"
#include "teacher/teacher_table_model.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_texts.h"

namespace vornax::test {
namespace {

// One session on a one-output box made through the bench's own logic: `tests` testing
// attempts, then hypothesis answers in the order of `verdicts` ('+' right, '-' wrong). Both
// protocols are saved as "<stem>.tes" / "<stem>.pro" in `folder`.
void Session(const QString& folder, const std::string& code, const QStringList& tests,
             const QString& verdicts, const QString& stem = {}) {
  QVERIFY(QDir().mkpath(folder));
  WorkbenchState s;
  QVERIFY(s.EnterBox(code, "no").has_value());
  QCOMPARE(s.OutputCount(), 1);
  for (const QString& t : tests) {
    QVERIFY(s.SetText(Edit::E_int1, ToCp1251(t)));
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  s.SwitchToChecking();
  for (const QChar v : verdicts) {
    bool ne[3] = {}, nm1 = false, nm2 = false;
    std::string out1, out2;
    RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm1, nm2, out1, out2, s.Field(Edit::E_int1).text,
            s.Field(Edit::E_int2).text, s.Field(Edit::E_int3).text);
    if (v == '+') {
      if (nm1) s.SetMark(Mark::Nmog);
      if (ne[0]) s.SetMark(Mark::Ne1);
      if (ne[1]) s.SetMark(Mark::Ne2);
      if (ne[2]) s.SetMark(Mark::Ne3);
      s.SetText(Edit::E_out1, nm1 || ne[0] || ne[1] || ne[2] ? std::string() : out1);
    } else {
      s.SetText(Edit::E_out1, out1 + "\xFA");  // one letter too many
    }
    s.StartProcessing();
    s.FinishProcessing();
    s.StartClearing();
    s.FinishClearing();
  }
  const QString base = folder + "/" + (stem.isEmpty() ? QString::fromStdString(code) : stem);
  QVERIFY(s.WriteTestProtocol((base + ".tes").toStdString()).ok);
  QVERIFY(s.WriteCheckProtocol((base + ".pro").toStdString()).ok);
}

QAbstractItemModel* ModelOf(const TF_uchitel& w) {
  return Get<QTableView>(&w, "SG_klass")->model();
}

int RowOf(const QAbstractItemModel* m, const QString& row) {
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->headerData(r, Qt::Vertical).toString() == row) return r;
  return -1;
}

int ColumnOf(const QAbstractItemModel* m, const QString& column) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == column) return c;
  return -1;
}

// The cell's text in the window's table, by its row and column headings.
QString CellOf(const TF_uchitel& w, const QString& row, const QString& column) {
  const QAbstractItemModel* m = ModelOf(w);
  const int r = RowOf(m, row), c = ColumnOf(m, column);
  if (r < 0 || c < 0) return QStringLiteral("<no such cell>");
  return m->index(r, c).data().toString();
}

QStringList RowHeaders(const TF_uchitel& w) {
  const QAbstractItemModel* m = ModelOf(w);
  QStringList rows;
  for (int r = 0; r < m->rowCount(); ++r) rows << m->headerData(r, Qt::Vertical).toString();
  return rows;
}

// Every cell of the first sheet of an .xlsx, row by row, as text ("" for an empty cell).
QList<QStringList> XlsxCells(const QString& path) {
  const auto unzip = [&](const char* part) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(part)});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
  };
  QStringList shared;
  QXmlStreamReader ss(unzip("xl/sharedStrings.xml"));
  QString current;
  bool inSi = false;
  while (!ss.atEnd()) {
    ss.readNext();
    if (ss.isStartElement() && ss.name() == u"si") {
      inSi = true;
      current.clear();
    } else if (ss.isStartElement() && ss.name() == u"t" && inSi) {
      current += ss.readElementText();
    } else if (ss.isEndElement() && ss.name() == u"si") {
      shared << current;
      inSi = false;
    }
  }
  QList<QStringList> rows;
  QXmlStreamReader sheet(unzip("xl/worksheets/sheet1.xml"));
  QString type;
  int column = 0;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (sheet.isStartElement() && sheet.name() == u"row") {
      rows << QStringList();
    } else if (sheet.isStartElement() && sheet.name() == u"c") {
      type = sheet.attributes().value(QStringLiteral("t")).toString();
      const QString ref = sheet.attributes().value(QStringLiteral("r")).toString();
      column = 0;
      for (const QChar ch : ref) {
        if (!ch.isLetter()) break;
        column = column * 26 + (ch.unicode() - 'A' + 1);
      }
    } else if (sheet.isStartElement() && (sheet.name() == u"v" || sheet.name() == u"t")) {
      const QString v = sheet.readElementText();
      QStringList& row = rows.last();
      while (row.size() < column) row << QString();
      row[column - 1] = type == u"s" ? shared.value(v.toInt()) : v;
    }
  }
  return rows;
}

// Counts the times a widget is shown.
struct ShowCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++count;
    return false;
  }
};

class TeacherWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
    const QString c = dir_.path();
    // 7б: Иванова solves 11101 (5 right at the end) and tries 11102; Петров has 4 right in a
    // row at the end of 11101. 8а: one student, testing only.
    Session(c + "/7б/Иванова Мария", "11101", {"кот", "лес"}, "-++++++");
    Session(c + "/7б/Иванова Мария", "11102", {}, "++-");
    Session(c + "/7б/Петров Пётр", "11101", {"дом"}, "+-++++");
    Session(c + "/8а/Сидоров Сидор", "11101", {"а", "б", "в"}, "");
  }

  void showsEveryStudentWithTheRightCountsAndSolved() {
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.show();
    QVERIFY(scanned.wait(20000));
    QCOMPARE(RowHeaders(w), (QStringList{"Класс 7б", "Иванова Мария", "Петров Пётр", "Класс 8а",
                                         "Сидоров Сидор"}));
    QVERIFY2(CellOf(w, "Иванова Мария", "11101").contains("решено"),
             qPrintable(CellOf(w, "Иванова Мария", "11101")));
    QVERIFY(!CellOf(w, "Иванова Мария", "11102").contains("решено"));
    QVERIFY(!CellOf(w, "Петров Пётр", "11101").contains("решено"));
    QCOMPARE(CellOf(w, "Сидоров Сидор", "11102"), QString());
    QCOMPARE(CellOf(w, "Иванова Мария", "Решено"), QStringLiteral("1"));
    QCOMPARE(CellOf(w, "Иванова Мария", "Попыток"), QStringLiteral("12"));  // 2 + 7 + 3
    QCOMPARE(CellOf(w, "Петров Пётр", "Попыток"), QStringLiteral("7"));
    QCOMPARE(CellOf(w, "Сидоров Сидор", "Попыток"), QStringLiteral("3"));
    QCOMPARE(CellOf(w, "Класс 7б", "11101"), QStringLiteral("решили 1 из 2"));

    // "Решено" after 4 right answers: Петров's box counts too, and sorting puts solvers first.
    auto* n = Get<QSpinBox>(&w, "SE_reshenoN");
    n->setValue(4);
    QTRY_VERIFY(CellOf(w, "Петров Пётр", "11101").contains("решено"));
    QCOMPARE(CellOf(w, "Класс 7б", "11101"), QStringLiteral("решили 2 из 2"));
    n->setValue(5);
    QTRY_VERIFY(!CellOf(w, "Петров Пётр", "11101").contains("решено"));
    Get<QComboBox>(&w, "CB_poryadok")->setCurrentIndex(1);
    QCOMPARE(RowHeaders(w).mid(0, 3), (QStringList{"Класс 7б", "Иванова Мария", "Петров Пётр"}));
  }

  // "решено" when any session of the box ends with the run: one name on two computers makes
  // "11107.pro" and "11107 (2).pro", and the later number does not hide the solved one. Runs
  // do not add up across sessions.
  void solvedWhenAnySessionEndsWithTheRun() {
    QTemporaryDir c;
    const QString ivanova = c.path() + "/7б/Иванова Мария", petrov = c.path() + "/7б/Петров Пётр";
    Session(ivanova, "11107", {}, "-+++++");
    Session(ivanova, "11107", {}, "++-+", "11107 (2)");  // the other computer's session
    Session(petrov, "11107", {}, "-+++");
    Session(petrov, "11107", {}, "++", "11107 (2)");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    const QString solved = CellOf(w, "Иванова Мария", "11107");
    QVERIFY2(solved.contains("решено") && solved.contains("подряд 5"), qPrintable(solved));
    const QString notYet = CellOf(w, "Петров Пётр", "11107");
    QVERIFY2(!notYet.contains("решено") && notYet.contains("подряд 3"), qPrintable(notYet));
  }

  // A new reading changes only what changed: a look that finds nothing new sends nothing at
  // all (no repeated announcement of the cell a screen reader is on), a new student and a new
  // attempt change their own rows and cells; the teacher's cell, selection and focus stay.
  void updatesChangeOnlyWhatChangedAndKeepTheTeachersPlace() {
    QTemporaryDir c;
    Session(c.path() + "/7б/Петров Пётр", "11101", {"кот"}, "+");
    Session(c.path() + "/7б/Сидоров Сидор", "11101", {"дом"}, "");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.SetRescanInterval(200);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(scanned.wait(20000));
    auto* view = Get<QTableView>(&w, "SG_klass");
    QAbstractItemModel* m = view->model();
    view->setFocus();
    view->setCurrentIndex(m->index(RowOf(m, "Сидоров Сидор"), ColumnOf(m, "11101")));
    QVERIFY(view->hasFocus());

    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    QSignalSpy layout(m, &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
    QSignalSpy heads(m, &QAbstractItemModel::headerDataChanged);
    scanned.clear();
    w.Rescan();
    QVERIFY(scanned.wait(20000));
    QVERIFY(scanned.wait(20000));  // two looks, nothing new
    QCOMPARE(changed.size() + inserted.size() + heads.size() + reset.size() + layout.size(), 0);

    // Rows changed while the teacher's cell stays: the row of each change, as it is made.
    QStringList changedRows;
    connect(m, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& at) {
      changedRows << m->headerData(at.row(), Qt::Vertical).toString();
    });
    Session(c.path() + "/7б/Андреев Антон", "11102", {"лес"}, "");  // above, with a new box
    Session(c.path() + "/7б/Петров Пётр", "11101", {"кот", "лес"}, "+");
    QTRY_COMPARE_WITH_TIMEOUT(
        RowHeaders(w), (QStringList{"Андреев Антон", "Петров Пётр", "Сидоров Сидор"}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(CellOf(w, "Петров Пётр", "Попыток"), QStringLiteral("3"), 20000);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(layout.size(), 0);
    QVERIFY(!changedRows.isEmpty());
    QVERIFY2(!changedRows.contains("Сидоров Сидор"), qPrintable(changedRows.join(", ")));
    const QModelIndex at = view->currentIndex();
    QCOMPARE(at.row(), RowOf(m, "Сидоров Сидор"));
    QCOMPARE(at.column(), ColumnOf(m, "11101"));
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{at});
    QVERIFY(view->hasFocus());
  }

  // The class folder goes away (a share whose server stopped): the last table stays, the status
  // line says since when, a screen reader hears it once; the folder back, so is the status.
  void keepsTheLastTableWhileTheFolderIsAway() {
    QTemporaryDir c;
    const QString klass = c.path() + "/класс", away = c.path() + "/нет";
    Session(klass + "/7б/Иванова Мария", "11101", {"кот"}, "");
    TF_uchitel w(klass);
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.SetRescanInterval(100);
    w.show();
    QVERIFY(scanned.wait(20000));
    auto* status = Get<QLabel>(&w, "L_status");
    QVERIFY(QDir().rename(klass, away));
    const QRegularExpression since(QStringLiteral("^Папка класса недоступна с \\d\\d:\\d\\d\\."));
    QTRY_VERIFY_WITH_TIMEOUT(since.match(status->text()).hasMatch(), 10000);
    QCOMPARE(LastAnnouncement(&w), status->text());
    // The notice is shown anew for every announcement: it is not shown again while away.
    auto* notice = Get<QLabel>(&w, "Announcement");
    ShowCounter shows;
    notice->installEventFilter(&shows);
    scanned.clear();
    while (scanned.size() < 3) QVERIFY(scanned.wait(20000));  // three more looks, still away
    QCOMPARE(shows.count, 0);
    QCOMPARE(RowHeaders(w), QStringList{"Иванова Мария"});
    QVERIFY(CellOf(w, "Иванова Мария", "11101").contains("тест 1"));
    QCOMPARE(LastAnnouncement(&w), status->text());
    QVERIFY(QDir().rename(away, klass));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QStringLiteral("Обновлено")), 10000);
    QCOMPARE(RowHeaders(w), QStringList{"Иванова Мария"});
    QCOMPARE(LastAnnouncement(&w), QString());  // the notice of the outage is withdrawn
  }

  // Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab leave the table (the arrows move within it), and
  // Tab from the table reaches the buttons. Every shortcut letter of the window is used once.
  void theKeyboardLeavesTheTableAndShortcutLettersAreUnique() {
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(scanned.wait(20000));
    auto* view = Get<QTableView>(&w, "SG_klass");
    const std::pair<Qt::Key, Qt::KeyboardModifiers> leave[] = {
        {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : leave) {
      view->setFocus();
      view->setCurrentIndex(view->model()->index(1, 1));
      QTest::keyClick(view, key, modifiers);
      QVERIFY2(!view->hasFocus(), qPrintable(QKeySequence(key | modifiers).toString()));
      QCOMPARE(view->currentIndex(), view->model()->index(1, 1));
    }
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex(), view->model()->index(1, 2));
    QVERIFY(view->hasFocus());
    bool button = false;
    for (int i = 0; i < 20 && !button; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      button = qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
    }
    QVERIFY2(button, "Tab never reached a button");

    // A letter works only while its control is shown: the toolbar's and the tabs' letters are
    // always there, each tab page's only with that page. Unique within what is shown together.
    auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
    QVERIFY(tabs);
    const auto pageOf = [&](QWidget* widget) {
      for (QWidget* p = widget; p; p = p->parentWidget())
        if (const int i = tabs->indexOf(p); i >= 0) return i;
      return -1;
    };
    QList<QPair<int, QString>> texts;
    for (auto* b : w.findChildren<QAbstractButton*>()) texts.append({pageOf(b), b->text()});
    for (auto* l : w.findChildren<QLabel*>())
      if (l->buddy()) texts.append({pageOf(l), l->text()});
    for (int i = 0; i < tabs->count(); ++i) texts.append({-1, tabs->tabText(i)});
    for (int page = 0; page < tabs->count(); ++page) {
      QMap<QChar, QString> letters;
      for (const auto& [where, text] : texts) {
        if (where != -1 && where != page) continue;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?<!&)&([^&\\s])")).match(text);
        if (!m.hasMatch()) continue;
        const QChar letter = m.captured(1).at(0).toLower();
        QVERIFY2(!letters.contains(letter),
                 qPrintable(QStringLiteral("«%1» and «%2» on «%3»")
                                .arg(letters.value(letter), text, tabs->tabText(page))));
        letters.insert(letter, text);
      }
      QVERIFY(letters.size() >= 7);
    }
  }

  void refreshesByItselfWhenAFileArrives() {
    QTemporaryDir c;
    Session(c.path() + "/7б/Иванова Мария", "11101", {"кот"}, "");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    QCOMPARE(RowHeaders(w), QStringList{"Иванова Мария"});
    Session(c.path() + "/7б/Орлов Олег", "11102", {"пух"}, "");  // a new student's first files
    QTRY_COMPARE_WITH_TIMEOUT(RowHeaders(w), (QStringList{"Иванова Мария", "Орлов Олег"}), 20000);
    Session(c.path() + "/7б/Орлов Олег", "11102", {"пух", "пах"}, "", "11102 (2)");
    QTRY_COMPARE_WITH_TIMEOUT(CellOf(w, "Орлов Олег", "Попыток"), QStringLiteral("3"), 20000);
  }

  void anEditedAttemptIsMarkedInTheTableAndInTheProtocols() {
    QTemporaryDir c;
    const QString folder = c.path() + "/7б/Хитров Хитрец";
    Session(folder, "11101", {}, "---");
    // The student deletes " - неверно" from the second attempt.
    QFile pro(folder + "/11101.pro");
    QVERIFY(pro.open(QIODevice::ReadOnly));
    QByteArray bytes = pro.readAll();
    pro.close();
    const QByteArray mark = QByteArray(" - ") + QByteArray::fromStdString(kLabelNeverno);
    const int first = bytes.indexOf(mark), second = bytes.indexOf(mark, first + 1);
    QVERIFY(second > first && first > 0);
    bytes.remove(second, mark.size());
    QVERIFY(pro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pro.write(bytes);
    pro.close();

    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    auto* t = Get<QTableView>(&w, "SG_klass");
    QVERIFY2(CellOf(w, "Хитров Хитрец", "11101").contains("не сходится"),
             qPrintable(CellOf(w, "Хитров Хитрец", "11101")));

    QSignalSpy opened(&w, &TF_uchitel::cellOpened);
    t->setFocus();
    t->setCurrentIndex(t->model()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    auto* window = w.findChild<QDialog*>(QStringLiteral("F_protokoly"));
    QVERIFY(window && window->isVisible());
    auto* tabs = Get<QTabWidget>(window, "TC_protokoly");
    QTRY_COMPARE(tabs->count(), 3);  // 11101.pro, 11101.tes, the key
    QTableWidget* grid = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == "11101.pro") grid = qobject_cast<QTableWidget*>(tabs->widget(i));
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 3);
    const int check = grid->columnCount() - 1;
    QCOMPARE(grid->item(0, check)->text(), QString());
    QCOMPARE(grid->item(1, check)->text(), QStringLiteral("не сходится с ящиком"));
    QCOMPARE(grid->item(2, check)->text(), QString());
    QVERIFY(grid->item(0, 2)->text().endsWith(QStringLiteral(" - неверно")));
    QVERIFY(!grid->item(1, 2)->text().endsWith(QStringLiteral(" - неверно")));
    auto* key = Get<QPlainTextEdit>(window, "M_kljuch");
    QTRY_VERIFY(key->toPlainText().contains("11101"));
    window->close();
  }

  void exportsAnXlsxThatReadsBackWithTheSameCells() {
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("класс.xlsx"));
    QSignalSpy exported(&w, &TF_uchitel::exported);
    w.ExportTo(path);
    QVERIFY(exported.wait(20000));
    QCOMPARE(exported.at(0).at(1).toString(), QString());
    const QList<QStringList> cells = XlsxCells(path);
    QVERIFY2(!cells.isEmpty(), "no cells read back");
    // Every student cell of the first class's sheet is in the workbook as the window shows it.
    for (const QString& student :
         {QStringLiteral("Иванова Мария"), QStringLiteral("Петров Пётр")}) {
      const QStringList* row = nullptr;
      for (const QStringList& r : cells)
        if (r.contains(student)) row = &r;
      QVERIFY2(row, qPrintable(student));
      for (const char* code : {"11101", "11102"}) {
        const QString shown = CellOf(w, student, code);
        if (!shown.isEmpty()) QVERIFY2(row->contains(shown), qPrintable(student + ": " + shown));
      }
    }
  }

  // A page per class, its name and the date on top; the text at 10-11 pt and the table within
  // the page's width on a 1200 dpi printer; a class of many boxes split by columns, each part
  // with the students' names.
  void printsInPointsAPagePerClassWithinThePageWidth() {
    QTemporaryDir c;
    const QStringList wide = {"11101", "11102", "11103", "11104", "11105", "11106",
                              "11107", "11108", "11109", "11110", "11111", "11112"};
    for (const QString& code : wide)
      Session(c.path() + "/7б/Иванова Мария", code.toStdString(), {"кот"}, "+-+");
    Session(c.path() + "/8а/Сидоров Сидор", "11101", {"а", "б", "в"}, "");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    QTemporaryDir out;
    const QString pdf = out.filePath("класс.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QCOMPARE(w.PrintTable(printer), QString());

    // pdftotext -bbox: every word with its box in points, page by page.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    QXmlStreamReader xml(p.readAllStandardOutput());
    struct Word {
      QString text;
      double x0, y0, x1, y1;
    };
    struct Page {
      double width = 0;
      QList<Word> words;
      QString Text() const {
        QStringList t;
        for (const Word& w : words) t << w.text;
        return t.join(' ');
      }
    };
    QList<Page> pages;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      const auto a = xml.attributes();
      if (xml.name() == u"page") {
        pages.append(Page{a.value("width").toDouble(), {}});
      } else if (xml.name() == u"word" && !pages.isEmpty()) {
        const Word word{{},
                        a.value("xMin").toDouble(),
                        a.value("yMin").toDouble(),
                        a.value("xMax").toDouble(),
                        a.value("yMax").toDouble()};
        pages.last().words.append(word);
        pages.last().words.last().text = xml.readElementText();
      }
    }
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));  // 7б in parts, 8а
    const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QSet<QString> codesPrinted;
    for (int i = 0; i < pages.size(); ++i) {
      const Page& page = pages[i];
      const QString text = page.Text();
      QVERIFY2(text.contains(date), qPrintable(text));
      for (const Word& word : page.words) {
        // Within the page, margins kept.
        QVERIFY2(word.x0 >= 20 && word.x1 <= page.width - 20,
                 qPrintable(QStringLiteral("page %1: «%2» at %3–%4 of %5")
                                .arg(i + 1)
                                .arg(word.text)
                                .arg(word.x0)
                                .arg(word.x1)
                                .arg(page.width)));
        if (wide.contains(word.text)) codesPrinted.insert(word.text);
        // The table's text at 10-11 pt: a word's box is the font's ascent and descent
        // (1.15 of the size for Arial's metrics).
        if (word.text == QStringLiteral("Иванова") || word.text == QStringLiteral("Сидоров")) {
          const double size = (word.y1 - word.y0) / 1.15;
          QVERIFY2(size >= 9.5 && size <= 11.5, qPrintable(QString::number(size)));
        }
      }
      if (text.contains(QStringLiteral("Класс 7б"))) QVERIFY(text.contains("Иванова Мария"));
    }
    QCOMPARE(codesPrinted.size(), wide.size());  // every box of 7б on some page
    QVERIFY(pages.first().Text().contains(QStringLiteral("Класс 7б — ") + date));
    QVERIFY(!pages.first().Text().contains(QStringLiteral("Сидоров")));
    QVERIFY2(pages.last().Text().contains(QStringLiteral("Класс 8а — ") + date),
             qPrintable(pages.last().Text()));
    QVERIFY2(pages.last().Text().contains(QStringLiteral("Сидоров Сидор")),
             qPrintable(pages.last().Text()));
  }

  void setsTheLessonsBoxForAClass() {
    QTemporaryDir c;
    Session(c.path() + "/7б/Иванова Мария", "11101", {"кот"}, "");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    QSignalSpy written(&w, &TF_uchitel::lessonWritten);
    w.SetLesson(QStringLiteral("7б"), {"21101", "11203"});
    QVERIFY(written.wait(20000));
    QCOMPARE(written.at(0).at(0).toString(), QString());
    QCOMPARE(ReadLessonBoxes((c.path() + "/7б").toStdString(), IsBoxCode),
             (std::vector<std::string>{"21101", "11203"}));
    QTRY_COMPARE(w.Lessons().value("7б"), (QStringList{"21101", "11203"}));
  }

  void listsTheClasssBoxesWithTheirCheckAndTriesOne() {
    QTemporaryDir c;
    const QString boxes = c.path() + "/ящики";
    QVERIFY(QDir().mkpath(boxes));
    QVERIFY(QFile::copy(QStringLiteral(VORNAX_SOURCE_DIR "/boxes/perevyortysh.vbox"),
                        boxes + "/perevyortysh.vbox"));
    QFile broken(boxes + "/slomannyj.vbox");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("return { code = \"11151\", rule = ");  // cut short
    broken.close();
    TF_uchitel w(c.path());
    QSignalSpy loaded(w.Boxes(), &TeacherBoxesPanel::loaded);
    w.show();
    Get<QTabWidget>(&w, "TC_uchitel")->setCurrentWidget(w.Boxes());
    QVERIFY(loaded.wait(20000));
    auto* list = Get<QTableWidget>(w.Boxes(), "SG_jachiki");
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("11150"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("годен"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("slomannyj.vbox"));
    QVERIFY(!list->item(1, 3)->text().isEmpty() && list->item(1, 3)->text() != "годен");

    // Trying the good box: its own answer; an empty word is refused as the box says.
    list->setCurrentCell(0, 0);
    auto* in1 = Get<QLineEdit>(w.Boxes(), "E_proba1");
    QVERIFY(in1->isEnabled());
    QVERIFY(!Get<QLineEdit>(w.Boxes(), "E_proba2")->isEnabled());
    Type(in1, QStringLiteral("кот"));
    Click(w.Boxes(), "B_proba");
    QTRY_COMPARE(Text(w.Boxes(), "L_otvet"), QStringLiteral("выход 1: «ток»"));
    in1->clear();
    QTest::keyClick(in1, Qt::Key_Return);
    QTRY_COMPARE(Text(w.Boxes(), "L_otvet"), QStringLiteral("вход 1: не понимаю"));
    list->setCurrentCell(1, 0);  // a box that did not load cannot be tried
    QVERIFY(!Get<QWidget>(w.Boxes(), "B_proba")->isEnabled());
  }

  void theTableIsARealTableForAScreenReader() {
    InstallAccessibility();  // as the program does before its first window
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.show();
    QVERIFY(scanned.wait(20000));
    QAccessibleInterface* table =
        QAccessible::queryAccessibleInterface(Get<QTableView>(&w, "SG_klass"));
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Класс"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 5);
    QAccessibleInterface* cell = cells->cellAt(1, 0);
    QVERIFY(cell && cell->tableCellInterface());
    const auto rowHeads = cell->tableCellInterface()->rowHeaderCells();
    const auto colHeads = cell->tableCellInterface()->columnHeaderCells();
    // Qt hands out its header cells unregistered; registered, its cache frees them at exit.
    for (QAccessibleInterface* head : rowHeads + colHeads)
      QAccessible::registerAccessibleInterface(head);
    QVERIFY(!rowHeads.isEmpty() && !colHeads.isEmpty());
    QCOMPARE(rowHeads.first()->text(QAccessible::Name), QStringLiteral("Иванова Мария"));
    QCOMPARE(colHeads.first()->text(QAccessible::Name), QStringLiteral("11101"));
    // Every cell has a name, an empty one "нет попыток".
    for (int r = 0; r < cells->rowCount(); ++r)
      for (int c = 0; c < cells->columnCount(); ++c) {
        QAccessibleInterface* each = cells->cellAt(r, c);
        QVERIFY(each);
        QVERIFY2(!each->text(QAccessible::Name).isEmpty(),
                 qPrintable(QStringLiteral("%1, %2").arg(r).arg(c)));
      }
    const QAbstractItemModel* m = ModelOf(w);
    QCOMPARE(
        cells->cellAt(RowOf(m, "Сидоров Сидор"), ColumnOf(m, "11102"))->text(QAccessible::Name),
        QStringLiteral("нет попыток"));
    // Every control of the window has a name.
    for (QWidget* control : w.findChildren<QWidget*>()) {
      if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
      if (!a || a->role() == QAccessible::Client) continue;
      QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
    // So has the toolbar's button for what a narrow window cannot fit, and the order's list is
    // named, not read as its choice.
    w.resize(400, w.height());
    auto* more = w.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QTRY_VERIFY(more && more->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(more)->text(QAccessible::Name),
             QStringLiteral("Остальные действия"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Get(&w, "CB_poryadok"))->text(QAccessible::Name),
             QStringLiteral("Порядок учеников"));
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace
}  // namespace vornax::test

QTEST_MAIN(vornax::test::TeacherWindowTest)
#include "teacher_window_test.moc"

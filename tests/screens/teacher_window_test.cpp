// The teacher's window on a class folder made of real sessions: the counts and "решено" of each
// cell, a refresh when a file arrives, an edited attempt marked, the .xlsx read back, the
// printed pages, the lesson's box, and the table as a screen reader finds it.
#include "screens/teacher_window.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QXmlStreamReader>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/teacher_boxes_panel.h"
#include "screens/text_edge.h"
#include "workbench/class_folder.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_texts.h"

namespace vornax::test {
namespace {

// One session on a one-output box made through the bench's own logic: `tests` testing
// attempts, then hypothesis answers in the order of `verdicts` ('+' right, '-' wrong). Both
// protocols are saved as "<stem>.tes" / "<stem>.pro" in `folder`.
void Session(const QString& folder, const std::string& code, const QStringList& tests,
             const QString& verdicts, const QString& stem = {}) {
  // mkpath also makes the class and student folders. The window later reads them as a class
  // heading row ("Класс 7б") and a student row ("Иванова Мария").
  QVERIFY(QDir().mkpath(folder));
  WorkbenchState s;
  // An empty result means the code opened no box. The helper only writes into E_out1, so the box
  // must have exactly one output.
  QVERIFY(s.FormActivate(code, "no").has_value());
  QCOMPARE(s.OutputCount(), 1);
  // Each testing attempt replays the screen's own cycle without waiting: type the input, click the
  // box, fire Timer1 by hand so the step ends and the box answers, click the broom, then fire
  // Timer2 so the fields are cleared for the next attempt.
  for (const QString& t : tests) {
    QVERIFY(s.SetText(Edit::E_int1, ToCp1251(t)));
    s.I_jachikClick();
    s.Timer1Timer();
    s.I_metlaClick();
    s.Timer2Timer();
  }
  // Testing attempts always come before checking in these sessions. Switching mode puts the first
  // task into E_int1 for the loop below.
  s.SwitchToChecking();
  // Each verdict works from the box's own answer to the current task, found by running its rule on
  // all three input fields.
  for (const QChar v : verdicts) {
    bool ne[3] = {}, nm1 = false, nm2 = false;
    std::string out1, out2;
    // ne[0..2] report an input the box refuses, and nm1 an output it cannot give. These decide
    // which marks a right answer must carry.
    RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm1, nm2, out1, out2, s.Field(Edit::E_int1).text,
            s.Field(Edit::E_int2).text, s.Field(Edit::E_int3).text);
    // A right answer copies the box's refusals as marks. When any mark applies, the output stays
    // empty, because a refusal has no output text.
    if (v == '+') {
      if (nm1) s.I_pg_1Click(Mark::Nmog);
      if (ne[0]) s.I_pg_1Click(Mark::Ne1);
      if (ne[1]) s.I_pg_1Click(Mark::Ne2);
      if (ne[2]) s.I_pg_1Click(Mark::Ne3);
      s.SetText(Edit::E_out1, nm1 || ne[0] || ne[1] || ne[2] ? std::string() : out1);
    } else {
      // Appending a byte to the box's answer always makes the output differ. No marks are set on
      // this path, so a box that refused is still answered wrongly.
      s.SetText(Edit::E_out1, out1 + "\xFA");  // one letter too many
    }
    // The same four calls as in testing: the box click judges the answer, and the broom and Timer2
    // bring the next task.
    s.I_jachikClick();
    s.Timer1Timer();
    s.I_metlaClick();
    s.Timer2Timer();
  }
  // A stem lets a second session on the same box be saved beside the first, for example "11102
  // (2)", instead of replacing it.
  const QString base = folder + "/" + (stem.isEmpty() ? QString::fromStdString(code) : stem);
  // Both protocols are written even when a mode had no attempts. For example, the 8а session with
  // empty verdicts still leaves a .pro file.
  QVERIFY(s.WriteTestProtocol((base + ".tes").toStdString()).ok);
  QVERIFY(s.WriteCheckProtocol((base + ".pro").toStdString()).ok);
}

// The cell's text in the window's table, by its row and column headings.
QString CellOf(const QTableWidget* t, const QString& row, const QString& column) {
  // Rows without a header item are skipped. The first row whose heading matches is the one
  // searched.
  for (int r = 0; r < t->rowCount(); ++r) {
    if (!t->verticalHeaderItem(r) || t->verticalHeaderItem(r)->text() != row) continue;
    for (int c = 0; c < t->columnCount(); ++c)
      if (t->horizontalHeaderItem(c)->text() == column)
        return t->item(r, c) ? t->item(r, c)->text() : QString();
  }
  // This marker lets a missing row or column fail a comparison with QString(), which an existing
  // but empty cell passes.
  return QStringLiteral("<no such cell>");
}

// Class heading rows are included, in the table's own order, so tests can check grouping and
// sorting at once.
QStringList RowHeaders(const QTableWidget* t) {
  QStringList rows;
  for (int r = 0; r < t->rowCount(); ++r) rows << t->verticalHeaderItem(r)->text();
  return rows;
}

// Every cell of the first sheet of an .xlsx, row by row, as text ("" for an empty cell).
QList<QStringList> XlsxCells(const QString& path) {
  // unzip -p writes one archive member to standard output. If unzip fails or is absent the result
  // is empty, and the test stops at "no cells read back".
  const auto unzip = [&](const char* part) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(part)});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
  };
  // Shared strings are listed in order, and a cell of type "s" refers to one by its index.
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
      // One <si> entry can hold several <t> runs. They are joined into one string.
      current += ss.readElementText();
    } else if (ss.isEndElement() && ss.name() == u"si") {
      shared << current;
      inSi = false;
    }
  }
  // Each <row> starts a new list, so cells always land in the row opened last.
  QList<QStringList> rows;
  QXmlStreamReader sheet(unzip("xl/worksheets/sheet1.xml"));
  QString type;
  int column = 0;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (sheet.isStartElement() && sheet.name() == u"row") {
      rows << QStringList();
    } else if (sheet.isStartElement() && sheet.name() == u"c") {
      // The type attribute is kept until that cell's value is read.
      type = sheet.attributes().value(QStringLiteral("t")).toString();
      const QString ref = sheet.attributes().value(QStringLiteral("r")).toString();
      column = 0;
      // The column comes from the letters of the reference, read as base 26 with A as 1. For
      // example, "C5" gives 3, and "AB7" gives 1·26+2 = 28.
      for (const QChar ch : ref) {
        if (!ch.isLetter()) break;
        column = column * 26 + (ch.unicode() - 'A' + 1);
      }
    } else if (sheet.isStartElement() && (sheet.name() == u"v" || sheet.name() == u"t")) {
      const QString v = sheet.readElementText();
      QStringList& row = rows.last();
      while (row.size() < column) row << QString();
      // shared.value returns an empty string for an index past the list.
      row[column - 1] = type == u"s" ? shared.value(v.toInt()) : v;
    }
  }
  return rows;
}

// dir_ is filled once in initTestCase and shared by several tests. Tests that change files or need
// a single class build their own folder.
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

  // Each window scans its folder on its own. The scanned signal marks a filled table, and waits
  // are bounded at 20 s.
  void showsEveryStudentWithTheRightCountsAndSolved() {
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    w.show();
    QVERIFY(scanned.wait(20000));
    auto* t = Get<QTableWidget>(&w, "SG_klass");
    QCOMPARE(RowHeaders(t), (QStringList{"Класс 7б", "Иванова Мария", "Петров Пётр", "Класс 8а",
                                         "Сидоров Сидор"}));
    QVERIFY2(CellOf(t, "Иванова Мария", "11101").contains("решено"),
             qPrintable(CellOf(t, "Иванова Мария", "11101")));
    QVERIFY(!CellOf(t, "Иванова Мария", "11102").contains("решено"));
    QVERIFY(!CellOf(t, "Петров Пётр", "11101").contains("решено"));
    // The cell exists but is empty, not "<no such cell>", because Сидоров has no session on 11102.
    QCOMPARE(CellOf(t, "Сидоров Сидор", "11102"), QString());
    // Иванова's "++-" on 11102 is not a solve, so only 11101 counts.
    QCOMPARE(CellOf(t, "Иванова Мария", "Решено"), QStringLiteral("1"));
    QCOMPARE(CellOf(t, "Иванова Мария", "Попыток"), QStringLiteral("12"));  // 2 + 7 + 3
    QCOMPARE(CellOf(t, "Петров Пётр", "Попыток"), QStringLiteral("7"));
    QCOMPARE(CellOf(t, "Сидоров Сидор", "Попыток"), QStringLiteral("3"));
    // The class row counts the students who solved the box against all students of that class.
    QCOMPARE(CellOf(t, "Класс 7б", "11101"), QStringLiteral("решили 1 из 2"));

    // "Решено" after 4 right answers: Петров's box counts too, and sorting puts solvers first.
    auto* n = Get<QSpinBox>(&w, "SE_reshenoN");
    // The spin box changes the solved threshold at once. The cell is checked without waiting for a
    // rescan.
    n->setValue(4);
    QVERIFY(CellOf(t, "Петров Пётр", "11101").contains("решено"));
    QCOMPARE(CellOf(t, "Класс 7б", "11101"), QStringLiteral("решили 2 из 2"));
    n->setValue(5);
    // With the threshold back at 5 only Иванова has solved, so the sort keeps her ahead of Петров
    // inside 7б.
    Get<QComboBox>(&w, "CB_poryadok")->setCurrentIndex(1);
    QCOMPARE(RowHeaders(t).mid(0, 3), (QStringList{"Класс 7б", "Иванова Мария", "Петров Пётр"}));
  }

  void refreshesByItselfWhenAFileArrives() {
    QTemporaryDir c;
    Session(c.path() + "/7б/Иванова Мария", "11101", {"кот"}, "");
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    auto* t = Get<QTableWidget>(&w, "SG_klass");
    // With only one class in the folder, no class heading row appears.
    QCOMPARE(RowHeaders(t), QStringList{"Иванова Мария"});
    Session(c.path() + "/7б/Орлов Олег", "11102", {"пух"}, "");  // a new student's first files
    QTRY_COMPARE_WITH_TIMEOUT(RowHeaders(t), (QStringList{"Иванова Мария", "Орлов Олег"}), 20000);
    // The second 11102 session, saved as "11102 (2)", is added to the first: 1 + 2 = 3 attempts.
    Session(c.path() + "/7б/Орлов Олег", "11102", {"пух", "пах"}, "", "11102 (2)");
    QTRY_COMPARE_WITH_TIMEOUT(CellOf(t, "Орлов Олег", "Попыток"), QStringLiteral("3"), 20000);
  }

  void anEditedAttemptIsMarkedInTheTableAndInTheProtocols() {
    QTemporaryDir c;
    const QString folder = c.path() + "/7б/Хитров Хитрец";
    // Three wrong answers give three " - неверно" marks in 11101.pro.
    Session(folder, "11101", {}, "---");
    // The student deletes " - неверно" from the second attempt.
    QFile pro(folder + "/11101.pro");
    QVERIFY(pro.open(QIODevice::ReadOnly));
    QByteArray bytes = pro.readAll();
    pro.close();
    const QByteArray mark = QByteArray(" - ") + QByteArray::fromStdString(kLabelNeverno);
    // The second search starts past the first mark, so the second attempt's mark is found. first >
    // 0 holds because the protocol's heading comes before any attempt.
    const int first = bytes.indexOf(mark), second = bytes.indexOf(mark, first + 1);
    QVERIFY(second > first && first > 0);
    bytes.remove(second, mark.size());
    QVERIFY(pro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pro.write(bytes);
    pro.close();

    // The window compares each protocol's verdicts with the box. The edited attempt no longer
    // matches what the box answers.
    TF_uchitel w(c.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    auto* t = Get<QTableWidget>(&w, "SG_klass");
    QVERIFY2(CellOf(t, "Хитров Хитрец", "11101").contains("не сходится"),
             qPrintable(CellOf(t, "Хитров Хитрец", "11101")));

    QSignalSpy opened(&w, &TF_uchitel::cellOpened);
    t->setFocus();
    // With a single class there is no heading row, so cell (0, 0) belongs to Хитров's row.
    t->setCurrentCell(0, 0);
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
    // The last column holds the result of that comparison. Only the edited second attempt is
    // flagged.
    const int check = grid->columnCount() - 1;
    QCOMPARE(grid->item(0, check)->text(), QString());
    QCOMPARE(grid->item(1, check)->text(), QStringLiteral("не сходится с ящиком"));
    QCOMPARE(grid->item(2, check)->text(), QString());
    // Column 2 is the output, so the edit shows: attempts 1 and 3 keep their mark, and attempt 2
    // lost it.
    QVERIFY(grid->item(0, 2)->text().endsWith(QStringLiteral(" - неверно")));
    QVERIFY(!grid->item(1, 2)->text().endsWith(QStringLiteral(" - неверно")));
    auto* key = Get<QPlainTextEdit>(window, "M_kljuch");
    QVERIFY(key->toPlainText().contains("11101"));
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
    // The second argument of exported is the error text, which is empty on success.
    QCOMPARE(exported.at(0).at(1).toString(), QString());
    const QList<QStringList> cells = XlsxCells(path);
    QVERIFY2(!cells.isEmpty(), "no cells read back");
    // Every student cell of the first class's sheet is in the workbook as the window shows it.
    auto* t = Get<QTableWidget>(&w, "SG_klass");
    for (const QString& student :
         {QStringLiteral("Иванова Мария"), QStringLiteral("Петров Пётр")}) {
      const QStringList* row = nullptr;
      // The last row that contains the student's name is used.
      for (const QStringList& r : cells)
        if (r.contains(student)) row = &r;
      QVERIFY2(row, qPrintable(student));
      for (const char* code : {"11101", "11102"}) {
        const QString shown = CellOf(t, student, code);
        // Empty cells are skipped, because absent cells read back only as padding.
        if (!shown.isEmpty()) QVERIFY2(row->contains(shown), qPrintable(student + ": " + shown));
      }
    }
  }

  void printsAPagePerClassWithItsNameAndTheDate() {
    TF_uchitel w(dir_.path());
    QSignalSpy scanned(&w, &TF_uchitel::scanned);
    QVERIFY(scanned.wait(20000));
    QTemporaryDir out;
    const QString pdf = out.filePath("класс.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    w.PrintTable(printer);
    // The page heading carries today's date as dd.MM.yyyy.
    const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const auto page = [&](int n) {
      QProcess p;
      // pdftotext reads one page at a time. This shows 7б alone on page 1 and 8а on page 2.
      p.start("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
      p.waitForFinished(30000);
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    QVERIFY2(page(1).contains(QStringLiteral("Класс 7б — ") + date), qPrintable(page(1)));
    QVERIFY(page(1).contains(QStringLiteral("Петров Пётр")));
    QVERIFY(!page(1).contains(QStringLiteral("Сидоров")));
    QVERIFY2(page(2).contains(QStringLiteral("Класс 8а — ") + date), qPrintable(page(2)));
    QVERIFY(page(2).contains(QStringLiteral("Сидоров Сидор")));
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
    // The first argument of lessonWritten is the error text, which is empty on success.
    QCOMPARE(written.at(0).at(0).toString(), QString());
    // The lesson is read back from the class folder itself, with IsBoxCode as its code check, in
    // the order it was set.
    QCOMPARE(ReadLessonBoxes((c.path() + "/7б").toStdString(), IsBoxCode),
             (std::vector<std::string>{"21101", "11203"}));
    QTRY_COMPARE(w.Lessons().value("7б"), (QStringList{"21101", "11203"}));
  }

  void listsTheClasssBoxesWithTheirCheckAndTriesOne() {
    QTemporaryDir c;
    const QString boxes = c.path() + "/ящики";
    QVERIFY(QDir().mkpath(boxes));
    // One good box and one cut-off file. The panel lists both, so the broken one shows up with its
    // reason instead of being dropped.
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
    // The panel loads when its tab is shown. The spy is connected before that, so the signal is
    // not missed.
    QVERIFY(loaded.wait(20000));
    auto* list = Get<QTableWidget>(w.Boxes(), "SG_jashchiki");
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("11150"));
    // Column 3 holds the check: "годен" for a box that loaded, and a reason otherwise. The broken
    // row is named by its file in column 2, since it has no code to show.
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("годен"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("slomannyj.vbox"));
    QVERIFY(!list->item(1, 3)->text().isEmpty() && list->item(1, 3)->text() != "годен");

    // Trying the good box: its own answer; an empty word is refused as the box says.
    list->setCurrentCell(0, 0);
    auto* in1 = Get<QLineEdit>(w.Boxes(), "E_proba1");
    QVERIFY(in1->isEnabled());
    // The box has one input, so the second try field is disabled.
    QVERIFY(!Get<QLineEdit>(w.Boxes(), "E_proba2")->isEnabled());
    Type(in1, QStringLiteral("кот"));
    Click(w.Boxes(), "B_proba");
    QTRY_COMPARE(Text(w.Boxes(), "L_otvet"), QStringLiteral("выход 1: «ток»"));
    in1->clear();
    // Enter with an empty field tries the box as B_proba does. The box refuses the empty word on
    // input 1.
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
        QAccessible::queryAccessibleInterface(Get<QTableWidget>(&w, "SG_klass"));
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Класс"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    // The five rows are the two class headings and the three students.
    QCOMPARE(cells->rowCount(), 5);
    // Row 0 is "Класс 7б", so row 1, column 0 is Иванова's cell on 11101.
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
    // Every control of the window has a name.
    for (QWidget* control : w.findChildren<QWidget*>()) {
      // Hidden controls, controls without focus and plain Client containers are not named.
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
  // The folder and its sessions are removed with the test object.
  QTemporaryDir dir_;
};

}  // namespace
}  // namespace vornax::test

QTEST_MAIN(vornax::test::TeacherWindowTest)
#include "teacher_window_test.moc"

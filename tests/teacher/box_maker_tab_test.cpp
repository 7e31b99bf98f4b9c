// The box maker tab through its own controls: a box made each of the four ways is saved into a
// class folder's ящики, loaded from there as the student's program loads the class's boxes, and
// answers as made; a chain whose boxes do not fit cannot be saved; the Lua editor marks a syntax
// error at its line.
#include "teacher/box_maker_tab.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "program/teacher_boxes_loader.h"
#include "teacherboxes/box_maker.h"
#include "teacherboxes/teacher_boxes.h"

using namespace vornax;

namespace {

constexpr int kWaitMs = 15000;

// Finds a control by its object name anywhere beneath `tab`; a missing name aborts the whole run
// through qFatal, so a renamed control stops every case at once instead of crashing later on a
// null pointer.
template <class T>
T* Child(QWidget* tab, const char* name) {
  T* w = tab->findChild<T*>(QLatin1String(name));
  if (!w) qFatal("no control %s", name);
  return w;
}

// Types `text` as a keyboard would (QTest::keyClicks takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
  // Sends one key event per UTF-16 unit with the character as its text, so the widget takes it
  // through its own key handling as typing, unlike setText; a character outside the Basic
  // Multilingual Plane would arrive as two halves.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A box made in the tab, and what it must answer once a student's program has loaded it.
struct Made {
  // The path SaveToClass returned, written into the class folder's ящики.
  QString file;
  // The box's code, as the student's program looks it up with FindTeacherBox.
  std::string code;
  // Each pair is the inputs tried and the exact text TryAnswer must give back for them.
  std::vector<std::pair<TaskInputs, std::string>> answers;
};

}  // namespace

// QtTest runs the private slots in the order they are declared, so byTable, byChain, byPattern and
// inLua fill made_ before theStudentsProgramLoadsThemAsMade counts four and
// aSavedBoxOpensInItsForm opens made_[0], the table box; run alone, those two cases fail.
class BoxMakerTabTest : public QObject {
  Q_OBJECT

 private:
  // One class folder and one user folder for the whole run, shared by every case and removed when
  // the test object goes.
  QTemporaryDir classDir_, userDir_;
  std::vector<Made> made_;

  std::unique_ptr<BoxMakerTab> NewTab() {
    // A fresh tab on the shared folders; shown at a fixed size so that focus, tab order and layout
    // behave as they do on screen.
    auto tab = std::make_unique<BoxMakerTab>(classDir_.path(), userDir_.path());
    tab->resize(900, 760);
    tab->show();
    return tab;
  }

  // Waits for the check to say "годен", saves into the class's boxes, returns the file written.
  // Returns the file written, or an empty text when the tab asks before replacing a file.
  QString SaveToClass(BoxMakerTab* tab) {
    auto* check = Child<QLabel>(tab, "L_proverka");
    // QTRY_VERIFY2 returns from the function it is in on failure, which needs a void function, so
    // it sits in a lambda; a failure is recorded and SaveToClass goes on.
    [&] {
      QTRY_VERIFY2_WITH_TIMEOUT(check->text().startsWith("Проверка: годен"),
                                qPrintable(check->text()), kWaitMs);
    }();
    auto* save = Child<QPushButton>(tab, "B_v_klass");
    // A disabled button gives the same empty text as the replace question does.
    if (!save->isEnabled()) return {};
    QTest::mouseClick(save, Qt::LeftButton);
    auto* saved = Child<QLabel>(tab, "L_sohraneno");
    [&] {
      // Either the saved path or the tab's note that the file exists, in which case the tab is
      // about to ask.
      QTRY_VERIFY2_WITH_TIMEOUT(
          saved->text().startsWith("Сохранён: ") || saved->text().contains("уже есть"),
          qPrintable(saved->text()), kWaitMs);
    }();
    if (!saved->text().startsWith("Сохранён: ")) return {};
    // Strips the prefix: "Сохранён: /tmp/x/ящики/slovarik.vbox" gives the path alone.
    return saved->text().mid(QStringLiteral("Сохранён: ").size());
  }

  void Name(BoxMakerTab* tab, const QString& name) {
    // Cleared first, then typed, so the name and the file name derived from it (Словарик gives
    // slovarik.vbox) start from nothing.
    auto* e = Child<QLineEdit>(tab, "E_name");
    e->clear();
    Type(e, name);
  }

 private slots:
  void initTestCase() {
    // Points QStandardPaths at its test locations, so the tab writes nothing into the real user's
    // folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(classDir_.isValid());
    QVERIFY(userDir_.isValid());
  }

  void everyControlIsNamedForAScreenReader() {
    auto tab = NewTab();
    // Every widget beneath the tab, at any depth; only the kinds listed count as controls.
    for (QWidget* w : tab->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTableWidget*>(w) ||
                           qobject_cast<QListWidget*>(w);
      // The spin boxes' and combo boxes' own line edits speak for their owner.
      if (!control || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
          qobject_cast<QComboBox*>(w->parentWidget()))
        continue;
      // The object name in the message tells which control has no name.
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    // Each typed control has a label that leads to it.
    int buddies = 0;
    // Each label with a buddy adds one (a bool converts to 0 or 1).
    for (QLabel* l : tab->findChildren<QLabel*>()) buddies += l->buddy() != nullptr;
    QVERIFY(buddies >= 15);
  }

  // Tab goes through the controls in reading order.
  void tabOrderIsReadingOrder() {
    auto tab = NewTab();
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    const QStringList expected{
        "E_name",     "E_opisanie",  "SE_vhody", "SE_vyhody",    "SE_uroven", "E_kod",     "E_fajl",
        "SG_tablica", "CB_zadaniya", "E_proba1", "B_poprobovat", "M_otvet",   "L_proverka"};
    // The walk starts at the first field; 40 presses go round the tab's controls with room for the
    // tab bar and the table's buttons.
    Child<QLineEdit>(tab.get(), "E_name")->setFocus();
    QStringList seen;
    for (int i = 0; i < 40; ++i) {
      // Climbs from the focused widget to the nearest named owner, so focus on an inner part such
      // as a spin box's line edit or the table's viewport counts for its owner.
      for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (expected.contains(w->objectName())) {
          // Focus can stay inside one control for several presses; repeats are recorded once.
          if (seen.isEmpty() || seen.last() != w->objectName()) seen << w->objectName();
          break;
        }
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Each in its turn (the tab bar and the table's buttons come between).
    int at = 0;
    // Checks that `expected` is a subsequence of `seen`: each name must come after the one before,
    // with anything allowed between; `at` reaches 13 only when all did.
    for (const QString& name : seen)
      if (at < expected.size() && name == expected[at]) ++at;
    QVERIFY2(at == expected.size(), qPrintable(seen.join(", ")));
  }

  void byTable() {
    auto tab = NewTab();
    Name(tab.get(), QStringLiteral("Словарик"));
    auto* table = Child<QTableWidget>(tab.get(), "SG_tablica");
    // Rows 0 and 1, column 0 the input and column 1 the answer: two pairs for the table.
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("кот")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("cat")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("пёс")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("dog")));
    QCOMPARE(Child<QLineEdit>(tab.get(), "E_fajl")->text(), QStringLiteral("slovarik.vbox"));
    const QString file = SaveToClass(tab.get());
    QVERIFY(file.endsWith("/ящики/slovarik.vbox"));
    // A known word is answered in «», and an unknown one is refused naming its input.
    made_.push_back({file,
                     Child<QLineEdit>(tab.get(), "E_kod")->text().toStdString(),
                     {{{"кот"}, "«cat»"}, {{"волк"}, "не понимаю (вход 1)"}}});

    // "Попробовать" answers at once, with the task draws.
    auto* in = Child<QLineEdit>(tab.get(), "E_proba1");
    Type(in, QStringLiteral("пёс"));
    // Return in the trial field asks the box at once.
    QTest::keyClick(in, Qt::Key_Return);
    auto* answer = Child<QPlainTextEdit>(tab.get(), "M_otvet");
    QTRY_VERIFY_WITH_TIMEOUT(answer->toPlainText().startsWith("Ответ: «dog»"), kWaitMs);
    QVERIFY(answer->toPlainText().contains("→"));

    // Saving again asks first: Esc keeps the file as it was, "Да" replaces it.
    table->item(1, 1)->setText(QStringLiteral("puppy"));
    QFile written(file);
    // First Esc, then Yes, on the same changed table; the file holds "puppy" only after the
    // second.
    for (const bool replace : {false, true}) {
      QVERIFY(SaveToClass(tab.get()).isEmpty());  // stops at the question
      QMessageBox* ask = nullptr;
      // The assignment inside the condition keeps the question box once it appears.
      QTRY_VERIFY_WITH_TIMEOUT((ask = tab->findChild<QMessageBox*>("F_zamenit")), kWaitMs);
      QVERIFY(ask->text().contains("slovarik.vbox"));
      if (replace)
        QTest::mouseClick(ask->button(QMessageBox::Yes), Qt::LeftButton);
      else
        QTest::keyClick(ask, Qt::Key_Escape);
      // The question closes after events, so the wait is for it to go before the file is read.
      QTRY_VERIFY_WITH_TIMEOUT(!tab->findChild<QMessageBox*>("F_zamenit"), kWaitMs);
      if (replace)
        QTRY_VERIFY_WITH_TIMEOUT(
            Child<QLabel>(tab.get(), "L_sohraneno")->text().startsWith("Сохранён: "), kWaitMs);
      QVERIFY(written.open(QIODevice::ReadOnly));
      QCOMPARE(written.readAll().contains("puppy"), replace);
      written.close();
    }
  }

  void byChain() {
    auto tab = NewTab();
    // Level 2 for this box; the chain takes 11107 twice.
    Child<QSpinBox>(tab.get(), "SE_uroven")->setValue(2);
    Name(tab.get(), QStringLiteral("Двойной перенос"));
    Child<QTabWidget>(tab.get(), "TC_sposob")->setCurrentIndex(int(RuleWay::Chain));
    auto* pick = Child<QComboBox>(tab.get(), "CB_jachik");
    auto* add = Child<QPushButton>(tab.get(), "B_v_cepochku");
    for (int i = 0; i < 2; ++i) {
      pick->setCurrentText(QStringLiteral("11107"));
      QTest::mouseClick(add, Qt::LeftButton);
    }
    QCOMPARE(Child<QListWidget>(tab.get(), "LB_cepochka")->count(), 2);
    // The task typed here gives the check something to try the chain on.
    Type(Child<QPlainTextEdit>(tab.get(), "M_zadaniya"), QStringLiteral("молоко"));
    const QString file = SaveToClass(tab.get());
    QVERIFY(file.endsWith("dvoynoy_perenos.vbox"));
    made_.push_back({file,
                     Child<QLineEdit>(tab.get(), "E_kod")->text().toStdString(),
                     {{{"молоко"}, "«комоло»"}}});
  }

  void byPattern() {
    auto tab = NewTab();
    Child<QSpinBox>(tab.get(), "SE_uroven")->setValue(3);
    Name(tab.get(), QStringLiteral("Шифр"));
    Child<QTabWidget>(tab.get(), "TC_sposob")->setCurrentIndex(int(RuleWay::Pattern));
    auto* pattern = Child<QComboBox>(tab.get(), "CB_obrazec");
    // Picks the pattern by its item data, not by the text shown.
    pattern->setCurrentIndex(pattern->findData(QStringLiteral("shift")));
    auto* n = Child<QLineEdit>(tab.get(), "E_param1");

    // Out of range: refused with the reason, nothing to save.
    n->clear();
    // 40 lies outside 1 to 32: the check gives that range with the value and keeps saving off.
    Type(n, QStringLiteral("40"));
    auto* check = Child<QLabel>(tab.get(), "L_proverka");
    QTRY_VERIFY_WITH_TIMEOUT(check->text().contains("нужно целое число от 1 до 32, а не «40»"),
                             kWaitMs);
    QVERIFY(!Child<QPushButton>(tab.get(), "B_v_klass")->isEnabled());

    n->clear();
    Type(n, QStringLiteral("2"));
    const QString file = SaveToClass(tab.get());
    QVERIFY(file.endsWith("shifr.vbox"));
    made_.push_back({file,
                     Child<QLineEdit>(tab.get(), "E_kod")->text().toStdString(),
                     {{{"кот"}, "«мрф»"}, {{"cat"}, "не понимаю (вход 1)"}}});
  }

  void inLua() {
    auto tab = NewTab();
    Name(tab.get(), QStringLiteral("Сумма двух"));
    Child<QTabWidget>(tab.get(), "TC_sposob")->setCurrentIndex(int(RuleWay::Lua));
    Child<QPlainTextEdit>(tab.get(), "M_lua")
        ->setPlainText(
            QStringLiteral("return {\n  code = \"21150\", name = \"Сумма\", description = \"\",\n"
                           "  inputs = 2, outputs = 1, level = 1,\n"
                           "  rule = function(a, b)\n"
                           "    local x, y = number(a), number(b)\n"
                           "    if x == nil or y == nil then ne_ponimayu(1, 2) end\n"
                           "    return tostring(x + y)\n"
                           "  end,\n"
                           "  tasks = { {\"2\", \"3\"} },\n}\n"));
    const QString file = SaveToClass(tab.get());
    QVERIFY(file.endsWith("summa_dvukh.vbox"));
    // The code is taken from the script's own `code` field; the task {"2", "3"} is what the check
    // tries, and {"2", "40"} must give «42».
    made_.push_back({file, "21150", {{{"2", "40"}, "«42»"}}});
  }

  // All four, from the class folder, as the student's program loads them at its start.
  void theStudentsProgramLoadsThemAsMade() {
    QCOMPARE(made_.size(), std::size_t(4));
    // Owns the callback's connection and lives through the wait below.
    QObject context;
    bool loaded = false;
    LoadTeacherBoxesInBackground(
        &context, [&] { loaded = true; }, classDir_.path());
    // QTRY spins the event loop, which lets the background load call back.
    QTRY_VERIFY_WITH_TIMEOUT(loaded, kWaitMs);
    for (const Made& m : made_) {
      std::shared_ptr<TeacherBox> box = FindTeacherBox(m.code);
      QVERIFY2(box, m.code.c_str());
      // Only the last part of the saved path is compared.
      QVERIFY2(box->File().string().ends_with(m.file.section('/', -1).toStdString()),
               box->File().c_str());
      for (const auto& [in, answer] : m.answers)
        QCOMPARE(QString::fromStdString(TryAnswer(*box, in)), QString::fromStdString(answer));
    }
    InstallTeacherBoxes({});
  }

  // A saved box opens again in the form it was made in.
  void aSavedBoxOpensInItsForm() {
    QVERIFY(!made_.empty());
    auto tab = NewTab();
    // made_[0] is the table box saved by byTable.
    tab->OpenFile(made_[0].file);
    auto* table = Child<QTableWidget>(tab.get(), "SG_tablica");
    // The form fills after events, so the wait is for the first cell before the tab and name are
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(table->item(0, 0) && table->item(0, 0)->text() == "кот", kWaitMs);
    QCOMPARE(Child<QTabWidget>(tab.get(), "TC_sposob")->currentIndex(), int(RuleWay::Table));
    QCOMPARE(Child<QLineEdit>(tab.get(), "E_name")->text(), QStringLiteral("Словарик"));
  }

  void aMisfittingChainCannotBeSaved() {
    auto tab = NewTab();
    Name(tab.get(), QStringLiteral("Не стыкуется"));
    // Two outputs for the new box, while 11107 has one, so no chain ending in it fits.
    Child<QSpinBox>(tab.get(), "SE_vyhody")->setValue(2);
    Child<QTabWidget>(tab.get(), "TC_sposob")->setCurrentIndex(int(RuleWay::Chain));
    auto* pick = Child<QComboBox>(tab.get(), "CB_jachik");
    auto* add = Child<QPushButton>(tab.get(), "B_v_cepochku");
    auto* chain = Child<QListWidget>(tab.get(), "LB_cepochka");
    pick->setCurrentText(QStringLiteral("11107"));
    QTest::mouseClick(add, Qt::LeftButton);
    pick->setCurrentText(QStringLiteral("21101"));
    QTest::mouseClick(add, Qt::LeftButton);
    // The second pick, 21101, does not follow 11107 and is not added.
    QCOMPARE(chain->count(), 1);  // refused as it was picked, with the reason
    QVERIFY(Child<QLabel>(tab.get(), "L_cepochka")->text().contains("не стыкуются"));
    Type(Child<QPlainTextEdit>(tab.get(), "M_zadaniya"), QStringLiteral("кот"));

    // The box has two outputs, the chain's last box one: not fit, not saved.
    auto* check = Child<QLabel>(tab.get(), "L_proverka");
    QTRY_VERIFY_WITH_TIMEOUT(check->text().startsWith("Проверка: не годен"), kWaitMs);
    // The reason names the chain's last box and its one output against the box's two.
    QVERIFY(check->text().contains("у последнего ящика цепочки, 11107, выходов 1"));
    auto* save = Child<QPushButton>(tab.get(), "B_v_klass");
    QVERIFY(!save->isEnabled());
    // A disabled button takes no click; neither save, to the class or to one's own boxes, may
    // leave a file.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(tab.get(), "B_v_moi"), Qt::LeftButton);
    QVERIFY(!QFile::exists(classDir_.filePath("ящики/ne_stykuetsya.vbox")));
    // Nothing was made in the user folder either.
    QVERIFY(!QDir(userDir_.path()).exists("vornax"));
  }

  void theLuaEditorMarksASyntaxErrorAtItsLine() {
    auto tab = NewTab();
    Child<QTabWidget>(tab.get(), "TC_sposob")->setCurrentIndex(int(RuleWay::Lua));
    auto* editor = Child<LuaEditor>(tab.get(), "M_lua");
    editor->setPlainText(
        QStringLiteral("return {\n  code = \"11150\",\n  rule = function(a\n"
                       "    return a\n  end,\n}\n"));
    QTRY_COMPARE_WITH_TIMEOUT(editor->MarkedLine(), 4, kWaitMs);
    QCOMPARE(editor->extraSelections().size(), 1);
    QCOMPARE(editor->extraSelections()[0].cursor.block().blockNumber(), 3);
    auto* where = Child<QLabel>(tab.get(), "L_lua");
    QVERIFY2(where->text().startsWith("Строка 4: "), qPrintable(where->text()));
    QVERIFY(Child<QLabel>(tab.get(), "L_proverka")->text().contains("строка 4: "));

    // Mended: the mark goes.
    editor->setPlainText(
        QStringLiteral("return {\n  code = \"11150\", name = \"x\", description = \"\",\n"
                       "  inputs = 1, outputs = 1, level = 1,\n  rule = function(a) return a end,\n"
                       "  tasks = { {\"a\"} },\n}\n"));
    // 0 means no line is marked.
    QTRY_COMPARE_WITH_TIMEOUT(editor->MarkedLine(), 0, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        Child<QLabel>(tab.get(), "L_proverka")->text().startsWith("Проверка: годен"), kWaitMs);
  }
};

// Makes the QApplication and runs the slots in order; the class is declared in this file, so its
// moc output is included here.
QTEST_MAIN(BoxMakerTabTest)
#include "box_maker_tab_test.moc"

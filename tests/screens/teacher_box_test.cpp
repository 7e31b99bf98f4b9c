// A teacher's box on the screens: taken from a box folder, listed after the built-in boxes of
// its group, tested and checked on the workbench, both protocols saved byte for byte with its
// code, and read back by the teacher's report under its code and name.
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "boxes/text1251.h"
#include "cli/teacher.h"
#include "screen_util.h"
#include "teacherboxes/teacher_boxes.h"

using namespace vornax;
using namespace vornax::test;

namespace {

constexpr int kShortCycle = 5;  // ms: the program uses 2000

QByteArray Cp1251Bytes(const QString& text) {
  return QByteArray::fromStdString(*Utf8ToCp1251(text.toStdString()));
}

void Attempt(TF_pole& bench, const char* field, const QString& text) {
  Type(Get<QLineEdit>(&bench, field), text);
  QTest::keyClick(Get<QLineEdit>(&bench, field), Qt::Key_Return);
  QTRY_VERIFY(Shown(&bench, "I_metla"));
}
void Sweep(TF_pole& bench) {
  Click(&bench, "I_metla");
  QTRY_VERIFY(Shown(&bench, "I_jachik"));
}

void WriteFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

}  // namespace

class TeacherBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(boxes_.isValid());
    WriteFile(boxes_.filePath("perevyortysh.vbox"),
              "-- Перевёртыш: слово задом наперёд\n"
              "return {\n"
              "  code = \"11150\", name = \"Перевёртыш\",\n"
              "  description = \"Пишет слово задом наперёд. Пустое слово не понимает.\",\n"
              "  inputs = 1, outputs = 1, level = 1,\n"
              "  rule = function(a)\n"
              "    if a == \"\" then ne_ponimayu(1) end\n"
              "    return reverse(a)\n"
              "  end,\n"
              "  tasks = { {\"кот\"}, {\"молоко\"}, {\"шалаш\"} },\n"
              "}\n");
    WriteFile(boxes_.filePath("vechno.vbox"),
              "return { code = \"11151\", name = \"Вечный\", inputs = 1, outputs = 1, level = 1,\n"
              "  rule = function(a) while true do end end, tasks = { {\"кот\"} } }\n");
    // Hangs inside an error handler, where no instruction count reaches: only the deadline on
    // the box host stops it.
    WriteFile(
        boxes_.filePath("zavis.vbox"),
        "return { code = \"11152\", name = \"Зависший\", inputs = 1, outputs = 1,\n"
        "  level = 1, tasks = { {\"кот\"} },\n"
        "  rule = function(a) xpcall(error, function() while true do end end) return a end }\n");
    WriteFile(boxes_.filePath("broken.vbox"), "return { code = ");
    const LoadedBoxes loaded = LoadBoxFolders({boxes_.path().toStdString()});
    QCOMPARE(loaded.boxes.size(), size_t(3));
    QCOMPARE(loaded.problems.size(), size_t(1));  // the broken file, left out
    InstallTeacherBoxes(loaded);
  }
  void cleanupTestCase() { InstallTeacherBoxes({}); }

  void selectionListsThemAfterTheBuiltInBoxes() {
    const AssetLocator assets = SourceAssets();
    TF_otkr selection(assets);
    selection.show();
    Click(&selection, "SB_zvuk");
    for (const char* button : {"SB_int1", "SB_out1", "SB_ur1"}) Click(&selection, button);
    auto* list = Get<QListWidget>(&selection, "LV_kod");
    QStringList codes;
    for (int i = 0; i < list->count(); ++i) codes << list->item(i)->text();
    QVERIFY2(codes.size() >= 3, qPrintable(codes.join(' ')));
    QCOMPARE(codes.mid(codes.size() - 3), (QStringList{"11150", "11151", "11152"}));
    QCOMPARE(codes.first(), QString("11101"));
  }

  void testedCheckedSavedAndReported() {
    QTemporaryDir dir;
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11150", "no");
    QCOMPARE(Text(&bench, "L_kod"), QString("11150"));

    Attempt(bench, "E_int1", "кот");
    QCOMPARE(Text(&bench, "E_out1"), QString("ток"));
    Sweep(bench);
    Attempt(bench, "E_int1", "");
    QVERIFY(Shown(&bench, "L_int1_ne"));
    Sweep(bench);

    Click(&bench, "I_prover_neakt");
    // A teacher's box draws its task away from the window: it is shown when it comes.
    QTRY_VERIFY(!Text(&bench, "E_int1").isEmpty());
    const QString task = Text(&bench, "E_int1");
    QVERIFY2(QStringList({"кот", "молоко", "шалаш"}).contains(task), qPrintable(task));
    QString answer = task;
    std::reverse(answer.begin(), answer.end());
    Attempt(bench, "E_out1", answer);
    QVERIFY(Shown(&bench, "L_out1_da"));
    Sweep(bench);
    QTRY_VERIFY(!Text(&bench, "E_int1").isEmpty());
    const QString task2 = Text(&bench, "E_int1");
    Attempt(bench, "E_out1", "нет");
    QVERIFY(Shown(&bench, "L_out1_ne"));

    SaveAs(bench, kTes, dir.filePath("prot"));
    SaveAs(bench, kPro, dir.filePath("prot"));
    QCOMPARE(ReadAll(dir.filePath("prot.tes")),
             Cp1251Bytes("Протокол тестирования черного ящика № 11150\r\n\r\n"
                         "Попытка: 1\r\nВход 1: кот\r\nВыход 1: ток\r\n\r\n"
                         "Попытка: 2\r\nВход 1:  - не понимаю\r\nВыход 1: \r\n\r\n"));
    QCOMPARE(ReadAll(dir.filePath("prot.pro")),
             Cp1251Bytes(QString("Протокол проверки гипотезы о черном ящике № 11150\r\n\r\n"
                                 "Попытка: 1\r\nВход 1: %1\r\nВыход 1: %2\r\n\r\n"
                                 "Попытка: 2\r\nВход 1: %3\r\nВыход 1: нет - неверно\r\n\r\n")
                             .arg(task, answer, task2)));

    // The teacher's report reads both back, naming the box by its code and name.
    const classroom::ClassTable read = CollectProtocols({dir.path().toStdString()});
    QCOMPARE(read.files.size(), size_t(2));
    QVERIFY(!ReportHasProblems(read));
    for (const classroom::FileSummary& f : read.files) {
      QVERIFY2(f.ok, f.error.reason.c_str());
      QCOMPARE(f.code, std::string("11150"));
      QCOMPARE(f.attempts, 2);
      QVERIFY2(f.mismatch.empty(), f.path.c_str());  // the box agrees with what it answered
    }
    const QString table = QString::fromStdString(FormatReport(read, {}));
    QVERIFY2(table.count("11150 «Перевёртыш»") == 2, qPrintable(table));
    ReportOptions json;
    json.format = ReportFormat::Json;
    const QString text = QString::fromStdString(FormatReport(read, json));
    QVERIFY2(text.contains("\"right\": 1") && text.contains("\"wrong\": 1"), qPrintable(text));
    QVERIFY2(text.contains("Перевёртыш"), qPrintable(text));
  }

  // A box that never ends is stopped: the student sees "не могу" and the bench goes on.
  void aBoxThatNeverEndsAnswersNeMogu() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11151", "no");
    Attempt(bench, "E_int1", "кот");
    QVERIFY(Shown(&bench, "L_nmog_out1"));
    QCOMPARE(Text(&bench, "E_out1"), QString());
    Sweep(bench);
    Attempt(bench, "E_int1", "пёс");
    QVERIFY(Shown(&bench, "L_nmog_out1"));
  }

  // A box that hangs where nothing inside the box host can stop it: each call is stopped at the
  // student's deadline and answers "не могу", and the window goes on answering meanwhile, in
  // testing and in hypothesis checking.
  void aBoxThatHangsNeverHoldsTheWindow() {
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.SetCycleInterval(kShortCycle);
    bench.Enter("11152", "no");
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &bench, [&] {
      longest = std::max(longest, clock.elapsed() - last);
      last = clock.elapsed();
    });
    clock.start();
    tick.start();
    Attempt(bench, "E_int1", "кот");
    QVERIFY(Shown(&bench, "L_nmog_out1"));
    QCOMPARE(Text(&bench, "E_out1"), QString());
    Sweep(bench);
    Click(&bench, "I_prover_neakt");
    QTRY_COMPARE(Text(&bench, "E_int1"), QString("кот"));  // a listed task needs no call
    Attempt(bench, "E_out1", "кот");
    QVERIFY(Shown(&bench, "L_out1_ne"));  // the box could not answer: "кот" is not its answer
    tick.stop();
    QVERIFY2(clock.elapsed() > 1000, "at least one call waited for its deadline");
    QVERIFY2(longest < 100,
             qPrintable(QString("the window did not answer for %1 ms").arg(longest)));
  }

 private:
  QTemporaryDir boxes_;
};

QTEST_MAIN(TeacherBoxTest)
#include "teacher_box_test.moc"

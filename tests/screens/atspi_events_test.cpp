// What a screen reader hears of the workbench, through the real AT-SPI bus: one event for each
// verdict, refusal and new task. Run by with_atspi.sh, whose listener writes the events it hears
// to the file named by VORNAX_ATSPI_EVENTS.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "program/program.h"
#include "screen_util.h"
#include "screens/accessibility.h"
#include "screens/text_edge.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// However loaded the machine, a step of the bench or an event comes within this time or not at
// all.
constexpr int kEventTimeoutMs = 60000;

// The last field of each line the listener wrote to `path` whose fields before it are
// `pattern` (a null string stands for any field), in the order heard.
QStringList Heard(const QString& path, const QStringList& pattern) {
  QFile file(path);
  QStringList found;
  if (!file.open(QIODevice::ReadOnly)) return found;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
    bool match = f.size() == pattern.size() + 1;
    for (int i = 0; match && i < pattern.size(); ++i)
      match = pattern[i].isNull() || f[i] == pattern[i];
    if (match) found << f.last();
  }
  return found;
}

// The notices shown, in the order heard: the names of notification nodes that became showing.
QStringList Heard(const QString& path) {
  return Heard(path, {QStringLiteral("object:state-changed:showing"), QStringLiteral("1"),
                      QStringLiteral("notification")});
}

// The texts put into the combo box named `name`, in the order heard.
QStringList ChoicesHeard(const QString& path, const QString& name) {
  return Heard(path, {QStringLiteral("object:text-changed:insert"), QString(),
                      QStringLiteral("combo box"), name});
}

// What atspi_act.py (a client of the real bus, as a screen reader or a voice-control tool) says
// after acting on this program with `arguments`; the program answers it meanwhile.
QStringList Act(const QStringList& arguments) {
  QProcess client;
  client.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(VORNAX_ATSPI_ACT),
                           QString::number(QCoreApplication::applicationPid())} +
                   arguments);
  if (!client.waitForStarted()) return {QStringLiteral("not started: ") + client.errorString()};
  if (!QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; },
                       kEventTimeoutMs))
    return {QStringLiteral("no answer")};
  const QString out = QString::fromUtf8(client.readAllStandardOutput());
  if (client.exitCode() != 0)
    return {QStringLiteral("failed: ") + out + QString::fromUtf8(client.readAllStandardError())};
  return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// The next notice heard, or the test ends here.
#define TOLD(bench, word)                   \
  do {                                      \
    Told(bench, QStringLiteral(word));      \
    if (QTest::currentTestFailed()) return; \
  } while (false)

class AtspiEventsTest : public QObject {
  Q_OBJECT

  QString events_;
  QStringList expected_;

  // The bench's notice now, which holds `word`, heard once more than before (and nothing else).
  void Told(const QWidget* bench, const QString& word) {
    QTRY_VERIFY_WITH_TIMEOUT(LastAnnouncement(bench).contains(word), kEventTimeoutMs);
    const QString notice = LastAnnouncement(bench);
    expected_ << notice;
    QTRY_VERIFY_WITH_TIMEOUT(Heard(events_).size() >= expected_.size(), kEventTimeoutMs);
    QCOMPARE(Heard(events_), expected_);
  }

  // Typed once the field takes typing: the bench's own steps come late on a busy machine.
  static void TypeInto(QLineEdit* field, const QString& text) {
    QTRY_VERIFY_WITH_TIMEOUT(field->isEnabled() && !field->isReadOnly() && field->text().isEmpty(),
                             kEventTimeoutMs);
    Type(field, text);
    // The keys reach the field through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(field->text(), text, kEventTimeoutMs);
  }

  static void Attempt(TF_pole* bench, const QString& input) {
    TypeInto(Get<QLineEdit>(bench, "E_int1"), input);
    Click(bench, "I_jachik");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(bench, "I_metla"), kEventTimeoutMs);
  }

  static void Sweep(TF_pole* bench) {
    Click(bench, "I_metla");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(bench, "I_jachik"), kEventTimeoutMs);
  }

  static void Answer(TF_pole* bench, const QString& answer) {
    auto* out = Get<QLineEdit>(bench, "E_out1");
    out->setFocus(Qt::OtherFocusReason);
    TypeInto(out, answer);
    QTest::keyClick(out, Qt::Key_Return);
  }

 private slots:
  void initTestCase() {
    events_ = qEnvironmentVariable("VORNAX_ATSPI_EVENTS");
    if (events_.isEmpty()) QSKIP("needs the accessibility session of with_atspi.sh");
  }

  void oneEventPerVerdictRefusalAndTask() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.Start();
    QTest::keyClick(&p.F_zast, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(p.F_otkr.isVisible(), kEventTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(p.F_pole.findChild<QObject*>(QStringLiteral("WorkbenchAccess")),
                             kEventTimeoutMs);
    p.F_pole.Enter(QStringLiteral("11107"), QStringLiteral("no"));  // «кот» → «тко»
    QVERIFY(QTest::qWaitForWindowExposed(&p.F_pole));
    p.F_pole.SetCycleInterval(10);
    TF_pole* bench = &p.F_pole;

    // Testing: nothing to rotate, then a single letter.
    Attempt(bench, QString());
    TOLD(bench, "не понимаю");
    Sweep(bench);
    Attempt(bench, QStringLiteral("я"));
    TOLD(bench, "не могу");
    Sweep(bench);

    // Hypothesis checking: a task and a wrong answer, another task and the right one.
    Click(bench, "I_prover_neakt");
    TOLD(bench, "Новое задание");
    const QString first = Text(bench, "E_int1");
    Answer(bench, first + QStringLiteral("ъ"));
    QTRY_VERIFY_WITH_TIMEOUT(Shown(bench, "L_out1_ne"), kEventTimeoutMs);
    TOLD(bench, "неверно");
    // A task the box can rotate: 2 to 24 letters (it refuses longer texts, and some of its
    // tasks are longer on purpose); new tasks until one comes.
    QString task;
    for (int tries = 0; tries < 20 && (task.size() < 2 || task.size() > 24); ++tries) {
      Click(bench, "I_testir_neakt");
      Click(bench, "I_prover_neakt");
      TOLD(bench, "Новое задание");
      task = Text(bench, "E_int1");
    }
    QVERIFY2(task.size() >= 2 && task.size() <= 24, qPrintable(task));
    Answer(bench, task.right(1) + task.chopped(1));
    QTRY_VERIFY2_WITH_TIMEOUT(Shown(bench, "L_out1_da"), qPrintable(task), kEventTimeoutMs);
    TOLD(bench, "верно");

    // A last notice of the test's own: the bus keeps the order, so any second event of the
    // notices above would have come before it.
    Announce(bench, QStringLiteral("конец проверки"));
    TOLD(bench, "конец проверки");
  }

  // Over the real bus: a voice-control tool writes "кот" into "Вход 1" and the box works on it;
  // the box's answer leaves the tree with the broom; the exit question's answers are focusable.
  void theBenchAsAToolFindsIt() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    TF_pole* bench = &p.F_pole;
    bench->Enter(QStringLiteral("11107"), QStringLiteral("no"));  // «кот» → «тко»
    QVERIFY(QTest::qWaitForWindowExposed(bench));
    bench->SetCycleInterval(10);
    QCOMPARE(Act({"set-text", "Вход 1", "кот"}), QStringList{"set true"});
    QCOMPARE(FromCp1251(bench->State().Field(Edit::E_int1).text), QStringLiteral("кот"));
    Click(bench, "I_jachik");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(bench, "I_metla"), kEventTimeoutMs);
    QCOMPARE(Cell(bench, "SG_testir", 1, 1), QStringLiteral("кот"));
    QVERIFY(Act({"names"}).join('|').contains(QStringLiteral("Выход 1: тко")));
    Click(bench, "I_metla");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(bench, "I_jachik"), kEventTimeoutMs);
    const QStringList names = Act({"names"});
    QVERIFY2(!names.isEmpty() && !names.join('|').contains(QStringLiteral("тко")),
             qPrintable(names.join('|')));
    bench->AskToExit();
    for (const char* answer : {"Да", "Нет"}) {
      const QStringList states = Act({"states", answer});
      QCOMPARE(states.size(), 1);
      QVERIFY2(states.first().split(' ').contains(QStringLiteral("focusable")),
               qPrintable(states.first()));
    }
  }

  // The print window's list keeps its name, "Тип протокола", while the arrows change the
  // choice, and each new choice is heard as the list's new text.
  void eachChoiceIsHeardUnderTheListsName() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    QComboBox* kind = FocusPrintKind(p, false);
    QVERIFY(kind);
    const QString name = QStringLiteral("Тип протокола");
    const QStringList before = ChoicesHeard(events_, name);
    QStringList expected = before;
    for (const auto& [key, choice] : {std::pair{Qt::Key_Down, "протокол проверки гипотезы"},
                                      {Qt::Key_Down, nullptr},  // the last: nothing changes
                                      {Qt::Key_Up, "протокол тестирования"}}) {
      QTest::keyClick(kind, key);
      if (!choice) continue;
      expected << QString::fromUtf8(choice);
      QTRY_VERIFY_WITH_TIMEOUT(ChoicesHeard(events_, name).size() >= expected.size(),
                               kEventTimeoutMs);
      QCOMPARE(ChoicesHeard(events_, name), expected);
    }
  }
};

QTEST_MAIN(AtspiEventsTest)
#include "atspi_events_test.moc"

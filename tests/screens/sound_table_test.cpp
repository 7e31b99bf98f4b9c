// The sounds of the selection screen and the workbench through their players, with the sound
// switch on and off: what each event plays, and that leaving a screen stops its sound.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/text1251.h"
#include "program/program.h"
#include "screens/sound.h"

using namespace vornax;

namespace {

void Click(QWidget* w) {
  QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing control");
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Closes the next modal dialog (the save dialog) as soon as it is up.
void RejectNextModal() {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      d->reject();
    }
  });
  timer->start();
}

// A built box with two outputs whose answers are unique, or empty when none is built yet.
QString TwoOutputBox() {
  static const char* const kGroups[] = {"121", "122", "123", "221", "222",
                                        "223", "321", "322", "323"};
  for (const char* g : kGroups)
    for (int n = 1; n <= GroupSize(g); ++n) {
      const std::string code = std::string(g) + (n < 10 ? "0" : "") + std::to_string(n);
      if (IsBoxCode(code)) return QString::fromStdString(code);
    }
  return {};
}

}  // namespace

class SoundTableTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AssetLocator> assets_;
  std::unique_ptr<Program> program_;

  QWidget* Otkr(const char* name) { return program_->F_otkr.findChild<QWidget*>(name); }
  QWidget* Pole(const char* name) { return program_->F_pole.findChild<QWidget*>(name); }

  // The sounds of `sound` that are playing now (without an audio device a started sound
  // plays until it is stopped).
  static QStringList Sounding(ScreenSound* sound) {
    QStringList files;
    for (const QObject* e : Effects(sound))
      if (e->property("playing").toBool())
        files << QFileInfo(e->property("source").toUrl().toLocalFile()).fileName();
    return files;
  }

  // The sound effects of a screen's player (made by the sound module), one per sound file.
  static QObjectList Effects(ScreenSound* sound) {
    QObjectList effects;
    for (QObject* e : sound->children())
      if (e->property("source").isValid()) effects << e;
    return effects;
  }

  // The files `act` starts on `sound`, in order.
  QStringList Played(ScreenSound* sound, const std::function<void()>& act) {
    QSignalSpy spy(sound, &ScreenSound::started);
    act();
    QStringList files;
    for (const auto& args : spy) files << args.at(0).toString();
    return files;
  }

  void SetSelectionSwitch(bool on) {
    if ((program_->F_otkr.SoundSwitch() == QStringLiteral("yes")) != on) Click(Otkr("SB_zvuk"));
    QCOMPARE(program_->F_otkr.SoundSwitch(), on ? QStringLiteral("yes") : QStringLiteral("no"));
  }

  // Enters the workbench from the selection screen with box `code` and the switch as set.
  void EnterBench(const QString& code) {
    auto* list = program_->F_otkr.findChild<QListWidget*>("LV_kod");
    list->clear();
    list->addItem(code);
    list->setCurrentRow(0);
    Click(Otkr("SB_ytv"));
    QTRY_VERIFY(program_->F_pole.isVisible());
    QCOMPARE(QString::fromStdString(program_->F_pole.State().CurrentCode()), code);
    program_->F_pole.SetCycleInterval(1);
  }

  void BackToSelection() {
    Click(Pole("I_nb_1"));
    QTRY_VERIFY(program_->F_otkr.isVisible());
  }

  void TypeInto(const char* field, const QString& text) {
    auto* e = program_->F_pole.findChild<QLineEdit*>(field);
    e->setText(text);
    emit e->textEdited(text);
  }

  // One hypothesis attempt with the given answers; returns what it played.
  QStringList Answer(const QString& out1, const QString& out2 = {}) {
    TF_pole& pole = program_->F_pole;
    return Played(pole.Sound(), [&] {
      TypeInto("E_out1", out1);
      if (!out2.isNull()) TypeInto("E_out2", out2);
      Click(Pole("I_jachik"));
      QTRY_COMPARE(pole.State().GetPhase(), Phase::Processed);
      Click(Pole("I_metla"));
      QTRY_COMPARE(pole.State().GetPhase(), Phase::Ready);
    });
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    assets_ = std::make_unique<AssetLocator>(AssetLocator::Standard());
    QVERIFY2(!assets_->Find(QStringLiteral("jachik.wav")).isEmpty(),
             "the sounds are next to the tests");
    program_ = std::make_unique<Program>(*assets_);
    program_->F_otkr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->F_otkr));
  }

  void cleanupTestCase() { program_.reset(); }

  void selectionScreen_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
  }

  void selectionScreen() {
    QFETCH(bool, on);
    SetSelectionSwitch(on);
    ScreenSound* sound = program_->F_otkr.Sound();
    const auto expect = [on](const char* file) { return on ? QStringList{file} : QStringList{}; };
    QCOMPARE(Played(sound, [&] { Click(Otkr("SB_int1")); }), expect("int.wav"));
    QCOMPARE(Played(sound, [&] { Click(Otkr("SB_int4")); }), expect("int.wav"));
    QCOMPARE(Played(sound, [&] { Click(Otkr("SB_out2")); }), expect("out.wav"));
    QCOMPARE(Played(sound, [&] { Click(Otkr("SB_ur3")); }), expect("ur.wav"));
    auto* list = program_->F_otkr.findChild<QListWidget*>("LV_kod");
    QCOMPARE(Played(sound, [&] { Click(list->viewport()); }), expect("kod.wav"));
    QCOMPARE(Played(sound,
                    [&] {
                      program_->F_otkr.hide();
                      program_->F_otkr.show();
                    }),
             expect("smena.wav"));
    QCOMPARE(Played(sound, [&] { Click(Otkr("SB_exit")); }), expect("final.wav"));
    Click(Otkr("I_po_n1"));  // the mouse over "no" highlights it; its click closes the panel
    QTest::mouseMove(Otkr("I_po_n1"));
    if (QWidget* no = Otkr("I_po_n2"); no && no->isVisible()) Click(no);
  }

  // A screen decodes its sounds once, when it is completed (not while the first screen is
  // being painted), and then only starts them.
  void soundsAreDecodedOnceWhenTheScreenIsCompleted() {
    TF_otkr screen(*assets_, nullptr, Contents::Later);
    QVERIFY(!screen.Sound());  // nothing decoded yet
    screen.Complete();
    const QObjectList effects = Effects(screen.Sound());
    QCOMPARE(effects.size(), 6);  // int, out, ur, kod, smena, final
    constexpr int kReady = 2;
    for (QObject* e : effects) QTRY_COMPARE(e->property("status").toInt(), kReady);
    screen.show();  // "smena.wav"
    for (int i = 0; i < 20; ++i) Click(screen.findChild<QWidget*>(i % 2 ? "SB_int1" : "SB_ur2"));
    QCOMPARE(Effects(screen.Sound()), effects);
    screen.hide();
  }

  // A new sound of a screen ends the one still playing (without an audio device a sound
  // never ends by itself).
  void aNewSoundEndsThePrevious() {
    SetSelectionSwitch(true);
    ScreenSound* sound = program_->F_otkr.Sound();
    Click(Otkr("SB_int1"));
    QTRY_COMPARE(Sounding(sound), QStringList{"int.wav"});
    Click(Otkr("SB_out1"));
    QTRY_COMPARE(Sounding(sound), QStringList{"out.wav"});
    Click(Otkr("SB_out1"));  // the same sound again starts over
    QTRY_COMPARE(Sounding(sound), QStringList{"out.wav"});
  }

  void workbench_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
  }

  void workbench() {
    QFETCH(bool, on);
    SetSelectionSwitch(on);
    EnterBench(QStringLiteral("11101"));
    TF_pole& pole = program_->F_pole;
    QCOMPARE(pole.State().SoundOn(), on);
    ScreenSound* sound = pole.Sound();
    const auto expect = [on](const char* file) { return on ? QStringList{file} : QStringList{}; };

    TypeInto("E_int1", QStringLiteral("кот"));
    QCOMPARE(Played(sound, [&] { Click(Pole("I_jachik")); }), expect("jachik.wav"));
    QTRY_COMPARE(pole.State().GetPhase(), Phase::Processed);
    QCOMPARE(Played(sound, [&] { Click(Pole("I_metla")); }), expect("metla.wav"));
    QTRY_COMPARE(pole.State().GetPhase(), Phase::Ready);
    QCOMPARE(Played(sound, [&] { Click(Pole("I_lab2_protes")); }), expect("prot_tes.wav"));
    QCOMPARE(Played(sound, [&] { Click(Pole("I_lab1_protes")); }), QStringList{});
    QCOMPARE(Played(sound, [&] { Click(Pole("I_lab2_propro")); }), expect("prot_pro.wav"));
    Click(Pole("I_lab1_propro"));
    RejectNextModal();
    QCOMPARE(Played(sound, [&] { Click(Pole("I_zp_2")); }), expect("zapis.wav"));
    QCOMPARE(Played(sound, [&] { Click(Pole("I_pp_2")); }), expect("pechat.wav"));
    QVERIFY(program_->F_podg_pech.isVisible());
    QVERIFY(!Pole("I_pp_2")->isVisible() && Pole("I_pp_1")->isVisible());
    program_->F_podg_pech.close();  // its close box: the print image comes back
    QVERIFY(Pole("I_pp_2")->isVisible() && !Pole("I_pp_1")->isVisible());
    QCOMPARE(Played(sound, [&] { Click(Pole("I_exit2")); }), expect("final.wav"));
    QTest::mouseMove(Pole("I_po_n1"));
    if (QWidget* no = Pole("I_po_n2"); no && no->isVisible()) Click(no);

    QCOMPARE(Played(sound, [&] { Click(Pole("I_prover_neakt")); }), expect("prover.wav"));
    // A wrong answer sounds whatever the switch says: «щщщ» is never a first character.
    QCOMPARE(
        Answer(QStringLiteral("щщщ")),
        (on ? QStringList{"jachik.wav", "neverno.wav", "metla.wav"} : QStringList{"neverno.wav"}));
    QCOMPARE(Played(sound, [&] { Click(Pole("I_prover")); }), expect("testir.wav"));

    // Leaving the bench stops its player, and the selection screen's on the way in.
    Click(Pole("I_jachik"));
    BackToSelection();
    QCOMPARE(Sounding(sound), QStringList{});
    Click(Otkr("SB_ur1"));
    EnterBench(QStringLiteral("11101"));
    QCOMPARE(Sounding(program_->F_otkr.Sound()), QStringList{});
    BackToSelection();
  }

  // Exactly one of two outputs wrong: "neverno1.wav", also with the switch off.
  void oneOfTwoOutputsWrong_data() { workbench_data(); }
  void oneOfTwoOutputsWrong() {
    QFETCH(bool, on);
    const QString code = TwoOutputBox();
    QVERIFY2(!code.isEmpty(), "a box with two outputs is built");
    SetSelectionSwitch(on);
    EnterBench(code);
    // A seed whose first task has a plain answer on both outputs, so one can be given wrong.
    const auto plain = [&code](std::string& out1) {
      std::string in[3], lang[3], out2;
      bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;
      RunTest("DoTest" + code.toStdString(), in[0], in[1], in[2], lang[0], lang[1], lang[2]);
      RunRule("DoAlg" + code.toStdString(), ne1, ne2, ne3, nm1, nm2, out1, out2, in[0], in[1],
              in[2]);
      return !(ne1 || ne2 || ne3 || nm1 || nm2 || out1.empty() || out2.empty());
    };
    uint32_t seed = 1;
    std::string out1;
    for (SeedRandom(seed); !plain(out1); SeedRandom(++seed)) QVERIFY(seed < 1000);
    SeedRandom(seed);
    Click(Pole("I_prover_neakt"));
    const WorkbenchState& bench = program_->F_pole.State();
    bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;
    std::string out2;
    RunRule("DoAlg" + code.toStdString(), ne1, ne2, ne3, nm1, nm2, out1, out2,
            bench.Field(Edit::E_int1).text, bench.Field(Edit::E_int2).text,
            bench.Field(Edit::E_int3).text);
    QVERIFY2(!(ne1 || ne2 || ne3 || nm1 || nm2 || out1.empty()), "the task on the bench is plain");
    const QStringList played =
        Answer(QString::fromStdString(Cp1251ToUtf8(out1)), QStringLiteral("щщщ"));
    QVERIFY2(played.contains("neverno1.wav"), qPrintable(played.join(',')));
    QVERIFY(!played.contains("neverno.wav"));
    BackToSelection();
  }
};

QTEST_MAIN(SoundTableTest)
#include "sound_table_test.moc"

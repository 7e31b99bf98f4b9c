// Thousands of short sounds on the selection screen and the workbench, with the sound switch
// on and the screens shown and hidden in between, never hold up the event loop: a 10 ms timer
// in the same loop keeps firing, and the window's thread never works long between two of its
// events. Measured in that thread's CPU time, not by the clock: on a machine busy with other
// work the clock runs on while the thread waits for a processor. Run offscreen, usually without
// any audio device.
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// A press and a release over the middle of `w` (or at `at`), delivered at once: no events
// are processed in between, so the driving step is one event-loop pass.
// The CPU time the calling thread has used, in milliseconds.
qint64 ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void ClickNow(QWidget* w, QPoint at = {}) {
  if (at.isNull()) at = w->rect().center();
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

}  // namespace

class SoundStressTest : public ScreenTest {
  Q_OBJECT

 private slots:
  void manySoundsNeverStarveATimer() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    TF_otkr& otkr = p.F_otkr;
    TF_pole& pole = p.F_pole;
    QSignalSpy selectionSounds(otkr.Sound(), &ScreenSound::started);
    QSignalSpy benchSounds(pole.Sound(), &ScreenSound::started);
    const auto on = [](QWidget* screen, const char* name) { return Get(screen, name); };
    auto* list = otkr.findChild<QListWidget*>(QStringLiteral("LV_kod"));

    // One round: every sound of both screens, the selection screen hidden and shown, the
    // bench entered and left, the exit confirmation and the print window opened and closed.
    std::vector<std::function<void()>> round;
    for (const char* b : {"SB_int1", "SB_int2", "SB_int3", "SB_out1", "SB_out2", "SB_ur1", "SB_ur2",
                          "SB_ur3", "SB_int4", "SB_out3"})
      round.push_back([&, b] { ClickNow(on(&otkr, b)); });  // int / out / ur.wav
    round.push_back(
        [&] { ClickNow(list->viewport(), list->visualItemRect(list->item(0)).center()); });
    round.push_back([&] {
      otkr.hide();
      otkr.show();  // smena.wav
    });
    round.push_back([&] { ClickNow(on(&otkr, "SB_exit")); });  // final.wav
    round.push_back([&] {
      Hover(&otkr, "I_po_n1");
      ClickNow(on(&otkr, "I_po_n2"));
    });
    round.push_back([&] { ClickNow(on(&otkr, "SB_ytv")); });  // the bench is shown
    // Only controls that are shown at that moment: the tabs switch hypothesis, testing,
    // hypothesis, testing.
    for (const char* b :
         {"I_prover_neakt", "I_lab2_protes", "I_lab1_protes", "I_lab2_propro", "I_lab1_propro",
          "I_prover", "I_jachik", "I_testir", "I_testir_neakt", "I_exit2"})
      round.push_back([&, b] { ClickNow(on(&pole, b)); });
    round.push_back([&] {
      Hover(&pole, "I_po_n1");
      ClickNow(on(&pole, "I_po_n2"));
    });
    round.push_back([&] { ClickNow(on(&pole, "I_pp_2")); });  // pechat.wav, the print window
    round.push_back([&] { p.F_podg_pech.close(); });
    round.push_back([&] { ClickNow(on(&pole, "I_nb_1")); });  // the selection screen again

    constexpr int kRequests = 3000;
    const auto requests = [&] { return selectionSounds.count() + benchSounds.count(); };

    otkr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&otkr));
    QCOMPARE(otkr.SoundSwitch(), QStringLiteral("yes"));

    QEventLoop loop;
    QElapsedTimer clock;  // for the log only
    qint64 lastBeat = 0, longestGap = 0, beats = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(10);
    connect(&beat, &QTimer::timeout, &loop, [&] {
      const qint64 now = ThreadCpuMs();
      longestGap = std::max(longestGap, now - lastBeat);
      lastBeat = now;
      ++beats;
    });
    size_t step = 0;
    QTimer driver;  // one step of the round per pass of the event loop
    driver.setInterval(0);
    connect(&driver, &QTimer::timeout, &loop, [&] {
      if (requests() >= kRequests && step % round.size() == 0) {
        loop.quit();
        return;
      }
      round[step++ % round.size()]();
    });
    QTimer::singleShot(300000, &loop, [&] { loop.exit(1); });  // a dead loop fails, not hangs

    clock.start();
    lastBeat = ThreadCpuMs();
    beat.start();
    driver.start();
    const int result = loop.exec();
    const qint64 total = clock.elapsed();
    longestGap = std::max(longestGap, ThreadCpuMs() - lastBeat);
    beat.stop();
    driver.stop();

    QCOMPARE(result, 0);
    QVERIFY2(requests() >= kRequests, qPrintable(QString::number(requests())));
    QVERIFY(selectionSounds.count() > kRequests / 3 && benchSounds.count() > kRequests / 3);
    qInfo(
        "%d sounds (%lld on the selection screen, %lld on the bench) in %lld ms, %lld timer "
        "events; most CPU time of the window's thread between two of them: %lld ms",
        int(requests()), qint64(selectionSounds.count()), qint64(benchSounds.count()), total, beats,
        longestGap);
    QVERIFY(beats > 0);
    QVERIFY2(longestGap <= 200, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
  }
};

QTEST_MAIN(SoundStressTest)
#include "sound_stress_test.moc"

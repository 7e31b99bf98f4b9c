// The intro on the splash: the same frames as the former video at the same points in time,
// the same length and rate, its sound's length, and its end with or without the sound.
#include <QElapsedTimer>
#include <QImage>
#include <QWindow>
#include <cmath>
#include <string_view>

#include "media/intro_media.h"
#include "screen_util.h"

using namespace vornax;
using namespace vornax::test;

namespace {

const QString kReference = QStringLiteral(VORNAX_INTRO_REFERENCE);

// Peak signal-to-noise ratio of b against a, over the three colour channels, in dB (infinite
// for identical pictures); -1 when the sizes differ.
double Psnr(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int d[] = {qRed(p[col]) - qRed(q[col]), qGreen(p[col]) - qGreen(q[col]),
                       qBlue(p[col]) - qBlue(q[col])};
      for (int v : d) sum += v * v;
    }
  }
  const double mse = sum / (3.0 * x.width() * x.height());
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// What the former video's reference data says (written by tools/intro_reference.py).
int ReferenceValue(const char* key) {
  QFile file(kReference + "/intro.txt");
  if (!file.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2 && parts[0] == key) return parts[1].toInt();
  }
  return -1;
}

// As close as a re-encoding of the same drawing gets; a neighbouring frame is far below.
constexpr double kSameFrameDb = 35;

}  // namespace

class SplashTest : public ScreenTest {
  Q_OBJECT
 private slots:
  // At each point in time the intro shows the frame the former video showed then.
  void sameFramesAtTheSameTimes_data() {
    QTest::addColumn<int>("atMs");
    QTest::addColumn<int>("frame");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("1 s: letters on their way") << 1000 << 10;
    QTest::newRow("2 s: the box works") << 2050 << 20;
    QTest::newRow("3 s: the title fades in") << 3099 << 30;
    QTest::newRow("4.9 s: the last frame") << 4950 << 49;
  }
  void sameFramesAtTheSameTimes() {
    QFETCH(int, atMs);
    QFETCH(int, frame);
    IntroFrames intro;
    QVERIFY(intro.Load(QStringLiteral(VORNAX_TEST_ASSETS "/b1_01.mjpg")));
    const int due = int(media::FrameAt(atMs, media::kIntroFramesPerSecond));
    QCOMPARE(due, frame);
    const QImage old(kReference + QStringLiteral("/frame_%1.jpg").arg(frame, 3, 10, QChar('0')));
    QVERIFY(!old.isNull());
    const QImage now = intro.Frame(due);
    QCOMPARE(now.size(), old.size());
    const double same = Psnr(old, now);
    QVERIFY2(same >= kSameFrameDb, qPrintable(QString("%1 dB").arg(same)));
    // The comparison tells frames apart: the frame a second away is no match.
    const int other = frame >= 10 ? frame - 10 : frame + 10;
    const double apart = Psnr(old, intro.Frame(other));
    QVERIFY2(apart < kSameFrameDb - 3, qPrintable(QString("%1 dB").arg(apart)));
  }

  // As many frames at the same rate as the former video; the sound as long as it was.
  void sameLengthRateAndSound() {
    IntroFrames intro;
    QVERIFY(intro.Load(QStringLiteral(VORNAX_TEST_ASSETS "/b1_01.mjpg")));
    QCOMPARE(intro.Count(), ReferenceValue("frames"));
    QCOMPARE(1000000 / media::kIntroFramesPerSecond, ReferenceValue("frame_us"));
    QCOMPARE(intro.LengthMs(), std::int64_t(5000));
    QFile wav(QStringLiteral(VORNAX_TEST_ASSETS "/zasr.wav"));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray head = wav.read(4096);
    const auto soundMs =
        media::WavLengthMs(std::string_view(head.constData(), head.size()), wav.size());
    QVERIFY(soundMs.has_value());
    QCOMPARE(*soundMs, std::int64_t(ReferenceValue("sound_ms")));
  }

  // When the intro ends by itself, for each set of intro files present.
  void lengthFollowsTheFilesPresent_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<qint64>("lengthMs");
    QTest::newRow("video and sound: the video's end")
        << QStringList{"b1_01.mjpg", "zasr.wav"} << qint64(5000);
    QTest::newRow("sound only") << QStringList{"zasr.wav"} << qint64(5050);
    QTest::newRow("video only") << QStringList{"b1_01.mjpg"} << qint64(5000);
    QTest::newRow("neither") << QStringList{} << qint64(-1);
  }
  void lengthFollowsTheFilesPresent() {
    QFETCH(QStringList, files);
    QFETCH(qint64, lengthMs);
    QTemporaryDir dir;
    for (const QString& f : files)
      QVERIFY(QFile::copy(QStringLiteral(VORNAX_TEST_ASSETS "/") + f, dir.filePath(f)));
    const AssetLocator assets({dir.path()});
    TF_zast splash(assets);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    if (files.isEmpty()) {
      QTest::qWait(200);
      QVERIFY(!splash.IntroPlaying());
    } else {
      QTRY_VERIFY(splash.IntroPlaying());
    }
    QCOMPARE(splash.IntroLengthMs(), lengthMs);
    QCOMPARE(splash.IntroSound() != nullptr, files.contains("zasr.wav"));
  }

  // The splash's picture comes first: the sound module and the video's frames are not touched
  // while the window has not been painted, however long the display takes to expose it; a
  // display that never does gets the intro all the same, later.
  void mediaWaitForTheFirstFrame() {
    const AssetLocator assets = SourceAssets();
    TF_zast splash(assets);
    splash.setAttribute(Qt::WA_DontShowOnScreen);  // shown, but never exposed
    splash.show();
    QVERIFY(splash.isVisible());
    QVERIFY(splash.windowHandle() && !splash.windowHandle()->isExposed());
    QTest::qWait(200);  // well past the short delay after show
    QCOMPARE(splash.IntroSound(), nullptr);
    QCOMPARE(splash.Frames().Count(), 0);
    QVERIFY(!splash.IntroPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(splash.IntroPlaying() && splash.Frames().Count() > 0, 5000);
    QVERIFY(splash.IntroSound() != nullptr);
  }

  // A damaged video file: no frames, the sound alone leads to the end.
  void damagedVideoPlaysNoFrames() {
    QTemporaryDir dir;
    QFile bad(dir.filePath("b1_01.mjpg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(20000, '\xFF'));
    bad.close();
    QVERIFY(QFile::copy(QStringLiteral(VORNAX_TEST_ASSETS "/kod.wav"), dir.filePath("zasr.wav")));
    const AssetLocator assets({dir.path()});
    TF_zast splash(assets);
    QSignalSpy ended(&splash, &TF_zast::ended);
    splash.show();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QCOMPARE(splash.Frames().Count(), 0);
    QCOMPARE(splash.FrameShown(), -1);
  }

  // The frames reach the window as decoded, and the intro ends by its frame clock: no audio
  // device here, so the sound never reports an end.
  void showsItsFramesAndEndsByItself() {
    const AssetLocator assets = SourceAssets();
    TF_zast splash(assets);
    QSignalSpy ended(&splash, &TF_zast::ended);
    splash.show();
    QTRY_VERIFY(splash.IntroPlaying() && splash.FrameShown() >= 3);
    const int shown = splash.FrameShown();
    const auto* area = splash.findChild<QLabel*>("MP_zast_avi_display");
    QVERIFY(area && area->isVisible());
    QCOMPARE(area->geometry(), QRect(350, 125, 320, 240));
    const QImage expected = splash.Frames().Frame(shown).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(area->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);
    QVERIFY(!splash.isVisible());
    QVERIFY(splash.FrameShown() > shown);
    QVERIFY(!splash.IntroPlaying());
  }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"

// A screen's first frame: its pictures, its drawing buffer made ready before it is shown, and
// the work that waits until the frame has reached the display.
#include <QBackingStore>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "screen_util.h"
#include "screens/after_frame.h"
#include "screens/pictures.h"

// The memory check reads glibc's allocator; a sanitizer's allocator replaces it.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define VORNAX_GLIBC_ALLOCATOR 1
#include <malloc.h>
#endif

using namespace vornax;

namespace {

// Whether an image-format plugin named `name` (libqgif.so, …) is mapped into this process.
bool PluginLoaded(const QString& name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains(name.toLatin1());
}

#if defined(VORNAX_GLIBC_ALLOCATOR)
// Bytes the allocator has handed out and not had back.
std::size_t BytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

// A small window with a background and a caption, as the screens are made.
struct SmallWindow {
  QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint};
  SmallWindow() {
    window.resize(240, 120);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(20, 90, 160));
    window.setPalette(palette);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Работать с ящиком"), &window));
  }
};

}  // namespace

class FirstFrameTest : public test::ScreenTest {
  Q_OBJECT

 private slots:
  // First, while no window of this process has loaded any: a BMP and a JPEG picture read
  // without asking every image plugin, and the JPEG's plugin is the only one loaded.
  void picturesLoadOnlyThePluginTheirNameNames() {
    const AssetLocator assets = test::SourceAssets();
    Pictures pictures(assets);
    QCOMPARE(pictures.Load(QStringLiteral("kn_int.bmp")).size(), QSize(100, 25));
    QCOMPARE(pictures.Load(QStringLiteral("zast_86.jpg")).size(), QSize(792, 542));
    QVERIFY(pictures.Missing().isEmpty());
    QVERIFY(PluginLoaded(QStringLiteral("libqjpeg.so")));
    for (const QString& plugin : {QStringLiteral("libqgif.so"), QStringLiteral("libqico.so")})
      QVERIFY2(!PluginLoaded(plugin), qPrintable(plugin));
  }

  // A picture let go of (the splash's, once the splash is over) gives its memory back: nothing
  // process-wide keeps a copy of it.
  void aPictureLetGoOfLeavesMemory() {
#if defined(VORNAX_GLIBC_ALLOCATOR)
    const AssetLocator assets = test::SourceAssets();
    const std::size_t before = BytesInUse();
    {
      Pictures pictures(assets);
      QLabel label;
      label.setPixmap(pictures.Load(QStringLiteral("otkr_86.jpg")));
      QVERIFY(BytesInUse() > before + 1'500'000);  // 795 × 541 × 4 bytes
      label.clear();
    }
    QVERIFY2(BytesInUse() < before + 200'000, qPrintable(QString::number(BytesInUse() - before)));
#else
    QSKIP("the allocator's figures are glibc's, and a sanitizer replaces its allocator");
#endif
  }

  // A window whose buffer was made ready still shows its whole first frame: what reaches the
  // screen is what the window paints, as for a window shown without it.
  void aPreparedWindowShowsItsWholeFirstFrame_data() {
    QTest::addColumn<bool>("prepared");
    QTest::newRow("prepared") << true;
    QTest::newRow("as Qt makes it") << false;
  }
  void aPreparedWindowShowsItsWholeFirstFrame() {
    QFETCH(bool, prepared);
    SmallWindow w;
    w.window.winId();
    if (prepared) {
      PrepareBuffer(&w.window);
      QCOMPARE(w.window.backingStore()->size(), w.window.size());
    }
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QImage shown = w.window.screen()->grabWindow(w.window.winId()).toImage();
    const QImage painted = w.window.grab().toImage();
    QCOMPARE(shown.size(), painted.size());
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             painted.convertToFormat(QImage::Format_RGB32));
  }

  // A window with no native window yet is left alone: it is not made native for its buffer.
  void aWindowNotYetMadeIsLeftAlone() {
    SmallWindow fresh;
    PrepareBuffer(&fresh.window);
    QVERIFY(!fresh.window.testAttribute(Qt::WA_WState_Created));
    QVERIFY(!fresh.window.backingStore());
  }

  // The selection screen and the workbench have their buffers before they are first shown.
  void theNextScreensHaveTheirBuffersBeforeTheyAreShown() {
    const AssetLocator assets = test::SourceAssets();
    Program p(assets);
    for (QWidget* screen : {static_cast<QWidget*>(&p.F_otkr), static_cast<QWidget*>(&p.F_pole)}) {
      QVERIFY(!screen->isVisible());
      QVERIFY(screen->backingStore());
      QCOMPARE(screen->backingStore()->size(), screen->size());
    }
  }

  // The work after a frame waits for the window's next frame tick, so that the display draws
  // the frame before the work takes a processor; it does come, and only once.
  void workAfterAFrameWaitsForTheNextTick() {
    SmallWindow w;
    QStringList seen;
    struct Recorder : QObject {
      QStringList* seen;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose) *seen << QStringLiteral("expose");
        if (e->type() == QEvent::UpdateRequest) *seen << QStringLiteral("tick");
        return false;
      }
    } recorder;
    recorder.seen = &seen;
    w.window.show();
    w.window.windowHandle()->installEventFilter(&recorder);
    int runs = 0;
    AfterNextFrame(&w.window, &w.window, [&] {
      seen << QStringLiteral("work");
      ++runs;
    });
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTRY_COMPARE(runs, 1);
    const qsizetype work = seen.indexOf(QStringLiteral("work"));
    QVERIFY2(seen.indexOf(QStringLiteral("expose")) < work, qPrintable(seen.join(' ')));
    QVERIFY2(
        seen.indexOf(QStringLiteral("tick")) >= 0 && seen.indexOf(QStringLiteral("tick")) < work,
        qPrintable(seen.join(' ')));
    QTest::qWait(100);
    QCOMPARE(runs, 1);
  }
};

QTEST_MAIN(FirstFrameTest)
#include "first_frame_test.moc"

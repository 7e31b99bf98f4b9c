#include "screens/after_frame.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vornax {

namespace {

// Should no exposure come (a display that never maps the window), the work runs after this.
constexpr int kLongestWaitMs = 1000;

// One refresh of the window's screen, in whole milliseconds (17 at 60 Hz).
qint64 RefreshMs(const QWindow* window) {
  const qreal hertz = window->screen() ? window->screen()->refreshRate() : 0;
  return static_cast<qint64>(std::ceil(1000 / (hertz >= 1 ? hertz : 60)));
}

// Watches one window for its next exposure. The toolkit paints and flushes an exposed window
// while it handles the exposure; the work then waits for the window's next frame tick and the
// screen's next refresh, so that the display server draws that frame before the work competes
// with it for a processor. A window let go of before it was exposed (a splash ended at once
// gives up its native window) runs the work too: no frame of it is coming.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWindow* window, QObject* context, std::function<void()> work)
      : QObject(context), window_(window), context_(context), work_(std::move(work)) {
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &FrameWatch::Run);
    QTimer::singleShot(kLongestWaitMs, this, &FrameWatch::Run);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!window_) return false;
    if (event->type() == QEvent::Expose && window_->isExposed() && !exposed_.isValid()) {
      exposed_.start();
      window_->requestUpdate();
    } else if (event->type() == QEvent::UpdateRequest && exposed_.isValid()) {
      // Not before the screen's next refresh either: the frame reaches the screen then.
      const qint64 left = RefreshMs(window_) - exposed_.elapsed();
      if (left > 0)
        QTimer::singleShot(left, Qt::PreciseTimer, this, &FrameWatch::Run);
      else
        Run();
    }
    return false;
  }

 private:
  void Run() {
    if (!work_) return;
    if (window_) window_->removeEventFilter(this);
    if (context_) QTimer::singleShot(0, context_.data(), std::move(work_));
    work_ = nullptr;
    deleteLater();
  }

  QPointer<QWindow> window_;
  QPointer<QObject> context_;
  QElapsedTimer exposed_;
  std::function<void()> work_;
};

// Maps every page of `image`'s pixels at once; only a hint: an older kernel refuses it, and the
// pages then come one fault at a time.
void MapPixels(const QImage& image) {
#if defined(MADV_POPULATE_WRITE)
  const auto first = reinterpret_cast<std::uintptr_t>(image.constBits());
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = first & ~(page - 1);
  madvise(reinterpret_cast<void*>(start), first + image.sizeInBytes() - start, MADV_POPULATE_WRITE);
#else
  (void)image;
#endif
}

}  // namespace

void PrepareBuffer(QWidget* window) {
  QBackingStore* store = window->isVisible() ? nullptr : window->backingStore();
  const QRect all(QPoint(), window->size());
  if (!store || store->size() == all.size()) return;  // no native window yet, or ready
  store->resize(all.size());  // the size the first frame asks for: kept then
  store->beginPaint(all);
  if (auto* image = dynamic_cast<QImage*>(store->paintDevice()); image && !image->isNull()) {
    MapPixels(*image);
    // Written through once: a page's first write is what costs (a virtual machine's host
    // maps the page then). The first frame paints over all of it.
    QPainter(image).fillRect(all, window->palette().window());
  }
  store->endPaint();
}

void AfterNextFrame(QWidget* window, QObject* context, std::function<void()> work) {
  QWindow* handle = window->windowHandle();
  if (!handle || handle->isExposed()) {  // no new frame is coming: next turn
    QTimer::singleShot(0, context, std::move(work));
    return;
  }
  new FrameWatch(handle, context, std::move(work));
}

}  // namespace vornax

namespace vornax {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vornax

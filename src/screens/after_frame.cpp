#include "screens/after_frame.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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

// Watches one window for its next exposure. The toolkit paints and flushes an exposed window
// while it handles the exposure; the work then waits for the window's next frame tick, so that
// the display server draws that frame before the work competes with it for a processor. A
// window let go of before it was exposed (a splash ended at once gives up its native window)
// runs the work too: no frame of it is coming.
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
    if (event->type() == QEvent::Expose && window_->isExposed() && !exposed_) {
      exposed_ = true;
      window_->requestUpdate();
    } else if (event->type() == QEvent::UpdateRequest && exposed_) {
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
  bool exposed_ = false;
  std::function<void()> work_;
};

}  // namespace

void PrepareBuffer(QWidget* window) {
  QBackingStore* store = window->isVisible() ? nullptr : window->backingStore();
  if (!store) return;
  const QRect all(QPoint(), window->size());
  store->resize(all.size());  // the same size the first frame asks for: kept then
  store->beginPaint(all);
#if defined(MADV_POPULATE_WRITE)
  if (auto* image = dynamic_cast<QImage*>(store->paintDevice()); image && !image->isNull()) {
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = first & ~(page - 1);
    // Only a hint: an older kernel refuses it, and the pages then come one fault at a time.
    madvise(reinterpret_cast<void*>(start), first + image->sizeInBytes() - start,
            MADV_POPULATE_WRITE);
  }
#endif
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

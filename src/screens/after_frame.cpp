#include "screens/after_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vornax {

namespace {

// Should no exposure come (a display that never maps the window), the work runs after this.
constexpr int kLongestWaitMs = 1000;

// Watches one window for its next exposure. The toolkit paints and flushes an exposed window
// while it handles the exposure, so work posted from here runs after that frame. A window let
// go of before it was exposed (a splash ended at once gives up its native window) runs the
// work too: no frame of it is coming.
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
    if (event->type() == QEvent::Expose && window_ && window_->isExposed()) Run();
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
  std::function<void()> work_;
};

}  // namespace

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

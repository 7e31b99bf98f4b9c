// A window's first frame before anything else: work that its appearance need not wait for runs
// after that frame has reached the display, and its drawing buffer is ready before it is shown.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace vornax {

// Runs `work` (at most once) on the event loop once `window`'s next exposure has been painted
// and the window's next frame tick has come (the display server has drawn that frame by then
// instead of sharing the processors with the work); the window must have been shown. Nothing
// runs when `context` is destroyed first.
void AfterNextFrame(QWidget* window, QObject* context, std::function<void()> work);

// Gives a hidden window that is about to be shown its drawing buffer now, with all of its pages
// taken in one step, so that its first frame does not take a fresh buffer a page fault at a
// time (on a virtual machine each fault is a trip to the host: 2 of the 10 ms of processor
// time of a first screen change). A window without a native window yet is left alone.
void PrepareBuffer(QWidget* window);

}  // namespace vornax

namespace vornax {

// Hands the memory the allocator holds free (decoding buffers of pictures let go) back to the
// system, so that it does not add to the program's footprint.
void ReturnFreeMemory();

}  // namespace vornax

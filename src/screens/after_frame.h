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

// Gives a hidden window its drawing buffer now, all of its pages mapped in one step and written
// through once, so that the window's first frame only paints: a fresh buffer is otherwise
// taken a page at a time by that frame, and on a virtual machine each page's first write is a
// trip to the host (a third of the first entry to the workbench). Called where the window is
// completed (beside the screen before it) and again just before it is first shown, where it
// does nothing when the buffer is ready. A window without a native window yet is left alone.
void PrepareBuffer(QWidget* window);

}  // namespace vornax

namespace vornax {

// Hands the memory the allocator holds free (decoding buffers of pictures let go) back to the
// system, so that it does not add to the program's footprint.
void ReturnFreeMemory();

}  // namespace vornax

// A window's first frame before anything else: work that its appearance need not wait for runs
// after that frame has reached the display, and its drawing buffer is ready before it is shown.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace vornax {

// Runs `work` (at most once) on the event loop once `window`'s next exposure has been painted,
// the window's next frame tick has come and the screen has refreshed once since (the display
// server has drawn that frame by then instead of sharing the processors with the work); the
// window must have been shown. Nothing runs when `context` is destroyed first.
void AfterNextFrame(QWidget* window, QObject* context, std::function<void()> work);

// Gives a hidden window its drawing buffer now, all of its pages mapped in one step and written
// through once, so that the window's first frame only paints: a fresh buffer is otherwise
// taken a page at a time by that frame, and on a virtual machine each page's first write is a
// trip to the host (half of the processor time of the first entry to the workbench). For a screen
// completed beside the one before it; a window whose buffer is there already, or without a native
// window yet, is left alone.
void PrepareBuffer(QWidget* window);

}  // namespace vornax

namespace vornax {

// Hands the memory the allocator holds free (decoding buffers of pictures let go) back to the
// system, so that it does not add to the program's footprint.
void ReturnFreeMemory();

}  // namespace vornax

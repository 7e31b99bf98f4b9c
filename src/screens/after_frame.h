// Work that a window's appearance need not wait for: it runs once the window's next frame has
// been painted and handed to the display, so the student sees the window first.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace vornax {

// Runs `work` (at most once) on the event loop just after `window`'s next exposure has been
// painted; the window must have been shown. Nothing runs when `context` is destroyed first.
void AfterNextFrame(QWidget* window, QObject* context, std::function<void()> work);

}  // namespace vornax

namespace vornax {

// Hands the memory the allocator holds free (decoding buffers of pictures let go) back to the
// system, so that it does not add to the program's footprint.
void ReturnFreeMemory();

}  // namespace vornax

// Which presses of a screen's controls a child meant. Children double-click buttons that act on
// the first click and hold or hammer the space bar: the second click, or the extra Space, then
// lands on whatever the next screen has in that place. A press counts unless it is a key's
// auto-repeat or it comes within the double-click interval after the screen changed.
#pragma once

#include <cstdint>

namespace vornax {

class PressGate {
 public:
  // Input event time stamps in milliseconds, as the window system gives them; 0 is unknown.
  using Stamp = std::uint64_t;

  // Any input event, pressed or let go, as it is delivered: the screen change that follows is
  // dated by the last one.
  void Seen(Stamp stamp) {
    if (stamp != 0) last_ = stamp;
  }
  // A new screen appeared: presses within the interval after the last input seen are the tail
  // of what changed the screen.
  void ScreenChanged() { changed_ = last_; }
  // A press at `stamp`: counts unless an auto-repeat or within `intervalMs` after the change.
  // A press of unknown time (0), one stamped before the change (another clock), or any press
  // before a screen change was dated, counts.
  bool Admits(Stamp stamp, int intervalMs, bool autoRepeat) const;

 private:
  Stamp last_ = 0;
  Stamp changed_ = 0;
};

}  // namespace vornax

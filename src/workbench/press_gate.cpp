/*
 * Decides whether a press counts from the dated screen change and the double-click interval.
 */
#include "workbench/press_gate.h"

namespace vornax {

bool PressGate::Admits(Stamp stamp, int intervalMs, bool autoRepeat) const {
  if (autoRepeat) return false;
  if (stamp == 0 || changed_ == 0 || intervalMs <= 0) return true;
  // With the change at 1000 and 500 ms, a press at 1400 is refused and one at 1500 is admitted.
  return stamp < changed_ || stamp >= changed_ + static_cast<Stamp>(intervalMs);
}

}  // namespace vornax

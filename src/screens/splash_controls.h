// Every control of the splash in one row: where it stands, what it shows, what it is to a screen
// reader and its help text. Placing, accessibility and context help read these rows.
#pragma once

#include <span>

#include "screens/controls.h"

namespace vornax {

// Bottom to top: later rows lie on top of earlier ones.
std::span<const ScreenControl> SplashControls();

}  // namespace vornax

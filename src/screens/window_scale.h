// The screens are fixed-size pictures of 792 × 542: when the scale the desktop asks for makes
// them larger than the screen, the program takes the largest scale at which they fit.
#pragma once

#include <optional>

namespace vornax {

inline constexpr int kScreenWidth = 792, kScreenHeight = 542;

// The scale factor (QT_SCALE_FACTOR) at which a window of `width` × `height` fits a screen
// whose free area is `freeWidth` × `freeHeight` at the factor `current`: the largest factor,
// rounded down to hundredths, no smaller than 0.1. Nothing when it fits already.
std::optional<double> FittingScale(double current, int freeWidth, int freeHeight,
                                   int width = kScreenWidth, int height = kScreenHeight);

// The same for the primary screen of the running application, at the factor the environment
// asked for (QT_SCALE_FACTOR, 1 when unset). The factor only takes effect in an application
// made after it is set: main() then makes its application anew.
std::optional<double> ScaleToFitScreen();

}  // namespace vornax

/*
 * Works out a smaller Qt scale factor when a fixed-size window would not fit the free area of the
 * primary screen: ScaleToFitScreen reads the requested factor and the screen's available size, and
 * FittingScale does the arithmetic.
 */
#include "screens/window_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vornax {

std::optional<double> FittingScale(double current, int freeWidth, int freeHeight, int width,
                                   int height) {
  if (freeWidth >= width && freeHeight >= height) return std::nullopt;
  if (freeWidth <= 0 || freeHeight <= 0) return std::nullopt;
  const double ratio =
      std::min(static_cast<double>(freeWidth) / width, static_cast<double>(freeHeight) / height);
  // Example: current 1.5, free 700×500, window 792×542: the ratios are 0.884 and 0.923, and 1.5 ×
  // 0.884 = 1.326, floored to hundredths gives 1.32.
  return std::max(0.1, std::floor(current * ratio * 100.0) / 100.0);
}

std::optional<double> ScaleToFitScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  bool ok = false;
  double current = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (!ok || current <= 0) current = 1.0;
  const QSize free = screen->availableGeometry().size();
  return FittingScale(current, free.width(), free.height());
}

}  // namespace vornax

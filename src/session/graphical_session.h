// Whether the program can open a window at all, decided before Qt is asked: a Qt program
// started with no display aborts with a message about reinstalling it, which helps nobody.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornax {

// What the environment says about displays; empty where a variable is not set.
struct DisplayEnvironment {
  std::string qpa_platform;     // QT_QPA_PLATFORM, or the -platform argument, which wins
  std::string display;          // DISPLAY: an X11 server
  std::string wayland_display;  // WAYLAND_DISPLAY: a Wayland compositor
};

// The -platform NAME (or -platform=NAME, --platform …) argument Qt would take, if any.
std::optional<std::string> PlatformArgument(const std::vector<std::string>& args);

// True when one of the platforms Qt would try can open a window: offscreen, eglfs, linuxfb,
// vnc and the like always can, wayland is left to Qt to find, xcb needs DISPLAY; with no
// platform named, an X11 or a Wayland session must be announced.
bool CanOpenWindows(const DisplayEnvironment& env);

// The one line the program prints instead of starting when CanOpenWindows() is false.
std::string NoSessionMessage();

}  // namespace vornax

/*
 * Decides from environment variables and command-line arguments whether Qt could open a window, so
 * the program can print one line instead. PlatformArgument finds the -platform value.
 * CanOpenWindows splits the semicolon-separated platform list and asks CanOpen about each trimmed
 * name.
 */
#include "session/graphical_session.h"

#include <sstream>

namespace vornax {

namespace {

// "xcb:option=value" names the platform xcb.
std::string PlatformName(const std::string& entry) {
  const std::string name = entry.substr(0, entry.find(':'));
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Trims spaces on both sides, so " xcb :opt" gives "xcb"; a name of only spaces gives empty.
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool CanOpen(const std::string& platform, const DisplayEnvironment& env) {
  if (platform == "xcb") return !env.display.empty();
  // Wayland finds its default socket without WAYLAND_DISPLAY; Qt knows best.
  return true;
}

}  // namespace

std::optional<std::string> PlatformArgument(const std::vector<std::string>& args) {
  std::optional<std::string> found;
  for (size_t i = 1; i < args.size(); ++i) {
    for (const char* key : {"-platform", "--platform"}) {
      const std::string k = key;
      // The scan does not stop at a match, so the last occurrence wins; a trailing "-platform"
      // with no value is ignored.
      if (args[i] == k && i + 1 < args.size()) {
        found = args[i + 1];
      } else if (args[i].rfind(k + "=", 0) == 0) {
        found = args[i].substr(k.size() + 1);
      }
    }
  }
  return found;
}

bool CanOpenWindows(const DisplayEnvironment& env) {
  // An empty or all-space platform means none is named, so an announced X11 or Wayland session
  // decides.
  if (PlatformName(env.qpa_platform).empty())
    return !env.display.empty() || !env.wayland_display.empty();
  // "wayland;xcb": Qt tries each in turn.
  std::istringstream list(env.qpa_platform);
  std::string entry;
  while (std::getline(list, entry, ';')) {
    const std::string name = PlatformName(entry);
    if (!name.empty() && CanOpen(name, env)) return true;
  }
  return false;
}

std::string NoSessionMessage() {
  return "vornax: для окон Ворнаксу нужен графический сеанс (X11 или Wayland), а его нет: "
         "запустите программу с рабочего стола";
}

}  // namespace vornax

#!/bin/sh
# Runs a screen test (the command line given) on a virtual X display of its own with the openbox
# window manager, as on a school desktop; xdotool and wmctrl send real keys and close requests
# through the X server. Skipped (status 77) when one of these tools is missing.
set -u
for tool in Xvfb openbox xprop xdotool wmctrl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs xvfb, openbox, x11-utils, xdotool and wmctrl)"
    exit 77
  fi
done
dir=$(mktemp -d)
trap 'kill "$wm" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
wm=
# Xvfb picks a free display and writes its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:"; cat "$dir/xvfb.log"; exit 1
fi
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has announced itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  i=$((i + 1))
  if [ $i -ge 200 ]; then echo "openbox did not start:"; cat "$dir/openbox.log"; exit 1; fi
  sleep 0.05
done
VORNAX_TEST_WINDOW_MANAGER=openbox
export VORNAX_TEST_WINDOW_MANAGER
"$@"

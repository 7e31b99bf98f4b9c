#!/bin/sh
# Runs a screen test (the command line given) as a screen reader would find the program: on a
# virtual X display, with a private D-Bus session bus and accessibility bus, and the listener
# atspi_listen.py started first. The test finds the events it heard in the file named by
# VORNAX_ATSPI_EVENTS. Skipped (status 77) when a needed program or Python module is missing.
set -u
here=$(dirname "$0")
# Debian's own Python, where python3-gi installs, before any other python3 on the path.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in Xvfb dbus-daemon dbus-send "$python" /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs xvfb, dbus, at-spi2-core)"
    exit 77
  fi
done
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
    >/dev/null 2>&1; then
  echo "SKIP: python3-gi or gir1.2-atspi-2.0 is not installed"
  exit 77
fi
dir=$(mktemp -d)
xvfb= bus= launcher= listener=
# Whatever was started here, with the processes the buses started for it (they carry this
# session bus's address, unique to this run, in their environment).
stop() {
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    for p in /proc/[0-9]*; do
      [ "${p#/proc/}" = "$$" ] && continue
      { tr '\0' '\n' <"$p/environ"; } 2>/dev/null |
        grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" &&
        kill "${p#/proc/}" 2>/dev/null
    done
  fi
  for p in $listener $launcher $bus $xvfb; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 1' INT TERM
# A step that must come within a minute, however loaded the machine.
await() {
  i=0
  until eval "$1"; do
    i=$((i + 1))
    if [ $i -ge 1200 ]; then echo "$2"; cat "$dir"/*.log; exit 1; fi
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
await '[ -s "$dir/display" ]' "Xvfb did not start:"
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
unset WAYLAND_DISPLAY
dbus-daemon --session --nofork --print-address=3 3>"$dir/bus" >"$dir/dbus.log" 2>&1 &
bus=$!
await '[ -s "$dir/bus" ]' "The session bus did not start:"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/launcher.log" 2>&1 &
launcher=$!
await 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null 2>&1' "The accessibility bus did not start:"
VORNAX_ATSPI_EVENTS="$dir/events"
export VORNAX_ATSPI_EVENTS
"$python" "$here/atspi_listen.py" "$dir/events" "$dir/ready" 2>"$dir/listener.log" &
listener=$!
await '[ -s "$dir/ready" ]' "The listener did not register:"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
"$@"
status=$?
[ $status -eq 0 ] || { echo "Events heard:"; cat "$dir/events"; }
exit $status

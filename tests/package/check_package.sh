#!/usr/bin/env bash
# Checks a built Debian package of Vornax.
#   tests/package/check_package.sh build/deb/vornax_<version>_<arch>.deb
# Any user: the package's contents, its desktop entry and AppStream data, and the window class
# the desktop entry promises. As root: a real installation with apt-get, the installed programs
# at work, then a purge that must leave no file of the package behind.
set -euo pipefail

deb=$(realpath "${1:?usage: check_package.sh PACKAGE.deb}")
work=$(mktemp -d)
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    apt-get purge -y -qq vornax >/dev/null 2>&1 || echo "could not purge vornax"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "package: ${deb##*/} ($(du -k "$deb" | cut -f1) KiB)"
echo "depends: $(dpkg-deb --field "$deb" Depends)"

# --- what the package holds ------------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/vornax usr/bin/vornax-box usr/share/man/man1/vornax.1.gz \
  usr/share/man/man1/vornax-box.1.gz usr/share/applications/vornax.desktop \
  usr/share/metainfo/org.vornax.vornax.metainfo.xml usr/share/doc/vornax/copyright \
  usr/share/vornax/assets/zast_86.jpg usr/share/vornax/assets/b1_01.mjpg \
  usr/share/vornax/boxes/perevyortysh.vbox; do
  [ -s "$root/$f" ] || fail "the package has no $f"
done
for size in 16 22 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/vornax.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  # PNG: width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$root/usr/share/applications/vornax.desktop" ||
  fail "desktop-file-validate rejects vornax.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vornax.vornax.metainfo.xml" \
  >"$work/as.log" 2>&1 || {
  cat "$work/as.log"
  fail "appstreamcli validate rejects the metainfo"
}
# The tree as a whole: the metainfo's launchable desktop entry and icon must be there.
appstreamcli validate-tree --no-net "$root" >"$work/astree.log" 2>&1 || {
  cat "$work/astree.log"
  fail "appstreamcli validate-tree rejects the installed tree"
}

# The dock groups the program's windows under its launcher only when StartupWMClass is the
# class the windows really carry. Read it from a window of the unpacked program under Xvfb.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/vornax.desktop")
cat >"$work/wmclass.sh" <<EOF
QT_QPA_PLATFORM=xcb "$root/usr/bin/vornax" >/dev/null 2>&1 &
pid=\$!
for _ in \$(seq 50); do
  for w in \$(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print \$1}'); do
    xprop -id "\$w" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p'
  done | grep . && break
  sleep 0.2
done
kill \$pid
EOF
classes=$(cd / && timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/wmclass.sh" |
  sort -u | head -n 1) || true
echo "window class: $classes; StartupWMClass=$wmclass"
# WM_CLASS is "instance", "class": the desktop entry names the class.
[ -n "$wmclass" ] && [ "$classes" = "\"vornax\", \"$wmclass\"" ] ||
  fail "StartupWMClass=$wmclass does not match the window's WM_CLASS ($classes)"

# --- a real installation and removal ---------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing and removing the package needs root (run as root to check it)"
else
  if dpkg-query -W -f='${Status}' vornax 2>/dev/null | grep -q "ok installed"; then
    echo "note: vornax is already installed; it is replaced, then purged at the end"
  fi
  installed=yes
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get install $deb"
    exit 1
  fi
  dpkg -L vornax >"$work/files"

  # Started from another directory, offscreen: the splash must come up with its pictures and
  # the program must still run when it is stopped.
  log=$work/vornax.log
  before=$failures
  status=0
  (cd / && QT_QPA_PLATFORM=offscreen VORNAX_TRACE=1 timeout 5 /usr/bin/vornax >"$log" 2>&1) ||
    status=$?
  [ "$status" -eq 124 ] || fail "installed vornax stopped by itself within 5 s (status $status)"
  grep -q "^shown F_zast$" "$log" || fail "installed vornax did not show its splash"
  if grep -q -e "MissingPictures" -e "Не удалось прочитать картинки" "$log"; then
    fail "installed vornax reports missing pictures"
  fi
  [ "$failures" -eq "$before" ] || cat "$log"

  boxes=$(cd / && /usr/bin/vornax-box list | grep -cE '^[1-3][1-2][1-3][0-9]{2}\b' || true)
  [ "$boxes" -eq 128 ] || fail "installed vornax-box lists $boxes boxes, not 128"
  for page in vornax vornax-box; do
    man -w "$page" >/dev/null 2>&1 || fail "man -w $page finds no manual page"
  done
  if ! man -w vornax >/dev/null 2>&1 &&
    grep -qs "path-exclude.*/usr/share/man" /etc/dpkg/dpkg.cfg.d/*; then
    echo "(this system tells dpkg to leave out manual pages: /etc/dpkg/dpkg.cfg.d)"
  fi
  echo "installed: vornax ran until stopped, vornax-box lists $boxes boxes, man pages found"

  if ! DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vornax >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get purge vornax"
    exit 1
  fi
  installed=no
  # Every file of the package must be gone; a folder may stay only while another package
  # still owns it.
  left=0
  while IFS= read -r path; do
    [ "$path" = "/." ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
      dpkg-query -S "$path" >/dev/null 2>&1 && continue
    elif [ ! -e "$path" ] && [ ! -L "$path" ]; then
      continue
    fi
    echo "left behind: $path"
    left=$((left + 1))
  done <"$work/files"
  if [ "$left" -eq 0 ]; then
    echo "purged: none of the $(wc -l <"$work/files") paths of the package is left"
  else
    fail "apt-get purge left $left paths of the package"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures failure(s)"
  exit 1
fi
echo "package check passed"

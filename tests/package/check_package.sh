#!/usr/bin/env bash
# Builds the Debian package from a build directory, unpacks it into a scratch root and checks
# that the installed programs work from there.
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vornax_*_amd64.deb)
echo "package: ${deb##*/} ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Depends
dpkg -x "$deb" "$root"

list=$("$root/usr/bin/vornax-box" list)
grep -q "^11101  inputs 1  outputs 1  level 1 (low)  built$" <<<"$list"
echo "installed vornax-box lists $(wc -l <<<"$list") boxes"
test -f "$root/usr/share/man/man1/vornax-box.1"

if [ -x "$root/usr/bin/vornax" ]; then
  test -f "$root/usr/share/applications/vornax.desktop"
  test -f "$root/usr/share/icons/hicolor/48x48/apps/vornax.png"
  test -f "$root/usr/share/icons/hicolor/256x256/apps/vornax.png"
  timeout 10 "$root/usr/bin/vornax" --version
  # Started from another directory, offscreen: it must show the splash and keep running.
  log="$root/vornax.log"
  status=0
  (cd / && QT_QPA_PLATFORM=offscreen VORNAX_TRACE=1 \
    timeout 5 "$root/usr/bin/vornax" >"$log" 2>&1) || status=$?
  cat "$log"
  [ "$status" -eq 124 ] || { echo "vornax stopped by itself (status $status)"; exit 1; }
  grep -q "shown F_zast" "$log" || { echo "the splash was not shown"; exit 1; }
  if grep -q "shown MissingPictures" "$log"; then echo "pictures are missing"; exit 1; fi
  help=$(timeout 10 "$root/usr/bin/vornax" --help)
  grep -q "^usage: vornax" <<<"$help"
fi
echo "package check passed"

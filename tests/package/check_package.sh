#!/usr/bin/env bash
# Checks the built Debian packages of Vornax: the program (vornax), its pictures and sounds
# (vornax-data) and the teacher's tool (vornax-tools).
#   tests/package/check_package.sh build/deb/vornax_<version>_<arch>.deb
# The other two packages are taken from the same folder.
# Any user: what each package holds and needs, the desktop entries and AppStream data, and the
# window class the desktop entry promises. As root: a real installation with apt-get, the
# installed programs at work, then a purge that must leave no file of the packages behind.
set -euo pipefail

deb=$(realpath "${1:?usage: check_package.sh PACKAGE.deb}")
source_tree=$(realpath "$(dirname "$0")/../..")
dir=$(dirname "$deb")
version=$(dpkg-deb --field "$deb" Version)
arch=$(dpkg-deb --field "$deb" Architecture)
data_deb=$dir/vornax-data_${version}_all.deb
tools_deb=$dir/vornax-tools_${version}_${arch}.deb
packages=(vornax vornax-data vornax-tools)
work=$(mktemp -d)
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || echo "could not purge vornax"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

for d in "$deb" "$data_deb" "$tools_deb"; do
  [ -f "$d" ] || {
    echo "FAILED: no ${d##*/} beside ${deb##*/}"
    exit 1
  }
  echo "package: ${d##*/} ($(du -k "$d" | cut -f1) KiB)"
  echo "  depends: $(dpkg-deb --field "$d" Depends)"
  rec=$(dpkg-deb --field "$d" Recommends)
  [ -z "$rec" ] || echo "  recommends: $rec"
done

# --- what each package holds and needs ------------------------------------------------------
# Each package unpacked on its own, and all three in one tree as they are installed.
root=$work/root
for d in "$deb" "$data_deb" "$tools_deb"; do
  name=$(dpkg-deb --field "$d" Package)
  dpkg-deb -x "$d" "$work/$name"
  dpkg-deb -x "$d" "$root"
done
has() { [ -s "$work/$1/$2" ] || fail "$1 has no $2"; }
for f in usr/bin/vornax usr/share/man/man1/vornax.1.gz usr/share/applications/vornax.desktop \
  usr/share/metainfo/org.vornax.vornax.metainfo.xml usr/share/doc/vornax/copyright; do
  has vornax "$f"
done
for f in usr/share/vornax/assets/zast_86.jpg usr/share/vornax/assets/b1_01.mjpg \
  usr/share/vornax/boxes/perevyortysh.vbox usr/share/doc/vornax-data/copyright; do
  has vornax-data "$f"
done
for f in usr/bin/vornax-box usr/libexec/vornax/vornax-boxhost usr/share/man/man1/vornax-box.1.gz \
  usr/share/doc/vornax-tools/copyright; do
  has vornax-tools "$f"
done
# The sound module (the sound server's client, loaded at the first sound) beside the program.
[ -n "$(find "$work/vornax/usr/lib" -path '*/vornax/libvornax-sound.so' -print -quit 2>/dev/null)" ] ||
  fail "vornax has no sound module (usr/lib/*/vornax/libvornax-sound.so)"
# The XLSX module (the XLSX writer, loaded at the first export from the teacher's window).
[ -n "$(find "$work/vornax/usr/lib" -path '*/vornax/libvornax-xlsx.so' -print -quit 2>/dev/null)" ] ||
  fail "vornax has no XLSX module (usr/lib/*/vornax/libvornax-xlsx.so)"
# The overview module (Qt Charts, loaded when the teacher's window opens "Обзор").
[ -n "$(find "$work/vornax/usr/lib" -path '*/vornax/libvornax-overview.so' -print -quit 2>/dev/null)" ] ||
  fail "vornax has no overview module (usr/lib/*/vornax/libvornax-overview.so)"
# Every desktop entry of the source lands in the program's package.
for entry in "$source_tree"/packaging/*.desktop; do
  has vornax "usr/share/applications/${entry##*/}"
done
# The pictures and sounds only in vornax-data, the tool only in vornax-tools.
[ -z "$(find "$work/vornax" "$work/vornax-tools" -path '*/share/vornax/*' -print -quit)" ] ||
  fail "pictures or sounds outside vornax-data"
[ "$(dpkg-deb --field "$data_deb" Architecture)" = all ] || fail "vornax-data is not Architecture: all"
[ -z "$(find "$work/vornax" "$work/vornax-data" -name vornax-box -print -quit)" ] ||
  fail "vornax-box outside vornax-tools"

# The program needs both others in exactly this version; fonts and Qt's translations are
# recommended, not required; the tool needs no Qt, no GStreamer, no desktop.
depends=$(dpkg-deb --field "$deb" Depends)
for need in "vornax-data (= $version)" "vornax-tools (= $version)"; do
  [[ ", $depends," == *", $need,"* ]] || fail "vornax does not depend on $need ($depends)"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
for soft in fonts-liberation2 qt6-translations-l10n; do
  [[ "$recommends" == *"$soft"* ]] || fail "vornax does not recommend $soft"
  [[ "$depends" != *"$soft"* ]] || fail "vornax depends on $soft, which it only recommends"
done
# vornax-box --help promises the sample boxes: the tool brings them along unless told not to.
[[ "$(dpkg-deb --field "$tools_deb" Recommends)" == *"vornax-data (= $version)"* ]] ||
  fail "vornax-tools does not recommend vornax-data (= $version)"
tools_depends=$(dpkg-deb --field "$tools_deb" Depends)
if grep -qiE "qt|gstreamer|libx11|libgl" <<<"$tools_depends"; then
  fail "vornax-tools pulls a desktop stack: $tools_depends"
fi
if objdump -p "$work/vornax-tools/usr/bin/vornax-box" | grep -E "NEEDED.*(Qt|gst)"; then
  fail "vornax-box is linked against Qt or GStreamer"
fi

for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects ${entry##*/}"
done
# Each package describes its own program: vornax the windows, vornax-tools the command.
has vornax usr/share/metainfo/org.vornax.vornax.metainfo.xml
has vornax-tools usr/share/metainfo/org.vornax.vornax_box.metainfo.xml
for metainfo in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || {
    cat "$work/as.log"
    fail "appstreamcli validate rejects ${metainfo##*/}"
  }
done
# The tree as a whole: the metainfo's launchable desktop entry and icon must be there.
appstreamcli validate-tree --no-net "$root" >"$work/astree.log" 2>&1 || {
  cat "$work/astree.log"
  fail "appstreamcli validate-tree rejects the installed tree"
}

# The dock groups the program's windows under its launcher only when StartupWMClass is the
# class the windows really carry: the student's under vornax.desktop, the teacher's window under
# vornax-teacher.desktop. Read it from a window of the unpacked program under Xvfb.
mkdir -p "$work/class"
for launch in "vornax.desktop:" "vornax-teacher.desktop:--teacher $work/class"; do
  entry=${launch%%:*} args=${launch#*:}
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$entry")
  cat >"$work/wmclass.sh" <<EOF
QT_QPA_PLATFORM=xcb HOME="$work" "$root/usr/bin/vornax" $args >/dev/null 2>&1 &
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
  echo "$entry: window class $classes; StartupWMClass=$wmclass"
  # WM_CLASS is "instance", "class": the desktop entry names the class.
  [ -n "$wmclass" ] && [ "$classes" = "\"vornax\", \"$wmclass\"" ] ||
    fail "$entry: StartupWMClass=$wmclass does not match the window's WM_CLASS ($classes)"
done

# --- a real installation and removal ---------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing and removing the package needs root (run as root to check it)"
else
  if dpkg-query -W -f='${Status}' vornax 2>/dev/null | grep -q "ok installed"; then
    echo "note: vornax is already installed; it is replaced, then purged at the end"
  fi
  installed=yes
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" "$data_deb" "$tools_deb" \
    >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get install ${deb##*/} ${data_deb##*/} ${tools_deb##*/}"
    exit 1
  fi
  for p in "${packages[@]}"; do dpkg -L "$p"; done >"$work/files"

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
  # Without a sound server (none runs here) Qt's repeated complaint becomes one line.
  noise=$(grep -c "No audio device detected" "$log" || true)
  said=$(grep -c "нет звукового сервера" "$log" || true)
  [ "$noise" -eq 0 ] && [ "$said" -le 1 ] ||
    fail "no sound server: $noise lines of Qt's noise, $said Russian lines"
  [ "$failures" -eq "$before" ] || cat "$log"

  boxes=$(cd / && /usr/bin/vornax-box list | grep -cE '^[1-3][1-2][1-3][0-9]{2}\b.* built$' || true)
  [ "$boxes" -eq 128 ] || fail "installed vornax-box lists $boxes built-in boxes, not 128"
  # A sample box of vornax-data, run by the installed box host.
  sample=$(cd / && /usr/bin/vornax-box run 11150 кот 2>&1 || true)
  [ "$sample" = "output 1: «ток»" ] || fail "installed vornax-box runs sample box 11150: $sample"
  for page in vornax vornax-box; do
    man -w "$page" >/dev/null 2>&1 || fail "man -w $page finds no manual page"
  done
  if ! man -w vornax >/dev/null 2>&1 &&
    grep -qs "path-exclude.*/usr/share/man" /etc/dpkg/dpkg.cfg.d/*; then
    echo "(this system tells dpkg to leave out manual pages: /etc/dpkg/dpkg.cfg.d)"
  fi
  echo "installed: vornax ran until stopped, vornax-box lists $boxes boxes, man pages found"

  if ! DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get purge ${packages[*]}"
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
    echo "purged: none of the $(wc -l <"$work/files") paths of the packages is left"
  else
    fail "apt-get purge left $left paths of the packages"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures failure(s)"
  exit 1
fi
echo "package check passed"

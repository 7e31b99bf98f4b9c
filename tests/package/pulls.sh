#!/usr/bin/env bash
# What each package pulls into a minimal Debian system (debootstrap --variant=minbase): the
# number of new packages, the download from the archive and the disk space used, with and
# without the recommended packages. Nothing is installed: apt only plans and says its sums.
#   tests/package/pulls.sh build/deb/trixie [DIST]      (DIST: trixie unless told)
# Needs root. The minimal chroot is kept as $VORNAX_CHROOT_CACHE/DIST-minbase.tar.zst.
set -euo pipefail

dir=$(realpath "${1:?usage: pulls.sh FOLDER-WITH-THE-DEBS [DIST]}")
dist=${2:-trixie}
mirror=${VORNAX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${VORNAX_CHROOT_CACHE:-/var/cache/vornax-chroot}
base=$cache/$dist-minbase.tar.zst
for name in vornax vornax-data vornax-tools; do
  [ -n "$(find "$dir" -maxdepth 1 -name "${name}_*.deb" -print -quit)" ] || {
    echo "no ${name}_*.deb in $dir" >&2
    exit 1
  }
done
[ "$(id -u)" -eq 0 ] || {
  echo "pulls.sh needs root (debootstrap and chroot)" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT
root=$work/root
mkdir -p "$root"
if [ -s "$base" ]; then
  tar -C "$root" --zstd -xf "$base"
else
  echo "making the minimal $dist chroot ($base)"
  debootstrap --variant=minbase "$dist" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log"
    exit 1
  }
  echo "deb $mirror $dist main" >"$root/etc/apt/sources.list"
  rm -rf "$root"/var/lib/apt/lists/* "$root"/var/cache/apt/archives/*.deb
  tar -C "$root" --zstd -cf "$base.new" . && mv "$base.new" "$base"
fi
mkdir -p "$root/debs"
cp "$dir"/vornax*_*.deb "$root/debs/"
rm -f "$root"/debs/*-dbgsym_*

# apt's plan for "$@" in the chroot: "<new packages>|<download>|<disk space>".
plan() {
  unshare --mount --propagation private -- bash -euo pipefail -c '
    root=$1
    shift
    mount -t proc proc "$root/proc"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C \
      apt-get install --assume-no "$@" 2>&1 || true
    umount "$root/proc"' plan "$root" "$@" |
    awk '/newly installed/ { n = $3 }
         /^Need to get/ { sub(/^Need to get /, ""); sub(/ of archives\.$/, ""); sub(/\/.*/, ""); get = $0 }
         /^After this operation/ { sub(/^After this operation, /, ""); sub(/ of additional.*/, ""); disk = $0 }
         END { printf "%s|%s|%s\n", n, get, disk }'
}

cp -L /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" apt-get update -qq
v=$(dpkg-deb --field "$root"/debs/vornax_*.deb Version)
a=$(dpkg-deb --field "$root"/debs/vornax_*.deb Architecture)
data=/debs/vornax-data_${v}_all.deb
tools=/debs/vornax-tools_${v}_${a}.deb
prog=/debs/vornax_${v}_${a}.deb

echo "On a minimal Debian $dist ($(chroot "$root" dpkg-query -f '.\n' -W | wc -l) packages):"
printf '%-13s %9s | %-38s | %-38s\n' package "own size" "with Recommends: new, download, disk" \
  "without Recommends: new, download, disk"
for p in vornax-data vornax-tools vornax; do
  case $p in
    vornax-data) debs=("$data") ;;
    vornax-tools) debs=("$tools") ;;
    vornax) debs=("$prog" "$data" "$tools") ;;
  esac
  own=$(du -k "$root${debs[0]}" | cut -f1)
  inst=$(dpkg-deb --field "$root${debs[0]}" Installed-Size)
  IFS='|' read -r n1 g1 d1 < <(plan "${debs[@]}")
  IFS='|' read -r n2 g2 d2 < <(plan --no-install-recommends "${debs[@]}")
  printf '%-13s %4s KiB .deb, %6s KiB installed | %3s packages, %9s, %9s | %3s packages, %9s, %9s\n' \
    "$p" "$own" "$inst" "$n1" "${g1:-0 B}" "$d1" "$n2" "${g2:-0 B}" "$d2"
done

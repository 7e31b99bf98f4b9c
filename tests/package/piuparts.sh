#!/usr/bin/env bash
# piuparts on the packages built for Debian 12: in a clean Debian 12 chroot they are
# installed, purged (nothing may be left behind) and installed again.
#   tests/package/piuparts.sh build/deb/bookworm
# Needs root. The clean chroot is kept as a tarball ($VORNAX_CHROOT_CACHE, by default
# /var/cache/vornax-chroot/piuparts-bookworm.tgz), made by the first run.
set -euo pipefail

dir=${1:?usage: piuparts.sh FOLDER-WITH-THE-DEBS}
dist=bookworm
mirror=${VORNAX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${VORNAX_CHROOT_CACHE:-/var/cache/vornax-chroot}
base=$cache/piuparts-$dist.tgz
mkdir -p "$cache"

# The three packages depend on one another at their exact version, so piuparts takes them
# from a small local repository (bound into its chroot) by name, as apt would on a school PC.
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
for name in vornax vornax-data vornax-tools; do
  d=$(find "$dir" -maxdepth 1 -name "${name}_*.deb" -print -quit)
  [ -n "$d" ] || { echo "no ${name}_*.deb in $dir"; exit 1; }
  cp "$d" "$repo/"
done
(cd "$repo" && apt-ftparchive packages . >Packages)
chmod -R a+rX "$repo"

log=$(realpath "$dir")/piuparts.log
rm -f "$log"
if [ -s "$base" ]; then
  chroot_from=(--basetgz "$base")
else
  echo "making the clean $dist chroot for piuparts ($base)"
  chroot_from=(--save "$base")
fi
start=$SECONDS
piuparts --distribution "$dist" --mirror "$mirror main" "${chroot_from[@]}" \
  --bindmount "$repo" --extra-repo "deb [trusted=yes] file://$repo ./" --apt \
  --install-purge-install --no-upgrade-test --log-file "$log" vornax vornax-data vornax-tools \
  >/dev/null 2>&1 || {
  grep -E "^[0-9:]+ (ERROR|FAIL)" "$log" | head -n 40 || tail -n 40 "$log"
  echo "piuparts failed; the whole log is $log"
  exit 1
}
grep -E "PASS:" "$log" || true
echo "piuparts passed in $((SECONDS - start)) s (install, purge, install again)"

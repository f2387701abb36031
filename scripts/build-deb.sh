#!/usr/bin/env bash
# Builds the Debian package of Korva (build-deb/korva_<version>_<arch>.deb)
# with Debian's own tools, then checks it with lintian and
# desktop-file-validate. Install it with: sudo apt install ./build-deb/korva_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
tools=(dpkg-dev lintian desktop-file-utils)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The package is made from the normal build tree (the one the tests use):
# an install under /usr needs nothing built differently.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KORVA_BUILD_DIR:-build}
out=build-deb
mkdir -p "$out"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target korva_host korva-tool korva_dice korva_man

stage="$out/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
version=$(sed -n 's/^project(Korva VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
doc="$stage/usr/share/doc/korva"
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
{
  echo "korva ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version of the Korva engine with the demo scenario."
  echo
  echo " -- Korva developers <korva@korva.invalid>  $(date -R -d @"$(git log -1 --format=%ct 2>/dev/null || date +%s)")"
} | gzip -9n >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man*/*
# Debian keeps games in /usr/games; the engine finds its data from there too.
mkdir -p "$stage/usr/games"
mv "$stage/usr/bin/korva" "$stage/usr/games/korva"
# Nothing in the package is group- or world-writable, and data is not executable.
find "$stage/usr" -type d -exec chmod 0755 {} +
find "$stage/usr/share" "$stage/usr/include" -type f -exec chmod 0644 {} +

# The package's dependencies are the Debian packages of the libraries we link.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: korva\n\nPackage: korva\nArchitecture: any\n' >"$work/debian/control"
stage_abs=$(realpath "$stage")
depends=$(cd "$work" && dpkg-shlibdeps -O -l"$stage_abs/usr/lib/korva" \
  "$stage_abs/usr/games/korva" "$stage_abs/usr/bin/korva-tool" "$stage_abs/usr/lib/korva/libkorva.so" \
  2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$stage/DEBIAN"
size=$(du -sk "$stage/usr" | cut -f1)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: korva
Version: $version
Architecture: $arch
Maintainer: Korva developers <korva@korva.invalid>
Installed-Size: $size
Depends: $depends, fonts-dejavu-core
Recommends: speech-dispatcher
Section: games
Priority: optional
Homepage: https://korva.invalid/
Description: engine for turn-based role-playing scenarios on tile maps
 Korva plays data-driven role-playing games: a scenario is a directory of
 rules, object definitions, tiles, maps, scripts and sounds. It shows an
 overhead or first-person view with a scrolling text console, and comes with
 a party, vehicles, shops, spells, saved games and plug-ins.
 .
 This package holds the engine, the korva-tool authoring tools, the plug-in
 header and the demo scenario "The Vale of Korva".
CONTROL
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
deb="$out/korva_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "built $deb"
desktop-file-validate "$stage/usr/share/applications/korva.desktop"
lintian --fail-on error "$deb"
echo "lintian and desktop-file-validate accept $deb"

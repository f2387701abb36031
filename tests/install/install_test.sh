#!/usr/bin/env bash
# Installs the build into a staging directory (DESTDIR) and plays the
# installed demo from a directory that holds no game: the installed engine
# must find its scenario under share/, its plug-in under lib/, and write the
# player's save into $XDG_DATA_HOME/korva, never into the installed tree.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
prefix="$tmp/stage/usr"
for f in bin/korva bin/korva-tool lib/korva/libkorva.so include/korva/korva_plugin.h \
         share/korva/DATA1/main.cfg lib/korva/DATA1/plugins/dice.so share/man/man6/korva.6 \
         share/man/man1/korva-tool.1 share/applications/korva.desktop \
         share/icons/hicolor/64x64/apps/korva.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

before=$(cd "$prefix" && find . | sort | md5sum)

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
export XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"
# Start a new game, quit and save it; then start again and continue it.
"$prefix/bin/korva" --headless --keys '1 y q y y' --log "$tmp/first.log"
[ -f "$tmp/xdg/korva/save/Default1/save.dat" ] || { echo "no save in \$XDG_DATA_HOME/korva"; exit 1; }
if grep -qi "dice.dll" "$tmp/first.log"; then echo "the demo's plug-in did not load:"; cat "$tmp/first.log"; exit 1; fi
"$prefix/bin/korva" --headless --keys '3 q n y' --log "$tmp/second.log"
after=$(cd "$prefix" && find . | sort | md5sum)
[ "$before" = "$after" ] || { echo "the installed tree changed"; exit 1; }
[ -z "$(ls -A "$tmp/elsewhere")" ] || { echo "files written into the starting directory"; exit 1; }

# A player's directory that cannot be made is refused with a clear line.
export XDG_DATA_HOME="$tmp/blocked"
touch "$tmp/blocked"
if "$prefix/bin/korva" --headless --keys '' 2>"$tmp/err"; then echo "started without a player directory"; exit 1; fi
grep -q "cannot make the player's directory" "$tmp/err" || { cat "$tmp/err"; exit 1; }
echo "installed game plays and saves into \$XDG_DATA_HOME"

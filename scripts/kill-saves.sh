#!/usr/bin/env bash
# Kills a headless game of the demo at random moments while it saves, and
# checks after every kill that the next load finds the working save and the
# named save whole: the game loads them without a question and plays on,
# and `korva-tool save-check` finds every file as the manifest lists it.
#
# Each run starts from the same save (on the road next to the Shore), loads
# it and crosses the border between the Vale and the Shore again and again
# (every crossing saves the map it leaves), with a named save now and then;
# the kill falls anywhere in the run.
#
# usage: scripts/kill-saves.sh [RUNS [BUILD_DIR]]   (RUNS 150, BUILD_DIR build)
# KILL_SEED sets the random seed of the kill times (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-150}
build=${2:-build}
korva="$PWD/$build/bin/korva"
tool="$PWD/$build/bin/korva-tool"
[ -x "$korva" ] && [ -x "$tool" ] || { echo "build korva and korva-tool in $build first" >&2; exit 2; }
work=$(mktemp -d /tmp/korva-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r demo/DATA1 "$work/"
RANDOM=${KILL_SEED:-1}

# A new game: the coin on the path is found, then the road east to the
# cell before the Shore's border; a named save "k1".
keys='1 y <Left>'  # a single character although a party is allowed: y
for _ in $(seq 20); do keys+=' <Right>'; done
keys+=' <F3> "k1" <Enter> <C-q> y'
"$korva" --headless --game-dir "$work" --keys "$keys" > /dev/null 2>&1
cp -r "$work/save" "$work/start"

play='3'
for i in $(seq 40); do
  play+=' <Right> <Right> y <Left> y <Left>'
  if ((i % 10 == 0)); then play+=' <F3> <Enter> y'; fi
done
play+=' <C-q> y'

# The length of an uninterrupted run, for the kill times.
rm -rf "$work/save"
cp -r "$work/start" "$work/save"
start=$(date +%s%N)
"$korva" --headless --game-dir "$work" --keys "$play" > /dev/null 2>&1
duration_us=$((($(date +%s%N) - start) / 1000))
echo "an uninterrupted run takes $((duration_us / 1000)) ms"

killed=0 inside=0 torn=0
for run in $(seq "$runs"); do
  rm -rf "$work/save"
  cp -r "$work/start" "$work/save"
  "$korva" --headless --game-dir "$work" --keys "$play" > /dev/null 2>&1 &
  pid=$!
  delay_us=$(((RANDOM * 32768 + RANDOM) % duration_us))
  sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  if kill -9 "$pid" 2> /dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2> /dev/null || true
  # A kill inside a save leaves staged or temporary files, or a half swap.
  if [ -n "$(find "$work/save" -name '.stage-*' -o -name '.korva-write-*' -o -name '.old-*' | head -1)" ]; then
    inside=$((inside + 1))
  fi
  # The next run loads what the kill left (finishing or undoing it) and plays.
  "$korva" --headless --game-dir "$work" --keys '3 <Left> <C-q> y' --log "$work/load.log" > /dev/null 2>&1 || true
  whole=1
  if grep -q 'WARNING (LoadCurrentGame)\|ERROR' "$work/load.log" || ! grep -q 'CMD: WEST' "$work/load.log"; then
    whole=0
    echo "run $run: the game did not load the save whole:" >&2
    grep 'WARNING\|ERROR' "$work/load.log" >&2 || true
  fi
  if ! "$tool" save-check --game-dir "$work" 1 k1 > "$work/check.txt" 2>&1; then
    whole=0
    echo "run $run:" >&2
    cat "$work/check.txt" >&2
  fi
  if ((!whole)); then torn=$((torn + 1)); fi
done
echo "runs: $runs, killed: $killed, kills inside a save: $inside, torn saves: $torn"
((torn == 0))

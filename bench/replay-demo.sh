#!/bin/sh
# Whole-process replay of the demo: `korva --headless` plays a long key script
# (several thousand keys: walking, waiting, the messages of the console, the
# end menu and new games) in a copy of the demo, several times. Prints the
# median wall and cpu time, the keys per second and the peak resident memory
# (on a busy machine the cpu time is the steadier figure).
#
#   bench/replay-demo.sh [KORVA] [RUNS] [GAMES]
#
# KORVA defaults to build/bin/korva of this tree, RUNS to 5, GAMES (games
# played one after the other, about 690 keys each) to 6. Timing goes through
# farm-bench when it is installed, else through repeated /usr/bin/time.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
korva=${1:-$here/build/bin/korva}
runs=${2:-5}
games=${3:-6}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/demo/." "$work/game"

# Each game: start with the default character, then rounds of three steps
# east and back west, two passes, a step north and south and back; the
# wanderer starves after 680 commands, the further keys go to the end menu,
# whose M returns to the main menu for the next game.
keys="$work/keys.txt"
{
  printf '<seed:7>'
  g=0
  while [ "$g" -lt "$games" ]; do
    printf ' 1 y'
    r=0
    while [ "$r" -lt 57 ]; do
      printf ' <Right> <Right> <Right> <Left> <Left> <Left> <Space> <Space> <Up> <Down> <Down> <Up>'
      r=$((r + 1))
    done
    printf ' M'
    g=$((g + 1))
  done
  printf '\n'
} > "$keys"
count=$(($(wc -w < "$keys") - 1))  # the seed is no key

cmd="$korva --headless --game-dir $work/game --keys-file $keys"
echo "korva: $korva"
echo "keys per run: $count"

if command -v farm-bench > /dev/null 2>&1; then
  out="$work/farm.txt"
  # shellcheck disable=SC2086
  farm-bench -n "$runs" --timeout 600 -- $cmd | tee "$out"
  median=$(awk '$1 == "A" && $2 == "wall" {print $5; exit}' "$out")
  cpu=$(awk '$1 == "A" && $2 == "cpu" {print $5; exit}' "$out")
  peak="$(awk '$1 == "A" && $2 == "peak" {print $5; exit}' "$out") MiB"
else
  times="$work/times.txt"
  cpus="$work/cpus.txt"
  : > "$times"
  : > "$cpus"
  peak=0
  i=0
  while [ "$i" -lt "$runs" ]; do
    # shellcheck disable=SC2086
    /usr/bin/time -v $cmd > /dev/null 2> "$work/time.txt"
    awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + t[k]; print s}' \
      "$work/time.txt" >> "$times"
    awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/time.txt" >> "$cpus"
    kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")
    [ "$kb" -gt "$peak" ] && peak=$kb
    i=$((i + 1))
  done
  median=$(sort -n "$times" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  cpu=$(sort -n "$cpus" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  peak="$peak KiB"
fi
echo "median seconds: wall $median, cpu (user + system) $cpu"
awk -v k="$count" -v s="$median" -v c="$cpu" \
  'BEGIN { if (s > 0 && c > 0) printf "keys/s: %.0f by the wall clock, %.0f by cpu time\n", k / s, k / c }'
echo "peak RSS: $peak"

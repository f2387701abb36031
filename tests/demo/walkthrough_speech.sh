#!/bin/sh
# Plays the demo's walkthrough (demo/DATA1/tests/walkthrough.keys) with speech
# on, in a copy of the demo: the win must be spoken, and apart from the spoken
# lines the line log must be the walkthrough's own (speech changes nothing in
# the game). Usage: walkthrough_speech.sh KORVA DEMO_DIR
set -eu
korva=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$demo/DATA1" "$work/DATA1"
"$korva" --headless --speech --game-dir "$work" --keys-file "$demo/DATA1/tests/walkthrough.keys" \
  --log "$work/log" >"$work/out" 2>&1 || { echo "korva failed:"; cat "$work/out"; exit 1; }
if ! grep -qx 'speech| You have won!' "$work/log"; then
  echo "the win was not spoken"
  exit 1
fi
grep -v '^speech| ' "$work/log" >"$work/unspoken"
if ! cmp -s "$work/unspoken" "$demo/DATA1/tests/walkthrough.expect"; then
  echo "with speech on the walkthrough went differently:"
  diff "$demo/DATA1/tests/walkthrough.expect" "$work/unspoken" | head -20
  exit 1
fi

#!/usr/bin/env bash
# Builds the browser version into build-web/site: index.html, index.js,
# index.wasm, index.data (the demo scenario) and the game's font. Serve that
# folder as static files (python3 -m http.server -d build-web/site) and open
# it; ?game=path plays the scenario folder at path instead (see README).
# Nothing is downloaded: Debian's emscripten and its own system libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KORVA_WEB_BUILD:-build-web}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$(nproc)"
echo "web build: $build/site"

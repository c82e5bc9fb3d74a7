#!/usr/bin/env bash
# Installs what is missing, then configures and builds OrvoOS and its tests in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="${ORVO_BUILD_DIR:-$root/build}"
# Paths relative to the checkout, so that a fresh clone elsewhere still hits the compiler cache.
export CCACHE_BASEDIR="$root"
# With debug information ccache otherwise hashes the working directory, so a second clone misses.
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Qt 6.4's automoc keeps a stale list when a new header joins a globbed target; start it afresh then.
headers=$(cd "$root" && find src tests -name '*.h' | sort | md5sum | cut -d' ' -f1)
if [ "$(cat "$build/.headers" 2>/dev/null)" != "$headers" ]; then
  find "$build" -maxdepth 4 -type d -name '*_autogen' -exec rm -rf {} + 2>/dev/null || true
  echo "$headers" > "$build/.headers"
fi
cmake --build "$build" --parallel "${ORVO_JOBS:-$(nproc)}"

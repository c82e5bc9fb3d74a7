#!/usr/bin/env bash
# Installs what is missing, then configures and builds OrvoOS and its tests in build/. With
# ORVO_WERROR=1 a compiler warning fails the build; with ORVO_SANITIZE=1 it builds with the address
# and undefined-behaviour sanitizers into build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="${ORVO_BUILD_DIR:-$root/build${ORVO_SANITIZE:+-sanitize}}"
# Paths relative to the checkout, so that a fresh clone elsewhere still hits the compiler cache.
export CCACHE_BASEDIR="$root"
# With debug information ccache otherwise hashes the working directory, so a second clone misses.
export CCACHE_NOHASHDIR=1
# Resource files embed each file's time of change, which differs between clones; one fixed time
# lets the compiler cache recognise them.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_SANITIZE=$([ -n "${ORVO_SANITIZE:-}" ] && echo ON || echo OFF))
[ -z "${ORVO_WERROR:-}" ] || options+=(-DORVO_WERROR=ON)
# Configured again when warnings should fail a build folder that lets them pass.
if [ ! -f "$build/build.ninja" ] \
  || { [ -n "${ORVO_WERROR:-}" ] && ! grep -qx 'ORVO_WERROR:BOOL=ON' "$build/CMakeCache.txt"; }; then
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
fi
# Qt 6.4's automoc keeps a stale list when a new header joins a globbed target; start that
# target's afresh then, and only that one's.
refresh_autogen() { # <source folder> <autogen folder in the build>
  local headers
  headers=$(cd "$root/$1" && find . -name '*.h' | sort | md5sum | cut -d' ' -f1)
  local stamp="$build/$2.headers"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$headers" ]; then
    rm -rf "${build:?}/$2"
    mkdir -p "$(dirname "$stamp")"
    echo "$headers" > "$stamp"
  fi
}
refresh_autogen src/OrvoOS src/OrvoOS/OrvoOSCore_autogen
refresh_autogen tests/support tests/OrvoOSTestSupport_autogen
cmake --build "$build" --parallel "${ORVO_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Sets up, builds and runs every test (the tour among them), each on a virtual X server of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ORVO_WERROR=1 bash "$root/scripts/build.sh"
build="${ORVO_BUILD_DIR:-$root/build${ORVO_SANITIZE:+-sanitize}}"
cd "$build"
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1
exec ctest --output-on-failure --parallel "${ORVO_JOBS:-$(nproc)}" "$@"

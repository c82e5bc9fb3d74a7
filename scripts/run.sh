#!/usr/bin/env bash
# Sets up, builds and starts OrvoOS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "${ORVO_BUILD_DIR:-$root/build${ORVO_SANITIZE:+-sanitize}}/bin/OrvoOS" "$@"

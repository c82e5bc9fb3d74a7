#!/usr/bin/env bash
# Runs the built tests whose names match a pattern several copies at once, each copy on an X
# server of its own, to find the tests that fail only when the machine is busy. Prints each run's
# result, then the failures with the end of their output; fails when any run failed.
#   scripts/stress-tests.sh [copies (default: the processor count)] [test regex (default: every test)]
# The build folder is build/, or ORVO_BUILD_DIR; each copy of a tour part writes its own folder.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies="${1:-$(nproc)}"
pattern="${2:-.}"
build="${ORVO_BUILD_DIR:-$root/build}"
[ -f "$build/CTestTestfile.cmake" ] || { echo "No tests built in $build: run scripts/build.sh first." >&2; exit 2; }
logs=$(mktemp -d "${TMPDIR:-/tmp}/orvo-stress.XXXXXX")
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1

# One shell line per test, as CTest would run it; the tour's shared picture folder becomes a
# placeholder each copy replaces with a folder of its own. Set-up steps (the tour's folder) are left out.
jobs=$(cd "$build" && ctest --show-only=json-v1 -R "$pattern" | python3 -c '
import json, shlex, sys
tour = sys.argv[1] + "/tour"
for test in json.load(sys.stdin)["tests"]:
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    if "FIXTURES_SETUP" in props or "command" not in test:
        continue
    command = ["@COPY_FOLDER@" if part == tour else part for part in test["command"]]
    line = "cd " + shlex.quote(props.get("WORKING_DIRECTORY", ".")) + " && env "
    line += " ".join(shlex.quote(e) for e in props.get("ENVIRONMENT", [])) + " "
    line += " ".join(shlex.quote(c) for c in command)
    print(test["name"] + "\t" + line)
' "$build")
[ -n "$jobs" ] || { echo "No test matches '$pattern'." >&2; exit 2; }

echo "Running $(wc -l <<<"$jobs") test(s), $copies copies at once; logs in $logs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
run_copy() { # <name> <copy> <command line>
    local log="$logs/$1.$2.log" folder="$logs/$1.$2.out" started=$SECONDS
    mkdir -p "$folder"
    if bash -c "${3//@COPY_FOLDER@/$folder}" >"$log" 2>&1; then
        echo "pass $1 #$2 ($((SECONDS - started)) s)"
    else
        echo "FAIL $1 #$2 ($((SECONDS - started)) s)"
        touch "$log.failed"
    fi
}
while IFS=$'\t' read -r name line; do
    for copy in $(seq 1 "$copies"); do
        while [ "$(jobs -pr | wc -l)" -ge "$copies" ]; do wait -n; done
        run_copy "$name" "$copy" "$line" &
    done
done <<<"$jobs"
wait
echo "Load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

failed=$(cd "$logs" && ls -- *.failed 2>/dev/null)
if [ -z "$failed" ]; then
    echo "Every run passed."
    exit 0
fi
for marker in $failed; do
    log="$logs/${marker%.failed}"
    echo
    echo "=== $(basename "$log" .log) failed; the end of $log:"
    tail -n 40 "$log"
done
echo
echo "$(wc -w <<<"$failed") run(s) failed."
exit 1

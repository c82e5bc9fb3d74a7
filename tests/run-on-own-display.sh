#!/usr/bin/env bash
# Runs one test program on an X server of its own: tests run in parallel, and on a shared display
# one test's window can take another's keyboard focus or pointer.
# With ORVO_TEST_USAGE=<file> it appends a line per run: the processor seconds (user, system) of
# the program and its X server together, the wall seconds, and the command's arguments; so
# `ORVO_TEST_USAGE=/tmp/usage ctest ...; sort -rn /tmp/usage | head` lists the costliest tests.
set -uo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
started=$(date +%s.%N)
DISPLAY=":$display" "$@"
status=$?
if [ -n "${ORVO_TEST_USAGE:-}" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    # The shell's own `times`, not a subshell's: its second line counts every reaped child.
    times >"$fifo.times"
    awk -v started="$started" -v ended="$(date +%s.%N)" -v what="${*:2}" 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        user = u[1] * 60 + u[2]; sys = s[1] * 60 + s[2]
        printf "%.2f %.2f %.2f %.2f %s\n", user + sys, user, sys, ended - started, what }' "$fifo.times" >>"$ORVO_TEST_USAGE"
    rm -f "$fifo.times"
fi
exit "$status"

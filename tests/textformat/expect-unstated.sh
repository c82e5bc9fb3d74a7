#!/usr/bin/env bash
# The text-item check must fail on fixture/ and name each text item that states no format or is
# not kept off the clipboard, and only those.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=$(bash "$here/../../scripts/check-text-format.sh" "$here/fixture")
status=$?
expected=(
  'Unstated.qml:5: states no textFormat'
  'Unstated.qml:9: states no textFormat'
  'Unstated.qml:13: states no textFormat'
  'Unguarded.qml:6: states no TextItemEditing.enabled'
)
failed=0
[ "$status" -ne 0 ] || { echo "the check passed text items that leave out what they must state"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF -- "$line" <<<"$report" || { echo "not reported: $line"; failed=1; }
done
[ "$(wc -l <<<"$report")" -eq "${#expected[@]}" ] || { echo "reported more than expected"; failed=1; }
[ "$failed" -eq 0 ] || printf 'the check said:\n%s\n' "$report"
exit "$failed"

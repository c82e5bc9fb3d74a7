#!/usr/bin/env bash
# The layer guard must fail on each kind of violation in violations/, and name each one.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=$(python3 "$here/../../scripts/check-layers.py" "$here/violations")
status=$?
expected=(
  'Core/Bare.cpp includes "Store.h" by its bare name'
  'Platform/Host.cpp includes "../Views/Panel/Panel.h"'
  'Core/Clock.h includes Model/Store/Store.h: Core does not stand on Model'
  'Views/Panel/Panel.h includes Apps/Tool/Tool.h: Views does not stand on Apps'
  'Shared/Region/Region.h includes Views/Panel/Panel.h: Shared does not stand on Views'
  'Kit/Button/Button.qml uses Store: Kit does not stand on Model'
  'Kit/Button/Button.qml uses Books: Kit does not stand on Model'
  'include circle:'
)
failed=0
[ "$status" -ne 0 ] || { echo "the guard passed a tree of violations"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF -- "$line" <<<"$report" || { echo "not reported: $line"; failed=1; }
done
[ "$failed" -eq 0 ] || printf 'the guard said:\n%s\n' "$report"
exit "$failed"

#!/usr/bin/env bash
# The sources' keys against the language tables; then the check failing on a fixture of each
# fault, and --write adding only what the English table lacks, after what it holds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../scripts/extract-strings.py"
failed=0

python3 "$script" --check || failed=1

report=$(python3 "$script" --check "$here/fixture")
status=$?
expected=(
  'src/Notices.cpp:10: "Not in English" is missing from the English table'
  'src/Panel.qml:4: "Carried Key" is missing from the English table'
  'src/Panel.qml:8: "Row Key" is missing from the English table'
  'fr: "%lld items" = "%@ éléments" changes the placeholders of the format'
  'src/Notices.cpp:15: a key built from pieces cannot be extracted'
  'src/Notices.cpp:20: Banner text "Bare Banner" bypasses the look-up'
  'src/Panel.qml:5: the text "Bare Text" bypasses the look-up'
  'fr: 4 keys fall back to English'
)
[ "$status" -ne 0 ] || { echo "the check passed a fixture of faults"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF -- "$line" <<<"$report" || { echo "not reported: $line"; failed=1; }
done
[ "$failed" -eq 0 ] || printf 'the check said of the fixture:\n%s\n' "$report"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/fixture/." "$work"
python3 "$script" --write "$work" >/dev/null
original="$here/fixture/Resources/Bundle/en.lproj/Localizable.strings"
written="$work/Resources/Bundle/en.lproj/Localizable.strings"
added=$(printf '"Not in English" = "Not in English";\n"Carried Key" = "Carried Key";\n"Row Key" = "Row Key";')
if ! cmp -s <(head -c "$(stat -c %s "$original")" "$written") "$original" \
    || [ "$(tail -n +"$(($(wc -l <"$original") + 1))" "$written")" != "$added" ]; then
  printf -- '--write should keep the English table and add the missing keys; it wrote:\n%s\n' "$(cat "$written")"
  failed=1
fi
exit "$failed"

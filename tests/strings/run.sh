#!/usr/bin/env bash
# Every language's table complete against the sources' keys; then --check and --complete failing
# on a fixture of each fault (and passing its sound count forms), and --write adding only what the
# English table lacks, after what it holds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../scripts/extract-strings.py"
failed=0

python3 "$script" --complete || failed=1

# US spelling in the US-English table, British in the British one.
bundle="$here/../../Resources/Bundle"
values() { sed -n 's/^".*" = "\(.*\)";$/\1/p' "$bundle/$1.lproj/Localizable.strings"; }
if values en | grep -E '\b(organis|[Cc]ancelled|[Ff]avourit|[Cc]olour|[Ll]icence\b|[Cc]entre\b|[Gg]rey\b)'; then
  echo "British spelling in the US-English table"
  failed=1
fi
if values en-GB | grep -E '\b(organiz|[Cc]anceled|[Ff]avorit|[Cc]olor|[Cc]enter\b|[Gg]ray\b)'; then
  echo "US spelling in the British-English table"
  failed=1
fi

# Each line the report must hold, or (after "!") must not.
expect() { # <report> <line>...
  local report=$1 line
  shift
  for line in "$@"; do
    if [ "${line:0:1}" = "!" ]; then
      ! grep -qF -- "${line:1}" <<<"$report" || { echo "reported wrongly: ${line:1}"; failed=1; }
    else
      grep -qF -- "$line" <<<"$report" || { echo "not reported: $line"; failed=1; }
    fi
  done
}

before=$failed
report=$(python3 "$script" --check "$here/fixture")
status=$?
expected=(
  'src/Notices.cpp:10: "Not in English" is missing from the English table'
  'src/Notices.cpp:26: "Forwarded Row" is missing from the English table'
  'src/Notices.cpp:31: "Returned Title" is missing from the English table'
  'src/Notices.cpp:31: "Marked Key" is missing from the English table'
  'src/Notices.cpp:36: "Bar Title" is missing from the English table'
  'src/Notices.cpp:41: "Prompt Key" is missing from the English table'
  'src/Panel.qml:4: "Carried Key" is missing from the English table'
  'src/Panel.qml:8: "Row Key" is missing from the English table'
  'src/Panel.qml:11: "First Pane" is missing from the English table'
  'src/Panel.qml:11: "Second Pane" is missing from the English table'
  'src/Panel.qml:13: "Picked Key" is missing from the English table'
  'src/Panel.qml:13: "Other Picked Key" is missing from the English table'
  'fr: "%lld items" = "%@ éléments" changes the placeholders of the format'
  'src/Notices.cpp:15: a key built from pieces cannot be extracted'
  'src/Notices.cpp:20: Banner text "Bare Banner" bypasses the look-up'
  'src/Notices.cpp:42: the inform text "Bare Alert" bypasses the look-up'
  '!"1 item" bypasses'
  'src/Panel.qml:5: the text "Bare Text" bypasses the look-up'
  'fr: 14 keys fall back to English'
  'de: the table does not parse'
  'ru: "%lld items|many" = "%@ элементов" changes the placeholders of the format'
  'ru: "%lld items|several" has an unknown plural category "several"'
  '!"%lld items|one"'
  '!"%lld items|few"'
  '!no longer used'
  '!lacks its count form'
  'en: "1 item" is in the table twice'
  '!fr: "Old Key" is in the table twice'
)
[ "$status" -ne 0 ] || { echo "the check passed a fixture of faults"; failed=1; }
expect "$report" "${expected[@]}"
[ "$failed" -eq "$before" ] || printf 'the check said of the fixture:\n%s\n' "$report"

before=$failed
report=$(python3 "$script" --complete "$here/fixture")
status=$?
expected=(
  'ja: the language has no table'
  'de: the table does not parse'
  'fr: "%lld items" = "%@ éléments" changes the placeholders of the format'
  'fr: "Old Key" is no longer used by the code'
  'fr: "Old Key" is in the table twice'
  'ru: "Gone|one" is no longer used by the code'
  'fr: 14 used keys are missing, the first "Bar Title"'
  'ru: 13 used keys are missing'
  'ru: "%lld items|many" = "%@ элементов" changes the placeholders of the format'
  'ru: "%lld items|several" has an unknown plural category "several"'
  '!"%lld items|one"'
  '!"%lld items|few"'
  '!fall back to English'
  'en: "%lld items" lacks its count form "one"'
  'ru: "%lld items" lacks its count form "one"'
  'fr: "%lld items" lacks its count form "many"'
  '!fr: "%lld items" lacks its count form "one"'
  '!ru: "%lld items" lacks its count form "few"'
)
[ "$status" -ne 0 ] || { echo "the completeness check passed a fixture of faults"; failed=1; }
expect "$report" "${expected[@]}"
[ "$failed" -eq "$before" ] || printf 'the completeness check said of the fixture:\n%s\n' "$report"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/fixture/." "$work"
python3 "$script" --write "$work" >/dev/null
original="$here/fixture/Resources/Bundle/en.lproj/Localizable.strings"
written="$work/Resources/Bundle/en.lproj/Localizable.strings"
added=$(for key in "Bar Title" "Edit" "Not in English" "Forwarded Row" "Returned Title" "Marked Key" "Prompt Key" "Carried Key" "Row Key" "First Pane" "Second Pane" "Picked Key" "Other Picked Key"; do
  printf '"%s" = "%s";\n' "$key" "$key"
done)
if ! cmp -s <(head -c "$(stat -c %s "$original")" "$written") "$original" \
    || [ "$(tail -n +"$(($(wc -l <"$original") + 1))" "$written")" != "$added" ]; then
  printf -- '--write should keep the English table and add the missing keys; it wrote:\n%s\n' "$(cat "$written")"
  failed=1
fi
exit "$failed"

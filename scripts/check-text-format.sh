#!/usr/bin/env bash
# Fails when a Text, Label or TextEdit in the system's QML does not say how its text is read. Left
# to itself Qt Quick guesses from the text, so a page title or file name holding markup would be
# drawn as rich text: sized by it, and fetching the images it names. Checks the folder given, else
# the system's sources.
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"
find . -name '*.qml' | sed 's#^\./##' | sort | xargs awk '
FNR == 1 { depth = 0; open = 0 }
{
  line = $0
  sub(/\/\/.*/, "", line)
  before = depth
  # "Text {", "id: Text {", "property Item name: Text {" and "component Name: Text {".
  opened = match(line, /^[ \t]*((component|(readonly[ \t]+)?property[ \t]+[A-Za-z_.<>]+)[ \t]+)?([A-Za-z_]+[ \t]*:[ \t]*)?(Text|Label|TextEdit)[ \t]*\{/)
  if (opened) { open++; start[open] = before + 1; where[open] = FILENAME ":" FNR; stated[open] = 0 }
  if (open && (opened || before == start[open]) && line ~ /(^|[ \t;{])textFormat[ \t]*:/)
    stated[open] = 1
  depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
  while (open && depth < start[open]) {
    if (!stated[open]) { print where[open] ": states no textFormat"; bad = 1 }
    open--
  }
}
END { exit bad }'

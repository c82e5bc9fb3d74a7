#!/usr/bin/env bash
# Fails when a text item in the system's QML leaves out what every one of its kind must say:
# - a Text, Label or TextEdit, how its text is read (textFormat). Left to itself Qt Quick guesses
#   from the text, so a page title or file name holding markup would be drawn as rich text: sized
#   by it, and fetching the images it names;
# - a TextInput, TextEdit, TextField or TextArea, that it is kept off the clipboard
#   (TextItemEditing.enabled), since Qt Quick's own text items ask the clipboard on the main thread
#   and wait there for another program's answer.
# Checks the folder given, else the system's sources.
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"
# check <item types> <statement>: reports each item of those types that does not make the statement.
check() {
  find . -name '*.qml' | sed 's#^\./##' | sort | xargs awk -v types="$1" -v statement="$2" '
  BEGIN { pattern = statement; gsub(/[.]/, "[.]", pattern) }
  FNR == 1 { depth = 0; open = 0 }
  {
    line = $0
    sub(/\/\/.*/, "", line)
    before = depth
    # "Text {", "id: Text {", "property Item name: Text {" and "component Name: Text {".
    opened = match(line, "^[ \t]*((component|(readonly[ \t]+)?property[ \t]+[A-Za-z_.<>]+)[ \t]+)?([A-Za-z_]+[ \t]*:[ \t]*)?(" types ")[ \t]*[{]")
    if (opened) { open++; start[open] = before + 1; where[open] = FILENAME ":" FNR; stated[open] = 0 }
    if (open && (opened || before == start[open]) && line ~ ("(^|[ \t;{])" pattern "[ \t]*:"))
      stated[open] = 1
    depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
    while (open && depth < start[open]) {
      if (!stated[open]) { print where[open] ": states no " statement; bad = 1 }
      open--
    }
  }
  END { exit bad }'
}
status=0
check 'Text|Label|TextEdit' textFormat || status=1
check 'TextInput|TextEdit|TextField|TextArea' TextItemEditing.enabled || status=1
exit "$status"

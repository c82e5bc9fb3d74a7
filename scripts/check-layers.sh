#!/usr/bin/env bash
# Fails when a source file includes from a layer it does not stand on, or when folders include each
# other in a circle. Layers: Core at the ground; Platform and Kit on Core; Model (with CChromium,
# the engine loader, beside it) on Platform and Core; Views and Apps on Model and Kit; App on
# everything.
set -euo pipefail
cd "$(dirname "$0")/../src/OrvoOS"
find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort | while read -r file; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r included; do
    if [ -f "$included" ]; then echo "$file $included"; fi
  done
done | awk '
function layer(path) { split(path, part, "/"); return part[1] }
function folder(path) { n = split(path, part, "/"); return n > 2 ? part[1] "/" part[2] : part[1] }
BEGIN {
  allowed["Core"] = "Core"
  allowed["Platform"] = "Core Platform"
  allowed["Kit"] = "Core Kit"
  allowed["Model"] = "Core Platform Model CChromium"
  allowed["CChromium"] = "Core Platform Model CChromium"
  allowed["Views"] = "Core Platform Kit Model CChromium Views Apps"
  allowed["Apps"] = "Core Platform Kit Model CChromium Views Apps"
  allowed["App"] = "Core Platform Kit Model CChromium Views Apps App"
}
{
  from = layer($1); to = layer($2)
  if (index(" " allowed[from] " ", " " to " ") == 0) {
    printf "%s includes %s: %s does not stand on %s\n", $1, $2, from, to
    bad = 1
  }
  a = folder($1); b = folder($2)
  if (a != b && !((a, b) in edge)) { edge[a, b] = $1 " -> " $2; next_of[a] = next_of[a] " " b }
}
# A depth-first walk over the folder graph; a folder met again on the current path closes a circle.
function visit(node,    i, n, list, child) {
  state[node] = 1; path[++depth] = node
  n = split(next_of[node], list, " ")
  for (i = 1; i <= n; i++) {
    child = list[i]
    if (state[child] == 1) { report(child); bad = 1 }
    else if (state[child] == 0) visit(child)
  }
  depth--; state[node] = 2
}
function report(start,    i, found, text) {
  for (i = 1; i <= depth; i++) {
    if (path[i] == start) found = 1
    if (found) text = text path[i] " (" edge[path[i], (i < depth ? path[i + 1] : start)] ")\n  -> "
  }
  printf "include circle:\n  %s%s\n", text, start
}
END {
  for (key in next_of) if (state[key] == 0) visit(key)
  exit bad
}'

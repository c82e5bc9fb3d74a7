#!/usr/bin/env bash
# Regenerates Resources/Bundle/Symbols from the Phosphor icon set (@phosphor-icons/core on npm, MIT):
# the drawings the symbol table names, each in the forms the table can ask for, and the set's
# licence. Run by hand after changing the table; the generated files are committed, so a build
# never needs npm.
#
#   scripts/update-symbols.sh [version]
#
# Forms written, each as <form>/<drawing>.svg on Phosphor's 256-unit grid, filled with black:
#   thin, light, regular, bold  outline drawings (strokes 8, 12, 16 and 24 units), for names without
#                               a "fill" part;
#   fill, duotone               for names with a "fill" part: the filled drawing, and the duotone
#                               form's tinted shape alone, at full opacity, which a two-colour symbol
#                               lays under the filled drawing so that its cut-outs take the first
#                               colour.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=${1:-2.1.1}
table="$root/src/OrvoOS/Core/Assets/SymbolTable.cpp"
out="$root/Resources/Bundle/Symbols"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "@phosphor-icons/core@$version" >/dev/null && tar xzf phosphor-icons-core-*.tgz)
package="$work/package"

rm -rf "$out"
mkdir -p "$out"
cp "$package/LICENSE" "$out/LICENSE"

node - "$table" "$package/assets" "$out" <<'EOF'
const fs = require('fs');
const path = require('path');
const [table, assets, out] = process.argv.slice(2);

// Table rows read {"symbol.name", {"drawing"...}}.
const rows = [...fs.readFileSync(table, 'utf8').matchAll(/\{"([a-z0-9.]+)",\s*\{"([a-z0-9-]+)"/g)];
if (rows.length === 0)
    throw new Error('no rows found in ' + table);

const source = (form, drawing) => {
    const file = path.join(assets, form, form === 'regular' ? `${drawing}.svg` : `${drawing}-${form}.svg`);
    if (!fs.existsSync(file))
        throw new Error(`no ${form} form of "${drawing}"`);
    return fs.readFileSync(file, 'utf8');
};
const svg = paths => '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" fill="#000">'
    + paths.map(d => `<path d="${d}"/>`).join('') + '</svg>\n';
const pathsOf = (text, tinted) => [...text.matchAll(/<path d="([^"]+)"( opacity="0.2")?\/>/g)]
    .filter(match => tinted === undefined || Boolean(match[2]) === tinted)
    .map(match => match[1]);
const write = (form, drawing, paths) => {
    if (paths.length === 0)
        throw new Error(`the ${form} form of "${drawing}" has no paths`);
    fs.mkdirSync(path.join(out, form), { recursive: true });
    fs.writeFileSync(path.join(out, form, `${drawing}.svg`), svg(paths));
};

for (const [, name, drawing] of rows) {
    if (name.split('.').includes('fill')) {
        write('fill', drawing, pathsOf(source('fill', drawing)));
        write('duotone', drawing, pathsOf(source('duotone', drawing), true));
    } else {
        for (const form of ['thin', 'light', 'regular', 'bold'])
            write(form, drawing, pathsOf(source(form, drawing)));
    }
}
EOF
echo "symbols: $(find "$out" -name '*.svg' | wc -l) drawings written to $out"

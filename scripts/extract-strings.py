#!/usr/bin/env python3
"""The localisation keys the sources use, against the language tables.

A key is found where it reaches the look-up as a literal:
- C++: the first argument of L(...) or LF(...), also through a constant of the same file
  (L(kName) with kName = QStringLiteral("...")); a literal stored as a file panel's prompt
  (request.prompt = "..."), which the panel looks up; the title of MenuItem::button and
  MenuItem::submenu, which the menu views look up; the first field of each entry of a function
  returning QList<AppMenuTitle> (the app's menu-bar titles); and the argument of textKey(...), the
  marker of a key that a table of the code keeps for a view to look up;
- QML: the first argument of Localization.L(...) or Localization.LF(...), a literal bound to a
  property that its component looks up (a `property string title` shown as
  Localization.L(root.title), also when handed on to another such component, aliased or
  inherited), and a literal field of a file's own JavaScript model rows that it looks up
  (Localization.L(section.modelData.title)).
A key built from pieces (a literal joined with + or %) cannot be extracted and is an error.
A text that reaches the screen without the look-up is an error too: a literal bound to `text:` of
an item that does not look it up, and a literal stored as the title, message or confirm text of a
banner or request, or handed as the title or message to a confirm centre's inform(...), which the
system keeps already looked up.

A table may follow a format's entry with its count forms, keyed "<format>|<category>" with a CLDR
plural category (zero, one, two, few, many; the format's own entry is "other"): a form counts as
used when its format is, must keep the format's placeholders, and must name a known category.

Usage: extract-strings.py [--write | --check | --complete] [root]
  (no option)  list the keys used, one per line
  --write      append the keys missing from the English table to it, keeping what it holds
  --check      fail when a used key is missing from English, when English holds a key no longer
               used or holds a key twice, when a table does not parse, when a table's format or count form
               loses or changes placeholders, on an unknown count category, or on an error above; keys
               missing from other tables are named and pass, since they read in English
  --complete   as --check, and fail too when any of the 13 languages has no table, lacks a used
               key, holds a key no longer used or holds a key twice, or lacks a count form of a
               count text (a format some table gives count forms) that its plural rules use
root: the folder holding src/ and Resources/Bundle/ (default: the tree this script is in).
"""

import os
import re
import sys

CARRIERS = {"MenuItem::button", "MenuItem::submenu", "textKey"}
TITLE_LISTS = ("QList", "<", "AppMenuTitle", ">")
LOOKED_UP_RECORDS = {"Banner": (2, 3)}  # zero-based positions of title and message
LOOKED_UP_FIELDS = {"title", "message", "confirm"}
KEY_FIELDS = {"prompt"}  # a field a view looks up where it shows it
LOOKED_UP_CALLS = {"inform": (0, 1)}  # member calls whose texts arrive looked up: positions
ENGLISH = "en"
SUPPORTED = ("en", "en-GB", "zh-Hans", "zh-Hant", "zh-HK", "ja", "ko", "fr", "de", "es", "es-419", "ms", "ru")
# CLDR's plural categories a count form may name; the format's own entry is "other".
PLURAL_CATEGORIES = ("zero", "one", "two", "few", "many")
# The categories besides "other" that each language's plural rules give whole numbers, as ICU 72
# (CLDR 42) applies them: French and Spanish "many" is a round million ("1 000 000 de fichiers").
COUNT_CATEGORIES = {"en": ("one",), "en-GB": ("one",), "de": ("one",), "fr": ("one", "many"),
                    "es": ("one", "many"), "es-419": ("one", "many"), "ru": ("one", "few", "many")}


# --- lexing -----------------------------------------------------------------------------------

class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line

    def __repr__(self):
        return f"{self.kind}:{self.text!r}@{self.line}"


ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?",
           "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def unescape(body):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 >= len(body):
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            width = 4 if e == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + width], 16)))
            i += 2 + width
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            out.append(ESCAPES.get(e, e))
            i += 2
    return "".join(out)


def lex(text, qml):
    """Identifiers, string literals (decoded), numbers and punctuation, with line numbers; comments,
    character literals and preprocessor lines dropped."""
    tokens, i, line, n = [], 0, 1, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c.isspace():
            i += 1
            continue
        if not qml and c == "#" and at_line_start:
            while i < n and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        quote = c if c in "\"'`" else None
        if quote and (qml or quote == '"'):
            j, start = i + 1, line
            while j < n and text[j] != quote:
                if text[j] == "\\":
                    j += 1
                if j < n and text[j] == "\n":
                    line += 1
                j += 1
            tokens.append(Token("str", unescape(text[i + 1:j]), start))
            i = j + 1
            continue
        if c == "'":  # C++ character literal
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c.isalnum() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            # An encoding prefix belongs to the literal it opens: u"…", u8"…", L"…".
            if j < n and text[j] == '"' and word in ("u", "u8", "U", "L") and not qml:
                i = j
                continue
            tokens.append(Token("id", word, line))
            i = j
            continue
        if text.startswith("::", i) or text.startswith("??", i) or text.startswith("=>", i):
            tokens.append(Token("op", text[i:i + 2], line))
            i += 2
            continue
        tokens.append(Token("op", c, line))
        i += 1
    return tokens


OPEN, CLOSE = ("(", "[", "{"), (")", "]", "}")


def is_open(t):
    return t.kind == "op" and t.text in OPEN


def is_close(t):
    return t.kind == "op" and t.text in CLOSE


def matching(tokens, i):
    """Index of the bracket closing the one at i."""
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j]
        if is_open(t):
            depth += 1
        elif is_close(t):
            depth -= 1
            if depth == 0:
                return j
    return len(tokens)


def arguments(tokens, open_index):
    """The argument token lists of the call whose "(" or "{" is at open_index, and the close."""
    close = matching(tokens, open_index)
    args, current, depth = [], [], 0
    for t in tokens[open_index + 1:close]:
        if is_open(t):
            depth += 1
        elif is_close(t):
            depth -= 1
        if depth == 0 and t.kind == "op" and t.text == ",":
            args.append(current)
            current = []
        else:
            current.append(t)
    if current or args:
        args.append(current)
    return args, close


def literal_keys(expr):
    """The keys an argument expression can give: its literals outside any call, adjacent literals
    joined as the compiler joins them. QStringLiteral(…) and friends count as literals. Returns
    (keys, built), built when a literal is joined to something else with + or %."""
    keys, built, depth, i = [], False, 0, 0
    wrappers = {"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString"}
    has_join = any(t.kind == "op" and t.text in ("+", "%") for t in expr)
    while i < len(expr):
        t = expr[i]
        if depth == 0 and t.kind == "id" and t.text in wrappers and i + 1 < len(expr) and expr[i + 1].text == "(":
            close = matching(expr, i + 1)
            inner = [x for x in expr[i + 2:close] if x.kind == "str"]
            if inner:
                keys.append((("".join(x.text for x in inner)), t.line))
            i = close + 1
            continue
        if is_open(t):
            depth += 1
        elif is_close(t):
            depth -= 1
        elif t.kind == "str" and depth == 0 and not compared(expr, i):
            j = i
            while j + 1 < len(expr) and expr[j + 1].kind == "str":
                j += 1
            keys.append(("".join(x.text for x in expr[i:j + 1]), t.line))
            i = j + 1
            continue
        i += 1
    if keys and has_join:
        built = True
    return keys, built


def compared(expr, i):
    """Whether the literal at i is an operand of a comparison, a value tested and never shown."""
    before = expr[i - 1].text if i > 0 else ""
    after = expr[i + 1].text if i + 1 < len(expr) else ""
    return before in ("=", "<", ">") or after in ("=", "!", "<", ">")


def has_letters(text):
    return re.search(r"[^\W\d_]", re.sub(r"<[^>]*>|&\w+;", "", text)) is not None


# --- C++ --------------------------------------------------------------------------------------

class Findings:
    def __init__(self):
        self.keys = {}        # key -> first place
        self.formats = set()  # keys used as formats
        self.errors = []

    def use(self, key, place, fmt=False):
        if not key:
            return
        self.keys.setdefault(key, place)
        if fmt:
            self.formats.add(key)

    def error(self, place, message):
        self.errors.append(f"{place}: {message}")


def constants(tokens):
    """Names of the file given one literal: `name = QStringLiteral("…")` or `name(…)`/`name{…}`."""
    found = {}
    for i, t in enumerate(tokens[:-1]):
        nxt = tokens[i + 1]
        if t.kind != "id":
            continue
        if nxt.text == "=" and i + 2 < len(tokens):
            end = i + 2
            while end < len(tokens) and tokens[end].text not in (";", ","):
                end = matching(tokens, end) + 1 if is_open(tokens[end]) else end + 1
            expr = tokens[i + 2:end]
        elif nxt.text in ("(", "{") and i > 0 and tokens[i - 1].kind == "id":
            expr = tokens[i + 2:matching(tokens, i + 1)]
        else:
            continue
        keys, built = literal_keys(expr)
        if len(keys) == 1 and not built and not any(x.kind == "id" and x.text not in
                                                    ("QStringLiteral", "QLatin1String", "QString")
                                                    for x in expr):
            found[t.text] = keys[0][0]
    return found


def menu_titles(tokens, rel, found):
    """The first literal of each braced entry in the body of a function returning the list."""
    width = len(TITLE_LISTS)
    for i in range(len(tokens) - width - 2):
        if tuple(t.text for t in tokens[i:i + width]) != TITLE_LISTS or tokens[i + width + 1].text != "(":
            continue
        body = matching(tokens, i + width + 1) + 1
        if body >= len(tokens) or tokens[body].text != "{":
            continue
        for j in range(body + 1, matching(tokens, body)):
            if tokens[j].text == "{":
                args, _ = arguments(tokens, j)
                if args:
                    for key, line in literal_keys(args[0])[0]:
                        found.use(key, f"{rel}:{line}")


def definitions_of(tokens):
    """The functions and lambdas a file defines: name -> (parameter names, body start, body end).
    `name(params) … {` or `name = [captures](params) … {`."""
    found = {}
    for i, t in enumerate(tokens[:-2]):
        if t.kind != "id" or t.text in ("if", "for", "while", "switch", "return", "catch"):
            continue
        if tokens[i + 1].text == "(":
            params_at = i + 1
        elif tokens[i + 1].text == "=" and tokens[i + 2].text == "[":
            params_at = matching(tokens, i + 2) + 1
            if params_at >= len(tokens) or tokens[params_at].text != "(":
                continue
        else:
            continue
        close = matching(tokens, params_at)
        body = close + 1
        # Qualifiers and a trailing return type may stand between the parameters and the body.
        while body < len(tokens) and (tokens[body].kind == "id" or tokens[body].text in ("->", "::", "&", "*", "<", ">")):
            body += 1
        if body >= len(tokens) or tokens[body].text != "{":
            continue
        params, _ = arguments(tokens, params_at)
        names = []
        for param in params:
            cut = next((k for k, x in enumerate(param) if x.text == "="), len(param))
            ids = [x.text for x in param[:cut] if x.kind == "id"]
            names.append(ids[-1] if len(ids) > 1 else None)
        found.setdefault(t.text, (names, body, matching(tokens, body)))
    return found


def forwarders(tokens, definitions):
    """The file's functions and lambdas that hand a parameter on as a key, to a carrier or to
    another such function: name -> {position of the parameter: whether it is a format}."""
    keyed = {}
    changed = True
    while changed:
        changed = False
        for name, (params, start, end) in definitions.items():
            for j in range(start, end):
                t = tokens[j]
                if t.kind != "id" or tokens[j + 1].text != "(":
                    continue
                qualified = t.text
                if tokens[j - 1].text == "::" and tokens[j - 2].kind == "id":
                    qualified = tokens[j - 2].text + "::" + t.text
                if qualified in CARRIERS or qualified in ("L", "LF"):
                    positions = {0: qualified == "LF"}
                else:
                    positions = keyed.get(t.text, {})
                args, _ = arguments(tokens, j + 1)
                for position, fmt in positions.items():
                    if position < len(args) and len(args[position]) == 1 and args[position][0].text in params:
                        index = params.index(args[position][0].text)
                        if keyed.setdefault(name, {}).get(index) is None or fmt and not keyed[name][index]:
                            keyed[name][index] = fmt
                            changed = True
    return keyed


def returned_by(expr, definitions):
    """When the expression is a call of a function the file defines, the literals it returns."""
    if len(expr) < 3 or expr[0].kind != "id" or expr[1].text != "(" or matching(expr, 1) != len(expr) - 1:
        return []
    definition = definitions.get(expr[0].text)
    if not definition:
        return []
    _, start, end = definition
    keys, tokens = [], definition_tokens[0]
    for j in range(start, end):
        if tokens[j].text == "return":
            stop = j + 1
            while stop < end and tokens[stop].text != ";":
                stop = matching(tokens, stop) + 1 if is_open(tokens[stop]) else stop + 1
            returned, built = literal_keys(tokens[j + 1:stop])
            if not built:
                keys += returned
    return keys


definition_tokens = [None]


def scan_cpp(rel, text, found):
    tokens = lex(text, qml=False)
    menu_titles(tokens, rel, found)
    definitions = definitions_of(tokens)
    definition_tokens[0] = tokens
    local = forwarders(tokens, definitions)
    named = None
    for i, t in enumerate(tokens[:-1]):
        if tokens[i + 1].text != "(" and not (t.text in LOOKED_UP_RECORDS and tokens[i + 1].text == "{"):
            if t.kind == "op" and t.text == "." and tokens[i + 1].text in LOOKED_UP_FIELDS:
                check_field(tokens, i + 1, rel, found)
            elif t.kind == "op" and t.text == "." and tokens[i + 1].text in KEY_FIELDS:
                for key, line in literal_keys(field_value(tokens, i + 1))[0]:
                    found.use(key, f"{rel}:{line}")
            continue
        if t.kind != "id":
            continue
        qualified = t.text
        if i >= 2 and tokens[i - 1].text == "::" and tokens[i - 2].kind == "id":
            qualified = tokens[i - 2].text + "::" + t.text
        place = f"{rel}:{t.line}"
        if t.text in ("L", "LF") and (i == 0 or tokens[i - 1].text != "::"):
            args, _ = arguments(tokens, i + 1)
            if not args:
                continue
            keys, built = literal_keys(args[0])
            if built:
                found.error(place, "a key built from pieces cannot be extracted; look up whole texts")
                continue
            if not keys and len(args[0]) == 1 and args[0][0].kind == "id":
                if named is None:
                    named = constants(tokens)
                if args[0][0].text in named:
                    keys = [(named[args[0][0].text], t.line)]
            for key, line in keys:
                found.use(key, f"{rel}:{line}", fmt=t.text == "LF")
        elif qualified in CARRIERS or t.text in local and tokens[i - 1].text not in ("::", ".", "->"):
            args, _ = arguments(tokens, i + 1)
            for position, fmt in (local.get(t.text, {}) if qualified not in CARRIERS else {0: False}).items():
                if position >= len(args):
                    continue
                keys, built = literal_keys(args[position])
                if built:
                    found.error(place, "a key built from pieces cannot be extracted; look up whole texts")
                    continue
                for key, line in keys + returned_by(args[position], definitions):
                    found.use(key, f"{rel}:{line}", fmt=fmt)
        elif t.text in LOOKED_UP_CALLS and i > 0 and tokens[i - 1].text in (".", "->"):
            args, _ = arguments(tokens, i + 1)
            for position in LOOKED_UP_CALLS[t.text]:
                if position < len(args):
                    bare(args[position], rel, found, f"the {t.text} text")
        elif t.text in LOOKED_UP_RECORDS and tokens[i + 1].text == "{":
            args, _ = arguments(tokens, i + 1)
            for position in LOOKED_UP_RECORDS[t.text]:
                if position < len(args):
                    bare(args[position], rel, found, f"{t.text} text")


def field_value(tokens, i):
    """The tokens assigned to the field named at i (`x.field = value;`), none when not assigned."""
    if i + 1 >= len(tokens) or tokens[i + 1].text != "=":
        return []
    end = i + 2
    while end < len(tokens) and tokens[end].text != ";":
        end = matching(tokens, end) + 1 if is_open(tokens[end]) else end + 1
    return tokens[i + 2:end]


def check_field(tokens, i, rel, found):
    bare(field_value(tokens, i), rel, found, f"the {tokens[i].text} text")


def bare(expr, rel, found, what):
    """A literal stored where a looked-up text belongs."""
    for key, line in literal_keys(expr)[0]:
        if has_letters(key):
            found.error(f"{rel}:{line}", f"{what} \"{key}\" bypasses the look-up; pass it through L")


# --- QML --------------------------------------------------------------------------------------

class QmlFile:
    """A QML file's object blocks, and its components: the file itself and each inline
    `component Name: Base { … }`, each with its base type and the token range it spans."""

    def __init__(self, rel, tokens):
        self.rel, self.tokens = rel, tokens
        self.blocks = []       # (type or None, open index, close index)
        self.components = []   # [name, base type, open index, close index]
        self.parse()

    def parse(self):
        toks, stack = self.tokens, []
        name = os.path.splitext(os.path.basename(self.rel))[0]
        for i, t in enumerate(toks):
            if t.text == "{":
                typed = i > 0 and toks[i - 1].kind == "id" and toks[i - 1].text[:1].isupper()
                kind = toks[i - 1].text if typed else None
                stack.append((kind, i))
                if typed and not self.components:
                    self.components.append([name, kind, i, len(toks)])
                elif typed and i >= 4 and toks[i - 4].text == "component" and toks[i - 2].text == ":":
                    self.components.append([toks[i - 3].text, kind, i, None])
            elif t.text == "}" and stack:
                kind, start = stack.pop()
                self.blocks.append((kind, start, i))
                for c in self.components:
                    if c[2] == start:
                        c[3] = i

    def innermost(self, index, spans):
        best = None
        for span in spans:
            if span[-2] < index < span[-1] and (best is None or span[-2] > best[-2]):
                best = span
        return best

    def enclosing(self, index):
        """The object type whose block immediately holds the token at index; None inside code."""
        block = self.innermost(index, self.blocks)
        return block[0] if block else None

    def component(self, index):
        c = self.innermost(index, self.components)
        return c[0] if c else None

    def declared(self, component):
        """The properties a component declares, with what an alias stands for (id, property)."""
        toks, found = self.tokens, {}
        for i, t in enumerate(toks[:-2]):
            if t.text == "property" and toks[i + 2].kind == "id" and self.component(i) == component:
                alias = None
                if toks[i + 1].text == "alias" and i + 6 < len(toks) and toks[i + 5].text == ".":
                    alias = (toks[i + 4].text, toks[i + 6].text)
                found[toks[i + 2].text] = alias
        return found

    def ids(self):
        """Each object id of the file with its object's type."""
        return {expr[0].text: self.enclosing(i) for name, expr, i in self.bindings() if name == "id" and expr}

    def bindings(self):
        """(property, value tokens, index) of each `name: value` binding in an object block."""
        toks = self.tokens
        for i, t in enumerate(toks[:-1]):
            if t.kind != "id" or toks[i + 1].text != ":":
                continue
            name, first = t.text, i
            if i >= 2 and toks[i - 1].text == "." and toks[i - 2].kind == "id":
                name, first = toks[i - 2].text + "." + t.text, i - 2
            # A binding opens its line or follows "{" or ";", a JavaScript row's field also ",";
            # anything else is code.
            before = toks[first - 1] if first > 0 else None
            if before and before.line == t.line and before.text not in ("{", ";", ","):
                continue
            start = end = i + 2
            while end < len(toks):
                if is_open(toks[end]):
                    end = matching(toks, end) + 1
                    continue
                if toks[end].text in (";", ",") or toks[end].line != toks[i].line:
                    break
                end += 1
            yield name, toks[start:end], i


def lookups(tokens):
    """(function, first argument tokens, index) of each Localization.L / Localization.LF call."""
    for i in range(len(tokens) - 3):
        if tokens[i].text == "Localization" and tokens[i + 1].text == "." and tokens[i + 2].text in ("L", "LF") \
                and tokens[i + 3].text == "(":
            args, _ = arguments(tokens, i + 3)
            yield tokens[i + 2].text, args[0] if args else [], i


def property_of(expr, declared):
    """The declared property an expression names alone (`title`, `root.title`), or None. A
    function property called (`root.title(option)`) gives a key too, so it counts as named."""
    if len(expr) > 1 and expr[-1].text == ")":
        depth = 0
        for i in range(len(expr) - 1, -1, -1):
            depth += {")": 1, "(": -1}.get(expr[i].text, 0)
            if depth == 0:
                expr = expr[:i]
                break
    if len(expr) == 1 and expr[0].text in declared:
        return expr[0].text
    if len(expr) == 3 and expr[0].kind == "id" and expr[1].text == "." and expr[2].text in declared:
        return expr[2].text
    return None


def key_properties(files):
    """Per component, the properties it looks up itself, hands on to a component that does,
    aliases from one that does, or inherits from its base type."""
    props, declared, bases = {}, {}, {}
    for f in files:
        for name, base, _, _ in f.components:
            props[name], declared[name], bases[name] = set(), f.declared(name), base
    for f in files:
        for _, expr, index in lookups(f.tokens):
            owner = f.component(index)
            p = owner and property_of(expr, declared[owner])
            if p:
                props[owner].add(p)
    changed = True
    while changed:
        changed = False
        for f in files:
            ids = f.ids()
            for name, _, _, _ in f.components:
                mine = props[name]
                found = set(props.get(bases[name], ())) - mine
                for p, alias in declared[name].items():
                    if alias and alias[1] in props.get(ids.get(alias[0]), ()):
                        found.add(p)
                if found - mine:
                    mine |= found
                    changed = True
            for name, expr, index in f.bindings():
                kind, owner = f.enclosing(index), f.component(index)
                if owner and kind and name in props.get(kind, ()):
                    p = property_of(expr, declared[owner])
                    if p and p not in props[owner]:
                        props[owner].add(p)
                        changed = True
    return props


def model_properties(f, props):
    """The fields of model rows the file looks up, in its own JavaScript models: looked up as
    Localization.L(row.modelData.title) or Localization.L(root.panes.find(…).title), or handed
    on as modelData.title to a property its component looks up. Literals given to those fields
    are keys."""
    fields = set()
    for _, expr, _ in lookups(f.tokens):
        if len(expr) >= 3 and expr[-2].text == "." and (expr[-3].text == "modelData" or expr[-3].text == ")"):
            fields.add(expr[-1].text)
    for name, expr, index in f.bindings():
        kind = f.enclosing(index)
        if kind and name in props.get(kind, ()) and len(expr) == 3 and expr[0].text == "modelData" \
                and expr[1].text == ".":
            fields.add(expr[2].text)
    return fields


def scan_qml(files, found):
    props = key_properties(files)
    for f in files:
        fields = model_properties(f, props)
        for fn, expr, index in lookups(f.tokens):
            keys, built = literal_keys(expr)
            line = f.tokens[index].line
            if built:
                found.error(f"{f.rel}:{line}", "a key built from pieces cannot be extracted; look up whole texts")
            for key, kline in keys:
                found.use(key, f"{f.rel}:{kline}", fmt=fn == "LF")
        for name, expr, index in f.bindings():
            kind = f.enclosing(index)
            line = f.tokens[index].line
            if kind and name in props.get(kind, ()) or not kind and name in fields:
                keys, built = literal_keys(expr)
                if built:
                    found.error(f"{f.rel}:{line}", "a key built from pieces cannot be extracted; look up whole texts")
                for key, kline in keys:
                    found.use(key, f"{f.rel}:{kline}")
            elif name == "text" or name.endswith(".text"):
                for key, kline in literal_keys(expr)[0]:
                    if has_letters(key):
                        found.error(f"{f.rel}:{kline}", f"the text \"{key}\" bypasses the look-up; "
                                    "show it through Localization.L")


# --- tables -----------------------------------------------------------------------------------

STRINGS_TOKEN = re.compile(r'\s+|/\*.*?\*/|//[^\n]*|"((?:[^"\\]|\\.)*)"|([=;])|([\w$+/:.-]+)', re.S)


def parse_table(text):
    """The pairs of a string table, in order, or None when it does not parse."""
    pairs, pending, pos = [], [], 0
    while pos < len(text):
        m = STRINGS_TOKEN.match(text, pos)
        if not m:
            return None
        pos = m.end()
        if m.group(1) is not None:
            pending.append(unescape(m.group(1)))
        elif m.group(3) is not None:
            pending.append(m.group(3))
        elif m.group(2) == "=":
            if len(pending) != 1:
                return None
            pending.append("=")
        elif m.group(2) == ";":
            if len(pending) == 1:
                pairs.append((pending[0], pending[0]))
            elif len(pending) == 3 and pending[1] == "=":
                pairs.append((pending[0], pending[2]))
            else:
                return None
            pending = []
    return pairs if not pending else None


PLACEHOLDER = re.compile(r"%(?:(\d+)\$)?[-+ #0']*\d*(?:\.\d+)?(hh|h|ll|l|q|L|z|j|t)?([@dDiuUxXoOfFeEgGcCsSp])|%%")


def placeholders(fmt):
    """The format's placeholders as sorted (position, conversion) pairs."""
    found, next_position = [], 1
    for m in PLACEHOLDER.finditer(fmt):
        if m.group(0) == "%%":
            continue
        position = int(m.group(1)) if m.group(1) else next_position
        next_position = position + 1
        conversion = m.group(3)
        found.append((position, "@" if conversion in "@sS" else "f" if conversion in "fFeEgG" else "d"))
    return sorted(found)


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


# --- main -------------------------------------------------------------------------------------

def sources(root):
    for base, dirs, files in os.walk(os.path.join(root, "src")):
        # The engine library shows no text of ours, and its QML module's names (its PageView) are
        # not the system's.
        dirs[:] = sorted(d for d in dirs if os.path.join(base, d) != os.path.join(root, "src", "Webdeck"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h", ".qml")):
                full = os.path.join(base, name)
                yield os.path.relpath(full, root).replace(os.sep, "/"), full


def extract(root):
    found, qml = Findings(), []
    for rel, full in sources(root):
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if rel.endswith(".qml"):
            qml.append(QmlFile(rel, lex(text, qml=True)))
        else:
            scan_cpp(rel, text, found)
    scan_qml(qml, found)
    return found


def tables(root):
    bundle = os.path.join(root, "Resources", "Bundle")
    for folder in sorted(os.listdir(bundle)):
        if folder.endswith(".lproj"):
            yield folder[:-len(".lproj")], os.path.join(bundle, folder, "Localizable.strings")


def read_table(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return parse_table(f.read())


def write(root, found):
    path = dict(tables(root))[ENGLISH]
    pairs = read_table(path)
    if pairs is None:
        print(f"{path}: does not parse; nothing written", file=sys.stderr)
        return 1
    present = {k for k, _ in pairs}
    missing = [k for k in found.keys if k not in present]
    if missing:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if text and not text.endswith("\n"):
            text += "\n"
        text += "".join(f"{quote(k)} = {quote(k)};\n" for k in missing)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"{len(missing)} keys added to the English table")
    return 0


def variant_of(key):
    """(base, category) of a count form's key "<format>|<category>", else None."""
    base, bar, category = key.rpartition("|")
    return (base, category) if bar and base else None


def table_problems(code, pairs, found, complete):
    """What is wrong with one parsed table: failures, and for a translation checked without
    --complete the used keys it lacks, which read in English."""
    failures, table, seen = [], dict(pairs), set()
    for key, value in pairs:
        if key in seen and (complete or code == ENGLISH):
            failures.append(f"{code}: \"{key}\" is in the table twice")
        seen.add(key)
        variant = variant_of(key)
        if variant and variant[0] in found.keys:
            base, category = variant
            if category not in PLURAL_CATEGORIES:
                failures.append(f"{code}: \"{key}\" has an unknown plural category \"{category}\"")
            elif placeholders(value) != placeholders(base):
                failures.append(f"{code}: \"{key}\" = \"{value}\" changes the placeholders of the format")
        elif key in found.formats and placeholders(key) != placeholders(value):
            failures.append(f"{code}: \"{key}\" = \"{value}\" changes the placeholders of the format")
        elif key not in found.keys and (complete or code == ENGLISH):
            failures.append(f"{code}: \"{key}\" is no longer used by the code")
    missing = tuple(k for k in found.keys if k not in table)
    if code == ENGLISH:
        failures += [f"{found.keys[k]}: \"{k}\" is missing from the English table" for k in missing]
    elif complete and missing:
        failures.append(f"{code}: {len(missing)} used keys are missing, the first \"{missing[0]}\"")
    return failures, missing if code != ENGLISH and not complete else ()


def count_texts(parsed, found):
    """The used formats that some table gives count forms."""
    texts = set()
    for pairs in parsed.values():
        for key, _ in pairs:
            variant = variant_of(key)
            if variant and variant[0] in found.keys and variant[1] in PLURAL_CATEGORIES:
                texts.add(variant[0])
    return sorted(texts)


def missing_count_forms(code, pairs, texts):
    table = dict(pairs)
    return [f"{code}: \"{text}\" lacks its count form \"{category}\""
            for text in texts for category in COUNT_CATEGORIES.get(code, ())
            if f"{text}|{category}" not in table]


def check(root, found, complete):
    failures = list(found.errors)
    fallbacks = {}
    present = dict(tables(root))
    parsed = {code: read_table(path) for code, path in present.items() if os.path.exists(path)}
    texts = count_texts({code: pairs for code, pairs in parsed.items() if pairs is not None}, found)
    if complete:
        failures += [f"{code}: the language has no table" for code in SUPPORTED if code not in present]
    for code, path in present.items():
        if complete and not os.path.exists(path):
            failures.append(f"{code}: the language has no table")
            continue
        pairs = parsed[code]
        if pairs is None:
            failures.append(f"{code}: the table does not parse")
            continue
        problems, missing = table_problems(code, pairs, found, complete)
        failures += problems
        if complete:
            failures += missing_count_forms(code, pairs, texts)
        if missing:
            fallbacks.setdefault(missing, []).append(code)
    for missing, codes in fallbacks.items():
        print(f"{', '.join(codes)}: {len(missing)} keys fall back to English:")
        print("".join(f"  {quote(k)}\n" for k in missing), end="")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} problems; scripts/extract-strings.py --write adds missing English keys")
        return 1
    print(f"{len(found.keys)} keys, all in the English table" + (" and every language's" if complete else ""))
    return 0


def main(argv):
    mode = "list"
    args = [a for a in argv if not a.startswith("--")]
    for a in argv:
        if a in ("--write", "--check", "--complete"):
            mode = a[2:]
        elif a.startswith("--"):
            print(__doc__, file=sys.stderr)
            return 2
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = extract(root)
    if mode == "write":
        return write(root, found)
    if mode in ("check", "complete"):
        return check(root, found, complete=mode == "complete")
    for key in found.keys:
        print(key)
    for error in found.errors:
        print(error, file=sys.stderr)
    return 1 if found.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

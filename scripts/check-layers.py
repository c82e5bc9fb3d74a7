#!/usr/bin/env python3
"""Fails when the sources break the layers.

Layers: Core at the ground; Platform and Kit on Core; Model (with CChromium, the engine loader,
beside it) on Platform and Core; Shared (the pieces Views and Apps both use) on Model and Kit; Views
and Apps on Shared, never on each other; App on everything. Checked:
- every include of ours names its path from the source root: no bare name, no "..";
- an include reaches only the file's own layer or one it stands on;
- folders do not include each other in a circle;
- a QML file uses only QML types of its own layer or one it stands on (Kit QML reads no Model
  singleton, Views and Apps use none of each other's components).

Usage: check-layers.py [source root]   (default: src/OrvoOS beside this script)
"""

import os
import re
import sys

STANDS_ON = {
    "Core": {"Core"},
    "Platform": {"Core", "Platform"},
    "Kit": {"Core", "Kit"},
    "Model": {"Core", "Platform", "Model", "CChromium"},
    "CChromium": {"Core", "Platform", "Model", "CChromium"},
    "Shared": {"Core", "Platform", "Kit", "Model", "CChromium", "Shared"},
    "Views": {"Core", "Platform", "Kit", "Model", "CChromium", "Shared", "Views"},
    "Apps": {"Core", "Platform", "Kit", "Model", "CChromium", "Shared", "Apps"},
    "App": {"Core", "Platform", "Kit", "Model", "CChromium", "Shared", "Views", "Apps", "App"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Files the build generates beside a source: they are included by their bare name.
GENERATED = re.compile(r"^(moc_.*\.cpp|.*\.moc|ui_.*\.h)$")
QML_NAME = re.compile(r"QML_NAMED_ELEMENT\((\w+)\)")
QML_VALUE = re.compile(r"QML_VALUE_TYPE\((\w+)\)")
QML_FOREIGN = re.compile(r"QML_FOREIGN\((\w+)\)")
# The composition root's one-line wrapper of a service: ORVO_SERVICE_SINGLETON(Service, QmlName).
SERVICE_SINGLETON = re.compile(r"^ORVO_SERVICE_SINGLETON\((\w+),\s*(\w+)\)", re.M)
CLASS = re.compile(r"^(?:class|struct)\s+(?:\w+\s+)?(\w+)\b[^;]*$", re.M)
QML_TOKEN = re.compile(r"\b[A-Z]\w*\b")
QML_PROPERTY_TYPE = re.compile(r"\bproperty\s+(?:list<)?(\w+)")


def layer(path):
    return path.split("/", 1)[0]


def folder(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def sources(root, suffixes):
    for base, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(suffixes):
                full = os.path.join(base, name)
                yield os.path.relpath(full, root).replace(os.sep, "/"), full


def read(full):
    with open(full, encoding="utf-8", errors="replace") as f:
        return f.read()


def check_includes(root, problems):
    edges = {}
    for path, full in sources(root, (".h", ".cpp")):
        for included in INCLUDE.findall(read(full)):
            if GENERATED.match(included):
                continue
            if ".." in included.split("/"):
                problems.append(f'{path} includes "{included}": name it by its path from the source root')
                continue
            if not os.path.isfile(os.path.join(root, included)):
                if "/" not in included:
                    problems.append(f'{path} includes "{included}" by its bare name: name it by its path from the source root')
                continue
            source_layer, target_layer = layer(path), layer(included)
            if target_layer not in STANDS_ON.get(source_layer, set()):
                problems.append(f"{path} includes {included}: {source_layer} does not stand on {target_layer}")
            a, b = folder(path), folder(included)
            if a != b:
                edges.setdefault(a, {}).setdefault(b, f"{path} -> {included}")
    report_circles(edges, problems)


def report_circles(edges, problems):
    state, trail = {}, []

    def visit(node):
        state[node] = 1
        trail.append(node)
        for child in sorted(edges.get(node, {})):
            if state.get(child) == 1:
                loop = trail[trail.index(child):] + [child]
                steps = [f"{a} ({edges[a][b]})" for a, b in zip(loop, loop[1:])]
                problems.append("include circle:\n  " + "\n  -> ".join(steps) + f"\n  -> {child}")
            elif child not in state:
                visit(child)
        trail.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)


def qml_types(root):
    """The layer of every QML type name of the module, and of every value-type name."""
    class_layer, names, values, foreign = {}, {}, {}, []
    for path, full in sources(root, (".h",)):
        text = read(full)
        for name in CLASS.findall(text):
            class_layer.setdefault(name, layer(path))
        for target, name in SERVICE_SINGLETON.findall(text):
            foreign.append((name, target, path))
        for block in re.split(r"\n(?=(?:class|struct)\s)", text):
            match = CLASS.search(block)
            if not match:
                continue
            own = match.group(1)
            named = QML_NAME.findall(block)
            target = QML_FOREIGN.findall(block)
            if target:
                foreign.append((named[0] if named else target[0], target[0], path))
            elif named:
                names[named[0]] = layer(path)
            elif "QML_ELEMENT" in block:
                names[own] = layer(path)
            for value in QML_VALUE.findall(block):
                values[value] = layer(path)
    for name, target, path in foreign:
        names[name] = class_layer.get(target, layer(path))
    for path, _ in sources(root, (".qml",)):
        names.setdefault(os.path.basename(path)[:-4], layer(path))
    return names, values


def strip_qml(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    return re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', text)


def check_qml(root, problems):
    names, values = qml_types(root)
    for path, full in sources(root, (".qml",)):
        own = layer(path)
        allowed = STANDS_ON.get(own, set())
        code = strip_qml(read(full))
        used = {token for token in QML_TOKEN.findall(code) if token in names}
        used |= {token for token in QML_PROPERTY_TYPE.findall(code) if token in values}
        for token in sorted(used):
            other = names.get(token) or values.get(token)
            if other not in allowed:
                problems.append(f"{path} uses {token}: {own} does not stand on {other}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "OrvoOS")
    problems = []
    check_includes(root, problems)
    check_qml(root, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

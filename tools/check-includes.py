#!/usr/bin/env python3
"""Holds every #include "..." of the tree to the layers the build declares.

The layers are the engine's modules (engine/CMakeLists.txt, engine_module) and the game's libraries
(game/CMakeLists.txt, game_library), each declared after what it links. A file of a layer may include
its own layer and the layers it links, directly or through them; an engine file never includes game/,
app/ or tests/. A header under a module's `internal/` folder is included only by that module, the
engine modules built on it and its own tests, and never by a public header (whose includers would get
it too). Tests, benchmarks, tools and app/ include any public header.

Usage: tools/check-includes.py [ROOT]  (default: the checkout holding this script). Prints one line per
fault (file:line: what it includes: which rule) and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))

DECLARATION = re.compile(r"^\s*(engine_module|game_library)\(\s*(\w+)([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    """The layers in declaration order, each with the layers it links directly."""
    order, links = [], {}
    for path, kind in (("engine/CMakeLists.txt", "engine"), ("game/CMakeLists.txt", "game")):
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        for match in DECLARATION.finditer(text):
            name = f"{kind}/{match.group(2)}"
            deps = []
            for word in match.group(3).split():
                m = re.fullmatch(r"(engine|game)_(\w+)", word)
                if m:
                    deps.append(f"{m.group(1)}/{m.group(2)}")
            order.append(name)
            links[name] = deps
    return order, links


def closures(order, links, faults):
    """Every layer with the layers it may include: itself and all it links, directly or not."""
    seen, reach = set(), {}
    for name in order:
        for dep in links[name]:
            if dep not in seen:
                faults.append(f"{name} links {dep}, which is not declared before it (a layer links only "
                              "the layers above it)")
        allowed = {name}
        for dep in links[name]:
            allowed |= reach.get(dep, {dep})
        reach[name] = allowed
        seen.add(name)
    return reach


def layer_of(path, layers):
    """The layer a source path belongs to: engine/ui/Text.h -> engine/ui; None outside the layers."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] in ("engine", "game") and f"{parts[0]}/{parts[1]}" in layers:
        return f"{parts[0]}/{parts[1]}"
    return None


def internal_owner(target):
    """engine/physics/internal/BulletConvert.h -> engine/physics; None for a public header."""
    parts = target.split("/")
    if len(parts) >= 4 and parts[2] == "internal":
        return f"{parts[0]}/{parts[1]}"
    return None


def check_file(path, reach, layers, faults):
    parts = path.split("/")
    own = layer_of(path, layers)
    # Tests include any public header (their programs link what they need); an engine module's own
    # tests may include its internal headers too.
    tested = None
    if parts[0] == "tests" and len(parts) >= 4 and parts[1] == "engine" and f"engine/{parts[2]}" in layers:
        tested = f"engine/{parts[2]}"
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"{path}:{number}: includes \"{target}\""
            top = target.split("/")[0]
            owner = internal_owner(target)
            if owner:
                if path.endswith(".h") and internal_owner(path) is None:
                    faults.append(f"{where}: a public header includes an internal one (its includers would too)")
                    continue
                inside = tested == owner or (own is not None and own.startswith("engine/") and owner in reach[own])
                if not inside:
                    faults.append(f"{where}: an internal header of {owner}, included from outside it (only "
                                  f"{owner}, the engine modules built on it and its tests include it)")
                    continue
            if parts[0] in ("engine", "game") and top in ("app", "tests", "bench", "tools"):
                faults.append(f"{where}: {parts[0]}/ never includes {top}/")
                continue
            if own is None:
                continue
            if own.startswith("engine/") and top == "game":
                faults.append(f"{where}: engine/ never includes game/")
                continue
            wanted = layer_of(target, layers)
            if wanted is None:
                if top in ("engine", "game"):
                    faults.append(f"{where}: no layer {'/'.join(target.split('/')[:2])} is declared")
                continue
            if wanted not in reach[own]:
                faults.append(f"{where}: {own} does not link {wanted} (it links "
                              f"{', '.join(sorted(reach[own] - {own})) or 'no other layer'})")


def source_files():
    """The C++ files of the tree: git's list (new files included), or a walk outside a checkout."""
    try:
        listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.h", "*.cpp"],
                                cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
        if listed:
            return sorted(set(listed))
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for top in ("engine", "game", "app", "tests", "bench", "tools"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            found += [os.path.relpath(os.path.join(folder, n), ROOT) for n in names if n.endswith((".h", ".cpp"))]
    return sorted(found)


def main():
    faults = []
    order, links = read_layers()
    layers = set(order)
    # A declaration the reader no longer recognises must not pass as a tree without faults.
    for kind in ("engine", "game"):
        if not any(name.startswith(kind + "/") for name in order):
            faults.append(f"{kind}/CMakeLists.txt: no layer declarations found (engine_module / game_library)")
    reach = closures(order, links, faults)
    files = source_files()
    for path in files:
        if os.path.exists(os.path.join(ROOT, path)):
            check_file(path, reach, layers, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include layers: {len(faults)} fault(s); the order is in engine/CMakeLists.txt and "
              "game/CMakeLists.txt", file=sys.stderr)
        return 1
    print(f"include layers: clean ({len(order)} layers, {len(files)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

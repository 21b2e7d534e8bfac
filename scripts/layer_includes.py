#!/usr/bin/env python3
"""Lists what each folder of platform/ includes of the other folders, and holds it against the
libraries of platform/CMakeLists.txt: an include of a folder whose library the includer's
library does not link (directly or through its dependencies) runs up a layer, and so does any
include of the tree above the platform (shown as ../engine and the like).

Run from anywhere: scripts/layer_includes.py. Exits 1 when an include runs up a layer."""

import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PLATFORM = ROOT / "platform"
INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^"]+)"', re.M)
# Any other header of the tree (engine/, shell/, common/ ...) lies above the platform.
ABOVE = re.compile(r'^\s*#\s*include\s+"((?!platform/)[a-z_]+)/[^"]+"', re.M)
LIBRARY = re.compile(r"^dsq_platform_library\((\w+)\s+DIRS\s+([^)]*?)(?:\s+DEPS\s+([^)]*))?\)",
                     re.M | re.S)


def folder_of(relative):
    """The folder of a file below platform/ ("ui/console" for a backend); the headers of
    platform/ itself (types, the ASCII case rule) are "platform"."""
    parent = str(pathlib.PurePosixPath(relative).parent)
    return "platform" if parent == "." else parent


def libraries():
    """The library of each folder and the libraries each one links, from the CMake file."""
    text = (PLATFORM / "CMakeLists.txt").read_text()
    text = re.sub(r"#.*", "", text)
    owner, links = {}, {}
    for name, dirs, deps in LIBRARY.findall(text):
        for folder in dirs.split():
            owner[folder] = name
        links[name] = [d for d in (deps or "").split() if d.startswith("dsq_")]
    return owner, links


def reachable(links, start):
    seen, todo = set(), [start]
    while todo:
        for dep in links.get(todo.pop(), []):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    owner, links = libraries()
    includes = collections.defaultdict(collections.Counter)
    for path in sorted(PLATFORM.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = folder_of(path.relative_to(PLATFORM).as_posix())
        text = path.read_text(errors="replace")
        for target in INCLUDE.findall(text):
            folder = folder_of(target)
            if folder != source:
                includes[source][folder] += 1
        for folder in ABOVE.findall(text):
            includes[source]["../" + folder] += 1

    upward = 0
    print(f"{'folder':12} {'library':16} includes of other folders")
    for source in sorted(set(includes) | set(owner)):
        library = owner.get(source, "-")
        below = reachable(links, library) if source in owner else None
        shown = []
        for folder, count in sorted(includes[source].items()):
            mark = ""
            if folder.startswith("../") or (below is not None and folder in owner and
                                             owner[folder] != library and
                                             owner[folder] not in below):
                mark = " UP"
                upward += count
            shown.append(f"{folder} {count}{mark}")
        print(f"{source:12} {library:16} {', '.join(shown) or '-'}")
    print("(-: headers only, or a module whose names the program resolves)")
    print(f"libraries: {len(links)}; includes that run up a layer: {upward}")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())

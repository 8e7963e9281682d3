#!/usr/bin/env python3
"""Lists the includes between engine folders and checks them against the
layer order of engine/layers.txt, and that the layers above the engine
(game/, devsdk/, app/glintora/) include no system header the engine wraps.

Prints one line per pair of folders that include each other's headers (with
the number of includes and, with --files, every including file), then every
include that runs the wrong way: into a folder on a higher line, into another
folder on the same line, into a folder that layers.txt does not name, or from
the engine into the layers above it (game/, app/, devsdk/). An upward include
that an "allow" line of layers.txt names is listed as allowed; an "allow" line
that no include needs any more is an error too, so the list only shrinks.

Exits 0 when every include points down, 1 otherwise. The build enforces the
same order (each folder's library sees only the folders below it); this
check runs without a build and names the files.

Usage: tools/engine_layers.py [--root DIR] [--files]
"""

import argparse
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"((engine|game|app|devsdk)/[^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# What uses the engine and so must reach wrapped libraries through it.
ENGINE_USERS = ("game", "devsdk", "app/glintora")


def read_layers(path):
    """Returns ({folder: line number}, {(from, to): line}, [wrapped header])
    from layers.txt."""
    level = {}
    allowed = {}
    wrapped = []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        if line[0] == "wrapped":
            wrapped.extend(line[1:])
            continue
        if line[0] == "allow":
            if len(line) != 4 or line[3] not in ("PRIVATE", "PUBLIC"):
                sys.exit(f"{path}:{number}: expected 'allow <from> <to> <PRIVATE|PUBLIC>'")
            allowed[(line[1], line[2])] = number
            continue
        for folder in line:
            if folder in level:
                sys.exit(f"{path}:{number}: {folder} is named twice")
            level[folder] = number
    return level, allowed, wrapped


def sources(folder):
    for path in sorted(folder.rglob("*")):
        if path.suffix in (".h", ".cpp"):
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent,
                        type=pathlib.Path, help="repository root (default: this checkout)")
    parser.add_argument("--files", action="store_true", help="list the including files")
    args = parser.parse_args()

    engine = args.root / "engine"
    level, allowed, wrapped = read_layers(engine / "layers.txt")

    edges = collections.defaultdict(list)  # (from, to) -> ["file:line", ...]
    problems = []
    folders = sorted(p.name for p in engine.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in level:
            problems.append(f"engine/{folder}/ is not in engine/layers.txt")
            continue
        for source in sources(engine / folder):
            relative = source.relative_to(args.root)
            for number, text in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                parts = match.group(1).split("/")
                where = f"{relative}:{number}"
                if parts[0] != "engine":
                    problems.append(f"{where}: the engine includes {match.group(1)}")
                    continue
                target = parts[1] if len(parts) > 2 else ""
                if target != folder:
                    edges[(folder, target)].append(where)

    for user in ENGINE_USERS:
        if not (args.root / user).is_dir():
            continue
        for source in sources(args.root / user):
            relative = source.relative_to(args.root)
            for number, text in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = SYSTEM_INCLUDE.match(text)
                if match and any(match.group(1) == w or (w.endswith("/") and match.group(1).startswith(w))
                                 for w in wrapped):
                    problems.append(f"{relative}:{number}: includes <{match.group(1)}>, "
                                    "which the engine wraps")

    order = {name: (level.get(name, 0), name) for name in set(level) | set(folders)}
    used_allowances = set()
    print("Includes between engine folders (from -> to: count):")
    for (source, target), places in sorted(edges.items(),
                                           key=lambda e: (order[e[0][0]], order.get(e[0][1], (0, "")))):
        if target not in level:
            verdict = "UNKNOWN FOLDER"
        elif level[target] < level[source]:
            verdict = ""
        elif (source, target) in allowed:
            verdict = "upward, allowed until removed"
            used_allowances.add((source, target))
        elif level[target] == level[source]:
            verdict = "SAME LAYER"
        else:
            verdict = "UPWARD"
        print(f"  {source:>13} -> {target:<13} {len(places):3}  {verdict}".rstrip())
        if args.files or verdict.isupper():
            for place in places:
                print(f"{'':20}{place}")
        if verdict.isupper():
            problems.extend(f"{place}: {source} includes {target} ({verdict.lower()})"
                            for place in places)

    for (source, target), number in sorted(allowed.items(), key=lambda a: a[1]):
        if (source, target) not in used_allowances:
            problems.append(f"engine/layers.txt:{number}: 'allow {source} {target}' "
                            "is no longer needed; remove it")

    if problems:
        print(f"\n{len(problems)} wrong-way include(s) or stale layer entries:")
        for problem in problems:
            print(f"  {problem}")
        return 1
    allowances = len(used_allowances)
    print(f"\nEvery include points down" +
          (f" ({allowances} upward pair(s) still allowed by engine/layers.txt)." if allowances else "."))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Extracts the vector icons the game uses from the icon source package into
content/Icons/FluentEmojiFlat.json (with the licence beside it).

The icons used are every "Icons/FluentEmojiFlat:NAME" reference in content/
plus every icon the level generator's theme catalogue names (so a level file
edited by hand can use any of them). Output is sorted and byte-stable: rerun
it after changing content or the catalogue, and commit the result.

    tools/icons/fetch.sh && python3 tools/icons/extract_icons.py
"""

import json
import pathlib
import re
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SOURCE = HERE / "node_modules/@iconify-json/fluent-emoji-flat"
SET = "FluentEmojiFlat"
OUT = ROOT / "content/Icons" / (SET + ".json")
LICENCE = ROOT / "content/Icons" / ("LICENSE-" + SET + ".txt")
CATALOGUE = ROOT / "tools/levelgen/themes.json"
REF = re.compile(r'"Icons/' + SET + r':([a-z0-9-]+)"')


def used_names():
    names = set()
    for f in (ROOT / "content").rglob("*.json"):
        if f == OUT:
            continue
        names.update(REF.findall(f.read_text(encoding="utf-8")))
    if CATALOGUE.exists():
        cat = json.loads(CATALOGUE.read_text(encoding="utf-8"))
        for theme in cat["themes"].values():
            for group in ("objects", "scenery"):
                names.update(theme.get(group, []))
    return names


def main():
    if not (SOURCE / "icons.json").exists():
        sys.exit("extract_icons: run tools/icons/fetch.sh first (needs npm)")
    src = json.loads((SOURCE / "icons.json").read_text(encoding="utf-8"))
    aliases = src.get("aliases", {})
    icons = {}
    missing = []
    for name in sorted(used_names()):
        real = name
        while real not in src["icons"] and real in aliases:
            real = aliases[real]["parent"]
        if real not in src["icons"]:
            missing.append(name)
            continue
        icon = dict(src["icons"][real])
        icons[name] = {k: icon[k] for k in ("body", "left", "top", "width", "height") if k in icon}
    if missing:
        sys.exit("extract_icons: the icon set has no icon " + ", ".join(missing))
    out = {
        "prefix": src["prefix"],
        "info": {"name": "Fluent Emoji Flat", "license": "MIT",
                 "source": "@iconify-json/fluent-emoji-flat 1.2.6",
                 "licenseFile": "Icons/LICENSE-" + SET + ".txt"},
        "width": src.get("width", 16),
        "height": src.get("height", 16),
        "icons": icons,
    }
    OUT.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(out, ensure_ascii=False, indent=0, sort_keys=False)
    # One icon a line: diffs stay readable.
    text = "{\n" + ",\n".join(
        json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False, separators=(",", ":"))
        for k, v in out.items() if k != "icons") + ',\n"icons": {\n' + ",\n".join(
        json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False, separators=(",", ":"))
        for k, v in icons.items()) + "\n}}\n"
    OUT.write_text(text, encoding="utf-8")
    shutil.copyfile(HERE / ("LICENSE-" + SET + ".txt"), LICENCE)
    print(f"extract_icons: {len(icons)} icons -> {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()

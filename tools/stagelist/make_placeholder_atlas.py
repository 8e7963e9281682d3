#!/usr/bin/env python3
"""Writes into content/Atlas/StageList.json a placeholder thumbnail for every
brain-teaser level ("St{N}.1", with its disabled look "St{N}.2", the same
tile in grey), plus the lock and advert marks. The find-items and special
levels' tiles ("{N}.*", "A{N}.*") are cut from the real pictures by
`glintora_levelcheck --thumbs`; this script keeps them as they are.

The tiles are soft gradients in a hue per picture, so neighbouring levels
differ; real brain-teaser thumbnails replace them when those levels exist.

    tools/stagelist/make_placeholder_atlas.py [REPO]
"""
import colorsys
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
SIZE = [280, 280]


def pictures(table):
    """The Level column (second number) of each row of a compiled-in table."""
    text = (ROOT / "game/core" / table).read_text(encoding="utf-8")
    rows = re.findall(r"^\s*\{\s*[\d.]+\s*,\s*([\d.]+)\s*,", text, re.M)
    return sorted({float(n) for n in rows})


def number(n):
    return str(int(n)) if n == int(n) else repr(n)


def hexcolour(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def tiles(prefix, numbers, base_hue):
    out = {}
    for i, n in enumerate(numbers):
        hue = base_hue + i * 0.137
        tile = {"kind": "Shape", "shape": "RoundedRect", "cornerRadius": 36, "size": SIZE}
        out[f"{prefix}{number(n)}.1"] = dict(tile, color=hexcolour(hue, 0.35, 1.0),
                                             color2=hexcolour(hue, 0.65, 0.88))
        out[f"{prefix}{number(n)}.2"] = dict(tile, color="#D6D2CC", color2="#A9A49C")
    return out


def main():
    target = ROOT / "content/Atlas/StageList.json"
    ours = tiles("St", pictures("StrengthenConfig.cpp"), 0.55)
    ours["Lock"] = {"kind": "Emoji", "emoji": "🔒", "size": [120, 120]}
    ours["Ad"] = {"kind": "Emoji", "emoji": "🎬", "size": [80, 80]}
    kept = json.loads(target.read_text(encoding="utf-8"))["sprites"] if target.exists() else {}
    sprites = dict(ours)
    sprites.update({k: v for k, v in kept.items() if k not in ours})
    lines = ",\n".join(f"    {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}"
                       for k, v in sprites.items())
    target.write_text('{\n  "sprites": {\n' + lines + "\n  }\n}\n", encoding="utf-8")
    print(f"{target}: {len(sprites)} sprites")


if __name__ == "__main__":
    main()

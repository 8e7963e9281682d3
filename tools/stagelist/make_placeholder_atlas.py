#!/usr/bin/env python3
"""Writes into content/Atlas/StageList.json the stage list's lock and advert
marks. Every level's tiles ("{N}.*", "A{N}.*" and the brain teasers'
"St{N}.*") are cut from the real pictures by `glintora_levelcheck --thumbs`;
this script keeps them as they are.

    tools/stagelist/make_placeholder_atlas.py [REPO]
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])


def main():
    target = ROOT / "content/Atlas/StageList.json"
    ours = {
        "Lock": {"kind": "Emoji", "emoji": "\U0001F512", "size": [120, 120]},
        "Ad": {"kind": "Emoji", "emoji": "\U0001F3AC", "size": [80, 80]},
    }
    kept = json.loads(target.read_text(encoding="utf-8"))["sprites"] if target.exists() else {}
    sprites = dict(ours)
    sprites.update({k: v for k, v in kept.items() if k not in ours})
    lines = ",\n".join(f"    {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}"
                       for k, v in sprites.items())
    target.write_text('{\n  "sprites": {\n' + lines + "\n  }\n}\n", encoding="utf-8")
    print(f"{target}: {len(sprites)} sprites")


if __name__ == "__main__":
    main()

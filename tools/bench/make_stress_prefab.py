#!/usr/bin/env python3
"""Writes content/Prefabs/Bench/Stress.json: a canvas as heavy as the
heaviest level screen at 1080 x 1920 (a gradient background, about 200
images of emoji, shapes and translucent panels, some rotated, part of them
under a faded canvas group, a scroll view whose mask clips a strip of icons,
40 labels in several languages). The frame benchmarks load it; rerun this after changing it:

    python3 tools/bench/make_stress_prefab.py content/Prefabs/Bench/Stress.json
"""
import json
import sys

EMOJI = ["🍎", "🔑", "🎁", "⭐", "🐱", "🌵", "⚽", "🎩", "📚", "🕯️", "🦆", "🍄"]
SHAPES = ["RoundedRect", "Circle", "Star", "Heart", "Triangle", "Ring"]
WORDS = [("Level", 1), ("开始游戏", 0), ("開始遊戲", 2), ("Tìm", 3), ("Найдите", 1),
         ("¡Encuentra", 4), ("다음", 5), ("Temukan", 6), ("Finde", 7), ("ค้นหาไอเทม", 8),
         ("アイテム", 9), ("Trouvez", 10), ("Hints 🎁 ⭐", 1)]


def colour(r, g, b, a=1.0):
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


def rect(x, y, w, h, rotation=0):
    """Top-left (x, y) in screen pixels, y down, to a centred design rect."""
    r = {"size": [w, h], "position": [round(x + w / 2 - 540, 2), round(960 - (y + h / 2), 2)]}
    if rotation:
        r["rotation"] = rotation
    return r


def picture_item(i):
    x = 40 + (i * 97) % 960
    y = 120 + (i * 131) % 1400
    size = 60 + (i * 37) % 80
    if i % 3 == 0:
        sprite = {"emoji": EMOJI[i % 12], "size": [size, size]}
    elif i % 3 == 1:
        sprite = {"shape": SHAPES[i % 6], "cornerRadius": 12,
                  "color": colour(0.3 + 0.1 * (i % 7), 0.5, 0.8), "size": [size, size]}
    else:
        sprite = {"kind": "Panel", "color": colour(0.9, 0.4 + 0.05 * (i % 9), 0.3, 0.9),
                  "size": [size, size]}
    rotation = (i * 7) % 90 if i % 10 == 0 else 0
    return {"name": f"item{i}", "rect": rect(x, y, size, size, rotation),
            "components": [{"type": "Image", "sprite": sprite, "raycastTarget": False}]}


def main(path):
    picture = [picture_item(i) for i in range(180) if i % 5]
    faded = [picture_item(i) for i in range(180) if i % 5 == 0]
    strip = []
    for i in range(20):
        if i % 2:
            sprite = {"emoji": EMOJI[i % 12], "size": [100, 100]}
        else:
            sprite = {"shape": "RoundedRect", "cornerRadius": 16, "color": colour(1, 1, 1, 0.9),
                      "size": [100, 100]}
        strip.append({"name": f"icon{i}", "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5],
                                                   "size": [100, 100], "position": [20 + i * 110, 0]},
                      "components": [{"type": "Image", "sprite": sprite}]})
    labels = []
    for i in range(40):
        word, language = WORDS[i % len(WORDS)]
        text = f"Level {i + 1}" if i % 2 == 0 else word
        labels.append({"name": f"label{i}",
                       "rect": rect(20 + (i % 3) * 350, 40 + (i // 3) * 110, 300, 60),
                       "components": [{"type": "Text", "text": text, "language": language,
                                       "fontSize": 28 + (i % 4) * 6, "alignment": "MiddleCenter",
                                       "color": colour(0.1, 0.1, 0.2), "raycastTarget": False}]})
    prefab = {
        "name": "Stress",
        "components": [{"type": "Canvas"},
                       {"type": "CanvasScaler", "referenceResolution": [1080, 1920],
                        "matchWidthOrHeight": 0}],
        "children": [
            {"name": "Background", "rect": {"stretch": True},
             "components": [{"type": "Image", "raycastTarget": False,
                             "sprite": {"kind": "Panel", "color": colour(0.95, 0.9, 0.8),
                                        "color2": colour(0.7, 0.8, 0.95), "size": [1080, 1920]}}]},
            {"name": "Picture", "rect": {"stretch": True}, "children": picture},
            {"name": "Faded", "rect": {"stretch": True},
             "components": [{"type": "CanvasGroup", "alpha": 0.8}], "children": faded},
            # A horizontal scroll view: its viewport's mask clips the strip of
            # icons wider than the screen.
            {"name": "Strip", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [1080, 300],
                                       "position": [0, 60]},
             "components": [{"type": "ScrollRect", "content": "Strip/Viewport/Content",
                             "viewport": "Strip/Viewport", "horizontal": True,
                             "vertical": False, "movementType": "Elastic"}],
             "children": [{"name": "Viewport", "rect": {"stretch": True},
                           "components": [{"type": "RectMask2D"}],
                           "children": [{"name": "Content",
                                         "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5],
                                                  "size": [2220, 300]},
                                         "children": strip}]}]},
            {"name": "Labels", "rect": {"stretch": True}, "children": labels},
        ],
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(prefab, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/Prefabs/Bench/Stress.json")

#!/usr/bin/env python3
"""Writes find-items level screens: one themed picture per picture number,
deterministic from its seed (the same arguments give the same bytes).

A picture is layered: a background scene drawn from engine shapes and
gradients (walls, window, shelves, counter, floor; or sky, hills, fence,
grass), set pieces from the theme's scenery icons, clutter icons sitting on
the scene's surfaces at varied sizes, turns and depth tints, and the
findable objects placed among them. Each findable object is drawn once in
the picture (its art, at its depth) and has a tap area on top of the
picture ("mask/BG/trsItemInFindGrid", child i) paired with strip entry i
("SrollRectFindItems/Viewport/trsFindItemsGrid", child i) showing the same
icon. No clutter object uses a findable object's icon.

    python3 tools/levelgen/levelgen.py --picture 1 --theme kitchen --count 10 \
        --out content/Prefabs/FindItemsSamples
    python3 tools/icons/extract_icons.py   # when new icons are used

The output is an ordinary prefab (docs/content-format.md): a person can open
it and move an object by hand. tools/levelcheck checks it.
"""

import argparse
import json
import math
import pathlib
import random
import re

HERE = pathlib.Path(__file__).resolve().parent
ICONS = "Icons/FluentEmojiFlat:"

# The screen: the HUD's two bars cover the design screen above y 720 and
# below y -720 (centre origin, y up); between them the strip sits at the
# bottom (-720..-520) and the picture's viewport above it (-520..720).
SCREEN_W, SCREEN_H = 1080, 1920
PIC_W, PIC_H = 1080, 1240
PIC_Y = 100  # viewport centre above the screen centre
STRIP_H, STRIP_Y = 200, -620
ENTRY = 190  # strip slot width
MIN_FIND = 64  # findable objects' smallest side at scale 1 (the checker wants 40)
MIN_CONTRAST = 95  # estimated colour distance to what lies under (the checker wants 60)


def r1(v):
    return round(v, 1)


def hexc(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in c[:3]) + (
        "%02X" % int(round(c[3] * 255)) if len(c) > 3 and c[3] < 1 else "")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


_ICON_COLOURS = {}


def icon_colour(icon):
    """A rough average colour of an icon: its fill colours weighted by the
    length of the paths they fill (the checker measures the real pixels)."""
    if not _ICON_COLOURS:
        icons = json.loads((HERE.parent.parent / "content/Icons/FluentEmojiFlat.json")
                           .read_text(encoding="utf-8"))["icons"]
        for name, data in icons.items():
            total, acc = 0.0, [0.0, 0.0, 0.0]
            for m in re.finditer(r'fill="#([0-9a-fA-F]{3,6})"([^>]*?)(?:d="([^"]*)")?', data["body"]):
                h = m.group(1)
                if len(h) == 3:
                    h = "".join(c * 2 for c in h)
                if len(h) != 6:
                    continue
                w = len(m.group(3) or "") + 20
                c = rgb(h)
                for i in range(3):
                    acc[i] += c[i] * w
                total += w
            _ICON_COLOURS[name] = tuple(a / total for a in acc) if total else (128, 128, 128)
    return _ICON_COLOURS[icon]


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


class Picture:
    """The picture's objects in draw order, as prefab entries."""

    def __init__(self, rng):
        self.rng = rng
        self.layers = []  # prefab objects (background, clutter, art)
        self.placed = []  # (x, y, w, h, kind) of icons, for overlap checks
        self.n = 0

    def name(self, base):
        self.n += 1
        return "%s%d" % (base, self.n)

    def shape(self, base, x, y, w, h, shape="Rect", color="#FFFFFF", color2=None, rot=0, radius=0,
              outline=0, alpha=1.0):
        sprite = {"shape": shape, "color": color}
        if color2:
            sprite["color2"] = color2
        if radius:
            sprite["cornerRadius"] = radius
        if outline:
            sprite["outline"] = outline
        sprite["size"] = [max(4, int(w)), max(4, int(h))]
        img = {"type": "Image", "raycastTarget": False, "sprite": sprite}
        if alpha < 1:
            img["color"] = [1, 1, 1, round(alpha, 3)]
        rect = {"size": [r1(w), r1(h)], "position": [r1(x), r1(y)]}
        if rot:
            rect["rotation"] = r1(rot)
        self.layers.append({"name": self.name(base), "rect": rect, "components": [img]})

    def under(self, x, y):
        """The colour of the topmost scenery shape at (x, y), as the checker
        reads it (a gradient's two colours averaged)."""
        for e in reversed(self.layers):
            img = e["components"][0]
            sprite = img.get("sprite")
            if not isinstance(sprite, dict):
                continue
            if isinstance(img.get("color"), list) and img["color"][3] <= 0.05:
                continue
            (w, h), (px, py) = e["rect"]["size"], e["rect"]["position"]
            a = -math.radians(e["rect"].get("rotation", 0))
            lx = (x - px) * math.cos(a) - (y - py) * math.sin(a)
            ly = (x - px) * math.sin(a) + (y - py) * math.cos(a)
            if abs(lx) <= w / 2 and abs(ly) <= h / 2:
                c = rgb(sprite["color"])
                return mix(c, rgb(sprite["color2"]), 0.5) if "color2" in sprite else c
        return None

    def icon(self, icon, x, y, size, rot=0, tint=None, base="obj", kind="clutter"):
        img = {"type": "Image", "raycastTarget": False, "sprite": ICONS + icon}
        if tint:
            img["color"] = [round(t, 3) for t in tint]
        rect = {"size": [r1(size), r1(size)], "position": [r1(x), r1(y)]}
        if rot:
            rect["rotation"] = r1(rot)
        entry = {"name": "%s_%s_%d" % (base, icon, self.n + 1), "rect": rect, "components": [img]}
        self.n += 1
        self.layers.append(entry)
        self.placed.append((x, y, size, size, kind, len(self.layers) - 1))
        return entry


# ---- scenes -------------------------------------------------------------

def surface_row(pic, pool, x0, x1, base_y, sizes, tint=None, rot=6, gap=(-0.25, 0.15)):
    """Icons standing side by side on a shelf line from x0 to x1."""
    rng = pic.rng
    x = x0 + rng.uniform(0, 20)
    while True:
        s = rng.uniform(*sizes)
        if x + s > x1:
            break
        icon = rng.choice(pool)
        pic.icon(icon, x + s / 2, base_y + s / 2 - s * 0.06, s, rng.uniform(-rot, rot), tint)
        x += s * (1 + rng.uniform(*gap))


def scatter(pic, pool, box, count, sizes, tint=None, rot=25, base="obj", avoid=()):
    """Icons lying about in a box (x0, y0, x1, y1), back (top) to front,
    outside the ellipses `avoid` (cx, cy, rx, ry)."""
    rng = pic.rng
    items = []
    tries = 0
    while len(items) < count and tries < count * 20:
        tries += 1
        s = rng.uniform(*sizes)
        x = rng.uniform(box[0] + s / 2, box[2] - s / 2)
        y = rng.uniform(box[1] + s / 2, box[3] - s / 2)
        if any(((x - cx) / (rx + s / 2)) ** 2 + ((y - cy) / (ry + s / 2)) ** 2 < 1
               for cx, cy, rx, ry in avoid):
            continue
        items.append((y, x, s))
    for y, x, s in sorted(items, reverse=True):
        pic.icon(rng.choice(pool), x, y, s, rng.uniform(-rot, rot), tint, base)


def kitchen(pic, clutter, scenery):
    rng = pic.rng
    W, H = PIC_W / 2, PIC_H / 2
    wall = rng.choice([("#F7E9CC", "#EBD2A2"), ("#E8F0E0", "#CFDDBF"), ("#F4E0D8", "#E2BFB0")])
    pic.shape("wall", 0, 0, PIC_W, PIC_H, color=wall[0], color2=wall[1])
    # Backsplash tiles behind the counter.
    tile = rng.choice(["#FFFFFF", "#DCEEF7", "#F9F3E3"])
    for row in range(5):
        for col in range(14):
            pic.shape("tile", -W + 40 + col * 77, -80 + row * 56, 72, 50, "RoundedRect", tile,
                      radius=6, alpha=0.55)
    # Window with curtains, upper left.
    wx, wy = -250, 430
    pic.shape("windowFrame", wx, wy, 430, 340, "RoundedRect", "#FFFFFF", radius=18)
    pic.shape("sky", wx, wy, 390, 300, "Rect", "#7CC8F8", "#DDF2FF")
    pic.shape("sun", wx + 110, wy + 80, 80, 80, "Circle", "#FFE36B", "#FFC93B")
    for cx in (-60, 30, 90):
        pic.shape("cloud", wx + cx - 60, wy - 40 + cx * 0.2, 110, 46, "Circle", "#FFFFFF", alpha=0.9)
    pic.shape("hill", wx, wy - 150, 480, 140, "Circle", "#8FD16A", "#5DAA45")
    pic.shape("bar", wx, wy, 10, 300, "Rect", "#FFFFFF")
    pic.shape("bar", wx, wy, 390, 10, "Rect", "#FFFFFF")
    curtain = rng.choice([("#E85A5A", "#B83A3A"), ("#5A8CE8", "#3A5AB8"), ("#F0B43C", "#C88A1E")])
    for side in (-1, 1):
        pic.shape("curtain", wx + side * 225, wy + 10, 90, 380, "RoundedRect", curtain[0],
                  curtain[1], radius=30)
    pic.shape("sill", wx, wy - 185, 470, 26, "RoundedRect", "#FFFFFF", "#D8D8D8", radius=8)
    # Wall shelves, right.
    shelves = [(260, 520), (260, 330)]
    wood = rng.choice([("#C98B52", "#9A6030"), ("#B77A48", "#85532C"), ("#D9A066", "#A7703E")])
    for sx, sy in shelves:
        pic.shape("shelf", sx, sy, 480, 26, "RoundedRect", wood[0], wood[1], radius=6)
        for bx in (-180, 180):
            pic.shape("bracket", sx + bx, sy - 30, 30, 40, "Triangle", wood[1], rot=180)
    # A spice shelf over the backsplash.
    pic.shape("spiceShelf", 60, 40, 560, 18, "RoundedRect", wood[0], wood[1], radius=5)
    # Counter and cabinets.
    top = -170
    pic.shape("counter", 0, top, PIC_W + 20, 44, "RoundedRect", "#8E9AA6", "#66727E", radius=10)
    cab = (wood[0], wood[1])
    opened = rng.sample(range(4), 2)
    inside = []
    for k, dx in enumerate((-400, -135, 135, 400)):
        if k in opened:
            pic.shape("cabinetInside", dx, top - 180, 250, 300, "Rect", "#6B4A32", "#4A3020")
            for iy in (top - 170, top - 310):
                pic.shape("innerShelf", dx, iy, 240, 14, "Rect", wood[1])
                inside.append((dx - 115, dx + 115, iy + 7))
        else:
            pic.shape("door", dx, top - 180, 250, 300, "RoundedRect", cab[0], cab[1], radius=14)
            pic.shape("panel", dx, top - 180, 200, 240, "RoundedRect", cab[1], cab[0], radius=10,
                      alpha=0.5)
            pic.shape("knob", dx + (95 if dx < 0 else -95), top - 130, 22, 22, "Circle", "#E8D9A8",
                      "#B09A60")
    # Floor.
    floor_y = top - 340
    pic.shape("floor", 0, (floor_y - H) / 2, PIC_W, floor_y + H, "Rect", "#B9A48A", "#8C7458")
    for row in range(3):
        for col in range(9):
            if (row + col) % 2 == 0:
                pic.shape("floorTile", -W + 60 + col * 120, floor_y - 50 - row * 90, 120, 90,
                          "Rect", "#FFFFFF", alpha=0.12)
    # Scenery: a plant on the counter's end, a basket and bucket on the floor.
    pic.icon(rng.choice(["potted-plant", "amphora"]), 470, top + 110, 170, 0, None, "set", "scenery")
    pic.icon(rng.choice(["framed-picture", "mantelpiece-clock"]), -445, 130, 130, 0, None, "set",
             "scenery")
    for x in (-380, 330):
        pic.icon(rng.choice(["basket", "bucket", "broom"]), x, floor_y - 80, 150,
                 rng.uniform(-6, 6), None, "set", "scenery")
    # Surfaces: where things stand (x0, x1, baseline, size range, tint).
    back = (0.86, 0.84, 0.88, 1)
    dark = (0.62, 0.58, 0.62, 1)
    surfaces = [
        (30, 500, 533, (50, 80), None),
        (30, 500, 343, (50, 82), None),
        (wx - 230, wx + 230, wy - 172, (42, 66), None),
        (-W + 10, W - 200, top + 22, (60, 96), back),
        (-W + 20, W - 120, top + 22 - 8, (70, 110), None),
        (-200, 320, 49, (40, 58), None),
    ] + [(x0, x1, y, (44, 66), dark) for x0, x1, y in inside]
    for x0, x1, y, sizes, tint in surfaces:
        surface_row(pic, clutter, x0, x1, y, sizes, tint)
    # Things on the floor.
    scatter(pic, clutter, (-W + 40, -H + 20, W - 40, floor_y - 10), 22, (56, 96), None, 35)
    return surfaces, (-W + 40, -H + 20, W - 40, floor_y - 10)


def garden(pic, clutter, scenery):
    rng = pic.rng
    W, H = PIC_W / 2, PIC_H / 2
    sky = rng.choice([("#6EC6FF", "#D6F0FF"), ("#FFB38A", "#FFE6C9"), ("#8FB8FF", "#E3EEFF")])
    pic.shape("sky", 0, 0, PIC_W, PIC_H, color=sky[0], color2=sky[1])
    pic.shape("sun", rng.uniform(-400, 400), 560, 150, 150, "Circle", "#FFF2A8", "#FFD23F")
    for _ in range(5):
        cx, cy = rng.uniform(-480, 480), rng.uniform(420, 640)
        for k in range(3):
            pic.shape("cloud", cx + (k - 1) * 55, cy + (k % 2) * 18, 120, 64, "Circle", "#FFFFFF",
                      alpha=0.85)
    horizon = 220
    for i, (col, col2) in enumerate([("#9CCB7A", "#7DB35E"), ("#86BF62", "#62A347")]):
        for k in range(4):
            pic.shape("hill", -W + k * 360 + i * 180 + rng.uniform(-40, 40),
                      horizon + 10 - i * 40, 520, 260 - i * 60, "Circle", col, col2)
    # The house and trees at the back.
    pic.icon(rng.choice(["house", "hut"]), rng.uniform(-70, 70), horizon + 90, 230, 0,
             (0.9, 0.9, 0.95, 1), "set", "scenery")
    for x in (-440, -290, 290, 440):
        pic.icon(rng.choice(["deciduous-tree", "evergreen-tree"]), x + rng.uniform(-15, 15),
                 horizon + 110, rng.uniform(190, 240), 0, (0.85, 0.9, 0.85, 1), "set", "scenery")
    # Lawn.
    pic.shape("lawn", 0, (horizon - H) / 2, PIC_W, horizon + H, "Rect", "#7CC35A", "#3F8E32")
    # Fence across the lawn's back.
    fy = horizon - 40
    pic.shape("rail", 0, fy + 30, PIC_W, 16, "Rect", "#FFFFFF", "#DDDDDD")
    pic.shape("rail", 0, fy - 20, PIC_W, 16, "Rect", "#FFFFFF", "#DDDDDD")
    for k in range(19):
        pic.shape("picket", -W + 30 + k * 58, fy, 34, 120, "RoundedRect", "#FFFFFF", "#E2E2E2",
                  radius=14)
    # Path, pond and flower beds.
    pic.shape("path", 120, -330, 260, 760, "RoundedRect", "#E3C99A", "#C9A86E", rot=-12, radius=120)
    pic.shape("pond", -300, -200, 400, 190, "Circle", "#5EC4F0", "#2F8FC8")
    pic.shape("pondEdge", -300, -200, 420, 206, "Ring", "#8C8C8C", outline=10)
    beds = [(-330, 40, 400, 110), (330, -40, 360, 110), (-260, -520, 440, 120), (360, -500, 330, 120)]
    for bx, by, bw, bh in beds:
        pic.shape("bed", bx, by, bw, bh, "Circle", "#8A5A3A", "#5E3B24")
    # Grass tufts for texture.
    for _ in range(40):
        pic.shape("tuft", rng.uniform(-W, W), rng.uniform(-H, horizon - 80), 40, 24, "Triangle",
                  "#5FAF45", alpha=0.6)
    # Depth bands: far things small and hazed, near things large.
    far = (0.8, 0.86, 0.9, 1)
    surfaces = [
        (-W + 20, W - 20, fy - 60, (46, 64), far),
    ]
    for x0, x1, y, sizes, tint in surfaces:
        surface_row(pic, clutter, x0, x1, y, sizes, tint, 10, (0.1, 0.8))
    for bx, by, bw, bh in beds:
        surface_row(pic, clutter, bx - bw / 2 + 20, bx + bw / 2 - 20, by - 10, (56, 84), None, 10,
                    (-0.1, 0.3))
    lawn = (-W + 30, -H + 20, W - 30, fy - 90)
    pond = (-300, -200, 230, 115)  # keep the water clear
    scatter(pic, clutter, (-W + 30, -100, W - 30, fy - 90), 30, (48, 72), None, 30, avoid=[pond])
    scatter(pic, clutter, (-W + 30, -H + 20, W - 30, -100), 32, (64, 104), None, 30, avoid=[pond])
    return surfaces, lawn


SCENES = {"kitchen": kitchen, "garden": garden}


# ---- findable objects -----------------------------------------------------

def overlap(a, b):
    ax, ay, aw, ah = a[:4]
    bx, by, bw, bh = b[:4]
    w = min(ax + aw / 2, bx + bw / 2) - max(ax - aw / 2, bx - bw / 2)
    h = min(ay + ah / 2, by + bh / 2) - max(ay - ah / 2, by - bh / 2)
    return max(0, w) * max(0, h)


def place_findables(pic, findables):
    """Turns clutter entries into findable art: the chosen clutter slots get
    the findable icons (so the objects sit on the same surfaces), at least
    MIN_FIND across, with what is drawn above them thinned out so that at
    least 70 % of each stays in view."""
    rng = pic.rng
    slots = [p for p in pic.placed if p[4] == "clutter"]
    rng.shuffle(slots)
    chosen = []
    for icon in findables:
        for p in slots:
            x, y, s = p[0], p[1], max(p[2], MIN_FIND)
            if p[5] in [c[3] for c in chosen]:
                continue
            if any(math.hypot(x - c[0], y - c[1]) < 170 for c in chosen):
                continue  # spread the objects over the picture
            if abs(x) > PIC_W / 2 - s / 2 - 4 or abs(y) > PIC_H / 2 - s / 2 - 4:
                continue
            under = pic.under(x, y)
            if under is not None and distance(icon_colour(icon), under) < MIN_CONTRAST:
                continue  # it would melt into what lies under it
            chosen.append((x, y, s, p[5]))
            break
        else:
            raise SystemExit("levelgen: no fair place left for '%s'" % icon)
    arts = []
    for icon, (x, y, s, idx) in zip(findables, chosen):
        entry = pic.layers[idx]
        entry["name"] = "art_%s" % icon
        entry["rect"]["size"] = [r1(s), r1(s)]
        entry["components"][0]["sprite"] = ICONS + icon
        entry["components"][0].pop("color", None)  # findable art is never darkened
        rot = entry["rect"].get("rotation", 0)
        entry["rect"]["rotation"] = r1(max(-20, min(20, rot)))
        if not entry["rect"]["rotation"]:
            del entry["rect"]["rotation"]
        arts.append((icon, x, y, s, entry["rect"].get("rotation", 0), idx))
    # Whatever is drawn above a findable object and hides too much of it goes.
    drop = set()
    for icon, x, y, s, rot, idx in arts:
        for p in pic.placed:
            if p[5] > idx and p[4] == "clutter" and overlap((x, y, s, s), p) > 0.12 * s * s:
                drop.add(p[5])
    for other in arts:
        drop.discard(other[5])
    pic.layers = [e for i, e in enumerate(pic.layers) if i not in drop]
    return arts


def strip_width(n):
    return max(SCREEN_W, n * ENTRY + 40)


def item_json(i, icon, x, y, s, rot):
    rect = {"size": [r1(s), r1(s)], "position": [r1(x), r1(y)]}
    if rot:
        rect["rotation"] = rot
    return {
        "name": "item%d" % i, "rect": rect,
        "components": [{"type": "Image", "color": [1, 1, 1, 0]},
                       {"type": "Button", "transition": "None"},
                       {"type": "ItemInFind"}],
        "children": [{
            "name": "imgIcon", "rect": {"size": [r1(s), r1(s)]},
            "components": [{"type": "Image", "raycastTarget": False, "sprite": ICONS + icon}],
            "children": [{
                "name": "imgCircle", "rect": {"size": [r1(s * 1.5), r1(s * 1.5)]},
                "components": [{"type": "Image", "raycastTarget": False,
                                "sprite": {"shape": "Ring", "outline": 10, "color": "#FFFFFF",
                                           "size": [128, 128]}},
                               {"type": "Animator", "controller": "Animations/FoundCircle"}]}]}]}


def entry_json(i, icon, n):
    x = 20 + ENTRY / 2 + i * ENTRY - strip_width(n) / 2
    return {
        "name": "find%d" % i, "rect": {"size": [ENTRY - 20, ENTRY - 20], "position": [r1(x), 0]},
        "components": [{"type": "Image", "raycastTarget": False,
                        "sprite": {"shape": "RoundedRect", "cornerRadius": 28, "color": "#FFFFFF",
                                   "color2": "#E6EEF5", "size": [170, 170]}},
                       {"type": "ItemNeedFound"}],
        "children": [
            {"name": "imgIcon", "rect": {"size": [128, 128]},
             "components": [{"type": "Image", "raycastTarget": False, "sprite": ICONS + icon}]},
            {"name": "imgFound", "rect": {"size": [76, 76], "position": [52, -52]},
             "components": [{"type": "Image", "raycastTarget": False,
                             "sprite": {"shape": "Check", "color": "#21B94E", "size": [96, 96]}}]}]}


def level(picture, theme_name, count, seed, sample):
    cat = json.loads((HERE / "themes.json").read_text(encoding="utf-8"))["themes"]
    theme = cat[theme_name]
    groups = json.loads((HERE / "themes.json").read_text(encoding="utf-8"))["lookalikes"]
    group_of = {n: tuple(g) for g in groups for n in g}
    rng = random.Random("%s:%d:%d" % (theme_name, picture, seed))
    pool = list(theme["objects"])
    rng.shuffle(pool)
    # Findable objects one per look-alike group; clutter leaves out every
    # look-alike of them, so the player never meets a near copy.
    findables, taken = [], set()
    for icon in pool:
        if len(findables) == count:
            break
        g = group_of.get(icon, (icon,))
        if g in taken:
            continue
        findables.append(icon)
        taken.add(g)
    hidden = {n for g in taken for n in g}
    clutter = [icon for icon in pool if icon not in hidden]
    assert not set(findables) & set(theme["scenery"]), "a set piece would copy a findable object"

    pic = Picture(rng)
    SCENES[theme_name](pic, clutter, theme["scenery"])
    arts = place_findables(pic, findables)
    n = len(arts)
    clutter_count = sum(1 for e in pic.layers if e["name"].startswith("obj_"))
    items = [item_json(i, a[0], a[1], a[2], a[3], a[4]) for i, a in enumerate(arts)]
    entries = [entry_json(i, a[0], n) for i, a in enumerate(arts)]
    name = "UIFindItemsLevel%d" % picture
    strip_w = strip_width(n)
    note = ("SAMPLE picture written by tools/levelgen (theme %s, seed %d); not final content"
            % (theme_name, seed)) if sample else None
    root = {
        "name": name, "rect": {"stretch": True},
        "components": [{"type": "UIFindItemsLevel"}],
        "children": [{
            # The margins around the HUD's bars show this, not the scene behind.
            "name": "imgBackdrop", "rect": {"stretch": True},
            "components": [{"type": "Image", "color": "#26303E", "raycastTarget": False}]}, {
            "name": "Content", "rect": {"stretch": True}, "components": [{"type": "FindItemsContent"}],
            "children": [
                {"name": "mask", "rect": {"size": [PIC_W, PIC_H], "position": [0, PIC_Y]},
                 "components": [{"type": "Image", "color": "#1E2630"}, {"type": "RectMask2D"},
                                {"type": "ScrollRect", "content": "Content/mask/BG",
                                 "movementType": "Clamped", "inertia": True},
                                {"type": "ItemDrags", "isNomove": True}],
                 "children": [{
                     "name": "BG", "rect": {"size": [PIC_W, PIC_H]},
                     "children": pic.layers + [
                         {"name": "trsItemInFindGrid", "rect": {"stretch": True},
                          "children": items}]}]},
                {"name": "SrollRectFindItems",
                 "rect": {"size": [SCREEN_W, STRIP_H], "position": [0, STRIP_Y]},
                 "components": [{"type": "Image", "sprite": {
                     "shape": "Rect", "color": "#3B4A5E", "color2": "#26303E", "size": [64, 64]}},
                     {"type": "ScrollRect", "content": "Content/SrollRectFindItems/Viewport/trsFindItemsGrid",
                      "horizontal": True, "vertical": False, "movementType": "Elastic"}],
                 "children": [{
                     "name": "Viewport", "rect": {"stretch": True},
                     "components": [{"type": "RectMask2D"}],
                     "children": [{"name": "trsFindItemsGrid",
                                   "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5],
                                            "size": [strip_w, STRIP_H]},
                                   "children": entries}]}]}]}]}
    if note:
        root["children"][1]["children"].insert(0, {"name": "SAMPLE", "active": False,
                                                   "components": [{"type": "Text", "text": note}]})
    return name, root, {"picture": picture, "theme": theme_name, "seed": seed, "findables": n,
                        "clutter": clutter_count, "objects": len(pic.layers)}


def dump(value, depth=0):
    """JSON with every object that fits in 160 characters on one line (an
    object of the picture is one line to find and edit), the rest spread."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + depth <= 160 or not isinstance(value, (dict, list)) or not value:
        return flat + ("\n" if depth == 0 else "")
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        body = (",\n").join(pad + json.dumps(k) + ": " + dump(v, depth + 1) for k, v in value.items())
        out = "{\n" + body + "\n" + " " * depth + "}"
    else:
        out = "[\n" + (",\n").join(pad + dump(v, depth + 1) for v in value) + "\n" + " " * depth + "]"
    return out + ("\n" if depth == 0 else "")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--picture", type=int, required=True)
    ap.add_argument("--theme", choices=sorted(SCENES), required=True)
    ap.add_argument("--count", type=int, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="content/Prefabs/FindItemsSamples")
    ap.add_argument("--final", action="store_true", help="not a sample: no SAMPLE marker")
    a = ap.parse_args()
    name, root, stats = level(a.picture, a.theme, a.count, a.seed, not a.final)
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    (out / (name + ".json")).write_text(dump(root), encoding="utf-8")
    print("levelgen: %s/%s.json %s" % (out, name, json.dumps(stats)))


if __name__ == "__main__":
    main()

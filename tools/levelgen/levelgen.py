#!/usr/bin/env python3
"""Writes find-items level screens: one themed picture per picture number,
deterministic from its seed (the same arguments give the same bytes).

A picture is layered: a background scene drawn from engine shapes and
gradients (walls, windows, shelves, counters, floors; or sky, hills, water,
ground), set pieces from the theme's scenery icons, clutter icons sitting on
the scene's surfaces at varied sizes, turns and depth tints, and the
findable objects placed among them. Each findable object is drawn once in
the picture (its art, at its depth) and has a tap area on top of the
picture ("mask/BG/trsItemInFindGrid", child i) paired with strip entry i
("SrollRectFindItems/Viewport/trsFindItemsGrid", child i) showing the same
icon. No clutter object uses a findable object's icon or one of its
look-alikes.

    python3 tools/levelgen/levelgen.py --all          # every screen into content/
    python3 tools/levelgen/levelgen.py --all --out DIR   # the same into DIR
    python3 tools/levelgen/levelgen.py --picture 18 --theme kitchen --count 10 --out DIR
    python3 tools/icons/extract_icons.py   # when the catalogue names new icons

`--all` writes "Prefabs/FindItems/UIFindItemsLevel<N>" for every picture of
the find-items table (its TotalCount objects; 10 for the pictures start-up
appends) and "Prefabs/SpecialLevels/UISpecialLevel<N>" for the special
screens. The output is an ordinary prefab (docs/content-format.md): a person
can open it and move an object by hand. tools/levelcheck checks it.
"""

import argparse
import json
import math
import pathlib
import random
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
ICONS = "Icons/FluentEmojiFlat:"

# The screen (1080 x 1920, centre origin, y up): the HUD's bars cover it
# above y 720 and below y -720; between them the strip lies in -720..-520
# and the picture's viewport in -520..720.
SCREEN_W, SCREEN_H = 1080, 1920
PIC_W, PIC_H = 1080, 1240
PIC_Y = 100  # viewport centre above the screen centre
STRIP_H, STRIP_Y = 200, -620
# Scenes are drawn on a 1080 x 1380 board (x -W..W, y -H..H); the picture
# takes its heights at KY: positions move, icons keep their sizes, and tall
# shapes (walls, floors, cases) shrink with the board.
BOARD_H = 1380
W, H = PIC_W / 2, BOARD_H / 2
KY = PIC_H / BOARD_H
ENTRY = 190  # strip slot width
MIN_FIND = 64  # findable objects' smallest side at scale 1 (the checker wants 40)
MIN_CONTRAST = 72  # colour distance to what lies under (the checker wants 60)
CLUTTER = (80, 200)  # clutter icons a picture must hold
DENSITY = 1.15  # box area per scattered icon, in icon areas
FOUND_CIRCLE = "Animations/FoundCircle"
SPARES = 4  # candidates beyond the count, for objects no slot suits

# Pictures start-up appends to the table (no row of their own): 10 objects.
EXTRA_PICTURES = [45, 46, 47, 48, 263]
# Special screens: number -> (theme, look, object count).
SPECIALS = {
    1: ("garden", "night", 9),
    2: ("ocean", "deep", 10),
    3: ("attic", "dusk", 11),
    4: ("castle", "night", 12),
    5: ("winter", "night", 8),
    7: ("candyland", "day", 10),
    8: ("space", "deep", 12),
}
# The themes of the normal pictures, in the order players meet them.
THEME_ORDER = ["kitchen", "garden", "bedroom", "beach", "toyshop", "forest", "bakery", "farm",
               "library", "circus", "office", "ocean", "market", "winter", "workshop", "camping",
               "music", "station", "space", "museum"]


def r1(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in c[:3])


def shade(h, f):
    """A colour darkened (f < 1) or lightened toward white (f > 1)."""
    c = rgb(h)
    if f <= 1:
        return hexc(tuple(x * f for x in c))
    return hexc(mix(c, (255, 255, 255), f - 1))


_ICON_COLOURS = {}
# Every icon's colour as the level checker's contrast check sees it (written
# by `glintora_levelcheck --icon-colours tools/levelgen/icon_colours.json`).
COLOURS_FILE = HERE / "icon_colours.json"


def icon_colour(icon):
    """The average colour of an icon as drawn."""
    if not _ICON_COLOURS:
        _ICON_COLOURS.update(json.loads(COLOURS_FILE.read_text(encoding="utf-8")))
    if icon not in _ICON_COLOURS:
        raise SystemExit("levelgen: no colour for icon '%s': rerun glintora_levelcheck "
                         "--icon-colours %s" % (icon, COLOURS_FILE))
    return tuple(_ICON_COLOURS[icon])


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


class Picture:
    """The picture's objects in draw order, as prefab entries. With `flip`
    the whole composition is mirrored left to right."""

    def __init__(self, rng, look):
        self.rng = rng
        self.look = look
        self.flip = rng.random() < 0.5
        self.layers = []  # prefab objects (background, clutter, art)
        self.placed = []  # (x, y, w, h, kind, layer index) of icons
        self.set_spots = []  # set pieces as ellipses (builder's coordinates)
        self.n = 0
        # Light of the look: multiplies every clutter and set-piece icon.
        self.light = {"day": (1, 1, 1), "dusk": (0.92, 0.86, 0.84), "night": (0.74, 0.78, 0.95),
                      "deep": (0.8, 0.88, 1.0)}[look]

    def name(self, base):
        self.n += 1
        return "%s%d" % (base, self.n)

    def shape(self, base, x, y, w, h, shape="Rect", color="#FFFFFF", color2=None, rot=0, radius=0,
              outline=0, alpha=1.0):
        if self.flip:
            x, rot = -x, -rot
        y = y * KY
        if h > 300:
            h = h * KY
        color, color2 = self.lit(color), color2 and self.lit(color2)
        sprite = {"shape": shape, "color": color}
        if color2:
            sprite["color2"] = color2
        if radius:
            sprite["cornerRadius"] = radius
        if outline:
            sprite["outline"] = outline
        sprite["size"] = [max(4, int(min(w, 512))), max(4, int(min(h, 512)))]
        img = {"type": "Image", "raycastTarget": False, "sprite": sprite}
        if alpha < 1:
            img["color"] = [1, 1, 1, round(alpha, 3)]
        rect = {"size": [r1(w), r1(h)], "position": [r1(x), r1(y)]}
        if rot:
            rect["rotation"] = r1(rot)
        self.layers.append({"name": self.name(base), "rect": rect, "components": [img]})

    def lit(self, colour):
        """A scenery colour under the light of the look."""
        if self.look == "day":
            return colour
        return hexc(tuple(c * l for c, l in zip(rgb(colour), self.light)))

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

    def icon(self, icon, x, y, size, rot=0, tint=None, base="obj", kind="clutter", stand=False):
        """An icon centred at (x, y) of the board, or with `stand` standing on
        the line y (a shelf's top)."""
        if self.flip:
            x, rot = -x, -rot
        y = y * KY + (size / 2 - size * 0.06 if stand else 0)
        t = tuple((tint or (1, 1, 1, 1))[i] * self.light[i] for i in range(3))
        img = {"type": "Image", "raycastTarget": False, "sprite": ICONS + icon}
        if min(t) < 0.995:
            img["color"] = [round(c, 3) for c in t] + [1]
        rect = {"size": [r1(size), r1(size)], "position": [r1(x), r1(y)]}
        if rot:
            rect["rotation"] = r1(rot)
        self.n += 1
        entry = {"name": "%s_%s_%d" % (base, icon, self.n), "rect": rect, "components": [img]}
        self.layers.append(entry)
        self.placed.append((x, y, size, size, kind, len(self.layers) - 1))
        return entry

    def clutter_count(self):
        return sum(1 for p in self.placed if p[4] == "clutter")


# ---- scene pieces -----------------------------------------------------------

class Scene:
    """What a scene builder hands back: surfaces where clutter stands in a
    row (x0, x1, baseline, size range, tint) and boxes where it lies about
    (x0, y0, x1, y1, size range, tint, share), back to front."""

    def __init__(self):
        self.surfaces = []
        self.boxes = []
        self.avoid = []  # ellipses (cx, cy, rx, ry) kept clear of clutter

    def surface(self, x0, x1, y, sizes=(50, 80), tint=None):
        self.surfaces.append((x0, x1, y, sizes, tint))

    def box(self, x0, y0, x1, y1, sizes=(56, 96), tint=None, share=1.0):
        self.boxes.append((x0, y0, x1, y1, sizes, tint, share))


FAR = (0.82, 0.84, 0.9, 1)
BACK = (0.88, 0.87, 0.9, 1)
DARK = (0.66, 0.62, 0.66, 1)

WOODS = [("#C98B52", "#9A6030"), ("#B77A48", "#85532C"), ("#D9A066", "#A7703E"),
         ("#A86B3C", "#7A4A26"), ("#E0B27A", "#B5834E")]


def wall(pic, palettes, pattern=None):
    rng = pic.rng
    c1, c2 = rng.choice(palettes)
    pic.shape("wall", 0, 0, PIC_W, BOARD_H, color=c1, color2=c2)
    pattern = pattern or rng.choice(["stripes", "dots", "plain", "panels"])
    if pattern == "stripes":
        for k in range(9):
            pic.shape("stripe", -W + 60 + k * 120, 0, 48, BOARD_H, "Rect", shade(c1, 1.25), alpha=0.35)
    elif pattern == "dots":
        for row in range(6):
            for col in range(7):
                pic.shape("dot", -W + 80 + col * 155 + (row % 2) * 77, H - 60 - row * 130, 26, 26,
                          "Circle", shade(c2, 0.92), alpha=0.4)
    elif pattern == "panels":
        pic.shape("wainscot", 0, -H + 300, PIC_W, 260, "Rect", shade(c2, 0.9), shade(c2, 0.8))
        for k in range(6):
            pic.shape("panel", -W + 90 + k * 180, -H + 300, 150, 200, "RoundedRect", shade(c2, 0.95),
                      shade(c2, 0.85), radius=12)
    return c1, c2


def floor(pic, top, palettes=None, kind=None):
    rng = pic.rng
    c1, c2 = rng.choice(palettes or [("#B9A48A", "#8C7458"), ("#C9A57A", "#95704A"),
                                     ("#A7A9B4", "#7D808C"), ("#C48A5C", "#8E5B36")])
    pic.shape("floor", 0, (top - H) / 2, PIC_W, top + H, "Rect", c1, c2)
    kind = kind or rng.choice(["planks", "tiles", "rug"])
    if kind == "planks":
        for k in range(1, 5):
            y = top - k * (top + H) / 5
            pic.shape("plank", 0, y, PIC_W, 4, "Rect", shade(c2, 0.8), alpha=0.5)
    elif kind == "tiles":
        n = max(2, int((top + H) / 110))
        for row in range(n):
            for col in range(9):
                if (row + col) % 2 == 0:
                    pic.shape("floorTile", -W + 60 + col * 120, top - 55 - row * 110, 120, 110,
                              "Rect", "#FFFFFF", alpha=0.12)
    else:
        rc = rng.choice([("#C0504D", "#8E3330"), ("#4D7FC0", "#30558E"), ("#6FA35A", "#497A38"),
                         ("#B07CC6", "#7E4F95")])
        y = (top - H) / 2 - 20
        pic.shape("rug", 0, y, 880, (top + H) * 0.7, "RoundedRect", rc[0], rc[1], radius=60)
        pic.shape("rugBorder", 0, y, 820, (top + H) * 0.7 - 60, "RoundedRect", shade(rc[0], 1.3),
                  radius=40, outline=6, alpha=0.7)
    return c1, c2


def window(pic, x, y, w, h, sky="day", curtains=True):
    rng = pic.rng
    pic.shape("windowFrame", x, y, w + 40, h + 40, "RoundedRect", "#FFFFFF", "#E4E4E4", radius=18)
    if sky == "night":
        pic.shape("sky", x, y, w, h, "Rect", "#14204A", "#3A4A86")
        pic.shape("moon", x + w * 0.25, y + h * 0.25, 70, 70, "Circle", "#FFF6C8", "#F2DE8A")
        for _ in range(8):
            pic.shape("star", x + rng.uniform(-w / 2 + 10, w / 2 - 10),
                      y + rng.uniform(-h / 4, h / 2 - 10), 8, 8, "Circle", "#FFFFFF")
    else:
        pic.shape("sky", x, y, w, h, "Rect", "#7CC8F8", "#DDF2FF")
        pic.shape("sun", x + w * 0.25, y + h * 0.27, 70, 70, "Circle", "#FFE36B", "#FFC93B")
        for k in range(2):
            pic.shape("cloud", x - w * 0.2 + k * 60, y + h * 0.05 - k * 14, 100, 40, "Circle",
                      "#FFFFFF", alpha=0.9)
        pic.shape("hill", x, y - h / 2 + 30, w, 60, "Rect", "#8FD16A", "#5DAA45")
    pic.shape("bar", x, y, 10, h, "Rect", "#FFFFFF")
    pic.shape("bar", x, y, w, 10, "Rect", "#FFFFFF")
    if curtains:
        cur = rng.choice([("#E85A5A", "#B83A3A"), ("#5A8CE8", "#3A5AB8"), ("#F0B43C", "#C88A1E"),
                          ("#6CC28A", "#3E9460"), ("#C77DD6", "#9450A3")])
        for side in (-1, 1):
            pic.shape("curtain", x + side * (w / 2 + 20), y + 10, 80, h + 80, "RoundedRect", cur[0],
                      cur[1], radius=30)
    pic.shape("sill", x, y - h / 2 - 26, w + 70, 24, "RoundedRect", "#FFFFFF", "#D8D8D8", radius=8)
    return y - h / 2 - 14  # the sill's top


def shelf(pic, x, y, w, wood, brackets=True):
    pic.shape("shelf", x, y, w, 24, "RoundedRect", wood[0], wood[1], radius=6)
    if brackets:
        for bx in (-w / 2 + 50, w / 2 - 50):
            pic.shape("bracket", x + bx, y - 28, 26, 34, "Triangle", wood[1], rot=180)
    return y + 12


def bookcase(pic, x, bottom, w, h, rows, wood, books=0.5):
    """A bookcase with `rows` shelves; part of each shelf holds book spines
    (shapes). Returns the free stretches of shelf (x0, x1, baseline)."""
    rng = pic.rng
    pic.shape("case", x, bottom + h / 2, w, h, "RoundedRect", wood[0], wood[1], radius=10)
    pic.shape("caseBack", x, bottom + h / 2, w - 36, h - 36, "Rect", shade(wood[1], 0.6),
              shade(wood[1], 0.45))
    free = []
    step = (h - 36) / rows
    for r in range(rows):
        base = bottom + 18 + r * step
        pic.shape("board", x, base, w - 36, 14, "Rect", wood[0])
        x0, x1 = x - w / 2 + 22, x + w / 2 - 22
        if rng.random() < books:
            run = rng.uniform(0.3, 0.55) * (x1 - x0)
            left = rng.random() < 0.5
            bx = x0 if left else x1 - run
            cx = bx
            while cx < bx + run - 16:
                bw = rng.uniform(16, 30)
                bh = rng.uniform(0.55, 0.85) * step
                col = rng.choice(["#C0392B", "#2E86DE", "#27AE60", "#F39C12", "#8E44AD", "#16A085",
                                  "#D35400", "#2C3E50", "#E84393"])
                pic.shape("book", cx + bw / 2, base + 7 + bh / 2, bw, bh, "Rect", col, shade(col, 0.8))
                cx += bw + 2
            free.append((cx + 6, x1, base + 7) if left else (x0, bx - 6, base + 7))
        else:
            free.append((x0, x1, base + 7))
    return free, step


def table(pic, x, top, w, h, wood, cloth=None):
    pic.shape("tableLeg", x - w / 2 + 40, top - h / 2, 26, h, "Rect", wood[1])
    pic.shape("tableLeg", x + w / 2 - 40, top - h / 2, 26, h, "Rect", wood[1])
    pic.shape("tableTop", x, top - 12, w, 28, "RoundedRect", wood[0], wood[1], radius=8)
    if cloth:
        pic.shape("cloth", x, top - 40, w - 20, 80, "RoundedRect", cloth[0], cloth[1], radius=12)
    return top + 2


def frame(pic, x, y, w, h, art=None):
    rng = pic.rng
    pic.shape("frame", x, y, w, h, "RoundedRect", "#C9A04A", "#8E6A22", radius=10)
    a = art or rng.choice([("#7FC7F0", "#3F8E32"), ("#F6B06A", "#C0504D"), ("#B3A1E0", "#4D5FB0"),
                           ("#9ED9B4", "#2E7D5B")])
    pic.shape("painting", x, y, w - 24, h - 24, "Rect", a[0], a[1])
    pic.shape("paintSun", x + w * 0.18, y + h * 0.15, w * 0.2, w * 0.2, "Circle", "#FFF2A8", alpha=0.8)


def sky(pic, look, palettes=None):
    rng = pic.rng
    if look == "night":
        c = ("#0B1433", "#2B3C78")
    elif look == "dusk":
        c = rng.choice([("#FF9A6B", "#FFE0B0"), ("#8A6FD6", "#FFB38A")])
    else:
        c = rng.choice(palettes or [("#6EC6FF", "#D6F0FF"), ("#8FB8FF", "#E3EEFF"),
                                    ("#5AB8F0", "#CDEBFF")])
    pic.shape("sky", 0, 0, PIC_W, BOARD_H, color=c[0], color2=c[1])
    if look == "night":
        pic.shape("moon", rng.uniform(-380, 380), 560, 130, 130, "Circle", "#FFF8D6", "#F0DC8C")
        for _ in range(40):
            s = rng.uniform(5, 12)
            pic.shape("star", rng.uniform(-W, W), rng.uniform(150, H), s, s, "Circle", "#FFFFFF",
                      alpha=rng.uniform(0.5, 1))
    else:
        sx = rng.uniform(-400, 400)
        pic.shape("sun", sx, 560, 150, 150, "Circle", "#FFF2A8", "#FFD23F")
        for _ in range(rng.randint(3, 5)):
            cx, cy = rng.uniform(-480, 480), rng.uniform(380, 640)
            for k in range(3):
                pic.shape("cloud", cx + (k - 1) * 55, cy + (k % 2) * 18, 120, 64, "Circle",
                          "#FFFFFF", alpha=0.85)


def hills(pic, horizon, colours):
    rng = pic.rng
    for i, (c1, c2) in enumerate(colours):
        for k in range(4):
            pic.shape("hill", -W + k * 360 + i * 180 + rng.uniform(-40, 40), horizon + 10 - i * 40,
                      520, 260 - i * 60, "Circle", c1, c2)


def mountains(pic, horizon, c, snow=True):
    rng = pic.rng
    for k in range(5):
        x = -W + k * 270 + rng.uniform(-60, 60)
        h = rng.uniform(260, 420)
        pic.shape("mountain", x, horizon + h / 2 - 20, h * 1.3, h, "Triangle", c[0], c[1])
        if snow:
            pic.shape("snowcap", x, horizon + h - 20 - h * 0.12, h * 1.3 * 0.24, h * 0.24,
                      "Triangle", "#FFFFFF")


def ground(pic, horizon, c):
    pic.shape("ground", 0, (horizon - H) / 2, PIC_W, horizon + H, "Rect", c[0], c[1])


def tufts(pic, horizon, colour, n=36):
    rng = pic.rng
    for _ in range(n):
        pic.shape("tuft", rng.uniform(-W, W), rng.uniform(-H + 10, horizon - 60), 40, 24,
                  "Triangle", colour, alpha=0.5)


def sets(pic, scenery, spots, tint=None, only=None):
    """Set pieces: scenery icons at (x, y, size) spots, of the names `only`
    (what suits the spot) when given."""
    rng = pic.rng
    names = [n for n in scenery if only is None or n in only]
    if not names:
        return
    for x, y, s in spots:
        pic.icon(rng.choice(names), x, y, s, rng.uniform(-3, 3), tint, "set", "scenery")
        pic.set_spots.append((x, y, s * 0.4, s * 0.4))  # clutter keeps off it


# ---- scenes -------------------------------------------------------------------

def kitchen(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#F7E9CC", "#EBD2A2"), ("#E8F0E0", "#CFDDBF"), ("#F4E0D8", "#E2BFB0")], "plain")
    tile = rng.choice(["#FFFFFF", "#DCEEF7", "#F9F3E3"])
    for row in range(5):
        for col in range(14):
            pic.shape("tile", -W + 40 + col * 77, -80 + row * 56, 72, 50, "RoundedRect", tile,
                      radius=6, alpha=0.55)
    wx, wy = -250, 430
    sill = window(pic, wx, wy, 390, 300, "night" if pic.look == "night" else "day")
    wood = rng.choice(WOODS)
    for sy in (520, 330):
        sc.surface(30, 500, shelf(pic, 260, sy, 480, wood), (50, 80))
    sc.surface(wx - 230, wx + 230, sill, (42, 66))
    sc.surface(-200, 320, shelf(pic, 60, 40, 560, wood, False), (40, 58))
    top = -150
    pic.shape("counter", 0, top, PIC_W + 20, 44, "RoundedRect", "#8E9AA6", "#66727E", radius=10)
    opened = rng.sample(range(4), 2)
    for k, dx in enumerate((-400, -135, 135, 400)):
        if k in opened:
            pic.shape("cabinetInside", dx, top - 160, 250, 260, "Rect", "#6B4A32", "#4A3020")
            for iy in (top - 150, top - 275):
                pic.shape("innerShelf", dx, iy, 240, 14, "Rect", wood[1])
                sc.surface(dx - 115, dx + 115, iy + 7, (44, 66), DARK)
        else:
            pic.shape("door", dx, top - 160, 250, 260, "RoundedRect", wood[0], wood[1], radius=14)
            pic.shape("panel", dx, top - 160, 200, 200, "RoundedRect", wood[1], wood[0], radius=10,
                      alpha=0.5)
            pic.shape("knob", dx + (95 if dx < 0 else -95), top - 130, 22, 22, "Circle", "#E8D9A8",
                      "#B09A60")
    floor_y = top - 300
    floor(pic, floor_y, kind="tiles")
    sets(pic, scenery, [(470, top + 110, 170)], None, ["potted-plant", "amphora", "basket", "bucket"])
    sets(pic, scenery, [(-445, 130, 130)], None, ["framed-picture", "mantelpiece-clock"])
    sc.surface(-W + 10, W - 200, top + 22, (60, 96), BACK)
    sc.surface(-W + 20, W - 120, top + 14, (70, 110))
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 10, (44, 74))
    return sc


def garden(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look)
    horizon = 220
    hills(pic, horizon, [("#9CCB7A", "#7DB35E"), ("#86BF62", "#62A347")])
    sets(pic, scenery, [(rng.uniform(-70, 70), horizon + 90, 230)], FAR, ["house", "hut", "tent"])
    sets(pic, scenery, [(x + rng.uniform(-15, 15), horizon + 110, rng.uniform(190, 240))
                        for x in (-440, -290, 290, 440)], FAR, ["evergreen-tree", "deciduous-tree"])
    ground(pic, horizon, ("#7CC35A", "#3F8E32"))
    fy = horizon - 40
    pic.shape("rail", 0, fy + 30, PIC_W, 16, "Rect", "#FFFFFF", "#DDDDDD")
    pic.shape("rail", 0, fy - 20, PIC_W, 16, "Rect", "#FFFFFF", "#DDDDDD")
    for k in range(19):
        pic.shape("picket", -W + 30 + k * 58, fy, 34, 120, "RoundedRect", "#FFFFFF", "#E2E2E2",
                  radius=14)
    px = rng.uniform(-60, 200)
    pic.shape("path", px, -330, 260, 760, "RoundedRect", "#E3C99A", "#C9A86E", rot=-12, radius=120)
    pond = (rng.choice([-300, 300]), rng.uniform(-260, -120))
    pic.shape("pond", pond[0], pond[1], 400, 190, "Circle", "#5EC4F0", "#2F8FC8")
    pic.shape("pondEdge", pond[0], pond[1], 420, 206, "Ring", "#8C8C8C", outline=10)
    sc.avoid.append((pond[0], pond[1], 230, 115))
    beds = [(-330, 40, 400, 110), (330, -40, 360, 110), (-260, -520, 440, 120), (360, -500, 330, 120)]
    for bx, by, bw, bh in beds:
        pic.shape("bed", bx, by, bw, bh, "Circle", "#8A5A3A", "#5E3B24")
    tufts(pic, horizon, "#5FAF45")
    sc.surface(-W + 20, W - 20, fy - 60, (46, 64), FAR)
    for bx, by, bw, bh in beds:
        sc.surface(bx - bw / 2 + 20, bx + bw / 2 - 20, by - 10, (56, 84))
    sc.box(-W + 30, -100, W - 30, fy - 90, (48, 72))
    sc.box(-W + 30, -H + 20, W - 30, -100, (64, 104))
    return sc


def bedroom(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#E6E0F5", "#C9BFE6"), ("#FCE4EC", "#F3C1D3"), ("#E0F2F1", "#B2DFDB"),
               ("#FFF3D6", "#F2D9A0")])
    wood = rng.choice(WOODS)
    floor_y = -300
    sill = window(pic, 250, 380, 330, 280, "night" if pic.look == "night" else "day")
    sc.surface(250 - 190, 250 + 190, sill, (44, 64))
    sc.surface(-500, -60, shelf(pic, -280, 520, 460, wood), (48, 72))
    sc.surface(-480, -80, shelf(pic, -280, 370, 420, wood), (46, 70))
    frame(pic, -130, 190, 200, 140)
    # The bed: headboard, mattress, blanket and pillows.
    bx = -180
    pic.shape("headboard", bx - 250, -110, 60, 360, "RoundedRect", wood[0], wood[1], radius=24)
    pic.shape("mattress", bx + 40, -210, 560, 120, "RoundedRect", "#FFFFFF", "#E0E0E0", radius=20)
    blanket = rng.choice([("#5A8CE8", "#3A5AB8"), ("#F06292", "#C2185B"), ("#81C784", "#388E3C"),
                          ("#FFB74D", "#F57C00")])
    pic.shape("blanket", bx + 90, -230, 470, 150, "RoundedRect", blanket[0], blanket[1], radius=24)
    pic.shape("pillow", bx - 150, -140, 150, 70, "RoundedRect", "#FFFFFF", "#EDEDED", radius=30)
    pic.shape("bedLeg", bx - 200, -320, 24, 60, "Rect", wood[1])
    pic.shape("bedLeg", bx + 290, -320, 24, 60, "Rect", wood[1])
    sc.surface(bx - 60, bx + 300, -155, (50, 80))
    # Dresser with drawers, right.
    dx = 370
    pic.shape("dresser", dx, -110, 300, 300, "RoundedRect", wood[0], wood[1], radius=12)
    for k in range(3):
        pic.shape("drawer", dx, -30 - k * 90, 260, 74, "RoundedRect", shade(wood[0], 1.1), wood[1],
                  radius=8)
        pic.shape("handle", dx, -30 - k * 90, 60, 12, "RoundedRect", "#E8D9A8", radius=6)
    sc.surface(dx - 140, dx + 140, 40, (50, 84))
    floor(pic, floor_y, kind=rng.choice(["planks", "rug"]))
    sets(pic, scenery, [(-460, floor_y + 40, 150)], None, ["potted-plant", "chair"])
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 20, (44, 74))
    return sc


def beach(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look)
    horizon = 260
    pic.shape("sea", 0, horizon - 110, PIC_W, 220, "Rect", "#3FA9E0", "#1F78B4")
    for k in range(6):
        pic.shape("wave", rng.uniform(-W, W), horizon - rng.uniform(30, 190), rng.uniform(120, 220),
                  10, "RoundedRect", "#FFFFFF", radius=5, alpha=0.6)
    sets(pic, scenery, [(rng.uniform(-350, 350), horizon + 40, 150)], FAR,
         ["sailboat", "passenger-ship", "motor-boat"])
    sand_top = horizon - 220
    pic.shape("sand", 0, (sand_top - H) / 2, PIC_W, sand_top + H, "Rect", "#F7DFA6", "#E3B96B")
    pic.shape("foam", 0, sand_top, PIC_W + 40, 30, "RoundedRect", "#FFFFFF", radius=15, alpha=0.85)
    for _ in range(3):
        tx, ty = rng.uniform(-330, 330), rng.uniform(-520, -150)
        col = rng.choice(["#E85A5A", "#5A8CE8", "#F0B43C", "#6CC28A", "#C77DD6"])
        pic.shape("towel", tx, ty, 300, 150, "RoundedRect", col, shade(col, 0.8), rot=rng.uniform(-15, 15),
                  radius=14)
        for k in range(3):
            pic.shape("towelStripe", tx, ty - 45 + k * 45, 300, 14, "Rect", "#FFFFFF", alpha=0.5,
                      rot=0)
    for _ in range(14):
        pic.shape("ripple", rng.uniform(-W, W), rng.uniform(-H, sand_top - 40), 60, 14,
                  "RoundedRect", "#D9A95B", radius=7, alpha=0.5)
    sets(pic, scenery, [(-380, sand_top - 30, 240), (400, -80, 220)], None,
         ["palm-tree", "beach-with-umbrella", "umbrella-on-ground"])
    sc.surface(-W + 20, W - 20, sand_top - 60, (50, 70), BACK)
    sc.box(-W + 30, -200, W - 30, sand_top - 110, (50, 80))
    sc.box(-W + 30, -H + 20, W - 30, -200, (44, 74))
    return sc


def toyshop(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#FFF0B3", "#FFD97A"), ("#D6F0FF", "#A8D8F5"), ("#FFE0EC", "#F8B8CF")], "dots")
    wood = rng.choice(WOODS)
    for k, sy in enumerate((560, 400, 240, 80)):
        w = 1000 if k % 2 == 0 else 860
        sc.surface(-w / 2 + 20, w / 2 - 20, shelf(pic, 0, sy, w, wood), (50, 84), BACK if k == 0 else None)
    top = -160
    pic.shape("counter", 0, top - 80, PIC_W, 180, "RoundedRect", wood[0], wood[1], radius=16)
    stripe = rng.choice(["#E85A5A", "#5A8CE8", "#6CC28A"])
    for k in range(9):
        pic.shape("counterStripe", -W + 60 + k * 120, top - 80, 50, 160, "Rect", stripe, alpha=0.35)
    sc.surface(-W + 20, W - 20, top + 10, (60, 100))
    floor(pic, top - 180, kind="tiles")
    sets(pic, scenery, [(-420, top - 230, 170), (430, top - 250, 150)], None,
         ["carousel-horse", "potted-plant"])
    sc.box(-W + 40, -H + 20, W - 40, top - 200, (50, 86))
    return sc


def forest(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look, [("#9ED6F5", "#E8F7FF"), ("#B8E2F0", "#F1FAFF")])
    horizon = 260
    mountains(pic, horizon, ("#8FA8C8", "#6C85A8"), snow=rng.random() < 0.5)
    hills(pic, horizon, [("#5E9E4A", "#477A38")])
    sets(pic, scenery, [(-W + k * 130 + rng.uniform(-30, 30), horizon + 70, rng.uniform(160, 220))
                        for k in range(9)], FAR, ["evergreen-tree", "deciduous-tree"])
    ground(pic, horizon, ("#6BAA4B", "#2F6B2A"))
    px = rng.uniform(-150, 150)
    pic.shape("trail", px, -240, 230, 900, "RoundedRect", "#C8A26E", "#9C7646", rot=rng.uniform(-14, 14),
              radius=110)
    for _ in range(3):
        lx, ly = rng.uniform(-400, 400), rng.uniform(-500, 60)
        pic.shape("log", lx, ly, 260, 64, "RoundedRect", "#8D5B34", "#5E3B22", rot=rng.uniform(-12, 12),
                  radius=30)
        sc.surface(lx - 110, lx + 110, ly + 30, (48, 70))
    tufts(pic, horizon, "#4E9A3A", 40)
    sets(pic, scenery, [(-430, -40, 300), (440, -160, 320)], (0.9, 0.95, 0.9, 1),
         ["evergreen-tree", "deciduous-tree"])
    sc.surface(-W + 20, W - 20, horizon - 60, (44, 64), FAR)
    sc.box(-W + 30, -120, W - 30, horizon - 90, (48, 76))
    sc.box(-W + 30, -H + 20, W - 30, -120, (64, 104))
    return sc


def bakery(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#FFF1DC", "#F4D6A8"), ("#FDE7E7", "#F2C4C4"), ("#EAF4E4", "#C9E0BA")], "stripes")
    wood = rng.choice(WOODS)
    # An awning over the shelves.
    col = rng.choice(["#E85A5A", "#5A8CE8", "#3FA66B"])
    for k in range(10):
        pic.shape("awning", -W + 54 + k * 108, H - 50, 108, 100, "Rect", col if k % 2 == 0 else "#FFFFFF")
    for k in range(10):
        pic.shape("scallop", -W + 54 + k * 108, H - 100, 108, 60, "Circle", col if k % 2 == 0 else "#FFFFFF")
    for sy in (460, 300):
        sc.surface(-480, 480, shelf(pic, 0, sy, 980, wood), (54, 84))
    frame(pic, rng.choice([-380, 380]), 140, 170, 130)
    sc.surface(-260, 260, shelf(pic, 0, 110, 560, wood, False), (44, 64))
    # The glass display counter.
    top = -60
    pic.shape("counterBase", 0, top - 200, PIC_W, 300, "Rect", wood[0], wood[1])
    pic.shape("glass", 0, top - 150, 960, 230, "RoundedRect", "#DDF2FF", "#A9D4EE", radius=12, alpha=0.9)
    pic.shape("glassShelf", 0, top - 180, 940, 12, "Rect", "#FFFFFF", alpha=0.8)
    pic.shape("counterTop", 0, top, PIC_W + 20, 30, "RoundedRect", "#F5F5F5", "#CFCFCF", radius=8)
    sc.surface(-460, 460, top - 174, (50, 74))
    sc.surface(-W + 20, W - 20, top + 15, (60, 96))
    floor(pic, top - 350, kind="tiles")
    sets(pic, scenery, [(-440, top - 420, 140)], None, ["potted-plant", "amphora", "chair"])
    sc.box(-W + 40, -H + 20, W - 40, top - 370, (44, 74))
    return sc


def farm(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look)
    horizon = 240
    hills(pic, horizon, [("#B7D77A", "#93BB55"), ("#9CCB6A", "#77AD48")])
    # A red barn at the back.
    bx = rng.choice([-260, 260])
    pic.shape("barn", bx, horizon + 90, 300, 220, "Rect", "#C0392B", "#962D22")
    pic.shape("roof", bx, horizon + 250, 360, 120, "Triangle", "#7B241C")
    pic.shape("barnDoor", bx, horizon + 40, 120, 130, "Rect", "#FFFFFF")
    pic.shape("barnDoorIn", bx, horizon + 40, 100, 110, "Rect", "#962D22")
    sets(pic, scenery, [(-bx, horizon + 80, 200)], FAR, ["house", "hut", "derelict-house"])
    sets(pic, scenery, [(-bx + rng.choice([-200, 200]), horizon + 90, 180)], FAR,
         ["deciduous-tree", "evergreen-tree", "tractor"])
    ground(pic, horizon, ("#9BC65C", "#5E9436"))
    for k in range(6):
        pic.shape("furrow", 0, horizon - 70 - k * 40, PIC_W, 12, "Rect", "#7A9A3E", alpha=0.5)
    fy = horizon - 20
    for k in range(10):
        pic.shape("post", -W + 50 + k * 110, fy, 20, 110, "Rect", "#8D6E4C")
    pic.shape("rail", 0, fy + 30, PIC_W, 14, "Rect", "#A98763")
    pic.shape("rail", 0, fy - 10, PIC_W, 14, "Rect", "#A98763")
    for _ in range(3):
        hx, hy = rng.uniform(-400, 400), rng.uniform(-520, -250)
        pic.shape("hay", hx, hy, 170, 130, "RoundedRect", "#F2C94C", "#C99A2E", radius=40)
        pic.shape("hayBand", hx, hy, 170, 12, "Rect", "#A67C1E")
        sc.surface(hx - 70, hx + 70, hy + 60, (46, 66))
    mud = (rng.uniform(-250, 250), rng.uniform(-250, -120))
    pic.shape("mud", mud[0], mud[1], 320, 130, "Circle", "#8A6A4A", "#6A4A2E")
    sc.surface(-W + 20, W - 20, fy - 50, (46, 66), FAR)
    sc.box(-W + 30, -200, W - 30, fy - 90, (50, 80))
    sc.box(-W + 30, -H + 20, W - 30, -200, (64, 104))
    return sc


def library(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#5B3A29", "#3E2618"), ("#2E4A3E", "#1E3329"), ("#4A2E3E", "#321E29")], "panels")
    wood = rng.choice(WOODS[:4])
    floor_y = -380
    for x in (-300, 300):
        free, step = bookcase(pic, x, floor_y + 20, 440, 1020, 6, wood, 0.4)
        for x0, x1, y in free:
            if x1 - x0 > 70:
                sc.surface(x0, x1, y, (44, min(70, step * 0.7)), BACK)
    floor(pic, floor_y, [("#8E6A4A", "#5E4330"), ("#7A5A3E", "#4E3828")], "rug")
    sc.surface(-260, 260, table(pic, 0, floor_y - 40, 620, 150, wood), (54, 84))
    sets(pic, scenery, [(440, floor_y - 120, 170)], None, ["potted-plant", "chair"])
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 30, (44, 74))
    return sc


def circus(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look, [("#7FD3FF", "#FFF3D6")])
    horizon = 240
    a, b = rng.choice([("#E53935", "#FFFFFF"), ("#1E88E5", "#FFEB3B"), ("#8E24AA", "#FFFFFF")])
    # The big top: striped roof and walls.
    for k in range(8):
        pic.shape("tentWall", -420 + k * 120, horizon + 130, 120, 260, "Rect", a if k % 2 == 0 else b)
    pic.shape("tentRoof", 0, horizon + 380, 1000, 260, "Triangle", a, shade(a, 0.8))
    pic.shape("flagPole", 0, horizon + 530, 8, 80, "Rect", "#555555")
    pic.shape("flag", 24, horizon + 555, 40, 30, "Triangle", "#FFEB3B", rot=-90)
    pic.shape("entrance", 0, horizon + 90, 200, 180, "Triangle", "#3A1F10")
    # Bunting across the top.
    for k in range(14):
        pic.shape("pennant", -W + 40 + k * 78, H - 60 - abs(k - 6.5) * 6, 50, 60, "Triangle",
                  rng.choice(["#E53935", "#FDD835", "#43A047", "#1E88E5"]), rot=180)
    ground(pic, horizon, ("#E8C88A", "#B98F52"))
    ring = (rng.uniform(-120, 120), -260)
    pic.shape("ring", ring[0], ring[1], 760, 330, "Circle", a, shade(a, 0.7))
    pic.shape("ringIn", ring[0], ring[1], 700, 280, "Circle", "#F3D9A4", "#D9B574")
    sets(pic, scenery, [(-430, horizon + 60, 200), (430, horizon + 60, 200)], FAR,
         ["ferris-wheel", "roller-coaster", "carousel-horse", "tent"])
    for k in range(3):
        px = -300 + k * 300 + rng.uniform(-40, 40)
        pic.shape("podium", px, -20, 150, 90, "RoundedRect", "#1E88E5", "#1565C0", radius=14)
        pic.shape("podiumStar", px, -20, 50, 50, "Star", "#FFEB3B")
        sc.surface(px - 60, px + 60, 25, (56, 80))
    sc.surface(-W + 20, W - 20, horizon - 50, (46, 66), BACK)
    sc.box(-W + 30, -H + 20, W - 30, -80, (60, 104))
    sc.box(-W + 30, 70, W - 30, horizon - 90, (44, 74))
    return sc


def office(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#EEF1F5", "#D3D9E2"), ("#F3EFE6", "#DDD3BF"), ("#E6F0EE", "#C4D8D3")], "plain")
    wood = rng.choice(WOODS)
    # A pinboard with notes and a wall shelf.
    bx = rng.choice([-250, 250])
    pic.shape("board", bx, 420, 440, 300, "RoundedRect", "#C99A5E", "#A8783E", radius=12)
    for _ in range(7):
        pic.shape("note", bx + rng.uniform(-170, 170), 420 + rng.uniform(-110, 110), 70, 70, "Rect",
                  rng.choice(["#FFF59D", "#B3E5FC", "#F8BBD0", "#C8E6C9"]), rot=rng.uniform(-10, 10))
    sc.surface(-bx - 230, -bx + 230, shelf(pic, -bx, 480, 460, wood), (48, 76))
    sill = window(pic, -bx, 260, 340, 220, "night" if pic.look == "night" else "day", curtains=False)
    sc.surface(-bx - 190, -bx + 190, sill, (40, 60))
    # Two desks with a monitor each.
    floor_y = -360
    for dx in (-270, 270):
        top = table(pic, dx, -60, 500, 300, wood)
        pic.shape("monitor", dx + 80, top + 100, 200, 130, "RoundedRect", "#2C3E50", "#1B2631", radius=10)
        pic.shape("screen", dx + 80, top + 104, 176, 104, "Rect", "#5DADE2", "#2E86C1")
        pic.shape("stand", dx + 80, top + 18, 24, 40, "Rect", "#566573")
        sc.surface(dx - 230, dx - 30, top, (50, 80))
        sc.surface(dx + 190, dx + 240, top, (44, 60))
    floor(pic, floor_y, [("#A7A9B4", "#7D808C"), ("#9AA6B2", "#6E7A86")], "tiles")
    sets(pic, scenery, [(-430, floor_y + 10, 170), (430, floor_y + 20, 150)], None,
         ["potted-plant", "file-cabinet", "chair"])
    sc.surface(-W + 20, W - 20, shelf(pic, 0, 600, PIC_W - 40, wood, False), (40, 56), BACK)
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 20, (50, 84))
    sc.box(-W + 40, floor_y + 20, W - 40, -240, (46, 70), None, 0.4)
    return sc


def ocean(pic, scenery):
    rng, sc = pic.rng, Scene()
    deep = pic.look == "deep"
    c = ("#0E4C7A", "#06243D") if deep else ("#3FB8E8", "#0F5F92")
    pic.shape("water", 0, 0, PIC_W, BOARD_H, color=c[0], color2=c[1])
    for k in range(5):
        pic.shape("ray", -W + 100 + k * 220 + rng.uniform(-40, 40), 300, 140, 900, "Triangle",
                  "#FFFFFF", rot=180 + rng.uniform(-12, 12), alpha=0.08)
    floor_y = -180
    pic.shape("sand", 0, (floor_y - H) / 2, PIC_W, floor_y + H, "Rect", "#E8CF94", "#B89455")
    for k in range(5):
        pic.shape("dune", -W + k * 270 + rng.uniform(-40, 40), floor_y, 420, 140, "Circle", "#E2C688",
                  "#D4B473")
    for _ in range(5):
        rx, ry = rng.uniform(-440, 440), rng.uniform(-460, floor_y + 20)
        s = rng.uniform(140, 220)
        pic.shape("rock", rx, ry, s, s * 0.7, "Circle", "#8A8F9E", "#5A5F6E")
        sc.surface(rx - s * 0.3, rx + s * 0.3, ry + s * 0.3, (46, 66))
    for _ in range(9):
        sx = rng.uniform(-W + 20, W - 20)
        h = rng.uniform(160, 340)
        pic.shape("weed", sx, floor_y - 60 + h / 2, 34, h, "RoundedRect", "#2E9E5A", "#1D6B3B",
                  rot=rng.uniform(-14, 14), radius=16)
    for _ in range(22):
        s = rng.uniform(12, 34)
        pic.shape("bubble", rng.uniform(-W, W), rng.uniform(-100, H), s, s, "Ring", "#FFFFFF",
                  outline=3, alpha=0.6)
    # A sunken hull on its side.
    hx = rng.choice([-260, 260])
    pic.shape("hull", hx, floor_y + 40, 420, 150, "RoundedRect", "#6D4C33", "#3E2A1C", rot=8, radius=60)
    for k in range(3):
        pic.shape("porthole", hx - 120 + k * 120, floor_y + 50 + k * 8, 46, 46, "Ring", "#C9A04A",
                  outline=8)
    sc.surface(-W + 20, W - 20, floor_y - 30, (48, 70), (0.8, 0.88, 0.95, 1))
    sc.box(-W + 30, floor_y + 120, W - 30, H - 60, (50, 84), None, 0.5)
    sc.box(-W + 30, -H + 20, W - 30, floor_y - 80, (60, 100))
    return sc


def market(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look)
    horizon = 300
    sets(pic, scenery, [(-380, horizon + 90, 220), (0, horizon + 110, 240), (380, horizon + 90, 220)], FAR,
         ["department-store", "convenience-store", "house"])
    ground(pic, horizon, ("#D8C8B0", "#A89478"))
    for k in range(7):
        pic.shape("cobble", 0, horizon - 60 - k * 150, PIC_W, 6, "Rect", "#8E7C62", alpha=0.4)
    # Three stalls: striped awnings over crates.
    for k, sx in enumerate((-360, 0, 360)):
        col = rng.choice(["#E53935", "#1E88E5", "#43A047", "#FB8C00", "#8E24AA"])
        pic.shape("pole", sx - 150, 60, 14, 380, "Rect", "#6D4C33")
        pic.shape("pole", sx + 150, 60, 14, 380, "Rect", "#6D4C33")
        for j in range(5):
            pic.shape("awning", sx - 136 + j * 68, 260, 68, 90, "Rect", col if j % 2 == 0 else "#FFFFFF")
            pic.shape("scallop", sx - 136 + j * 68, 214, 68, 40, "Circle", col if j % 2 == 0 else "#FFFFFF")
        pic.shape("crate", sx, -60, 330, 150, "Rect", "#C49A6C", "#8E6A42")
        for j in range(3):
            pic.shape("slat", sx, -20 - j * 40, 330, 8, "Rect", "#7A5A38", alpha=0.6)
        sc.surface(sx - 150, sx + 150, 18, (48, 78))
        sc.surface(sx - 130, sx + 130, 150, (44, 60), BACK)
    sc.box(-W + 30, -H + 20, W - 30, -170, (44, 74))
    return sc


def winter(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look, [("#A8C8E8", "#EAF4FF"), ("#B9CFE6", "#F4F8FF")])
    horizon = 250
    mountains(pic, horizon, ("#C5D3E8", "#98A9C6"))
    hills(pic, horizon, [("#F4F8FF", "#DDE7F5")])
    sets(pic, scenery, [(-W + 90 + k * 225 + rng.uniform(-20, 20), horizon + 80, rng.uniform(170, 220))
                        for k in range(5)], FAR,
         ["house", "house-with-garden", "church", "evergreen-tree", "christmas-tree", "hut"])
    ground(pic, horizon, ("#F7FAFF", "#D2DEEE"))
    ice = (rng.uniform(-250, 250), rng.uniform(-300, -150))
    pic.shape("ice", ice[0], ice[1], 460, 200, "Circle", "#BFE3F7", "#8CC4E6")
    sc.avoid.append((ice[0], ice[1], 200, 80))
    for _ in range(50):
        s = rng.uniform(6, 14)
        pic.shape("flake", rng.uniform(-W, W), rng.uniform(-H, H), s, s, "Circle", "#FFFFFF",
                  alpha=0.8)
    for _ in range(4):
        dx, dy = rng.uniform(-420, 420), rng.uniform(-560, 80)
        pic.shape("drift", dx, dy, 240, 80, "Circle", "#FFFFFF", "#E4ECF8")
    # A bench.
    bx = rng.uniform(-300, 300)
    pic.shape("bench", bx, 20, 320, 24, "RoundedRect", "#8D5B34", radius=8)
    pic.shape("benchLeg", bx - 130, -20, 16, 70, "Rect", "#5E3B22")
    pic.shape("benchLeg", bx + 130, -20, 16, 70, "Rect", "#5E3B22")
    sc.surface(bx - 150, bx + 150, 32, (50, 74))
    sc.surface(-W + 20, W - 20, horizon - 50, (46, 66), FAR)
    sc.box(-W + 30, -120, W - 30, horizon - 90, (50, 76))
    sc.box(-W + 30, -H + 20, W - 30, -120, (64, 104))
    return sc


def workshop(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#D9D4CC", "#B8B0A4"), ("#CFD8DC", "#A7B5BC"), ("#E3D5C3", "#C4AE92")], "plain")
    wood = rng.choice(WOODS)
    # A pegboard over the bench.
    pic.shape("pegboard", 0, 330, 960, 420, "RoundedRect", "#C8A26E", "#A8824E", radius=10)
    for row in range(6):
        for col in range(14):
            pic.shape("peg", -420 + col * 65, 160 + row * 68, 10, 10, "Circle", "#7A5A38", alpha=0.7)
    for k, sy in enumerate((470, 330, 190)):
        sc.surface(-440, 440, shelf(pic, 0, sy, 900, wood, False), (46, 72))
    top = -60
    pic.shape("bench", 0, top - 14, PIC_W, 36, "Rect", wood[0], wood[1])
    pic.shape("benchFront", 0, top - 180, PIC_W, 300, "Rect", shade(wood[1], 0.85), shade(wood[1], 0.7))
    for dx in (-360, 0, 360):
        pic.shape("drawer", dx, top - 120, 300, 110, "RoundedRect", wood[0], wood[1], radius=8)
        pic.shape("handle", dx, top - 120, 80, 14, "RoundedRect", "#B0B0B0", radius=6)
    sc.surface(-W + 20, W - 20, top + 4, (60, 100))
    pic.shape("lowShelf", 0, top - 237, PIC_W - 60, 14, "Rect", wood[0], wood[1])
    sc.surface(-W + 40, W - 40, top - 230, (48, 70), DARK)
    floor(pic, top - 340, [("#9E9E9E", "#6E6E6E"), ("#A39B8B", "#736B5B")], "planks")
    sets(pic, scenery, [(-400, top - 450, 220)], None, ["automobile", "motor-scooter", "bicycle",
                                                          "motorcycle"])
    sc.avoid.append((-400, top - 450, 110, 90))
    sc.box(-W + 40, -H + 20, W - 40, top - 360, (50, 84))
    return sc


def camping(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look if pic.look != "day" else rng.choice(["day", "dusk"]))
    horizon = 260
    mountains(pic, horizon, ("#6C7FA8", "#4E5F88"))
    hills(pic, horizon, [("#5E9E4A", "#477A38")])
    sets(pic, scenery, [(-W + 60 + k * 160, horizon + 60, rng.uniform(150, 200)) for k in range(7)], FAR,
         ["evergreen-tree", "deciduous-tree"])
    sets(pic, scenery, [(rng.choice([-300, 300]), -60, 260)], None, ["tent", "camping"])
    ground(pic, horizon, ("#7BB05A", "#3F7A34"))
    lake = (rng.choice([-280, 280]), 90)
    pic.shape("lake", lake[0], lake[1], 520, 170, "Circle", "#5EC4F0", "#2F8FC8")
    sc.avoid.append((lake[0], lake[1], 260, 85))
    fx, fy = rng.uniform(-150, 150), -300
    pic.shape("fireRing", fx, fy, 220, 90, "Ring", "#7F7F7F", outline=18)
    for k in range(3):
        pic.shape("flame", fx + (k - 1) * 34, fy + 40, 60, 110 - abs(k - 1) * 30, "Triangle",
                  ["#FF7043", "#FFCA28", "#FF7043"][k])
    pic.shape("glow", fx, fy + 10, 420, 260, "Circle", "#FFD54F", alpha=0.15)
    sc.avoid.append((fx, fy + 30, 130, 90))
    for side in (-1, 1):
        pic.shape("logSeat", fx + side * 250, fy - 20, 200, 50, "RoundedRect", "#8D5B34", "#5E3B22",
                  rot=side * 20, radius=25)
    tufts(pic, horizon, "#4E9A3A", 30)
    sc.surface(-W + 20, W - 20, horizon - 50, (44, 64), FAR)
    sc.box(-W + 30, -150, W - 30, horizon - 90, (48, 76))
    sc.box(-W + 30, -H + 20, W - 30, -150, (60, 100))
    return sc


def music(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#3B2A4A", "#24192E"), ("#2A3A4A", "#19242E"), ("#4A2A2A", "#2E1919")], "plain")
    cur = rng.choice([("#C62828", "#7F1D1D"), ("#6A1B9A", "#3E1060"), ("#1565C0", "#0D3C75")])
    for side in (-1, 1):
        pic.shape("curtain", side * 440, 200, 220, 1000, "RoundedRect", cur[0], cur[1], radius=40)
    pic.shape("valance", 0, H - 50, PIC_W, 110, "Rect", cur[0], cur[1])
    for k in range(3):
        pic.shape("spot", -300 + k * 300, 200, 260, 900, "Triangle", "#FFF6C8", alpha=0.12)
    stage_top = -100
    pic.shape("stage", 0, stage_top - 60, PIC_W, 120, "Rect", "#8D5B34", "#5E3B22")
    pic.shape("stageEdge", 0, stage_top, PIC_W, 16, "Rect", "#C9A04A")
    wood = rng.choice(WOODS)
    for sy in (520, 390, 260):
        sc.surface(-260, 260, shelf(pic, 0, sy, 560, wood), (44, 70))
    for side in (-1, 1):
        pic.shape("speaker", side * 400, stage_top + 100, 150, 210, "RoundedRect", "#263238", "#101518",
                  radius=12)
        pic.shape("cone", side * 400, stage_top + 70, 90, 90, "Circle", "#455A64", "#1C2529")
        pic.shape("tweeter", side * 400, stage_top + 150, 44, 44, "Circle", "#455A64", "#1C2529")
        sc.surface(side * 400 - 65, side * 400 + 65, stage_top + 205, (46, 66))
    for k in range(3):
        pic.shape("stand", -200 + k * 200, stage_top + 140, 12, 280, "Rect", "#9E9E9E")
        pic.shape("standTop", -200 + k * 200, stage_top + 290, 120, 14, "Rect", "#BDBDBD")
        sc.surface(-200 + k * 200 - 60, -200 + k * 200 + 60, stage_top + 297, (46, 64))
    floor(pic, stage_top - 120, [("#6D4C41", "#3E2723"), ("#5D4037", "#3E2723")], "planks")
    sets(pic, scenery, [(-420, stage_top - 230, 180), (420, stage_top - 250, 160)], None,
         ["chair", "potted-plant", "couch-and-lamp"])
    sc.surface(-W + 20, W - 20, stage_top + 8, (60, 100))
    sc.box(-W + 40, -H + 20, W - 40, stage_top - 140, (50, 84))
    return sc


def station(pic, scenery):
    rng, sc = pic.rng, Scene()
    sky(pic, pic.look)
    # The station hall behind the tracks.
    pic.shape("hall", 0, 420, PIC_W, 520, "Rect", "#D7B98E", "#B8956A")
    for k in range(5):
        pic.shape("arch", -W + 110 + k * 215, 420, 150, 300, "RoundedRect", "#3E4A5A", "#25303C",
                  radius=70)
    pic.shape("clockFace", 0, 620, 120, 120, "Circle", "#FFFFFF", "#E0E0E0")
    pic.shape("clockRim", 0, 620, 130, 130, "Ring", "#5D4037", outline=10)
    pic.shape("hand", 0, 640, 8, 44, "Rect", "#333333")
    pic.shape("hand", 14, 620, 30, 8, "Rect", "#333333")
    rail_y = 140
    pic.shape("bed", 0, rail_y, PIC_W, 120, "Rect", "#8E8E8E", "#6E6E6E")
    for k in range(18):
        pic.shape("sleeper", -W + 30 + k * 62, rail_y, 30, 110, "Rect", "#6D4C33")
    for dy in (-30, 30):
        pic.shape("rail", 0, rail_y + dy, PIC_W, 10, "Rect", "#D0D0D0", "#9E9E9E")
    sets(pic, scenery, [(rng.choice([-250, 250]), rail_y + 110, 300)], None,
         ["locomotive", "railway-car"])
    top = 60
    pic.shape("platform", 0, (top - H) / 2, PIC_W, top + H, "Rect", "#BDBDBD", "#8E8E8E")
    pic.shape("edge", 0, top - 12, PIC_W, 24, "Rect", "#FDD835")
    for k in range(8):
        pic.shape("slab", 0, top - 120 - k * 100, PIC_W, 4, "Rect", "#757575", alpha=0.5)
    for bx in (-280, 280):
        pic.shape("bench", bx, -200, 300, 30, "RoundedRect", "#2E7D32", radius=8)
        pic.shape("benchBack", bx, -140, 300, 20, "RoundedRect", "#2E7D32", radius=8)
        for lx in (-120, 120):
            pic.shape("benchLeg", bx + lx, -250, 14, 80, "Rect", "#424242")
        sc.surface(bx - 140, bx + 140, -186, (50, 78))
    sc.box(-W + 30, -110, W - 30, top - 40, (46, 74))
    sc.box(-W + 30, -H + 20, W - 30, -290, (44, 74))
    return sc


def space(pic, scenery):
    rng, sc = pic.rng, Scene()
    deep = pic.look == "deep"
    c = rng.choice([("#0B0F2E", "#2A1F5C"), ("#10082A", "#3A1F5C"), ("#061A2E", "#1F3C5C")])
    pic.shape("space", 0, 0, PIC_W, BOARD_H, color="#03040F" if deep else c[0], color2=c[1])
    pic.shape("nebula", rng.uniform(-200, 200), 350, 900, 500, "Circle", "#8E44AD", alpha=0.18)
    if deep:  # far from home: a galaxy's glow and comets
        pic.shape("galaxy", rng.uniform(-200, 200), 420, 800, 260, "Circle", "#48C9B0", rot=-20,
                  alpha=0.16)
        pic.shape("galaxyCore", 0, 420, 260, 110, "Circle", "#F9E79F", rot=-20, alpha=0.35)
        for _ in range(3):
            pic.shape("comet", rng.uniform(-400, 400), rng.uniform(150, 620), 220, 10, "RoundedRect",
                      "#FFFFFF", rot=rng.uniform(20, 40), radius=5, alpha=0.5)
    for _ in range(110 if deep else 70):
        s = rng.uniform(4, 12)
        pic.shape("star", rng.uniform(-W, W), rng.uniform(-100, H), s, s, "Circle", "#FFFFFF",
                  alpha=rng.uniform(0.4, 1))
    px = rng.choice([-330, 330])
    pc = rng.choice([("#F5B041", "#CA6F1E"), ("#5DADE2", "#1F618D"), ("#EC7063", "#943126")])
    pic.shape("planet", px, 480, 260, 260, "Circle", pc[0], pc[1])
    pic.shape("planetRing", px, 480, 420, 90, "Ring", "#F8E3B0", rot=-15, outline=10, alpha=0.8)
    pic.shape("moonlet", -px * 0.5, 600, 70, 70, "Circle", "#D5D8DC", "#979A9A")
    top = -60
    for k in range(5):
        pic.shape("ridge", -W + k * 270 + rng.uniform(-40, 40), top, 380, 120, "Circle", "#8E8AA0",
                  "#6E6A80")
    pic.shape("ground", 0, (top - H) / 2, PIC_W, top + H, "Rect", "#7E7A90", "#3E3A4E")
    for _ in range(7):
        cx, cy = rng.uniform(-440, 440), rng.uniform(-600, top - 60)
        s = rng.uniform(100, 190)
        pic.shape("crater", cx, cy, s, s * 0.45, "Circle", "#4E4A5E", "#6E6A80")
        pic.shape("craterRim", cx, cy + s * 0.04, s * 1.08, s * 0.5, "Ring", "#9A96AC", outline=6,
                  alpha=0.7)
    # A base: domes and a walkway.
    bx = -px * 0.7
    pic.shape("dome", bx, top + 60, 260, 240, "Circle", "#D6EAF8", "#85C1E9", alpha=0.9)
    pic.shape("domeBase", bx, top - 30, 300, 60, "RoundedRect", "#BFC9CA", "#7F8C8D", radius=10)
    for k in range(3):
        pic.shape("lamp", bx - 80 + k * 80, top - 30, 20, 20, "Circle", "#F7DC6F")
    sc.surface(-W + 20, W - 20, top - 10, (46, 70), (0.85, 0.85, 0.92, 1))
    sc.box(-W + 30, 80, W - 30, 340, (44, 66), None, 0.35)
    sc.box(-W + 30, -H + 20, W - 30, top - 70, (60, 100))
    return sc


def museum(pic, scenery):
    rng, sc = pic.rng, Scene()
    wall(pic, [("#ECE6DA", "#D2C7B2"), ("#E3E8EC", "#C2CBD2"), ("#8E2F2F", "#6A1F1F")], "panels")
    for k, x in enumerate((-330, 0, 330)):
        frame(pic, x, 470, 230 if k != 1 else 280, 200 if k != 1 else 240)
    floor_y = -300
    floor(pic, floor_y, [("#C9B79C", "#9E8C72"), ("#BDB5A8", "#8E867A")], "tiles")
    # Plinths of different heights and glass cases.
    for k, px in enumerate((-420, -210, 0, 210, 420)):
        h = rng.uniform(150, 300)
        pic.shape("plinth", px, floor_y + h / 2 - 10, 170, h, "Rect", "#F5F5F5", "#C9C9C9")
        pic.shape("plinthTop", px, floor_y + h - 10, 190, 18, "RoundedRect", "#FFFFFF", radius=6)
        sc.surface(px - 75, px + 75, floor_y + h, (50, 76))
    # A rope barrier in front.
    for k in range(5):
        pic.shape("post", -440 + k * 220, floor_y - 80, 16, 110, "Rect", "#C9A04A")
    pic.shape("rope", 0, floor_y - 40, 900, 10, "RoundedRect", "#B71C1C", radius=5)
    sets(pic, scenery, [(rng.choice([-420, 420]), -420, 150)], None, ["potted-plant"])
    for y in (310, 170):
        sc.surface(-470, 470, shelf(pic, 0, y, 980, ("#F5F5F5", "#C9C9C9"), False), (44, 62))
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 100, (44, 74))
    return sc


def attic(pic, scenery):
    rng, sc = pic.rng, Scene()
    pic.shape("wall", 0, 0, PIC_W, BOARD_H, color="#6B4A32", color2="#3E2A1C")
    for k in range(12):
        pic.shape("board", -W + 45 + k * 90, 0, 86, BOARD_H, "Rect", "#7A5A3E", "#4E3828", alpha=0.6)
    # Roof beams slanting to the ridge, a round window at the gable.
    for side in (-1, 1):
        pic.shape("rafter", side * 300, 420, 60, 900, "Rect", "#4E3322", rot=side * 52)
    pic.shape("roundWindow", 0, 470, 200, 200, "Circle", "#FFFFFF")
    pic.shape("glass", 0, 470, 170, 170, "Circle", "#FFB38A", "#8A6FD6")
    pic.shape("bar", 0, 470, 170, 10, "Rect", "#FFFFFF")
    pic.shape("bar", 0, 470, 10, 170, "Rect", "#FFFFFF")
    pic.shape("beam", 0, 250, PIC_W, 50, "Rect", "#5A3D28", "#3E2A1C")
    sc.surface(-W + 20, W - 20, 275, (44, 66), DARK)
    pic.shape("light", 0, 100, 700, 900, "Triangle", "#FFE6B0", alpha=0.1)
    floor_y = -330
    floor(pic, floor_y, [("#8E6A4A", "#5E4330")], "planks")
    # A trunk, crates and an old wardrobe.
    tx = rng.choice([-250, 250])
    pic.shape("trunk", tx, floor_y + 110, 360, 200, "RoundedRect", "#8D5B34", "#5E3B22", radius=20)
    pic.shape("trunkBand", tx, floor_y + 110, 360, 18, "Rect", "#C9A04A")
    pic.shape("trunkLock", tx, floor_y + 150, 40, 50, "RoundedRect", "#C9A04A", radius=6)
    sc.surface(tx - 160, tx + 160, floor_y + 212, (50, 80))
    for k in range(2):
        cx = -tx * 0.9 + (k - 0.5) * 240
        h = 180 + k * 60
        pic.shape("crate", cx, floor_y + h / 2 + 10, 220, h, "Rect", "#B58B5A", "#8A6438")
        pic.shape("slat", cx, floor_y + h / 2 + 10, 220, 14, "Rect", "#7A5A38", rot=35)
        sc.surface(cx - 95, cx + 95, floor_y + h + 10, (48, 74))
    free, _ = bookcase(pic, tx * 1.7, -20, 180, 260, 2, ("#8D5B34", "#5E3B22"), 0.6)
    for x0, x1, y in free:
        if x1 - x0 > 60:
            sc.surface(x0, x1, y, (44, 60), DARK)
    pic.shape("cobweb", -W + 70, H - 70, 200, 200, "Ring", "#FFFFFF", outline=3, alpha=0.3)
    sets(pic, scenery, [(0, floor_y + 60, 160)], None, ["chair", "couch-and-lamp"])
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 30, (44, 74))
    return sc


def castle(pic, scenery):
    rng, sc = pic.rng, Scene()
    pic.shape("wall", 0, 0, PIC_W, BOARD_H, color="#4A4E5A", color2="#2A2D36")
    for row in range(14):
        for col in range(7):
            pic.shape("stone", -W + 80 + col * 165 + (row % 2) * 82, H - 40 - row * 100, 150, 86,
                      "RoundedRect", "#5A5F6E", "#474B57", radius=10, alpha=0.8)
    # An arched window with the moon.
    pic.shape("arch", 0, 430, 300, 420, "RoundedRect", "#1A2140", "#2E3C70", radius=150)
    pic.shape("moon", 50, 520, 90, 90, "Circle", "#FFF8D6", "#F0DC8C")
    for _ in range(10):
        pic.shape("star", rng.uniform(-120, 120), rng.uniform(300, 600), 7, 7, "Circle", "#FFFFFF")
    pic.shape("archRim", 0, 430, 320, 440, "RoundedRect", "#7A7F8E", radius=160, outline=14)
    pic.shape("ledge", 0, 205, 380, 30, "RoundedRect", "#7A7F8E", radius=8)
    sc.surface(-170, 170, 220, (44, 62))
    # Torches with warm glows and banners.
    for side in (-1, 1):
        tx = side * 330
        pic.shape("glow", tx, 400, 300, 300, "Circle", "#FFB74D", alpha=0.18)
        pic.shape("torch", tx, 360, 22, 90, "Rect", "#6D4C33")
        pic.shape("flame", tx, 430, 46, 70, "Triangle", "#FFCA28")
        col = rng.choice(["#B71C1C", "#1A237E", "#1B5E20"])
        pic.shape("banner", side * 470, 380, 110, 360, "Rect", col, shade(col, 0.7))
        pic.shape("bannerTip", side * 470, 180, 110, 60, "Triangle", col, rot=180)
    floor_y = -280
    pic.shape("floor", 0, (floor_y - H) / 2, PIC_W, floor_y + H, "Rect", "#6E6A66", "#3E3A36")
    wood = ("#6D4C33", "#3E2A1C")
    sc.surface(-380, 380, table(pic, 0, -40, 820, 240, wood, ("#7B1F1F", "#5A1414")), (56, 86))
    for side in (-1, 1):
        pic.shape("chairBack", side * 470, -40, 60, 300, "RoundedRect", wood[0], wood[1], radius=12)
    for side in (-1, 1):
        sc.surface(side * 300 - 130, side * 300 + 130, shelf(pic, side * 300, 190, 280, wood), (44, 64))
    sc.box(-W + 40, -H + 20, W - 40, floor_y - 20, (44, 74))
    return sc


def candyland(pic, scenery):
    rng, sc = pic.rng, Scene()
    pic.shape("sky", 0, 0, PIC_W, BOARD_H, color="#FFB8E0", color2="#FFF1F8")
    for _ in range(4):
        cx, cy = rng.uniform(-460, 460), rng.uniform(400, 640)
        for k in range(3):
            pic.shape("cloud", cx + (k - 1) * 55, cy + (k % 2) * 18, 120, 64, "Circle", "#FFFFFF",
                      alpha=0.9)
    # A rainbow arch.
    for k, col in enumerate(["#FF6B6B", "#FFB84D", "#FFE66D", "#7BD389", "#6BB7FF", "#B57BFF"]):
        s = 900 - k * 60
        pic.shape("arc", 0, 240, s, s, "Ring", col, outline=30)
    pic.shape("arcHide", 0, 0, PIC_W, 480, "Rect", "#FFD0EA")
    horizon = 240
    hills(pic, horizon, [("#FF9ECF", "#FF7AB8"), ("#C8A2FF", "#A77BF0")])
    pic.shape("ground", 0, (horizon - H) / 2, PIC_W, horizon + H, "Rect", "#FFD6A5", "#FFB36B")
    # Lollipop trees and gumdrops.
    for k in range(6):
        lx = -W + 90 + k * 180 + rng.uniform(-30, 30)
        h = rng.uniform(160, 260)
        pic.shape("stick", lx, horizon + h / 2 - 40, 16, h, "Rect", "#FFFFFF")
        col = rng.choice(["#FF6B6B", "#6BB7FF", "#7BD389", "#B57BFF"])
        pic.shape("pop", lx, horizon + h - 40, 120, 120, "Circle", col, shade(col, 0.8))
        pic.shape("swirl", lx, horizon + h - 40, 80, 80, "Ring", "#FFFFFF", outline=10, alpha=0.7)
    for _ in range(5):
        gx, gy = rng.uniform(-420, 420), rng.uniform(-560, 40)
        col = rng.choice(["#FF6B6B", "#FFE66D", "#7BD389", "#6BB7FF"])
        pic.shape("gumdrop", gx, gy, 150, 110, "Circle", col, shade(col, 0.75))
        sc.surface(gx - 50, gx + 50, gy + 50, (44, 64))
    river = rng.uniform(-200, 200)
    pic.shape("river", river, -250, 200, 900, "RoundedRect", "#8B5A2B", "#6B3E1E", rot=75, radius=100)
    sc.surface(-W + 20, W - 20, horizon - 50, (44, 64), BACK)
    sc.box(-W + 30, -150, W - 30, horizon - 90, (50, 76))
    sc.box(-W + 30, -H + 20, W - 30, -150, (60, 100))
    return sc


SCENES = {f.__name__: f for f in (kitchen, garden, bedroom, beach, toyshop, forest, bakery, farm,
                                  library, circus, office, ocean, market, winter, workshop, camping,
                                  music, station, space, museum, attic, castle, candyland)}


# ---- clutter --------------------------------------------------------------------

def surface_row(pic, pool, x0, x1, base_y, sizes, tint=None, rot=6, gap=(-0.2, 0.25)):
    """Icons standing side by side on a shelf line from x0 to x1."""
    rng = pic.rng
    x = x0 + rng.uniform(0, 20)
    while True:
        s = rng.uniform(*sizes)
        if x + s > x1:
            break
        pic.icon(rng.choice(pool), x + s / 2, base_y, s, rng.uniform(-rot, rot), tint, stand=True)
        x += s * (1 + rng.uniform(*gap))


def scatter(pic, pool, box, count, avoid=(), rot=18):
    """Icons lying about in a box, back (top) to front, outside the
    ellipses `avoid` (cx, cy, rx, ry); larger toward the front, as seen
    in perspective."""
    rng = pic.rng
    x0, y0, x1, y1, sizes, tint, _ = box
    # Never a heap: about as many icons as fit the box side by side.
    mean = (sizes[0] + sizes[1]) / 2
    count = min(count, int((x1 - x0) * (y1 - y0) / (mean * mean * DENSITY)))
    items = []
    tries = 0
    while len(items) < count and tries < count * 30:
        tries += 1
        if x1 - x0 < sizes[1] or y1 - y0 < sizes[1]:
            break
        y = rng.uniform(y0 + sizes[1] / 2, y1 - sizes[0] / 2)
        near = (y1 - y) / (y1 - y0)  # 0 at the back (top) .. 1 at the front
        s = (sizes[0] + (sizes[1] - sizes[0]) * near) * rng.uniform(0.85, 1.15)
        s = max(sizes[0], min(sizes[1], s))
        y = max(y0 + s / 2, min(y1 - s / 2, y))
        x = rng.uniform(x0 + s / 2, x1 - s / 2)
        if any(((x - cx) / (rx + s / 2)) ** 2 + ((y - cy) / (ry + s / 2)) ** 2 < 1
               for cx, cy, rx, ry in avoid):
            continue
        items.append((y, x, s))
    for y, x, s in sorted(items, reverse=True):
        # Nearer (lower) things a little larger and brighter.
        depth = (y - y0) / max(1, y1 - y0)
        t = tint or (1 - 0.1 * depth, 1 - 0.1 * depth, 1 - 0.06 * depth, 1)
        pic.icon(rng.choice(pool), x, y, s, rng.uniform(-rot, rot), t)


def fill(pic, sc, pool, target):
    """Clutter on every surface, then lying about in the boxes until the
    picture holds about `target` icons (in the builder's coordinates: the
    picture mirrors them)."""
    for x0, x1, y, sizes, tint in sc.surfaces:
        surface_row(pic, pool, x0, x1, y, sizes, tint)
    left = max(0, target - pic.clutter_count())
    total = sum(b[6] * (b[2] - b[0]) * (b[3] - b[1]) for b in sc.boxes) or 1
    for b in sc.boxes:
        n = int(round(left * b[6] * (b[2] - b[0]) * (b[3] - b[1]) / total))
        scatter(pic, pool, b, n, sc.avoid + pic.set_spots)


# ---- findable objects ---------------------------------------------------------------

def overlap(a, b):
    ax, ay, aw, ah = a[:4]
    bx, by, bw, bh = b[:4]
    w = min(ax + aw / 2, bx + bw / 2) - max(ax - aw / 2, bx - bw / 2)
    h = min(ay + ah / 2, by + bh / 2) - max(ay - ah / 2, by - bh / 2)
    return max(0, w) * max(0, h)


def art_tint(entry):
    """The tint a findable object's art keeps from its slot: the light of the
    scene applies, but it is never darker than a near object."""
    c = entry["components"][0].get("color", [1, 1, 1, 1])
    return tuple(max(0.84, v) for v in c[:3])


def place_findables(pic, findables, count, min_size):
    """Turns clutter entries into findable art for the first `count` of the
    candidates `findables` that find a fair place: the chosen clutter slots get
    the findable icons (so the objects sit on the same surfaces), at least
    `min_size` across, with what is drawn above them thinned out so that
    most of each stays in view."""
    rng = pic.rng
    slots = [p for p in pic.placed if p[4] == "clutter"]
    rng.shuffle(slots)
    chosen, placed = [], []
    for icon in findables:
        if len(placed) == count:
            break
        spot = None
        for spread in (220, 170, 120, 80):
            for p in slots:
                x, y, s = p[0], p[1], max(p[2], min_size)
                if p[5] in [c[3] for c in chosen]:
                    continue
                if any(math.hypot(x - c[0], y - c[1]) < spread for c in chosen):
                    continue  # spread the objects over the picture
                if abs(x) > W - s / 2 - 4 or abs(y) > PIC_H / 2 - s / 2 - 4:
                    continue
                under = pic.under(x, y)
                seen = tuple(c * t for c, t in zip(icon_colour(icon), art_tint(pic.layers[p[5]])))
                if under is not None and distance(seen, under) < MIN_CONTRAST:
                    continue  # it would melt into what lies under it
                spot = (x, y, s, p[5])
                break
            if spot:
                break
        if spot:  # else the next candidate takes its turn
            chosen.append(spot)
            placed.append(icon)
    if len(placed) < count:
        raise NoFairPlace("no fair place left for %d objects" % (count - len(placed)))
    arts = []
    for icon, (x, y, s, idx) in zip(placed, chosen):
        entry = pic.layers[idx]
        entry["name"] = "art_%s" % icon
        entry["rect"]["size"] = [r1(s), r1(s)]
        img = entry["components"][0]
        img["sprite"] = ICONS + icon
        c = art_tint(entry)
        if min(c) >= 0.995:
            img.pop("color", None)
        else:
            img["color"] = [round(v, 3) for v in c] + [1]
        rot = entry["rect"].get("rotation", 0)
        entry["rect"]["rotation"] = r1(max(-20, min(20, rot)))
        if not entry["rect"]["rotation"]:
            del entry["rect"]["rotation"]
        arts.append((icon, x, y, s, entry["rect"].get("rotation", 0), idx))
    # Whatever is drawn above a findable object and hides too much of it goes.
    drop = set()
    for icon, x, y, s, rot, idx in arts:
        for p in pic.placed:
            if p[5] > idx and p[4] == "clutter" and overlap((x, y, s * 1.15, s * 1.15), p) > 0.1 * s * s:
                drop.add(p[5])
    for other in arts:
        drop.discard(other[5])
    keep = [i for i in range(len(pic.layers)) if i not in drop]
    index = {old: new for new, old in enumerate(keep)}
    pic.layers = [pic.layers[i] for i in keep]
    pic.placed = [p[:5] + (index[p[5]],) for p in pic.placed if p[5] in index]
    return [a[:5] + (index[a[5]],) for a in arts]


def trim(pic, arts, most):
    """Leaves at most `most` clutter icons (dropping from the front rows'
    extras first would thin the scene unevenly: drop at random)."""
    keep_art = {a[5] for a in arts}
    clutter = [p for p in pic.placed if p[4] == "clutter" and p[5] not in keep_art]
    if len(clutter) <= most:
        return arts
    drop = {p[5] for p in pic.rng.sample(clutter, len(clutter) - most)}
    keep = [i for i in range(len(pic.layers)) if i not in drop]
    index = {old: new for new, old in enumerate(keep)}
    pic.layers = [pic.layers[i] for i in keep]
    pic.placed = [p[:5] + (index[p[5]],) for p in pic.placed if p[5] in index]
    return [a[:5] + (index[a[5]],) for a in arts]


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
                "components": circle_components()}]}]}


def circle_components():
    """The found circle: a white ring its animator colours where the game has
    the animation, else a yellow ring."""
    ring = {"shape": "Ring", "outline": 10, "color": "#FFE14D", "size": [128, 128]}
    if not (ROOT / "content" / (FOUND_CIRCLE + ".json")).exists():
        return [{"type": "Image", "raycastTarget": False, "sprite": ring}]
    return [{"type": "Image", "raycastTarget": False, "sprite": dict(ring, color="#FFFFFF")},
            {"type": "Animator", "controller": FOUND_CIRCLE}]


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


def screen_classes():
    """Whether the game registers the find-items screen classes; until it
    does, a screen naming them would not load."""
    f = ROOT / "game/finditems/FindItemsComponents.cpp"
    return f.exists() and "add<FindItemsContent>" in f.read_text(encoding="utf-8")


def catalogue():
    return json.loads((HERE / "themes.json").read_text(encoding="utf-8"))


class NoFairPlace(Exception):
    pass


def level(name, theme_name, count, seed, look="day", sample=False, cat=None):
    """The screen's prefab and its figures. A composition where the objects
    find no fair place is drawn again from the next attempt's seed."""
    for attempt in range(8):
        try:
            return compose(name, theme_name, count, seed, look, sample, cat or catalogue(), attempt)
        except NoFairPlace as e:
            why = e
    raise SystemExit("levelgen: %s: %s" % (name, why))


def compose(name, theme_name, count, seed, look, sample, cat, attempt):
    theme = cat["themes"][theme_name]
    group_of = {n: tuple(g) for g in cat["lookalikes"] for n in g}
    rng = random.Random("%s:%s:%d" % (theme_name, name, seed) + (":%d" % attempt if attempt else ""))
    pool = list(theme["objects"])
    rng.shuffle(pool)
    # Findable candidates one per look-alike group; clutter leaves out every
    # look-alike of them, so the player never meets a near copy.
    findables, taken = [], set()
    for icon in pool:
        if len(findables) == count + SPARES:
            break
        g = group_of.get(icon, (icon,))
        if g in taken:
            continue
        findables.append(icon)
        taken.add(g)
    if len(findables) < count + SPARES:
        raise SystemExit("levelgen: theme %s has too few distinct objects" % theme_name)
    hidden = {n for g in taken for n in g}
    clutter = [icon for icon in pool if icon not in hidden]
    scenery = [icon for icon in theme["scenery"] if icon not in hidden]

    # Fewer objects (the first levels) come with less clutter and larger art.
    lo, hi = CLUTTER
    target = int(lo + 15 + 55 * min(1, max(0, (count - 4) / 7)) * rng.uniform(0.8, 1.0))
    min_size = MIN_FIND + max(0, 8 - count) * 8
    pic = Picture(rng, look)
    sc = SCENES[theme_name](pic, scenery)
    fill(pic, sc, clutter, target + 25)
    arts = place_findables(pic, findables, count, min_size)
    arts = trim(pic, arts, min(hi, target))
    n = len(arts)
    clutter_count = sum(1 for e in pic.layers if e["name"].startswith("obj_"))
    if clutter_count < lo:
        raise NoFairPlace("%d clutter icons, fewer than %d" % (clutter_count, lo))
    items = [item_json(i, a[0], a[1], a[2], a[3], a[4]) for i, a in enumerate(arts)]
    entries = [entry_json(i, a[0], n) for i, a in enumerate(arts)]
    strip_w = strip_width(n)
    root = {
        "name": name, "rect": {"stretch": True},
        "components": [{"type": "UIBase"}],
        "children": [{
            # The margins around the HUD's bars show this, not what is behind.
            "name": "imgBackdrop", "rect": {"stretch": True},
            "components": [{"type": "Image", "color": "#26303E", "raycastTarget": False}]}, {
            "name": "Content", "rect": {"stretch": True},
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
    if screen_classes():
        # The level screen's own class on the root (a special screen keeps a
        # plain window) and the picture engine on Content.
        if name.startswith("UIFindItemsLevel"):
            root["components"] = [{"type": "UIFindItemsLevel"}]
        content = root["children"][1]
        content["components"] = [{"type": "FindItemsContent"}]
        root["children"][1] = {k: content[k] for k in ("name", "rect", "components", "children")}
    if sample:
        note = ("SAMPLE picture written by tools/levelgen (theme %s, seed %d); not final content"
                % (theme_name, seed))
        root["children"][1]["children"].insert(0, {"name": "SAMPLE", "active": False,
                                                   "components": [{"type": "Text", "text": note}]})
    return root, {"screen": name, "theme": theme_name, "look": look, "seed": seed,
                  "attempt": attempt, "findables": n,
                  "clutter": clutter_count, "objects": len(pic.layers)}


def dump(value, depth=0):
    """JSON with every object that fits in 240 characters on one line (an
    object of the picture is one line to find and edit), the rest spread."""
    flat = json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    if len(flat) + depth <= 240 or not isinstance(value, (dict, list)) or not value:
        return flat + ("\n" if depth == 0 else "")
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        body = (",\n").join(pad + json.dumps(k) + ":" + dump(v, depth + 1) for k, v in value.items())
        out = "{\n" + body + "\n" + " " * depth + "}"
    else:
        out = "[\n" + (",\n").join(pad + dump(v, depth + 1) for v in value) + "\n" + " " * depth + "]"
    return out + ("\n" if depth == 0 else "")


def table_rows():
    """(level id, picture, TotalCount) of the compiled-in find-items table."""
    text = (ROOT / "game/core/FindItemsConfig.cpp").read_text(encoding="utf-8")
    rows = re.findall(r"^\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*\d+\s*,\s*\d+\s*,\s*(\d+)\s*\}", text, re.M)
    return sorted((int(i), int(p), int(c)) for i, p, c in rows)


def plan():
    """Every screen: (folder, name, theme, count, seed, look)."""
    out = []
    rows = table_rows()
    pictures = [(p, c) for _, p, c in rows] + [(p, 10) for p in EXTRA_PICTURES]
    for k, (p, c) in enumerate(pictures):
        theme = THEME_ORDER[k % len(THEME_ORDER)]
        # Now and then a picture at night; the looks of the special screens
        # (a night garden, a winter night, the deep sea, deep space) stay theirs.
        look = "night" if k % 9 == 8 and theme not in ("ocean", "space", "winter", "garden") else "day"
        out.append(("Prefabs/FindItems", "UIFindItemsLevel%d" % p, theme, c, p, look))
    for n, (theme, look, c) in sorted(SPECIALS.items()):
        out.append(("Prefabs/SpecialLevels", "UISpecialLevel%d" % n, theme, c, 1000 + n, look))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--all", action="store_true", help="every level and special screen")
    ap.add_argument("--picture", type=int)
    ap.add_argument("--theme", choices=sorted(SCENES))
    ap.add_argument("--look", choices=["day", "dusk", "night", "deep"], default="day")
    ap.add_argument("--count", type=int, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", help="folder (default: content/ for --all)")
    ap.add_argument("--check", action="store_true",
                    help="with --all: write nothing, fail unless the files hold exactly what "
                         "the generator writes")
    ap.add_argument("--sample", action="store_true", help="mark the screen as a sample")
    a = ap.parse_args()
    cat = catalogue()
    if a.all:
        out = pathlib.Path(a.out) if a.out else ROOT / "content"
        stale, expected = [], set()
        for folder, name, theme, count, seed, look in plan():
            root, stats = level(name, theme, count, seed, look, cat=cat)
            f = out / folder / (name + ".json")
            expected.add(f)
            text = dump(root)
            if a.check:
                if not f.exists() or f.read_text(encoding="utf-8") != text:
                    stale.append(str(f.relative_to(out)))
                continue
            f.parent.mkdir(parents=True, exist_ok=True)
            f.write_text(text, encoding="utf-8")
            print("levelgen: %s/%s.json %s" % (folder, name, json.dumps(stats)))
        if a.check:
            for folder in {p[0] for p in plan()}:
                stale += [str(f.relative_to(out)) for f in sorted((out / folder).glob("*.json"))
                          if f not in expected]
            for f in stale:
                print("levelgen: %s differs from what the generator writes" % f)
            print("levelgen: %d screens checked, %d differ" % (len(expected), len(stale)))
            raise SystemExit(1 if stale else 0)
        return
    if a.picture is None or not a.theme:
        ap.error("--picture and --theme (or --all)")
    name = "UIFindItemsLevel%d" % a.picture
    root, stats = level(name, a.theme, a.count, a.seed, a.look, a.sample, cat)
    out = pathlib.Path(a.out or "content/Prefabs/FindItemsSamples")
    out.mkdir(parents=True, exist_ok=True)
    (out / (name + ".json")).write_text(dump(root), encoding="utf-8")
    print("levelgen: %s/%s.json %s" % (out, name, json.dumps(stats)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the brain-teaser level screens and their picture set: every scene
is laid out here, deterministic (the same sources give the same bytes).

Outputs:
  content/Icons/BrainTeasers.json                   the scenes' own pictures
  content/Prefabs/StrengthenLevels/UIStrengThenLevel<N>.json   one per level

The pictures are vector drawings composed from the emoji icon source (its
SVG bodies placed, scaled and combined) and shapes of our own: a cuckoo
clock whose hands move and whose bird comes out, the shirt without and with
its tie, the man's moods. A frame-by-frame picture is shown at its native
size, which for a vector picture is its view box, so each picture's view
box is the size it is shown at in the scene.

The scene itself (walls, floor, furniture) is made of engine shapes and
emoji references; objects the level code looks up carry the names it uses
("Content/mask/BG/Base/Clock" and so on), findable objects are
"Content/mask/BG/trsItemInFindGrid/ItemInFind<k>" paired with strip entry
k-1.

    python3 tools/teasergen/teasergen.py
    python3 tools/icons/extract_icons.py   # keeps the emoji the pictures use

Emoji bodies come from content/Icons/FluentEmojiFlat.json, or from the icon
source package (tools/icons/fetch.sh) for names not extracted yet; the
picture set lists every emoji it is made of under info.composedFrom, which
the extractor reads like any other reference.
"""

import json
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
EMOJI_SET = ROOT / "content/Icons/FluentEmojiFlat.json"
EMOJI_SOURCE = ROOT / "tools/icons/node_modules/@iconify-json/fluent-emoji-flat/icons.json"
OUT_SET = ROOT / "content/Icons/BrainTeasers.json"
OUT_LEVELS = ROOT / "content/Prefabs/StrengthenLevels"
EMOJI = "Icons/FluentEmojiFlat:"
OWN = "Icons/BrainTeasers:"

# The screen: the heads-up display's bars cover the top and bottom 240
# units, so the viewport and the strip share the band between them. The
# picture is a little taller than its viewport: a player can pan it up and
# down a little at scale 1.
PIC_W, PIC_H = 1080, 1380
VIEW_H, PIC_Y = 1220, 110
STRIP_H, STRIP_Y = 206, -612
ENTRY = 200


def r1(v):
    return round(v, 1)


# ---- emoji bodies --------------------------------------------------------

_bodies = {}
_used = set()


def body(name):
    """The SVG body of emoji `name` on its 32 x 32 view box."""
    if not _bodies:
        for src in (EMOJI_SOURCE, EMOJI_SET):
            if src.exists():
                data = json.loads(src.read_text(encoding="utf-8"))
                for k, v in data.get("icons", {}).items():
                    _bodies[k] = v["body"]
                for k, v in data.get("aliases", {}).items():
                    _bodies.setdefault("alias:" + k, v["parent"])
    real = name
    while real not in _bodies and ("alias:" + real) in _bodies:
        real = _bodies["alias:" + real]
    if real not in _bodies:
        sys.exit("teasergen: no emoji '%s' (run tools/icons/fetch.sh)" % name)
    _used.add(name)
    return _bodies[real]


def place(name, x, y, size, rot=0, flip=False):
    """Emoji `name` with its 32-unit box at (x, y), `size` units wide."""
    s = size / 32.0
    tf = "translate(%s %s)" % (r1(x), r1(y))
    if rot:
        tf += " rotate(%s %s %s)" % (rot, r1(size / 2), r1(size / 2))
    if flip:
        tf += " translate(%s 0) scale(-1 1)" % r1(size)
    tf += " scale(%s)" % round(s, 4)
    return '<g transform="%s">%s</g>' % (tf, body(name))


def scaled(inner, w, h, vw, vh):
    """`inner` drawn on a vw x vh box, shown at w x h."""
    return '<g transform="scale(%s %s)">%s</g>' % (round(w / vw, 5), round(h / vh, 5), inner)


# ---- the pictures of the scenes ---------------------------------------------

def cuckoo_clock(face, pendulum, bird):
    """A carved cuckoo clock on a 64 x 84 box: roof, house, dial (an emoji
    clock face), the little door (open with the bird out, or shut), the
    pendulum at one side of its swing and two pine-cone weights."""
    wood, dark, trim, gold = "#B8703F", "#6E3B1E", "#8C4F2A", "#F2C14E"
    px = 32 + 7 * pendulum
    parts = [
        # chains and weights behind the house
        '<path stroke="#9A7B4F" stroke-width="0.8" d="M21 60v16M43 60v12"/>',
        '<ellipse cx="21" cy="78" rx="2.6" ry="4.2" fill="%s"/>' % gold,
        '<ellipse cx="43" cy="74" rx="2.6" ry="4.2" fill="%s"/>' % gold,
        # pendulum
        '<path stroke="%s" stroke-width="1.4" stroke-linecap="round" d="M32 60L%s 77"/>' % (dark, px),
        '<circle cx="%s" cy="78" r="3.6" fill="%s" stroke="#C8962E" stroke-width="0.8"/>' % (px, gold),
        # house
        '<rect x="9" y="24" width="46" height="38" rx="3" fill="%s" stroke="%s" stroke-width="1.2"/>'
        % (wood, dark),
        '<path fill="%s" d="M9 58h46v4a3 3 0 0 1-3 3H12a3 3 0 0 1-3-3z"/>' % trim,
        # roof with carved leaves
        '<path fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round" '
        'd="M2 28L32 5l30 23l-3 3L32 11L5 31z"/>' % (trim, dark),
        '<path fill="#5FA35A" d="M27 6c1-4 4-5 5-5s4 1 5 5c-2-1-3-1-5-1s-3 0-5 1z"/>',
        '<circle cx="32" cy="5" r="1.6" fill="%s"/>' % gold,
    ]
    # the door, or its dark opening with the door swung aside and the bird out
    if bird:
        parts += ['<rect x="26.5" y="17" width="11" height="10" rx="1.5" fill="#2E1709"/>',
                  '<rect x="37.5" y="17" width="3" height="10" rx="1" fill="%s"/>' % trim,
                  '<path stroke="%s" stroke-width="1.6" stroke-linecap="round" d="M27 26h-6"/>' % dark,
                  place("bird", 13, 4, 24, flip=True)]
    else:
        parts += ['<rect x="26.5" y="17" width="11" height="10" rx="1.5" fill="%s" stroke="%s" '
                  'stroke-width="0.8"/>' % (trim, dark),
                  '<circle cx="35" cy="22" r="0.8" fill="%s"/>' % gold]
    parts.append(place(face, 16, 27.5, 32))
    return "".join(parts)


def shirt(with_tie):
    """The blue striped shirt of the necktie emoji, with or without its tie."""
    b = body("necktie")
    if not with_tie:
        b = b.replace(TIE_PATH, "")
        if TIE_PATH in b or b == body("necktie"):
            sys.exit("teasergen: the necktie emoji no longer has the tie path we take out")
    return b


TIE_COLOUR = 'fill="#433b6b"'


def tie_path():
    b = body("necktie")
    start = b.find("<path " + TIE_COLOUR)
    if start < 0:
        sys.exit("teasergen: the necktie emoji has no tie path (%s)" % TIE_COLOUR)
    return b[start:b.find("/>", start) + 2]


TIE_PATH = ""


def picture_set():
    """The scenes' own pictures: name -> (svg body, width, height)."""
    global TIE_PATH
    TIE_PATH = tie_path()
    pics = {}

    def add(name, inner, w, h, vw=None, vh=None):
        pics[name] = (scaled(inner, w, h, vw or w, vh or h) if vw else inner, w, h)

    cw, ch = 200, 262
    for i, (face, pend, bird) in enumerate([("six-thirty", -1, False), ("seven-oclock", 1, False),
                                            ("seven-oclock", -1, True)]):
        add("clock-%d" % i, cuckoo_clock(face, pend, bird), cw, ch, 64, 84)
    add("shirt", shirt(False), 240, 240, 32, 32)
    add("shirt-tie", shirt(True), 240, 240, 32, 32)
    # The tie alone, on its own box around it, lying as it was dropped.
    add("tie", '<g transform="translate(-9 -7)">%s</g>' % TIE_PATH, 84, 144, 14, 24)
    man = 440
    add("man-late", place("man-frowning", 0, 0, 32) + place("alarm-clock", 23, 1, 8), man, man, 32, 32)
    add("man-dressed", place("man-office-worker", 0, 0, 32), man, man, 32, 32)
    add("man-ready", place("man-office-worker", 0, 0, 32) + place("sparkles", 23, 0, 9) +
        place("sparkles", 0.5, 5, 6) + place("thumbs-up", 22, 19, 10), man, man, 32, 32)
    # Level 2: the mirror cabinet shut and open, the tube, the man's morning.
    add("cabinet-shut", mirror_cabinet(False), 320, 360, 64, 72)
    add("cabinet-open", mirror_cabinet(True), 320, 360, 64, 72)
    add("toothpaste", toothpaste_tube(), 180, 84, 60, 28)
    head = place("man", 5, 1, 22)
    add("man-brush-dry", head + MAN_SHOULDERS + place("toothbrush", 19, 15, 12, rot=-20), man, man,
        32, 32)
    add("man-brushing", head + MAN_SHOULDERS + place("toothbrush", 12, 12.5, 11, rot=-65) +
        place("bubbles", 9, 12, 7) + place("bubbles", 19, 9, 5), man, man, 32, 32)
    add("man-cheer-up", place("man-raising-hand", 0, 0, 32), man, man, 32, 32)
    add("man-cheer-ok", place("man-gesturing-ok", 0, 0, 32) + place("sparkles", 24, 1, 8), man, man,
        32, 32)
    # Level 3: the tomato cut, the milk carton and its pouring, the bacon frying,
    # the fridge doors open, the glass empty.
    add("tomato-cut", tomato_halves(), 170, 120, 34, 24)
    add("carton", milk_carton(0), 110, 170, 22, 34)
    for i in range(3):
        add("pour-%d" % i, milk_pour(i), 200, 300, 40, 60)
    add("glass-empty", EMPTY_GLASS, 110, 150, 22, 30)
    for i in range(3):
        add("bacon-%d" % i, bacon_frying(i), 150, 150, 32, 32)
    add("fridge-up-open", fridge_open(False), 340, 230, 68, 46)
    add("fridge-down-open", fridge_open(True), 340, 530, 68, 106)
    add("man-hungry", place("man-frowning", 0, 0, 32) + place("fork-and-knife", 22, 1, 9), man, man, 32,
        32)
    add("man-breakfast", place("man-cook", 0, 0, 32) + place("sparkles", 23, 0, 9) +
        place("sparkles", 0, 6, 6), man, man, 32, 32)
    # Level 4: the door's three frames, the run across the porch, the cane.
    for i in range(3):
        add("door-%d" % i, porch_door(i), 300, 460, 60, 92)
    for i in range(RUN_FRAMES):
        add("run-%d" % i, runner(i, False), RUN_W, RUN_H)
    add("run-headset", runner(RUN_FRAMES - 1, True), RUN_W, RUN_H)
    add("cane", '<path fill="none" stroke="#8C5A2B" stroke-width="3.2" stroke-linecap="round" '
        'd="M8 46V10a6 6 0 0 1 12 0v2"/><path fill="none" stroke="#B5793F" stroke-width="1.2" '
        'stroke-linecap="round" d="M7 44V11"/>', 80, 240, 28, 48)
    # Level 5: the air conditioner off and on, the chart, the paper blowing
    # off the wall, the people before and after.
    add("ac-off", air_conditioner(False), 340, 130, 68, 26)
    add("ac-on", air_conditioner(True), 340, 130, 68, 26)
    add("chart", sales_chart(), 380, 240, 76, 48)
    for i in range(4):
        add("paper-%d" % i, blowing_paper(i), 220, 280, 44, 56)
    bust = 340
    add("boss-cross", place("old-man", 0, 0, 32) + place("anger-symbol", 22, 0, 9), bust, bust, 32, 32)
    add("boss-pleased", place("old-man", 0, 0, 32) + place("thumbs-up", 21, 17, 12) +
        place("sparkles", 0, 1, 7), bust, bust, 32, 32)
    add("colleague-hot", place("woman-office-worker", 0, 0, 32) + place("sweat-droplets", 22, 2, 9) +
        place("droplet", 3, 6, 5), bust, bust, 32, 32)
    add("colleague-cool", place("woman-office-worker", 0, 0, 32) + place("snowflake", 23, 1, 8) +
        place("snowflake", 2, 4, 5), bust, bust, 32, 32)
    add("man-busy", place("man-technologist", 0, 0, 32), man, man, 32, 32)
    add("man-happy", place("man-raising-hand", 0, 0, 32) + place("partying-face", 24, 0, 8) +
        place("sparkles", 0, 2, 7), man, man, 32, 32)
    # Level 6: the sticky notes, the printer printing, the mug and what is in
    # it, the coffee stick, the machine's button, the sleepy pair.
    add("note-yellow", sticky_note("#FFE066", "#F5C518"), 190, 190, 32, 32)
    add("note-pink", sticky_note("#FFB3C7", "#F58BA8"), 190, 190, 32, 32)
    for i in range(3):
        add("printer-%d" % i, printing(i), 240, 260, 32, 35)
    add("print-photo", PHOTO_SHEET, 120, 150, 16, 20)
    for name, fill in (("mug-empty", None), ("mug-water", "#CFEFFF"), ("mug-powder", "#8B5A2B"),
                       ("mug-coffee", "#5A3418")):
        add(name, mug(fill, name == "mug-coffee", name == "mug-powder"), 140, 140, 28, 28)
    add("coffee-stick", '<rect x="3" y="1" width="10" height="30" rx="2" fill="#C0392B"/>'
        '<rect x="3" y="10" width="10" height="10" fill="#F5E6CC"/><path fill="#5A3418" '
        'd="M5 13h6v4H5z"/><path stroke="#FFFFFF" stroke-width="0.6" d="M4 3h8M4 29h8"/>', 60, 150, 16, 32)
    add("button-off", '<circle cx="8" cy="8" r="7" fill="#5A6570"/><circle cx="8" cy="8" r="5" '
        'fill="#E74C3C"/><path fill="#FFFFFF" fill-opacity="0.5" d="M5 6a3 3 0 0 1 4-2l-1 2z"/>', 80, 80, 16, 16)
    add("button-on", '<circle cx="8" cy="8" r="7.6" fill="#9BF0B5" fill-opacity="0.6"/><circle cx="8" '
        'cy="8" r="6" fill="#5A6570"/><circle cx="8" cy="8" r="4.4" fill="#2ECC71"/>', 80, 80, 16, 16)
    add("girl-sleepy", place("woman-office-worker", 0, 0, 32) + place("zzz", 22, 0, 10), bust, bust, 32, 32)
    add("girl-awake", place("woman-raising-hand", 0, 0, 32) + place("sparkles", 24, 2, 7), bust, bust,
        32, 32)
    add("man-sleepy", place("man-office-worker", 0, 0, 32) + place("zzz", 23, 0, 9), bust, bust, 32, 32)
    add("man-awake", place("man-gesturing-ok", 0, 0, 32) + place("sparkles", 24, 1, 8), bust, bust, 32, 32)
    # Level 7: the breakfast, the phone charging and charged, the bag open,
    # the cat running off along the shelf, the two people's goodbyes.
    add("breakfast", '<ellipse cx="24" cy="24" rx="22" ry="7" fill="#FFFFFF" stroke="#C9D6E0"/>' +
        place("bread", 8, 2, 30) + '<path fill="#FFFFFF" d="M16 15c2-4 9-5 13-2s3 8-2 9s-13 0-11-7z"/>'
        '<circle cx="22" cy="16" r="3.4" fill="#FFB02E"/>' + place("cherries", 27, 0, 14), 240, 180, 48, 36)
    add("phone-charging", place("mobile-phone", 0, 0, 32) + place("high-voltage", 8, 8, 16), 140, 140, 32, 32)
    add("phone-full", place("mobile-phone", 0, 0, 32) + place("battery", 9, 9, 14) +
        place("sparkles", 22, 0, 9), 140, 140, 32, 32)
    add("bag-open", place("open-file-folder", 7, 0, 18, rot=-10) + place("handbag", 0, 6, 32), 170, 200,
        32, 38)
    for i in range(1, 5):
        add("cat-run-%d" % i, place("cat", 40 + (i - 1) * 120, 10 + (12 if i % 2 else 0), 150,
                                    rot=(-8 if i % 2 else 6)) +
            '<circle cx="%s" cy="172" r="%s" fill="#D9CBB5" fill-opacity="0.7"/>' % (50 + (i - 1) * 120,
                                                                                  8 + i * 2),
            CAT_RUN_W, 200)
    add("lamp", '<path fill="#2E86DE" d="M4 20L10 6h12l6 14z"/><path fill="#1B5FA8" d="M4 20h24v2H4z"/>'
        '<circle cx="16" cy="24" r="3" fill="#FFE9A8"/>', 150, 150, 32, 32)
    add("lamp-glow", '<defs><radialGradient id="glow"><stop offset="0" stop-color="#FFF6B0"/>'
        '<stop offset="1" stop-color="#FFF6B0" stop-opacity="0"/></radialGradient></defs>'
        '<circle cx="16" cy="16" r="16" fill="url(#glow)"/>', 360, 360, 32, 32)
    add("head-man", place("man", 5, 1, 22) + MAN_SHOULDERS, bust, bust, 32, 32)
    add("head-woman", place("woman", 5, 1, 22) + MAN_SHOULDERS.replace("#00A6ED", "#F06292"), bust, bust,
        32, 32)
    pair = 760
    man_b = place("man", 1, 2, 14) + MINI_SHOULDERS % 1
    woman_b = place("woman", 17, 2, 14) + MINI_SHOULDERS % 17
    add("people-smile", man_b + woman_b, pair, 380, 32, 16)
    add("people-man-waves", man_b + woman_b + place("waving-hand", 0, 0, 7), pair, 380, 32, 16)
    add("people-woman-waves", man_b + woman_b + place("waving-hand", 25, 0, 7) +
        place("sparkles", 14, 0, 4), pair, 380, 32, 16)
    # Level 8: the old man's swing, the shuttlecock, the dog happy and eating,
    # the children, the women, the spray.
    add("oldman-swing-0", place("old-man", 0, 6, 26) + '<g transform="rotate(-40 24 18)">' +
        CANE_SMALL + '</g>', bust, bust, 32, 32)
    add("oldman-swing-1", place("old-man", 0, 6, 26) + '<g transform="rotate(35 24 18)">' +
        CANE_SMALL + '</g>', bust, bust, 32, 32)
    add("oldman-happy", place("old-man", 2, 2, 28) + place("sparkles", 24, 0, 8), bust, bust, 32, 32)
    add("shuttlecock", '<path fill="#FFFFFF" stroke="#B8C4CE" stroke-width="0.8" d="M6 4h12l-3 12H9z"/>'
        '<path stroke="#B8C4CE" stroke-width="0.6" d="M9 4l1.5 12M12 4v12M15 4l-1.5 12"/>'
        '<path fill="#E74C3C" d="M9 16h6v2H9z"/><ellipse cx="12" cy="20" rx="3.4" ry="2.6" fill="#F5E6CC"/>',
        80, 100, 24, 24)
    dog = 220
    add("dog-sit", place("dog", 0, 2, 30), dog, dog, 32, 32)
    add("dog-happy-1", place("dog", 0, 0, 30, rot=-6) + place("red-heart", 22, 0, 8), dog, dog, 32, 32)
    add("dog-happy-2", place("dog", 1, 3, 30, rot=6) + place("growing-heart", 20, 2, 10), dog, dog, 32, 32)
    for k in range(10):
        left = 1 - k / 9.0
        body = place("dog", 0, 2 + (1 if k % 2 else 0), 30, rot=(4 if k % 2 else -2))
        if k < 9:
            body += place("red-apple", 2, 20, round(4 + 8 * left, 2))
        else:
            body += APPLE_CORE
        add("dog-eat-%d" % k, body, dog, dog, 32, 32)
    add("apple-core", APPLE_CORE.replace('translate(2 20) scale(0.3)', 'translate(0 0) scale(1)'),
        80, 120, 12, 18)
    add("boy-bored", place("boy", 0, 0, 32) + place("cloud", 22, 0, 10), bust, bust, 32, 32)
    add("boy-plays", place("boy", 0, 0, 32) + place("badminton", 21, 14, 12), bust, bust, 32, 32)
    add("girl-bored", place("girl", 0, 0, 32) + place("cloud", 0, 0, 9), bust, bust, 32, 32)
    add("girl-plays", place("girl", 0, 0, 32) + place("sparkles", 0, 0, 9), bust, bust, 32, 32)
    add("girl-umbrella", place("umbrella-with-rain-drops", 4, 0, 22) + place("woman", 6, 12, 20), bust,
        bust, 32, 32)
    add("granny-wet", place("old-woman", 0, 0, 32) + place("sweat-droplets", 22, 0, 9) +
        place("droplet", 2, 3, 6), bust, bust, 32, 32)
    add("spray", "".join('<path fill="none" stroke="#7FD1FF" stroke-width="2" stroke-linecap="round" '
                         'd="M30 58C%s %s %s %s %s 56"/>' % (30 + dx * 0.4, 10, 30 + dx * 0.8, 10, 30 + dx)
                         for dx in (-26, -14, 0, 14, 26)) +
        '<circle cx="6" cy="54" r="2" fill="#7FD1FF"/><circle cx="54" cy="53" r="2" fill="#7FD1FF"/>',
        240, 240, 60, 60)
    # Level 9: the pancake plain and with honey, the children before and
    # after the watermelon, the bin with the cat, the man full.
    add("pancake", place("pancakes", 0, 0, 32), 150, 150, 32, 32)
    add("pancake-honey", place("pancakes", 0, 0, 32) + '<path fill="#FFB02E" fill-opacity="0.9" '
        'd="M7 12c3-2 15-2 18 0c1 2-2 3-2 5c0 1-1 2-2 0c-1-2-3-1-4 1c-1 2-2 1-2-1c0-2-4-1-5 0c-2 1-3-3-3-5z"/>',
        150, 150, 32, 32)
    add("batter", place("bowl-with-spoon", 0, 0, 32), 150, 150, 32, 32)
    add("mat", '<rect x="1" y="1" width="58" height="28" rx="6" fill="#6FC3DF"/>'
        '<path stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.6" d="M1 10h58M1 20h58M20 1v28M40 1v28"/>',
        300, 150, 60, 30)
    add("boy-waiting", place("boy", 0, 0, 32) + place("fork-and-knife", 23, 2, 8), bust, bust, 32, 32)
    add("boy-melon", place("boy", 0, 0, 32) + place("watermelon", 18, 17, 14), bust, bust, 32, 32)
    add("girl-waiting", place("girl", 0, 0, 32) + place("fork-and-knife", 0, 2, 8), bust, bust, 32, 32)
    add("girl-melon", place("girl", 0, 0, 32) + place("watermelon", 1, 17, 13) + place("sparkles", 23, 1, 7),
        bust, bust, 32, 32)
    add("bin-cat", place("wastebasket", 0, 6, 26) + place("cat-face", 7, 0, 14), 200, 220, 26, 30)
    add("bin", place("wastebasket", 0, 6, 26), 200, 220, 26, 30)
    add("man-full", place("man", 5, 1, 22) + MAN_SHOULDERS + place("sparkles", 24, 0, 8) +
        place("pancakes", 0, 22, 10), bust, bust, 32, 32)
    # Level 10: the bed's quilt, sheet and pillow, the two boxes shut and
    # open, the pen cup upright and fallen, the wardrobe open, the sleeper.
    add("quilt", '<rect x="1" y="1" width="78" height="38" rx="8" fill="#FFB86B"/>' + "".join(
        '<rect x="%s" y="%s" width="10" height="10" rx="2" fill="#FF8A65" fill-opacity="0.7"/>' % (x, y)
        for x in range(6, 76, 20) for y in (6, 24)) +
        '<path stroke="#E07B39" stroke-width="1" d="M1 20h78M20 1v38M40 1v38M60 1v38"/>', 480, 240, 80, 40)
    add("sheet", '<rect x="1" y="1" width="78" height="30" rx="6" fill="#DDEBFF"/>'
        '<path stroke="#B5CCF0" stroke-width="1.4" d="M4 9h72M4 17h72M4 25h72"/>', 480, 190, 80, 32)
    add("pillow", '<rect x="2" y="3" width="44" height="22" rx="10" fill="#FFFFFF" stroke="#C9D6E0"/>'
        '<path stroke="#E3ECF2" stroke-width="1.4" d="M10 10q14 6 28 0"/>', 220, 130, 48, 28)
    add("box-locked", '<rect x="2" y="8" width="36" height="24" rx="3" fill="#8C5A2B"/>'
        '<rect x="2" y="8" width="36" height="7" rx="3" fill="#B5793F"/>' + place("locked", 14, 12, 12),
        200, 170, 40, 34)
    add("box-open-lip", '<rect x="2" y="14" width="36" height="18" rx="3" fill="#8C5A2B"/>'
        '<path fill="#B5793F" d="M2 14l6-12h26l4 12z"/><rect x="5" y="15" width="30" height="5" fill="#5A3418"/>' +
        place("lipstick", 12, 2, 16), 200, 170, 40, 34)
    add("box-taped", place("package", 0, 0, 32), 180, 180, 32, 32)
    add("box-open-game", place("package", 0, 6, 26) + place("video-game", 8, 0, 16), 180, 180, 32, 32)
    add("knife-thought", place("thought-balloon", 0, 0, 32) + place("kitchen-knife", 9, 7, 13), 170, 170, 32, 32)
    add("pen-cup", '<path fill="#5BC0EB" d="M6 14h16l-2 16H8z"/>' + place("pencil", 6, 0, 14, rot=-15) +
        place("crayon", 12, 1, 12, rot=10), 130, 150, 28, 32)
    add("pen-cup-fallen", '<g transform="rotate(80 14 24)"><path fill="#5BC0EB" d="M6 14h16l-2 16H8z"/></g>' +
        place("pencil", 0, 20, 12, rot=70) + place("crayon", 14, 24, 10, rot=100), 130, 150, 28, 32)
    add("wardrobe-open", '<rect x="10" y="2" width="56" height="116" rx="3" fill="#5A3418"/>'
        '<rect x="12" y="4" width="52" height="4" fill="#8C5A2B"/>'
        '<path stroke="#B0BEC8" stroke-width="1.4" d="M14 14h48"/>' +
        place("coat", 14, 14, 22) + place("dress", 38, 14, 22) + place("framed-picture", 22, 62, 30) +
        '<path fill="#C98A55" stroke="#8C5A2B" d="M0 4l10 -2v116l-10 -2z"/>', 300, 600, 66, 120)
    add("man-asleep", '<g transform="rotate(-15 16 16)">' + place("man", 3, 6, 22) + '</g>' +
        place("zzz", 22, 0, 9), bust, bust, 32, 32)
    add("man-stirred", '<g transform="rotate(-5 16 16)">' + place("man", 3, 6, 22) + '</g>' +
        place("anger-symbol", 22, 2, 8), bust, bust, 32, 32)
    add("man-night", '<g transform="rotate(-15 16 16)">' + place("man", 3, 6, 22) + '</g>' +
        place("zzz", 22, 0, 9) + place("crescent-moon", 0, 0, 8), bust, bust, 32, 32)
    add("man-dreams", '<g transform="rotate(-20 16 16)">' + place("man", 3, 6, 22) + '</g>' +
        place("zzz", 21, -1, 11) + place("star", 2, 1, 6) + place("sparkles", 24, 14, 7), bust, bust, 32, 32)
    return pics


CANE_SMALL = ('<path fill="none" stroke="#8C5A2B" stroke-width="2" stroke-linecap="round" '
              'd="M24 30V14a4 4 0 0 1 8 0"/>')
APPLE_CORE = ('<g transform="translate(2 20) scale(0.3)"><path fill="#FFF1C9" stroke="#D9534F" stroke-width="1.4" '
              'd="M3 2c3 1 6 1 6 0c0 5-2 6-2 8s2 3 2 8c0-1-3-1-6 0c0-5 2-6 2-8S3 7 3 2z"/>'
              '<path stroke="#6B3E1E" stroke-width="1" d="M6 0v2"/></g>')


CAT_RUN_W = 700
# Blue shoulders under a head of 14 units placed at x.
MINI_SHOULDERS = ('<path fill="#00A6ED" transform="translate(%s 0)" d="M1 16v-1.5C1 12.6 2.6 11 4.6 '
                  '11h5c2 0 3.4 1.6 3.4 3.5V16z"/>')


PHOTO_SHEET = ('<rect x="1" y="1" width="14" height="18" rx="1" fill="#FFFFFF" stroke="#C9D6E0" '
               'stroke-width="0.6"/><rect x="3" y="3" width="10" height="9" fill="#8ED1FC"/>'
               '<path fill="#5FA35A" d="M3 12l3-4l2 2l2-3l3 5z"/><circle cx="10.5" cy="5.5" r="1.2" '
               'fill="#FFD43B"/><path stroke="#B8C4CE" stroke-width="0.6" d="M3 15h10M3 17h7"/>')


def sticky_note(color, edge):
    return ('<path fill="%s" d="M3 3h26v20l-6 6H3z"/><path fill="%s" d="M23 29l6-6h-6z"/>'
            '<path stroke="#8A6D1E" stroke-opacity="0.5" stroke-width="1" stroke-linecap="round" '
            'd="M7 10h16M7 15h12M7 20h9"/>' % (color, edge))


def printing(stage):
    """The printer with its sheet coming out: none (0), half (1), out with
    the picture showing (2), on a 32 x 35 box."""
    parts = [place("printer", 0, 0, 32)]
    if stage == 1:
        parts.append('<rect x="9" y="24" width="14" height="5" fill="#FFFFFF" stroke="#C9D6E0" '
                     'stroke-width="0.5"/>')
    elif stage == 2:
        parts.append('<g transform="translate(8 22) scale(1)">%s</g>' % PHOTO_SHEET.replace(
            'y="1" width="14" height="18"', 'y="1" width="14" height="12"'))
    return "".join(parts)


def mug(fill, steam, heap):
    parts = ['<path fill="#FFFFFF" stroke="#B8C4CE" stroke-width="0.8" d="M4 8h16v14a4 4 0 0 1-4 4H8a4 4 0 0 1-4-4z"/>',
             '<path fill="none" stroke="#B8C4CE" stroke-width="2" d="M20 11h2a3 3 0 0 1 0 7h-2"/>',
             '<path fill="#2E86DE" d="M4 16h16v3H4z"/>']
    if fill:
        if heap:
            parts.append('<path fill="%s" d="M5 10c2-3 5-4 7-4s5 1 7 4z"/>' % fill)
        else:
            parts.append('<ellipse cx="12" cy="9.5" rx="7.6" ry="1.8" fill="%s"/>' % fill)
    if steam:
        parts.append('<path fill="none" stroke="#B8C4CE" stroke-width="1" stroke-linecap="round" '
                     'd="M9 6c-1-1 1-2 0-3M13 6c-1-1 1-2 0-3M17 6c-1-1 1-2 0-3"/>')
    return "".join(parts)


def air_conditioner(on):
    """A wall unit on a 68 x 26 box; on, its light is green and air streams out."""
    parts = ['<rect x="2" y="1" width="64" height="18" rx="5" fill="#FFFFFF" stroke="#C9D6E0" '
             'stroke-width="1"/>',
             '<rect x="6" y="14" width="56" height="3" rx="1.5" fill="#DCE6EE"/>',
             '<circle cx="58" cy="6" r="1.6" fill="%s"/>' % ("#3CD070" if on else "#B0BEC8")]
    if on:
        for i, x in enumerate((14, 28, 42, 56)):
            parts.append('<path fill="none" stroke="#7FD1FF" stroke-width="1.3" stroke-linecap="round" '
                         'd="M%s 19c-2 2 2 3 0 6"/>' % (x - i))
    return "".join(parts)


def sales_chart():
    """The data: bars rising to the right and an arrow up, on a 76 x 48 box."""
    parts = ['<rect x="1" y="1" width="74" height="46" rx="4" fill="#FFFFFF" stroke="#2E86DE" '
             'stroke-width="1.5"/>']
    for i, h in enumerate((10, 16, 14, 24, 32)):
        parts.append('<rect x="%s" y="%s" width="9" height="%s" rx="1.5" fill="%s"/>'
                     % (8 + i * 13, 42 - h, h, ("#5BC0EB", "#2E86DE")[i % 2]))
    parts.append('<path fill="none" stroke="#FF6B35" stroke-width="2.2" stroke-linecap="round" '
                 'stroke-linejoin="round" d="M8 34l14-8l12 4l14-12l16-10"/>')
    parts.append('<path fill="#FF6B35" d="M67 5l-7 0l4 6z"/>')
    return "".join(parts)


def blowing_paper(stage):
    """A sheet pinned to the wall on a 44 x 56 box, lifting in the wind: flat
    (0), its corner up (1), curled (2), tearing loose (3)."""
    lines = "".join('<path stroke="#B8C4CE" stroke-width="1" d="M10 %sh%s"/>' % (14 + 6 * i, 22 - (i % 2) * 6)
                    for i in range(5))
    pin = '<circle cx="22" cy="6" r="2.6" fill="#F8312F"/>'
    if stage == 0:
        return '<path fill="#FFFFFF" stroke="#C9D6E0" d="M6 4h32v48H6z"/>' + lines + pin
    shapes = {1: "M6 4h32v40l-8 8H6z", 2: "M6 4h32c2 14 6 26 -2 40c-8 2-16 0-26 -8z",
              3: "M10 4h28c8 10 12 22 4 34c-10 6-22 2-34 -6c4-8 2-18 2-28z"}
    rot = {1: 0, 2: 8, 3: 20}[stage]
    curl = ('<path fill="#E3EAF0" d="M30 52l8-8h-6z"/>' if stage == 1 else "")
    return ('<g transform="rotate(%s 22 6)"><path fill="#FFFFFF" stroke="#C9D6E0" d="%s"/>%s%s</g>%s'
            % (rot, shapes[stage], lines if stage < 3 else "", curl, pin))


RUN_FRAMES, RUN_W, RUN_H = 11, 1000, 420


def runner(i, wearing):
    """The jogger crossing the porch: frame i of the run, a stride further
    right each time, body up on one stride and down on the next."""
    size = 300
    x = 20 + i * (RUN_W - size - 40) / (RUN_FRAMES - 1)
    y = RUN_H - size - (28 if i % 2 else 0)
    tilt = -6 if i % 2 else 4
    parts = [place("man-running-facing-right", x, y, size, rot=tilt)]
    # dust puffs behind the back foot
    parts.append('<circle cx="%s" cy="%s" r="%s" fill="#D9CBB5" fill-opacity="0.8"/>'
                 % (r1(x + 40), RUN_H - 18, 14 if i % 2 else 9))
    if wearing:
        parts.append(place("headphone", x + 95, y - 20, 130))
        parts.append(place("musical-note", x + 230, y + 10, 60))
    return "".join(parts)


def porch_door(stage):
    """A front door in its frame on a 60 x 92 box: shut (0), ajar (1), open (2)."""
    frame = ('<rect x="2" y="2" width="56" height="90" rx="3" fill="#FFFFFF" stroke="#C8B8A6" '
             'stroke-width="1.5"/><rect x="7" y="7" width="46" height="85" fill="#3B2A20"/>')
    inside = ('<rect x="7" y="7" width="46" height="85" fill="#FFE9B8"/>'
              '<rect x="7" y="70" width="46" height="22" fill="#D9A36D"/>'
              '<circle cx="30" cy="20" r="5" fill="#FFF6D8"/>')
    door = ('<g><rect x="7" y="7" width="46" height="85" fill="#2E86DE"/>'
            '<rect x="12" y="13" width="36" height="30" rx="2" fill="#4A9BEA"/>'
            '<rect x="12" y="50" width="36" height="36" rx="2" fill="#4A9BEA"/>'
            '<circle cx="46" cy="50" r="2.4" fill="#F2C14E"/></g>')
    if stage == 0:
        return frame + door
    if stage == 1:
        return (frame + inside + '<path fill="#2E86DE" d="M7 7l26 4v77l-26 4z"/>'
                '<path fill="#4A9BEA" d="M11 13l18 3v24l-18-2zM11 50l18 1v30l-18 3z"/>'
                '<circle cx="28" cy="50" r="2.2" fill="#F2C14E"/>')
    return (frame + inside + '<path fill="#2E86DE" d="M7 7l9 3v79l-9 3z"/>'
            '<path fill="#4A9BEA" d="M9 14l5 1v24l-5-1zM9 50l5 0v30l-5 1z"/>')


def tomato_halves():
    half = ('<g transform="translate(%s 2)"><circle cx="8" cy="10" r="8" fill="#F8312F"/>'
            '<circle cx="8" cy="10" r="6.4" fill="#FF8A7A"/><circle cx="8" cy="10" r="2.2" fill="#FFD3C9"/>'
            '%s</g>')
    seeds = "".join('<ellipse cx="%s" cy="%s" rx="0.8" ry="1.2" fill="#FFF1B8"/>' % (x, y)
                    for x, y in ((5, 8), (11, 8), (5, 12.5), (11, 12.5), (8, 6), (8, 14)))
    return half % (0, seeds) + half % (17, seeds)


def milk_carton(tilt):
    """A gable-topped milk carton on a 22 x 34 box."""
    return ('<g transform="rotate(%s 11 17)"><path fill="#FFFFFF" stroke="#9BB5C9" stroke-width="0.8" '
            'd="M3 12l4-8h8l4 8v20H3z"/><path fill="#2E86DE" d="M3 18h16v8H3z"/>'
            '<path fill="#D6E6F2" d="M7 4h8l-2-3H9z"/><circle cx="11" cy="22" r="2.4" fill="#FFFFFF"/>'
            '<path fill="#FFFFFF" fill-opacity="0.6" d="M5 13h2v4H5z"/></g>' % tilt)


EMPTY_GLASS = ('<path fill="#E8F4FB" fill-opacity="0.55" stroke="#A9C9DD" stroke-width="0.9" '
               'd="M3 2h16l-2 26H5z"/><path fill="#FFFFFF" fill-opacity="0.8" d="M6 5h2l-1 18H6z"/>')


def milk_pour(stage):
    """The carton tipped over the glass with its stream, on a 40 x 60 box:
    the stream starts (0), runs (1), reaches the glass with a splash (2)."""
    carton = '<g transform="translate(3 0) scale(0.8)">%s</g>' % milk_carton(-115)
    ends = (24, 42, 52)
    stream = ('<path fill="#FFFFFF" stroke="#D8E6EF" stroke-width="0.5" '
              'd="M22 10c1 4 1.5 8 1.8 %s h2.4c-.2-%s-.6-%s-1.4-%s z"/>'
              % (ends[stage] - 10, ends[stage] - 12, ends[stage] - 14, ends[stage] - 10))
    drops = ""
    if stage == 2:
        drops = ('<circle cx="19" cy="50" r="1.3" fill="#FFFFFF"/><circle cx="29" cy="49" r="1.1" '
                 'fill="#FFFFFF"/><circle cx="17" cy="46" r="0.9" fill="#FFFFFF"/>')
    return carton + stream + drops


def bacon_frying(stage):
    """Bacon with the steam of frying: raw (0), curls of steam low (1), high with a glint (2)."""
    parts = [place("bacon", 2, 6, 28)]
    if stage >= 1:
        y = 9 if stage == 1 else 4
        for x in (9, 16, 23):
            parts.append('<path fill="none" stroke="#FFFFFF" stroke-opacity="0.95" stroke-width="1.6" '
                         'stroke-linecap="round" d="M%s %sc-2-2 2-3 0-5s2-3 0-5"/>' % (x, y + 10))
    if stage == 2:
        parts.append(place("sparkles", 22, 14, 8))
    return "".join(parts)


def fridge_open(lower):
    """An open fridge door on a box of 68 wide: the lit inside with shelves and
    the door swung to the left, on 46 (upper) or 106 (lower) units of height."""
    h = 106 if lower else 46
    parts = ['<rect x="8" y="1" width="58" height="%s" rx="3" fill="#EAF6FF" stroke="#B7CCDA" '
             'stroke-width="1"/>' % (h - 2),
             '<path fill="#FFFFFF" stroke="#B7CCDA" d="M1 4l8-3v%sl-8-3z"/>' % (h - 2),
             '<rect x="3" y="%s" width="2" height="10" rx="1" fill="#9FB3C2"/>' % (h / 2 - 5)]
    if lower:
        for y in (34, 66):
            parts.append('<rect x="9" y="%s" width="56" height="2" fill="#C9DCEA"/>' % y)
        parts += [place("carrot", 12, 8, 22), place("cheese-wedge", 40, 12, 18), place("egg", 14, 42, 16),
                  place("green-salad", 38, 40, 22), place("bottle-with-popping-cork", 44, 72, 20)]
    else:
        parts += [place("ice", 14, 12, 18), place("ice-cream", 38, 10, 22)]
    return "".join(parts)


# Shoulders in the man emoji's blue shirt, under a face drawn on its own.
MAN_SHOULDERS = ('<path fill="#00A6ED" d="M3 32v-3C3 25.1 6.6 22 11 22h10c4.4 0 8 3.1 8 7v3z"/>'
                 '<path fill="#FFB02E" d="M13 22h6l-3 3.5z"/>')


def mirror_cabinet(is_open):
    """A white bathroom cabinet with mirror doors on a 64 x 72 box; open, the
    doors stand aside and the shelves show the cleanser and the rest."""
    frame = ('<rect x="6" y="4" width="52" height="64" rx="4" fill="#FFFFFF" stroke="#C9D6E0" '
             'stroke-width="1.2"/><rect x="4" y="2" width="56" height="6" rx="3" fill="#E3ECF2"/>')
    if not is_open:
        glass = ''.join(
            '<rect x="%s" y="11" width="21" height="52" rx="2" fill="url(#g)"/>'
            '<path fill="#FFFFFF" fill-opacity="0.55" d="M%s 20l8-8h4l-12 12zM%s 30l14-14h2l-16 16z"/>'
            '<circle cx="%s" cy="37" r="1.4" fill="#B0BEC8"/>'
            % (x, x + 2, x + 2, x + (18 if x < 30 else 3)) for x in (10, 33))
        grad = ('<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
                '<stop offset="0" stop-color="#DDF3FF"/><stop offset="1" stop-color="#9CCBE8"/>'
                '</linearGradient></defs>')
        return grad + frame + glass
    inside = ('<rect x="10" y="11" width="44" height="52" rx="2" fill="#EAF1F6"/>'
              '<rect x="10" y="36" width="44" height="2.4" fill="#C9D6E0"/>'
              '<rect x="10" y="60" width="44" height="3" fill="#C9D6E0"/>')
    doors = ('<path fill="#BFE3F7" stroke="#C9D6E0" d="M2 12l8-1v52l-8-1z"/>'
             '<path fill="#BFE3F7" stroke="#C9D6E0" d="M62 12l-8-1v52l8-1z"/>')
    shelves = (place("lotion-bottle", 13, 14, 22) + place("pill", 35, 24, 12) +
               place("sponge", 32, 45, 15) + place("roll-of-paper", 13, 45, 15) +
               place("razor", 45, 41, 9))
    return frame + inside + shelves + doors


def toothpaste_tube():
    """A tube of toothpaste lying down, cap to the left, on a 60 x 28 box."""
    return ('<path fill="#FFFFFF" stroke="#9BB5C9" stroke-width="1" d="M12 6h38l6 -2v20l-6 -2H12z"/>'
            '<path fill="#2E86DE" d="M20 6h14v16H20z"/><path fill="#FF6B6B" d="M34 6h6v16h-6z"/>'
            '<rect x="2" y="9" width="11" height="10" rx="2" fill="#2E86DE"/>'
            '<path stroke="#9BB5C9" stroke-width="0.8" d="M52 5v18M54 4.5v19"/>'
            '<path fill="#FFFFFF" fill-opacity="0.7" d="M22 9h10v2H22z"/>')


def write_set(pics):
    used = sorted(_used)
    icons = {}
    for name in sorted(pics):
        svg, w, h = pics[name]
        icons[name] = {"body": svg, "width": w, "height": h}
    doc = {"prefix": "glintora-brain-teasers",
           "info": {"name": "Brain-teaser scenes", "madeBy": "tools/teasergen/teasergen.py",
                    "composedFrom": [EMOJI + n for n in used]},
           "width": 32, "height": 32, "icons": icons}
    lines = ['{', '"prefix": %s,' % json.dumps(doc["prefix"]),
             '"info": %s,' % json.dumps(doc["info"], ensure_ascii=False),
             '"width": 32,', '"height": 32,', '"icons": {']
    names = sorted(icons)
    for i, n in enumerate(names):
        lines.append("%s: %s%s" % (json.dumps(n), json.dumps(icons[n], ensure_ascii=False),
                                   "," if i + 1 < len(names) else ""))
    lines += ["}", "}"]
    OUT_SET.write_text("\n".join(lines) + "\n", encoding="utf-8")


# ---- prefab building blocks ----------------------------------------------------

def shape(name, x, y, w, h, shp="Rect", color="#FFFFFF", color2=None, radius=0, outline=0,
          alpha=1.0, rot=0):
    sprite = {"shape": shp, "color": color}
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
        rect["rotation"] = rot
    return {"name": name, "rect": rect, "components": [img]}


def icon(name, ref, x, y, w, h=None, alpha=1.0, rot=0, touch=False, extra=None):
    img = {"type": "Image", "raycastTarget": touch, "sprite": ref}
    if alpha < 1:
        img["color"] = [1, 1, 1, round(alpha, 3)]
    rect = {"size": [r1(w), r1(h if h is not None else w)], "position": [r1(x), r1(y)]}
    if rot:
        rect["rotation"] = rot
    comps = [img] + (extra or [])
    return {"name": name, "rect": rect, "components": comps}


def findable(k, strip_icon, x, y, size, touchable=True, interactable=True):
    """Findable object k (1-based name): a clear tap area over its art in the
    scene, the icon that flies to the strip, the circle of the find."""
    return {
        "name": "ItemInFind%d" % k, "rect": {"size": [r1(size), r1(size)], "position": [r1(x), r1(y)]},
        "components": [{"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": touchable},
                       {"type": "Button", "transition": "None", "interactable": interactable},
                       {"type": "ItemInFind"}],
        "children": [{
            "name": "imgIcon", "rect": {"size": [r1(size), r1(size)]},
            "components": [{"type": "Image", "raycastTarget": False, "sprite": strip_icon}],
            "children": [{
                "name": "imgCircle", "rect": {"size": [r1(size * 1.5), r1(size * 1.5)]},
                "components": [{"type": "Image", "raycastTarget": False,
                                "sprite": {"shape": "Ring", "outline": 10, "color": "#FFE14D",
                                           "size": [128, 128]}}]}]}]}


def spacing(n):
    """Strip slots: a little air between them, as many as fit the screen."""
    return min(ENTRY + 30, (PIC_W - 40) / n)


def entry(i, n, strip_icon):
    x = (i - (n - 1) / 2.0) * spacing(n)
    size = min(ENTRY - 20, spacing(n) - 12)
    ic = round(size * 0.71)
    mark = round(size * 0.42)
    return {
        "name": "find%d" % i, "rect": {"size": [r1(size), r1(size)], "position": [r1(x), 0]},
        "components": [{"type": "Image", "raycastTarget": False,
                        "sprite": {"shape": "RoundedRect", "cornerRadius": 40, "color": "#FFF8EC",
                                   "color2": "#FBE7C8", "outline": 6, "size": [180, 180]}},
                       {"type": "ItemNeedFound"}],
        "children": [
            {"name": "imgIcon", "rect": {"size": [ic, ic]},
             "components": [{"type": "Image", "raycastTarget": False, "sprite": strip_icon}]},
            {"name": "imgFound", "rect": {"size": [mark, mark], "position": [r1(size * 0.31), r1(-size * 0.31)]},
             "components": [{"type": "Image", "raycastTarget": False,
                             "sprite": {"shape": "Check", "color": "#21B94E", "size": [96, 96]}}]}]}


def hand():
    # The pointing hand of the hints: its fingertip is its pivot, so placing
    # it at a point puts the finger on that point.
    return {"name": "tipsHand", "active": False,
            "rect": {"size": [150, 150], "pivot": [0.42, 0.97]},
            "components": [{"type": "Image", "raycastTarget": False,
                            "sprite": EMOJI + "backhand-index-pointing-up"}]}


def check_apart(name, items):
    """No two findable tap areas overlap: a found object goes back to the end
    of its grid, drawn and hit above the others, and would catch the taps
    meant for one it covers."""
    boxes = [(i["name"], i["rect"]["position"], i["rect"]["size"]) for i in items]
    for a in range(len(boxes)):
        for b in range(a + 1, len(boxes)):
            (na, pa, sa), (nb, pb, sb) = boxes[a], boxes[b]
            if (abs(pa[0] - pb[0]) < (sa[0] + sb[0]) / 2 and abs(pa[1] - pb[1]) < (sa[1] + sb[1]) / 2):
                sys.exit("teasergen: %s: the tap areas of %s and %s overlap" % (name, na, nb))


def screen(level, base, items, strips, screen_extra=None, content_extra=None, backdrop=None,
           overlay=None):
    name = "UIStrengThenLevel%d" % level
    check_apart(name, items)
    strip_w = max(PIC_W, len(strips) * spacing(len(strips)) + 40)
    content = {"type": "StrengThenContent"}
    content.update(content_extra or {})
    comp = {"type": name}
    comp.update(screen_extra or {})
    return name, {
        "name": name, "rect": {"stretch": True},
        "components": [comp],
        # The margins around the HUD's bars show this, not what is behind.
        "children": [{
            "name": "imgBackdrop", "rect": {"stretch": True},
            "components": [{"type": "Image", "color": "#26303E", "raycastTarget": False}]}, {
            "name": "Content", "rect": {"stretch": True},
            "components": [content],
            "children": [
                {"name": "mask", "rect": {"size": [PIC_W, VIEW_H], "position": [0, PIC_Y]},
                 "components": [{"type": "Image", "color": "#2B2230"}, {"type": "RectMask2D"},
                                {"type": "ScrollRect", "content": "Content/mask/BG",
                                 "movementType": "Clamped", "inertia": True},
                                {"type": "ItemDrags", "isNomove": True}],
                 "children": [{
                     "name": "BG", "rect": {"size": [PIC_W, PIC_H]},
                     "children": (backdrop or []) + [
                         {"name": "Base", "rect": {"stretch": True}, "children": base}] + (overlay or []) + [
                         {"name": "trsItemInFindGrid", "rect": {"stretch": True},
                          "children": items},
                         hand()]}]},
                {"name": "SrollRectFindItems",
                 "rect": {"size": [PIC_W, STRIP_H], "position": [0, STRIP_Y]},
                 "components": [{"type": "Image", "sprite": {
                     "shape": "Rect", "color": "#F7D9A8", "color2": "#E8B96A", "size": [64, 64]}},
                     {"type": "ScrollRect",
                      "content": "Content/SrollRectFindItems/Viewport/trsFindItemsGrid",
                      "horizontal": True, "vertical": False, "movementType": "Elastic"}],
                 "children": [{
                     "name": "Viewport", "rect": {"stretch": True},
                     "components": [{"type": "RectMask2D"}],
                     "children": [{"name": "trsFindItemsGrid",
                                   "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5],
                                            "size": [strip_w, STRIP_H]},
                                   "children": strips}]}]}]}]}


# ---- rooms ----------------------------------------------------------------------

def room(wall, wall2, floor, floor2, floor_top=-330, stripes="#FFFFFF"):
    """Walls with a soft stripe, a planked floor, a skirting board."""
    parts = [shape("Wall", 0, 0, PIC_W, PIC_H, color=wall, color2=wall2)]
    for i in range(12):
        parts.append(shape("Stripe%d" % i, -495 + i * 90, (PIC_H / 2 + floor_top) / 2, 34,
                           PIC_H / 2 - floor_top, color=stripes, alpha=0.22))
    fh = floor_top + PIC_H / 2
    parts.append(shape("Floor", 0, floor_top - fh / 2, PIC_W, fh, color=floor, color2=floor2))
    for j, y in enumerate(range(int(floor_top) - 70, -PIC_H // 2, -80)):
        parts.append(shape("Plank%d" % j, 0, y, PIC_W, 4, color="#7A4A26", alpha=0.35))
        for k in range(4):
            x = -540 + ((k * 290 + j * 140) % 1080)
            parts.append(shape("Seam%d_%d" % (j, k), x, y + 40, 4, 76, color="#7A4A26", alpha=0.25))
    parts.append(shape("Skirting", 0, floor_top, PIC_W, 26, color="#FFFFFF", color2="#E7D6C1"))
    return parts


def window(x, y, w, h):
    parts = [
        shape("WindowFrame", x, y, w + 36, h + 36, "RoundedRect", "#FFFFFF", "#EDE3D6", radius=26),
        shape("Sky", x, y, w, h, "RoundedRect", "#7CC8F8", "#D9F1FF", radius=14),
        icon("Sun", EMOJI + "sun", x - w * 0.22, y + h * 0.24, 120),
        icon("Cloud", EMOJI + "cloud", x + w * 0.2, y + h * 0.1, 130),
        shape("WindowBarV", x, y, 14, h, color="#FFFFFF"),
        shape("WindowBarH", x, y - h * 0.08, w, 14, color="#FFFFFF"),
        shape("CurtainL", x - w / 2 - 10, y + 10, 86, h + 90, "RoundedRect", "#F59A8B", "#E0695A",
              radius=30),
        shape("CurtainR", x + w / 2 + 10, y + 10, 86, h + 90, "RoundedRect", "#F59A8B", "#E0695A",
              radius=30),
        shape("CurtainRod", x, y + h / 2 + 52, w + 260, 14, "RoundedRect", "#B5793F", radius=7),
    ]
    return parts


# ---- level 1: getting ready --------------------------------------------------------

def level1():
    clock_pos = (300, 420)
    shirt_pos = (300, 110)
    tie_pos = (-350, -150)
    brief_pos = (-430, -470)
    cw, ch = 200, 262
    # The bird of the third clock frame, in scene units.
    bird = (clock_pos[0] + (25 - 32) / 64.0 * cw, clock_pos[1] + (42 - 16) / 84.0 * ch)
    base = room("#FFF3E2", "#F8DDBA", "#D9A36D", "#B57A47")
    base += window(-290, 330, 330, 380)
    base += [
        icon("Picture", EMOJI + "framed-picture", 30, 470, 150),
        shape("Rug", -60, -520, 640, 170, "Circle", "#8CC7C4", "#5FA8A5"),
        shape("RugRing", -60, -520, 560, 130, "Ring", "#FFF8EC", outline=6, alpha=0.8),
        icon("Bed", EMOJI + "bed", 300, -300, 470),
        icon("Plant", EMOJI + "potted-plant", 470, -430, 170),
        shape("Hook", shirt_pos[0], shirt_pos[1] + 130, 26, 26, "Circle", "#B5793F"),
        shape("HangerBar", shirt_pos[0], shirt_pos[1] + 108, 150, 10, "RoundedRect", "#B5793F",
              radius=5),
        icon("Shirt", OWN + "shirt", shirt_pos[0], shirt_pos[1], 240),
        icon("shirtLast", OWN + "shirt-tie", shirt_pos[0], shirt_pos[1], 240, alpha=0),
        icon("Clock", OWN + "clock-0", clock_pos[0], clock_pos[1], cw, ch, touch=True,
             extra=[{"type": "ItemDrags"}]),
        icon("Man", OWN + "man-late", -150, -20, 440),
        shape("Dresser", -250, -290, 440, 250, "RoundedRect", "#C98A55", "#A86A3A", radius=18),
        shape("DresserTop", -250, -160, 480, 30, "RoundedRect", "#8C5530", radius=10),
        shape("Drawer1", -250, -240, 380, 70, "RoundedRect", "#D9A06A", "#C08250", radius=12),
        shape("Drawer2", -250, -330, 380, 70, "RoundedRect", "#D9A06A", "#C08250", radius=12),
        shape("Knob1", -250, -240, 26, 26, "Circle", "#F2C14E"),
        shape("Knob2", -250, -330, 26, 26, "Circle", "#F2C14E"),
        icon("Briefcase", EMOJI + "briefcase", brief_pos[0], brief_pos[1], 150),
        icon("Tie", OWN + "tie", tie_pos[0], tie_pos[1] + 14, 84, 144, rot=-82, touch=True,
             extra=[{"type": "ItemDrags"}]),
    ]
    items = [
        findable(1, EMOJI + "briefcase", brief_pos[0], brief_pos[1], 150),
        findable(2, EMOJI + "bird", bird[0], bird[1], 110, touchable=False, interactable=False),
        findable(3, OWN + "shirt-tie", shirt_pos[0], shirt_pos[1], 200, interactable=False),
    ]
    strips = [entry(0, 3, EMOJI + "briefcase"), entry(1, 3, EMOJI + "bird"),
              entry(2, 3, OWN + "shirt-tie")]
    frames = [OWN + "clock-0", OWN + "clock-1", OWN + "clock-2", OWN + "man-late",
              OWN + "shirt-tie", OWN + "man-dressed", OWN + "man-ready"]
    return screen(1, base, items, strips, screen_extra={"list_Sprite": frames},
                  content_extra={"list_Sprite": frames,
                                 "clock": "Content/mask/BG/Base/Clock",
                                 "tie": "Content/mask/BG/Base/Tie",
                                 "shirt": "Content/mask/BG/Base/Shirt",
                                 "itemInFind2": "Content/mask/BG/trsItemInFindGrid/ItemInFind2"})


# ---- level 2: the bathroom ------------------------------------------------------------

def tiles(x0, x1, y0, y1, step, color):
    parts = []
    for i, x in enumerate(range(int(x0), int(x1) + 1, step)):
        parts.append(shape("GroutV%d" % i, x, (y0 + y1) / 2, 4, y1 - y0, color=color, alpha=0.6))
    for j, y in enumerate(range(int(y0), int(y1) + 1, step)):
        parts.append(shape("GroutH%d" % j, (x0 + x1) / 2, y, x1 - x0, 4, color=color, alpha=0.6))
    return parts


def level2():
    man_pos = (-250, -30)
    cabinet_pos = (220, 300)
    paste_pos = (330, -150)
    soap_pos = (70, -150)
    # The brush head in the man's hand (man-brush-dry: brush at 19,15, size 12).
    brush = (man_pos[0] + (28 - 16) / 32.0 * 440, man_pos[1] + (16 - 18) / 32.0 * 440)
    floor_top = -400
    base = [shape("Wall", 0, 0, PIC_W, PIC_H, color="#EAF6FB", color2="#CFE8F3")]
    base += tiles(-540, 540, floor_top, 690, 90, "#B9D7E6")
    fh = floor_top + PIC_H / 2
    base += [shape("Floor", 0, floor_top - fh / 2, PIC_W, fh, color="#F3D9B1", color2="#D9B384")]
    base += tiles(-540, 540, -690, floor_top, 145, "#C49A66")
    base += [
        shape("TileTrim", 0, floor_top, PIC_W, 22, color="#FFFFFF", color2="#D5E4EC"),
        icon("Bathtub", EMOJI + "bathtub", -330, -470, 420),
        icon("Duck", EMOJI + "duck", -230, -390, 90),
        icon("Shower", EMOJI + "shower", -420, 330, 170),
        shape("TowelRail", 430, 140, 150, 12, "RoundedRect", "#B0BEC8", radius=6),
        shape("Towel", 430, 40, 130, 210, "RoundedRect", "#FF9FB2", "#F27A93", radius=18),
        shape("TowelStripe", 430, -20, 130, 18, color="#FFFFFF", alpha=0.8),
        icon("Plant", EMOJI + "potted-plant", 470, -470, 160),
        icon("Man", OWN + "man-brush-dry", man_pos[0], man_pos[1], 440),
        shape("Counter", 140, -250, 700, 200, "RoundedRect", "#FFFFFF", "#DCE7EE", radius=26),
        shape("CounterTop", 140, -160, 740, 34, "RoundedRect", "#8FA9BB", "#6F8CA1", radius=14),
        shape("Basin", 200, -165, 240, 56, "Circle", "#DDEAF2", "#B8CCDA"),
        shape("Tap", 200, -108, 26, 70, "RoundedRect", "#B0BEC8", "#8A9BA8", radius=10),
        shape("Spout", 220, -82, 60, 18, "RoundedRect", "#B0BEC8", radius=9),
        shape("CounterDoorL", 20, -270, 200, 140, "RoundedRect", "#F3F8FB", "#E0EAF0", radius=16),
        shape("CounterDoorR", 260, -270, 200, 140, "RoundedRect", "#F3F8FB", "#E0EAF0", radius=16),
        shape("KnobL", 100, -270, 18, 18, "Circle", "#8FA9BB"),
        shape("KnobR", 180, -270, 18, 18, "Circle", "#8FA9BB"),
        icon("Cup", EMOJI + "cup-with-straw", 440, -110, 90),
        icon("Soap", EMOJI + "soap", soap_pos[0], soap_pos[1] + 10, 110),
        icon("Cabinet2", OWN + "cabinet-open", cabinet_pos[0], cabinet_pos[1], 320, 360, alpha=0),
        icon("Cabinet1", OWN + "cabinet-shut", cabinet_pos[0], cabinet_pos[1], 320, 360, touch=True,
             extra=[{"type": "ItemDrags"}]),
        {"name": "strTarget1", "rect": {"size": [80, 80], "position": [r1(brush[0]), r1(brush[1])]}},
        icon("Toothpaste", OWN + "toothpaste", paste_pos[0], paste_pos[1], 180, 84, touch=True,
             extra=[{"type": "ItemDrags"}]),
    ]
    # The cleanser stands on the cabinet's upper shelf (lotion-bottle at 13,14, size 22).
    cleanser = (cabinet_pos[0] + (24 - 32) / 64.0 * 320, cabinet_pos[1] + (36 - 25) / 72.0 * 360)
    items = [
        findable(1, EMOJI + "soap", soap_pos[0], soap_pos[1] + 10, 120),
        findable(2, EMOJI + "lotion-bottle", cleanser[0], cleanser[1], 110, touchable=False,
                 interactable=False),
        findable(3, EMOJI + "toothbrush", brush[0] + 10, brush[1] - 20, 130, interactable=False),
    ]
    strips = [entry(0, 3, EMOJI + "soap"), entry(1, 3, EMOJI + "lotion-bottle"),
              entry(2, 3, EMOJI + "toothbrush")]
    frames = [OWN + "man-brushing", OWN + "man-cheer-up", OWN + "man-cheer-ok"]
    return screen(2, base, items, strips, screen_extra={"list_Sprite": frames})


# ---- level 3: the kitchen -------------------------------------------------------------

def fridge(x, top, bottom, split):
    w = 300
    h = top - bottom
    return [
        shape("FridgeBody", x, (top + bottom) / 2, w, h, "RoundedRect", "#FFFFFF", "#DCE6EE", radius=30),
        shape("FridgeSplit", x, split, w - 20, 8, color="#B7CCDA"),
        shape("FridgeHandleUp", x + w / 2 - 40, split + 70, 16, 90, "RoundedRect", "#9FB3C2", radius=8),
        shape("FridgeHandleDown", x + w / 2 - 40, split - 110, 16, 150, "RoundedRect", "#9FB3C2", radius=8),
        shape("FridgeFoot", x, bottom - 6, w - 40, 16, "RoundedRect", "#8FA1AE", radius=8),
    ]


def level3():
    fx, ftop, fbottom, fsplit = -370, 300, -560, 60
    tomato_pos = (-60, -140)
    knife_pos = (100, -175)
    glass_pos = (220, -130)
    milk_pos = (210, 395)
    pan_pos = (420, -165)
    cheese_pos = (420, 392)
    base = [shape("Wall", 0, 0, PIC_W, PIC_H, color="#FFF4D6", color2="#F9E2B0")]
    base += tiles(-540, 540, -170, 690, 110, "#EDD39B")
    base += [shape("FloorK", 0, -430, PIC_W, 520, color="#D7C2A3", color2="#BFA47F")]
    for j in range(4):
        for i in range(8):
            if (i + j) % 2:
                base.append(shape("Check%d_%d" % (j, i), -472 + i * 135, -235 - j * 130, 135, 130,
                                  color="#A98C66", alpha=0.35))
    base += [
        shape("WindowK", 60, 470, 280, 230, "RoundedRect", "#FFFFFF", radius=22),
        shape("SkyK", 60, 470, 244, 194, "RoundedRect", "#8ED1FC", "#E3F5FF", radius=12),
        icon("SunK", EMOJI + "sun-behind-small-cloud", 20, 490, 110),
        shape("WindowKBar", 60, 470, 12, 194, color="#FFFFFF"),
        icon("Man", OWN + "man-hungry", 40, 50, 440),
        icon("manLast", OWN + "man-breakfast", 40, 50, 440, alpha=0),
        shape("Shelf", 320, 330, 420, 22, "RoundedRect", "#B5793F", "#8C5A2B", radius=10),
        icon("Salt", EMOJI + "salt", 320, 390, 90),
        icon("Cheese", EMOJI + "cheese-wedge", cheese_pos[0], cheese_pos[1], 110),
        shape("Counter", 190, -400, 720, 460, "RoundedRect", "#E9A35B", "#C97B38", radius=24),
        shape("CounterTop", 190, -175, 740, 40, "RoundedRect", "#6F5A4B", "#54443A", radius=16),
        shape("CounterDoor1", 10, -400, 300, 330, "RoundedRect", "#F0B673", "#D88F4B", radius=20),
        shape("CounterDoor2", 360, -400, 300, 330, "RoundedRect", "#F0B673", "#D88F4B", radius=20),
        shape("Burner", pan_pos[0], pan_pos[1] + 8, 200, 40, "Circle", "#3B3B3B"),
        shape("Pan", pan_pos[0], pan_pos[1] + 18, 190, 70, "Circle", "#4A4A4A", "#2C2C2C"),
        shape("PanHandle", pan_pos[0] + 140, pan_pos[1] + 22, 120, 20, "RoundedRect", "#2C2C2C", radius=10),
        {"name": "strTarget1", "rect": {"size": [120, 80], "position": [pan_pos[0], pan_pos[1] + 30]}},
        shape("Board", tomato_pos[0], tomato_pos[1] - 20, 230, 60, "RoundedRect", "#D9A066", "#B97F45",
              radius=24),
        icon("Tomato", EMOJI + "tomato", tomato_pos[0], tomato_pos[1] + 25, 120),
        icon("tomatoLast", OWN + "tomato-cut", tomato_pos[0], tomato_pos[1] + 15, 170, 120, alpha=0),
        icon("Glass", OWN + "glass-empty", glass_pos[0], glass_pos[1] + 30, 110, 150),
        icon("glassLast", EMOJI + "glass-of-milk", glass_pos[0], glass_pos[1] + 30, 150, alpha=0),
        icon("milkPour", OWN + "pour-0", glass_pos[0] - 10, glass_pos[1] + 215, 200, 300, alpha=0),
    ]
    base += fridge(fx, ftop, fbottom, fsplit)
    base += [
        icon("fridgeUpDoor", OWN + "fridge-up-open", fx - 20, (ftop + fsplit) / 2, 340, 230, alpha=0,
             touch=True, extra=[{"type": "ItemDrags"}]),
        icon("fridgeDownDoor", OWN + "fridge-down-open", fx - 20, (fsplit + fbottom) / 2 + 20, 340, 530,
             alpha=0, touch=True, extra=[{"type": "ItemDrags"}]),
        icon("Bacon", OWN + "bacon-0", fx + 10, -240, 150, alpha=0, extra=[{"type": "ItemDrags"}]),
        icon("Milk", OWN + "carton", milk_pos[0], milk_pos[1], 110, 170, touch=True,
             extra=[{"type": "ItemDrags"}]),
        icon("Knife", EMOJI + "kitchen-knife", knife_pos[0], knife_pos[1], 150, touch=True,
             extra=[{"type": "ItemDrags"}]),
    ]
    items = [
        findable(1, EMOJI + "cheese-wedge", cheese_pos[0], cheese_pos[1], 120),
        findable(2, OWN + "tomato-cut", tomato_pos[0], tomato_pos[1] + 15, 150, interactable=False),
        findable(3, EMOJI + "glass-of-milk", glass_pos[0], glass_pos[1] + 30, 130, interactable=False),
        findable(4, EMOJI + "bacon", pan_pos[0], pan_pos[1] + 30, 140, interactable=False),
    ]
    strips = [entry(i, 4, ic) for i, ic in enumerate(
        [EMOJI + "cheese-wedge", OWN + "tomato-cut", EMOJI + "glass-of-milk", EMOJI + "bacon"])]
    frames = [OWN + "bacon-0", OWN + "bacon-1", OWN + "bacon-2", OWN + "pour-0", OWN + "pour-1",
              OWN + "pour-2"]
    drags = ["Content/mask/BG/Base/" + n for n in ("Knife", "Milk", "Bacon", "fridgeDownDoor",
                                                   "fridgeUpDoor")]
    return screen(3, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 4: the porch ---------------------------------------------------------------

def level4():
    door_pos = (-60, 90)
    run_pos = (0, -370)
    headset_pos = (150, -470)
    cane_pos = (250, -20)
    phone_pos = (430, -175)
    umbrella_pos = (-420, -110)
    key_pos = (-330, 300)
    base = [shape("Sky", 0, 0, PIC_W, PIC_H, color="#8FD3FF", color2="#E6F7FF"),
            icon("Tree", EMOJI + "deciduous-tree", -430, 420, 260),
            icon("Tree2", EMOJI + "evergreen-tree", 450, 430, 240),
            shape("HouseWall", 0, 60, 900, 980, "Rect", "#F6E3C8", "#EBCFA8")]
    for i in range(11):
        base.append(shape("Siding%d" % i, 0, 520 - i * 80, 900, 5, color="#D9B98C", alpha=0.7))
    base += [
        shape("Roof", 0, 575, 1000, 70, "RoundedRect", "#B5523B", "#8E3B2A", radius=20),
        shape("DoorTrim", door_pos[0], door_pos[1], 340, 500, "RoundedRect", "#FFFFFF", radius=10),
        icon("Door", OWN + "door-0", door_pos[0], door_pos[1], 300, 460, touch=True,
             extra=[{"type": "ItemDrags"}]),
        shape("Lamp", door_pos[0] + 230, door_pos[1] + 150, 50, 80, "RoundedRect", "#FFE08A", "#F2C14E",
              radius=18),
        shape("WindowP", 330, 170, 200, 220, "RoundedRect", "#FFFFFF", radius=14),
        shape("GlassP", 330, 170, 170, 190, "RoundedRect", "#BDE6FF", "#E9F8FF", radius=8),
        icon("Key", EMOJI + "key", key_pos[0], key_pos[1], 90, rot=20),
        {"name": "doorTarget", "rect": {"size": [40, 40], "position": [door_pos[0] + 80, door_pos[1] - 20]}},
        icon("Cane", OWN + "cane", cane_pos[0], cane_pos[1], 80, 240, rot=-12),
        icon("Man", EMOJI + "man-tipping-hand", -300, -70, 380),
        icon("Granny", EMOJI + "old-woman", 220, -70, 380),
        icon("Umbrella", EMOJI + "closed-umbrella", umbrella_pos[0], umbrella_pos[1], 200, rot=-15),
        shape("PorchFloor", 0, -470, PIC_W, 300, "Rect", "#C9925E", "#A8733F"),
    ]
    for i in range(6):
        base.append(shape("Board%d" % i, 0, -350 - i * 50, PIC_W, 4, color="#8C5A2B", alpha=0.4))
    base += [shape("RailTop", 0, -175, PIC_W, 26, "RoundedRect", "#FFFFFF", "#E6DCCF", radius=10),
             shape("RailBottom", 0, -300, PIC_W, 18, color="#F2EBE1")]
    for i in range(14):
        base.append(shape("Baluster%d" % i, -500 + i * 77, -240, 20, 120, "RoundedRect", "#FFFFFF",
                          "#E6DCCF", radius=8))
    base += [
        icon("Phone", EMOJI + "mobile-phone", phone_pos[0], phone_pos[1] + 30, 100, rot=10),
        icon("Move", OWN + "run-0", run_pos[0], run_pos[1], RUN_W, RUN_H, alpha=0),
        icon("Music", EMOJI + "musical-notes", 430, -230, 150, alpha=0),
        icon("Headset", EMOJI + "headphone", headset_pos[0], headset_pos[1], 150, alpha=0, touch=True,
             extra=[{"type": "ItemDrags"}]),
    ]
    items = [
        findable(1, EMOJI + "closed-umbrella", umbrella_pos[0], umbrella_pos[1], 170),
        findable(2, OWN + "cane", cane_pos[0], cane_pos[1], 150, touchable=False, interactable=False),
        # Over the headset's left cup only: the rest of the headset keeps its own tap.
        findable(3, EMOJI + "headphone", headset_pos[0] - 45, headset_pos[1], 80, touchable=False,
                 interactable=False),
        findable(4, EMOJI + "key", key_pos[0], key_pos[1], 110),
        findable(5, EMOJI + "mobile-phone", phone_pos[0], phone_pos[1] + 30, 110, touchable=False,
                 interactable=False),
    ]
    strips = [entry(i, 5, ic) for i, ic in enumerate(
        [EMOJI + "closed-umbrella", OWN + "cane", EMOJI + "headphone", EMOJI + "key",
         EMOJI + "mobile-phone"])]
    frames = ([OWN + "door-0", OWN + "door-1", OWN + "door-2", OWN + "door-2"] +
              [OWN + "run-%d" % i for i in range(RUN_FRAMES)] + [OWN + "run-headset"])
    drags = ["Content/mask/BG/Base/Door", "Content/mask/BG/Base/Headset"]
    return screen(4, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 5: the office ---------------------------------------------------------------

def level5():
    board = (-240, 330)
    ac = (300, 500)
    paper_pos = (330, 210)
    boss_pos = (330, -110)
    calendar = (-470, 120)
    coffee = (190, -245)
    pencil = (-190, -255)
    base = [shape("Wall", 0, 0, PIC_W, PIC_H, color="#E8EEF5", color2="#D3DEEA"),
            shape("Carpet", 0, -520, PIC_W, 340, color="#8E9AAF", color2="#6F7B91"),
            shape("Skirting", 0, -350, PIC_W, 20, color="#FFFFFF"),
            shape("BoardFrame", board[0], board[1], 460, 300, "RoundedRect", "#B0BEC8", radius=18),
            shape("Board", board[0], board[1], 430, 270, "RoundedRect", "#FFFFFF", "#F1F5F9", radius=12),
            shape("BoardTray", board[0], board[1] - 150, 300, 14, "RoundedRect", "#8FA1AE", radius=7),
            icon("Data", OWN + "chart", board[0], board[1], 380, 240, alpha=0, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("AirconditionOff", OWN + "ac-off", ac[0], ac[1], 340, 130),
            icon("Aircondition", OWN + "ac-on", ac[0], ac[1], 340, 130, alpha=0, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("paperLast", EMOJI + "framed-picture", paper_pos[0], paper_pos[1], 200, alpha=0),
            icon("Paper", OWN + "paper-0", paper_pos[0], paper_pos[1], 220, 280),
            icon("Calendar", EMOJI + "spiral-calendar", calendar[0], calendar[1], 120),
            icon("Plant", EMOJI + "potted-plant", -470, -250, 180),
            icon("Colleague", OWN + "colleague-hot", -330, -120, 340),
            icon("colleagueLast", OWN + "colleague-cool", -330, -120, 340, alpha=0),
            icon("Boss", OWN + "boss-cross", boss_pos[0], boss_pos[1], 340),
            icon("bossLast", OWN + "boss-pleased", boss_pos[0], boss_pos[1], 340, alpha=0),
            icon("Man", OWN + "man-busy", 0, -60, 400),
            icon("manLast", OWN + "man-happy", 0, -60, 400, alpha=0),
            shape("Desk", 0, -400, 1000, 250, "RoundedRect", "#C98A55", "#A86A3A", radius=22),
            shape("DeskTop", 0, -280, 1040, 36, "RoundedRect", "#8C5530", radius=14),
            icon("Coffee", EMOJI + "hot-beverage", coffee[0], coffee[1], 100),
            icon("Pencil", EMOJI + "pencil", pencil[0], pencil[1], 100, rot=-30)]
    # The boss's thumb in boss-pleased (thumbs-up at 21,17, size 12).
    thumb = (boss_pos[0] + (27 - 16) / 32.0 * 340, boss_pos[1] + (16 - 23) / 32.0 * 340)
    items = [
        findable(1, EMOJI + "spiral-calendar", calendar[0], calendar[1], 130),
        findable(2, EMOJI + "hot-beverage", coffee[0], coffee[1], 110),
        findable(3, EMOJI + "framed-picture", paper_pos[0], paper_pos[1], 190, interactable=False),
        findable(4, EMOJI + "pencil", pencil[0], pencil[1], 110),
        findable(5, OWN + "chart", board[0], board[1], 220, touchable=False, interactable=False),
        findable(6, EMOJI + "thumbs-up", thumb[0], thumb[1], 120, interactable=False),
    ]
    strips = [entry(i, 6, ic) for i, ic in enumerate(
        [EMOJI + "spiral-calendar", EMOJI + "hot-beverage", EMOJI + "framed-picture", EMOJI + "pencil",
         OWN + "chart", EMOJI + "thumbs-up"])]
    frames = [OWN + "paper-%d" % i for i in range(4)]
    drags = ["Content/mask/BG/Base/Data", "Content/mask/BG/Base/Aircondition"]
    return screen(5, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 6: coffee in the office ---------------------------------------------------------

def level6():
    monitor = (-110, 110)
    keyboard = (-110, -235)
    keyboard_to = (-360, -330)
    printer = (-390, -110)
    machine = (400, 20)
    cup = (400, -155)
    switch = (400, 120)
    bar = (215, -250)
    scissors = (90, -320)
    pushpin = (160, 500)
    base = [shape("Wall", 0, 0, PIC_W, PIC_H, color="#EAF3EC", color2="#D2E6D6"),
            shape("Floor6", 0, -560, PIC_W, 260, color="#B9A58B", color2="#9C886E"),
            shape("Corkboard", 160, 470, 300, 170, "RoundedRect", "#D9A066", "#C08A50", radius=16),
            shape("Memo1", 100, 470, 90, 110, color="#FFFFFF", rot=-5),
            shape("Memo2", 220, 465, 90, 110, color="#FFF3B0", rot=4),
            icon("Girl", OWN + "girl-sleepy", -390, 90, 340),
            icon("girlLast", OWN + "girl-awake", -390, 90, 340, alpha=0),
            icon("Man", OWN + "man-sleepy", 170, 90, 340),
            icon("manLast", OWN + "man-awake", 170, 90, 340, alpha=0),
            shape("MonitorFrame", monitor[0], monitor[1], 400, 290, "RoundedRect", "#3B4A5E", "#26303E",
                  radius=22),
            shape("Screen", monitor[0], monitor[1], 360, 250, "RoundedRect", "#BDE6FF", "#E9F8FF", radius=12),
            shape("MonitorStand", monitor[0], monitor[1] - 190, 60, 100, color="#3B4A5E"),
            shape("MonitorFoot", monitor[0], monitor[1] - 235, 200, 20, "RoundedRect", "#3B4A5E", radius=10),
            icon("PinInCorner", EMOJI + "key", monitor[0] + 10, monitor[1] - 5, 110, rot=-20),
            icon("Note2", OWN + "note-pink", monitor[0] + 6, monitor[1] - 4, 190, rot=7),
            icon("Note1", OWN + "note-yellow", monitor[0], monitor[1], 190, rot=-4, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            shape("Desk6", 0, -420, 1040, 330, "RoundedRect", "#E0E6EC", "#C5CFD8", radius=22),
            shape("Desk6Top", 0, -260, 1070, 34, "RoundedRect", "#9FB3C2", radius=14),
            icon("Card", EMOJI + "identification-card", keyboard[0], keyboard[1] - 10, 120),
            {"name": "keyboardPos", "rect": {"size": [40, 40], "position": list(keyboard_to)}},
            icon("Keyboard", EMOJI + "keyboard", keyboard[0], keyboard[1], 330, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("Printer", OWN + "printer-0", printer[0], printer[1], 240, 260, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            shape("Machine", machine[0], machine[1], 210, 380, "RoundedRect", "#4A4A4A", "#2C2C2C", radius=26),
            shape("MachineTop", machine[0], machine[1] + 170, 230, 40, "RoundedRect", "#6B6B6B", radius=14),
            shape("Spout", machine[0], machine[1] - 40, 60, 50, "RoundedRect", "#8A8A8A", radius=10),
            shape("DripTray", machine[0], cup[1] - 62, 190, 20, "RoundedRect", "#8A8A8A", radius=8),
            icon("Switch", OWN + "button-off", switch[0], switch[1], 80),
            icon("switchLast", OWN + "button-on", switch[0], switch[1], 80, alpha=0, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("Cup", OWN + "mug-empty", cup[0], cup[1], 140),
            icon("Scissors", EMOJI + "scissors", scissors[0], scissors[1], 110, rot=15),
            icon("Pushpin", EMOJI + "pushpin", pushpin[0], pushpin[1] + 40, 80),
            icon("Bar", OWN + "coffee-stick", bar[0], bar[1], 60, 150, rot=75, touch=True,
                 extra=[{"type": "ItemDrags"}])]
    # The sheet the printer lets out (printer-2: photo at 8,22 on the 32 x 35 box).
    photo = (printer[0] + (15 - 16) / 32.0 * 240, printer[1] + (17.5 - 29) / 35.0 * 260)
    items = [
        findable(1, EMOJI + "scissors", scissors[0], scissors[1], 120),
        findable(2, EMOJI + "key", monitor[0] + 10, monitor[1] - 5, 120, touchable=False,
                 interactable=False),
        findable(3, EMOJI + "identification-card", keyboard[0], keyboard[1] - 10, 130, touchable=False,
                 interactable=False),
        findable(4, OWN + "print-photo", photo[0], photo[1], 110, touchable=False, interactable=False),
        findable(5, EMOJI + "pushpin", pushpin[0], pushpin[1] + 40, 100),
        findable(6, OWN + "mug-coffee", cup[0], cup[1], 130, interactable=False),
    ]
    strips = [entry(i, 6, ic) for i, ic in enumerate(
        [EMOJI + "scissors", EMOJI + "key", EMOJI + "identification-card", OWN + "print-photo",
         EMOJI + "pushpin", OWN + "mug-coffee"])]
    frames = [OWN + "printer-0", OWN + "printer-1", OWN + "printer-2", OWN + "mug-coffee",
              OWN + "mug-powder", OWN + "mug-water"]
    drags = ["Content/mask/BG/Base/" + n for n in ("Note1", "Keyboard", "Printer", "Bar", "switchLast")]
    return screen(6, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 7: the shop counter -----------------------------------------------------------

def highlighted(entry_, size):
    """A draggable thing with its highlight, shown while it is being placed, as first child."""
    entry_["children"] = [{"name": "Highlight", "rect": {"size": [r1(size * 1.4), r1(size * 1.4)]},
                           "components": [{"type": "Image", "raycastTarget": False, "color": [1, 1, 1, 0],
                                           "sprite": {"shape": "Circle", "color": "#FFF3A0",
                                                      "size": [96, 96]}}]}]
    return entry_


def level7():
    lamp = (0, 560)
    shelf_y = 300
    cat_pos = (-60, shelf_y + 80)
    plate = (0, -165)
    phone_pos = (390, -220)
    bag_pos = (-420, -400)
    pos = {"Cherry": (-400, -225), "Egg": (-250, -245), "Bread": (180, -240), "Charget": (250, -350)}
    base = [shape("Wall", 0, 0, PIC_W, PIC_H, color="#FDEBD3", color2="#F6D2A6"),
            shape("Awning", 0, 640, PIC_W, 120, color="#E86A5A"),
            shape("MenuBoard", 390, 500, 250, 150, "RoundedRect", "#3E4A3D", "#2C352B", radius=16),
            shape("Shelf", 0, shelf_y, 900, 26, "RoundedRect", "#B5793F", "#8C5A2B", radius=10),
            icon("Cupcake", EMOJI + "cupcake", 300, shelf_y + 60, 100),
            icon("Lollipop", EMOJI + "lollipop", -330, shelf_y + 65, 110, rot=-10),
            shape("LampCord", lamp[0], lamp[1] + 60, 8, 120, color="#5A5A5A"),
            icon("Man", OWN + "head-man", -250, 0, 340),
            icon("Customer", OWN + "head-woman", 230, 0, 340),
            icon("peopleLast", OWN + "people-smile", -10, -40, 760, 380, alpha=0),
            shape("Counter", 0, -420, PIC_W, 480, "Rect", "#9AD1D4", "#6FB7BB"),
            shape("CounterTop", 0, -185, PIC_W, 40, "RoundedRect", "#F3F8FB", "#D5E4EC", radius=12),
            icon("Phone", EMOJI + "mobile-phone", phone_pos[0], phone_pos[1], 130, rot=-10),
            # Child 13: the charger goes back to this place in the drawing order after a miss.
            highlighted(icon("Charget", EMOJI + "electric-plug", pos["Charget"][0], pos["Charget"][1], 110,
                             touch=True, extra=[{"type": "ItemDrags"}]), 110),
            icon("phoneCharget", OWN + "phone-charging", phone_pos[0], phone_pos[1], 140, alpha=0, rot=-10),
            icon("phoneLast", OWN + "phone-full", phone_pos[0], phone_pos[1], 140, alpha=0, rot=-10),
            shape("MenuLine1", 390, 530, 180, 10, "RoundedRect", "#FFFFFF", radius=5, alpha=0.7),
            shape("MenuLine2", 375, 495, 150, 10, "RoundedRect", "#FFFFFF", radius=5, alpha=0.7),
            icon("MenuCup", EMOJI + "hot-beverage", 340, 455, 50),
            icon("Light", OWN + "lamp-glow", lamp[0], lamp[1] - 60, 360, alpha=0),
            icon("Lamp", OWN + "lamp", lamp[0], lamp[1] - 20, 150, touch=True, extra=[{"type": "ItemDrags"}]),
            shape("Plate", plate[0], plate[1] - 10, 200, 56, "Circle", "#FFFFFF", "#E3ECF2"),
            {"name": "strTarget1", "rect": {"size": [80, 80], "position": [plate[0], plate[1]]}},
            icon("Food", OWN + "breakfast", plate[0], plate[1] + 20, 240, 180, alpha=0),
            shape("Hook", bag_pos[0], bag_pos[1] + 110, 24, 24, "Circle", "#8FA1AE"),
            icon("Bag", EMOJI + "handbag", bag_pos[0], bag_pos[1], 170, touch=True, extra=[{"type": "ItemDrags"}]),
            icon("bagLast", OWN + "bag-open", bag_pos[0], bag_pos[1] + 15, 170, 200, alpha=0),
            icon("Pen", EMOJI + "pen", cat_pos[0], shelf_y + 40, 110, rot=80),
            icon("Cat", EMOJI + "cat", cat_pos[0], cat_pos[1], 170, touch=True, extra=[{"type": "ItemDrags"}]),
            icon("catAngry", EMOJI + "pouting-cat", cat_pos[0], cat_pos[1], 170, alpha=0),
            icon("catMove", OWN + "cat-run-1", cat_pos[0] + CAT_RUN_W / 2 - 130, cat_pos[1] - 10, CAT_RUN_W, 200,
                 alpha=0),
            icon("Coin", EMOJI + "coin", 90, -300, 90),
            icon("Receipt", EMOJI + "receipt", -110, -320, 100, rot=12)]
    for name in ("Cherry", "Egg", "Bread"):
        ic = {"Cherry": "cherries", "Egg": "egg", "Bread": "bread"}[name]
        base.append(highlighted(icon(name, EMOJI + ic, pos[name][0], pos[name][1], 110, touch=True,
                                     extra=[{"type": "ItemDrags"}]), 110))
    base.append({"name": "strTarget2", "rect": {"size": [40, 40], "position": [lamp[0], lamp[1] - 40]}})
    assert [e["name"] for e in base].index("Charget") == 13, "the charger must be child 13"
    items = [
        findable(1, EMOJI + "coin", 90, -300, 100),
        findable(2, EMOJI + "cupcake", 300, shelf_y + 60, 110),
        findable(3, OWN + "breakfast", plate[0], plate[1] + 20, 160, touchable=False, interactable=False),
        findable(4, EMOJI + "receipt", -110, -320, 110),
        findable(5, OWN + "phone-full", phone_pos[0], phone_pos[1], 130, touchable=False, interactable=False),
        findable(6, EMOJI + "lollipop", -330, shelf_y + 65, 110),
        findable(7, EMOJI + "open-file-folder", bag_pos[0] + 8, bag_pos[1] + 70, 100, touchable=False,
                 interactable=False),
        findable(8, EMOJI + "pen", cat_pos[0], shelf_y + 40, 110, touchable=False, interactable=False),
    ]
    strips = [entry(i, 8, ic) for i, ic in enumerate(
        [EMOJI + "coin", EMOJI + "cupcake", OWN + "breakfast", EMOJI + "receipt", OWN + "phone-full",
         EMOJI + "lollipop", EMOJI + "open-file-folder", EMOJI + "pen"])]
    frames = [OWN + "cat-run-1"] + [OWN + "cat-run-%d" % i for i in range(1, 5)] + [
        OWN + "people-smile", OWN + "people-man-waves", OWN + "people-woman-waves"]
    drags = ["Content/mask/BG/Base/" + n for n in ("Cherry", "Egg", "Bread", "Charget", "Bag", "Cat", "Lamp")]
    return screen(7, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 8: the park -------------------------------------------------------------------

def level8():
    tree = (300, 330)
    man_pos = (-270, 60)
    swing_at = (170, 40)
    apple_in_tree = (230, 300)
    apple_down = (200, -180)
    shuttle_up = (380, 380)
    shuttle_down = (430, -120)
    dog_pos = (-120, -330)
    nozzle = (420, -380)
    cane_pos = (-330, -300)
    # The cane is child 3 of the scene: the level puts it back there after use.
    base = [shape("Sky8", 0, 0, PIC_W, PIC_H, color="#8FD3FF", color2="#E6F7FF"),
            shape("Grass", 0, -350, PIC_W, 700, color="#8ED16B", color2="#5FAE44"),
            shape("Bench", cane_pos[0], cane_pos[1] - 30, 260, 40, "RoundedRect", "#B5793F", radius=14),
            icon("Cane", OWN + "cane", cane_pos[0], cane_pos[1], 80, 240, rot=80, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("Sun8", EMOJI + "sun", -420, 560, 140),
            icon("Kite", EMOJI + "kite", -200, 470, 130, rot=-10),
            icon("Tree8", EMOJI + "deciduous-tree", tree[0], tree[1], 560),
            icon("Badminton", OWN + "shuttlecock", shuttle_up[0], shuttle_up[1], 80, 100, rot=-30),
            icon("badmintonLast", OWN + "shuttlecock", shuttle_up[0], shuttle_up[1], 80, 100, alpha=0),
            icon("Apple", EMOJI + "red-apple", apple_in_tree[0], apple_in_tree[1], 90,
                 extra=[{"type": "ItemDrags"}]),
            {"name": "applePos", "rect": {"size": [40, 40], "position": list(apple_down)}},
            {"name": "badmintonPos", "rect": {"size": [40, 40], "position": list(shuttle_down)}},
            icon("Granny", EMOJI + "old-woman", 0, 30, 270),
            icon("grannyLast", OWN + "granny-wet", 0, 30, 270, alpha=0),
            icon("Man", EMOJI + "old-man", man_pos[0], man_pos[1], 300),
            icon("manLast", OWN + "oldman-swing-0", swing_at[0], swing_at[1], 340, alpha=0),
            icon("manEnd", OWN + "oldman-happy", man_pos[0], man_pos[1], 300, alpha=0),
            icon("Yboy", OWN + "boy-bored", 280, 40, 230),
            icon("YboyLast", OWN + "boy-plays", 280, 40, 230, alpha=0),
            icon("Ygirl", OWN + "girl-bored", 445, 30, 210),
            icon("YgirlLast", OWN + "girl-plays", 445, 30, 210, alpha=0),
            shape("Hedge", 0, -130, PIC_W, 170, "RoundedRect", "#3E9B4F", "#2F7E3E", radius=60)]
    for i in range(9):
        base.append(shape("Bush%d" % i, -480 + i * 120, -60, 150, 90, "Circle", "#46A957", "#3A8F49"))
    base += [shape("Path", 0, -470, PIC_W, 150, "RoundedRect", "#E8D3A9", "#D8BE8C", radius=70),
             icon("Tulip", EMOJI + "tulip", -470, -250, 100),
             icon("Butterfly", EMOJI + "butterfly", 40, 230, 100),
             icon("Ball", EMOJI + "soccer-ball", 300, -470, 100),
             icon("Girl2", EMOJI + "woman", -470, -60, 200),
             icon("girlLast2", EMOJI + "woman-gesturing-no", -470, -60, 200, alpha=0),
             icon("Dog", OWN + "dog-sit", dog_pos[0], dog_pos[1], 220, touch=True, extra=[{"type": "ItemDrags"}]),
             {"name": "dogTarget", "rect": {"size": [60, 60], "position": [dog_pos[0] - 60, dog_pos[1] + 20]}},
             icon("Dung", EMOJI + "pile-of-poo", dog_pos[0] + 150, dog_pos[1] - 60, 90, alpha=0),
             icon("Girl1", OWN + "girl-umbrella", nozzle[0] - 120, nozzle[1] + 170, 240, alpha=0),
             shape("Sprinkler", nozzle[0], nozzle[1] - 40, 60, 50, "RoundedRect", "#8A9BA8", radius=12),
             {"name": "nozzleTarget", "rect": {"size": [40, 40], "position": [nozzle[0], nozzle[1] - 30]}},
             icon("Nozzle", OWN + "spray", nozzle[0], nozzle[1] + 40, 240, alpha=0, touch=True,
                  extra=[{"type": "ItemDrags"}])]
    assert [e["name"] for e in base].index("Cane") == 3, "the cane must be child 3"
    core = (dog_pos[0] + (4 - 16) / 32.0 * 220, dog_pos[1] + (16 - 25) / 32.0 * 220)
    items = [
        findable(1, EMOJI + "kite", -200, 470, 130),
        findable(2, EMOJI + "butterfly", 40, 230, 110),
        findable(3, OWN + "shuttlecock", shuttle_down[0], shuttle_down[1], 110, touchable=False,
                 interactable=False),
        findable(4, EMOJI + "tulip", -470, -250, 110),
        findable(5, EMOJI + "soccer-ball", 300, -470, 110),
        findable(6, EMOJI + "pile-of-poo", dog_pos[0] + 150, dog_pos[1] - 60, 100, touchable=False,
                 interactable=False),
        findable(7, OWN + "apple-core", core[0], core[1], 90, touchable=False, interactable=False),
        findable(8, EMOJI + "umbrella-with-rain-drops", nozzle[0] - 150, nozzle[1] + 230, 110,
                 touchable=False, interactable=False),
    ]
    strips = [entry(i, 8, ic) for i, ic in enumerate(
        [EMOJI + "kite", EMOJI + "butterfly", OWN + "shuttlecock", EMOJI + "tulip", EMOJI + "soccer-ball",
         EMOJI + "pile-of-poo", OWN + "apple-core", EMOJI + "umbrella-with-rain-drops"])]
    frames = ([OWN + "oldman-swing-0", OWN + "oldman-swing-1", OWN + "dog-sit", OWN + "dog-happy-1",
               OWN + "dog-happy-2"] + [OWN + "dog-eat-%d" % k for k in range(10)])
    drags = ["Content/mask/BG/Base/" + n for n in ("Cane", "Apple", "Dog", "Nozzle")]
    return screen(8, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags})


# ---- level 9: the picnic ------------------------------------------------------------------

def level9():
    plate = (-40, -260)
    batter = (-330, -360)
    honey = (200, -380)
    melon = (380, -300)
    bin_pos = (-460, -120)
    mat_from = (-250, -520)
    mat_to = (250, -60)
    woman = (160, 90)
    backdrop = [shape("Sky9", 0, 0, PIC_W, PIC_H, color="#9ED8FF", color2="#E8F7FF"),
                icon("Sun9", EMOJI + "sun", 420, 560, 130),
                icon("Tree9", EMOJI + "deciduous-tree", -380, 320, 420),
                shape("Lawn", 0, -330, PIC_W, 740, color="#9AD86B", color2="#69B547")]
    base = [icon("Cover", OWN + "mat", mat_from[0], mat_from[1], 300, 150, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            shape("Blanket", -40, -300, 760, 300, "RoundedRect", "#FF8A80", "#F06262", radius=30),
            shape("BlanketCheckA", -230, -300, 120, 300, color="#FFFFFF", alpha=0.35),
            shape("BlanketCheckB", 10, -300, 120, 300, color="#FFFFFF", alpha=0.35),
            shape("BlanketCheckC", 250, -300, 120, 300, color="#FFFFFF", alpha=0.35),
            icon("Man", OWN + "head-man", -60, 10, 320),
            icon("manLast", OWN + "man-full", -60, 10, 320, alpha=0),
            icon("Boy", OWN + "boy-waiting", 470, -10, 200),
            icon("boyLast", OWN + "boy-melon", 470, -10, 200, alpha=0),
            icon("Girl", OWN + "girl-waiting", -300, 0, 220),
            icon("girlLast", OWN + "girl-melon", -300, 0, 220, alpha=0),
            icon("Honey", EMOJI + "honey-pot", honey[0], honey[1], 130, extra=[{"type": "ItemDrags"}]),
            shape("Plate9", plate[0], plate[1] - 10, 220, 70, "Circle", "#FFFFFF", "#E3ECF2"),
            {"name": "plateTarget", "rect": {"size": [80, 60], "position": list(plate)}},
            icon("Basket", EMOJI + "basket", 60, -420, 140),
            icon("Sandwich", EMOJI + "sandwich", -200, -230, 110),
            highlighted_child(icon("Batter", OWN + "batter", batter[0], batter[1], 150, touch=True,
                                   extra=[{"type": "ItemDrags"}]), OWN + "pancake", 150),
            icon("Watermelon", EMOJI + "watermelon", melon[0], melon[1], 150, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            {"name": "watermelonTarget", "rect": {"size": [40, 40], "position": list(melon)}},
            icon("Trash", OWN + "bin", bin_pos[0], bin_pos[1], 200, 220, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("trashLast", OWN + "bin-cat", bin_pos[0], bin_pos[1], 200, 220, alpha=0),
            {"name": "trashTarget", "rect": {"size": [40, 40], "position": list(bin_pos)}},
            icon("Rose", EMOJI + "rose", woman[0], woman[1] - 40, 110),
            icon("Women", EMOJI + "woman", woman[0], woman[1], 260),
            {"name": "womenPos", "rect": {"size": [40, 40], "position": [mat_to[0] + 40, woman[1]]}},
            {"name": "coverTarget", "rect": {"size": [60, 60], "position": list(mat_to)}},
            icon("Lemon", EMOJI + "lemon", 230, -220, 90),
            icon("Cup9", EMOJI + "cup-with-straw", -230, -430, 100),
            icon("Ball9", EMOJI + "volleyball", 460, -500, 110, touch=True, extra=[{"type": "ItemDrags"}])]
    names = [e["name"] for e in base]
    assert names.index("Cover") == 0 and names.index("Honey") == 11 and names.index("Batter") == 16, names
    items = [
        findable(1, EMOJI + "sandwich", -200, -230, 110),
        findable(2, EMOJI + "basket", 60, -420, 130),
        findable(3, OWN + "pancake-honey", plate[0], plate[1] + 10, 120, touchable=False, interactable=False),
        findable(4, EMOJI + "lemon", 230, -220, 100),
        findable(5, EMOJI + "cup-with-straw", -230, -430, 100),
        findable(6, EMOJI + "watermelon", 470 + (25 - 16) / 32.0 * 200, -10 + (24 - 16) / -32.0 * 200, 80,
                 touchable=False, interactable=False),
        findable(7, EMOJI + "cat-face", bin_pos[0] + (14 - 13) / 26.0 * 200, bin_pos[1] + (15 - 7) / 30.0 * 220,
                 100, touchable=False, interactable=False),
        findable(8, EMOJI + "rose", woman[0], woman[1] - 40, 110, touchable=False, interactable=False),
    ]
    strips = [entry(i, 8, ic) for i, ic in enumerate(
        [EMOJI + "sandwich", EMOJI + "basket", OWN + "pancake-honey", EMOJI + "lemon", EMOJI + "cup-with-straw",
         EMOJI + "watermelon", EMOJI + "cat-face", EMOJI + "rose"])]
    frames = [OWN + "pancake", OWN + "pancake-honey"]
    drags = ["Content/mask/BG/Base/" + n for n in ("Batter", "Honey", "Watermelon", "Trash", "Cover", "Ball9")]
    return screen(9, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags},
                  backdrop=backdrop)


def highlighted_child(entry_, sprite, size):
    """The batter with its pancake as first child, clear until it is dragged."""
    entry_["children"] = [{"name": "Pancake", "rect": {"size": [r1(size), r1(size)], "position": [0, 10]},
                           "components": [{"type": "Image", "raycastTarget": False, "color": [1, 1, 1, 0],
                                           "sprite": sprite}]}]
    return entry_


# ---- level 10: the bedroom at night ---------------------------------------------------------

def level10():
    wardrobe = (-390, 90)
    bed = (160, -330)
    pillow_at = (-40, -200)
    pillow_to = (-180, -470)
    key_at = (190, -280)
    box1 = (-150, -500)
    box2 = (470, -130)
    pen = (330, 390)
    knife_at = (270, 330)
    base = [shape("Wall10", 0, 0, PIC_W, PIC_H, color="#E4DEF7", color2="#CFC6EE"),
            shape("Floor10", 0, -560, PIC_W, 260, color="#B39DDB", color2="#9575CD"),
            shape("Window10", 60, 400, 240, 220, "RoundedRect", "#FFFFFF", radius=18),
            shape("Night10", 60, 400, 210, 190, "RoundedRect", "#2C3E75", "#4A5FA5", radius=10),
            icon("Moon10", EMOJI + "crescent-moon", 20, 420, 90),
            icon("Star10", EMOJI + "star", 110, 360, 50),
            shape("Shelf10", 400, 320, 320, 22, "RoundedRect", "#B5793F", "#8C5A2B", radius=10),
            icon("Books", EMOJI + "books", 490, 385, 110),
            icon("penboxFall", OWN + "pen-cup-fallen", pen[0], pen[1] - 20, 130, 150, alpha=0),
            icon("Knife", EMOJI + "kitchen-knife", knife_at[0], knife_at[1], 110, alpha=0, rot=60,
                 extra=[{"type": "ItemDrags"}]),
            icon("Penbox", OWN + "pen-cup", pen[0], pen[1], 130, 150, touch=True, extra=[{"type": "ItemDrags"}]),
            shape("WardrobeBody", wardrobe[0], wardrobe[1], 300, 620, "RoundedRect", "#C98A55", "#A86A3A",
                  radius=16),
            shape("WardrobeSplit", wardrobe[0], wardrobe[1], 6, 580, color="#8C5A2B"),
            shape("WardrobeKnobL", wardrobe[0] - 20, wardrobe[1], 16, 16, "Circle", "#F2C14E"),
            shape("WardrobeKnobR", wardrobe[0] + 20, wardrobe[1], 16, 16, "Circle", "#F2C14E"),
            {"name": "Wardrobe", "rect": {"size": [300, 620], "position": list(wardrobe)},
             "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "ItemDrags"}]},
            icon("wardrobeOpen", OWN + "wardrobe-open", wardrobe[0], wardrobe[1], 300, 600, alpha=0),
            icon("Teddy", EMOJI + "teddy-bear", -440, -500, 130),
            shape("Nightstand", box2[0], box2[1] - 160, 170, 200, "RoundedRect", "#C98A55", "#A86A3A", radius=14),
            icon("Box2", OWN + "box-taped", box2[0], box2[1], 180, touch=True, extra=[{"type": "ItemDrags"}]),
            icon("boxOpen2", OWN + "box-open-game", box2[0], box2[1], 180, alpha=0),
            icon("showKnife", OWN + "knife-thought", box2[0] - 40, box2[1] + 170, 170, alpha=0),
            shape("BedHead", bed[0] - 310, bed[1] + 60, 40, 300, "RoundedRect", "#8C5A2B", radius=16),
            shape("BedFrame", bed[0], bed[1] - 60, 640, 140, "RoundedRect", "#A86A3A", "#8C5A2B", radius=24),
            shape("Mattress", bed[0], bed[1], 600, 130, "RoundedRect", "#FFFFFF", "#EEF2F6", radius=30),
            icon("CardArt", EMOJI + "identification-card", pillow_at[0], pillow_at[1], 100),
            icon("BallArt", EMOJI + "basketball", 60, -380, 110),
            icon("Sheet", OWN + "sheet", bed[0], bed[1] - 30, 480, 190, extra=[{"type": "ItemDrags"}]),
            icon("SocksArt", EMOJI + "socks", 330, -330, 110),
            icon("Pillow", OWN + "pillow", pillow_at[0], pillow_at[1], 220, 130, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("Man", OWN + "man-asleep", 20, -130, 300),
            icon("Quilt", OWN + "quilt", bed[0] + 20, bed[1] - 30, 480, 240, touch=True,
                 extra=[{"type": "ItemDrags"}]),
            icon("Key", EMOJI + "key", key_at[0], key_at[1], 100, alpha=0, extra=[{"type": "ItemDrags"}]),
            {"name": "pillowPos", "rect": {"size": [40, 40], "position": list(pillow_to)}},
            icon("Box1", OWN + "box-locked", box1[0], box1[1], 200, 170),
            icon("boxOpen1", OWN + "box-open-lip", box1[0], box1[1], 200, 170, alpha=0)]
    items = [
        findable(1, EMOJI + "teddy-bear", -440, -500, 130),
        findable(2, EMOJI + "books", 490, 385, 110),
        findable(3, EMOJI + "socks", 330, -330, 110, touchable=False, interactable=False),
        findable(4, EMOJI + "identification-card", pillow_at[0], pillow_at[1], 100, touchable=False,
                 interactable=False),
        findable(5, EMOJI + "basketball", 60, -380, 110, touchable=False, interactable=False),
        findable(6, EMOJI + "lipstick", box1[0] + (20 - 20) / 40.0 * 200, box1[1] + (17 - 10) / 34.0 * 170, 90,
                 touchable=False, interactable=False),
        findable(7, EMOJI + "framed-picture", wardrobe[0] + (37 - 33) / 66.0 * 300, wardrobe[1] + (60 - 77) / 120.0 * 600,
                 130, touchable=False, interactable=False),
        findable(8, EMOJI + "video-game", box2[0] + (16 - 16) / 32.0 * 180, box2[1] + (16 - 8) / 32.0 * 180, 90,
                 touchable=False, interactable=False),
    ]
    strips = [entry(i, 8, ic) for i, ic in enumerate(
        [EMOJI + "teddy-bear", EMOJI + "books", EMOJI + "socks", EMOJI + "identification-card",
         EMOJI + "basketball", EMOJI + "lipstick", EMOJI + "framed-picture", EMOJI + "video-game"])]
    frames = [OWN + "man-stirred", OWN + "man-asleep", OWN + "man-night", OWN + "man-dreams"]
    drags = ["Content/mask/BG/Base/" + n for n in ("Quilt", "Sheet", "Pillow", "Key", "Box2", "Wardrobe",
                                                   "Penbox", "Knife")]
    overlay = [{"name": "bgMask", "rect": {"stretch": True},
                "components": [{"type": "Image", "raycastTarget": False, "color": [0.08, 0.06, 0.2, 0]}]}]
    return screen(10, base, items, strips, screen_extra={"list_Sprite": frames, "list_ItemDrag": drags},
                  overlay=overlay)


LEVELS = {1: level1, 2: level2, 3: level3, 4: level4, 5: level5, 6: level6, 7: level7, 8: level8,
          9: level9, 10: level10}


def dump(value, depth=0):
    """JSON with every object that fits in 160 characters on one line, the rest spread."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + depth <= 160 or not isinstance(value, (dict, list)) or not value:
        return flat + ("\n" if depth == 0 else "")
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        inner = (",\n").join(pad + json.dumps(k) + ": " + dump(v, depth + 1) for k, v in value.items())
        out = "{\n" + inner + "\n" + " " * depth + "}"
    else:
        out = "[\n" + (",\n").join(pad + dump(v, depth + 1) for v in value) + "\n" + " " * depth + "]"
    return out + ("\n" if depth == 0 else "")


def main():
    pics = picture_set()
    OUT_LEVELS.mkdir(parents=True, exist_ok=True)
    for n in sorted(LEVELS):
        name, root = LEVELS[n]()
        (OUT_LEVELS / (name + ".json")).write_text(dump(root), encoding="utf-8")
        print("teasergen: %s/%s.json" % (OUT_LEVELS.relative_to(ROOT), name))
    write_set(pics)
    print("teasergen: %s (%d pictures)" % (OUT_SET.relative_to(ROOT), len(pics)))


if __name__ == "__main__":
    main()

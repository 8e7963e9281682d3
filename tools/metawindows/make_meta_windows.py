#!/usr/bin/env python3
"""Writes the meta windows' art and resources, deterministically:

- content/Atlas/Meta.json: panels, buttons, switches and icons of the
  settings, rating, feedback, shop, VIP and match windows (the shared look);
- content/Atlas/Mora.json: the rock-paper-scissors opponents, every skin
  (costume pieces: coat, scarf, hat; a blanket as the cover);
- content/Animations/ManShoulderJoint.json, WomenShoulderJoint.json: the
  gesture arm's swing ("ShoulderJoint") and its end ("EndOfGuessing",
  with the animation event the relay listens to);
- content/Prefabs/UI/: UISetting, UIRate, UIFeedback, UIShop, UIVip,
  UIChooseMoraGender, UIMora, UIMoraFaild, UIMoraReward, UIMoraModelUnlock.

Run from the repository root: python3 tools/metawindows/make_meta_windows.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

PANEL = "#FFF8EC"
PANEL2 = "#FFEFD6"
RIM = "#E8B96A"
TITLE = "#6B3E1E"
BODY = "#4A4A4A"
WHITE = "#FFFFFF"

atlas = {}


def sprite(name, desc):
    atlas[name] = desc
    return "Atlas/Meta:" + name


def rounded(name, w, h, color, color2=None, radius=40, outline=None):
    desc = {"kind": "Shape", "shape": "RoundedRect", "cornerRadius": radius, "color": color,
            "size": [w, h]}
    if color2:
        desc["color2"] = color2
    if outline:
        desc["outline"] = outline
    return sprite(name, desc)


def emoji(name, glyph, size):
    return sprite(name, {"kind": "Emoji", "emoji": glyph, "size": [size, size]})


def shape(name, kind, w, h, color, color2=None):
    desc = {"kind": "Shape", "shape": kind, "color": color, "size": [w, h]}
    if color2:
        desc["color2"] = color2
    return sprite(name, desc)


# ---- building blocks ---------------------------------------------------------------


def obj(name, rect=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["rect"] = rect if rect is not None else {}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def at(w, h, x=0, y=0, **extra):
    r = {"size": [w, h], "position": [x, y]}
    r.update(extra)
    return r


def image(spr, raycast=False, **extra):
    c = {"type": "Image", "sprite": spr, "raycastTarget": raycast}
    c.update(extra)
    return c


def text(size, color=BODY, bold=False, align="MiddleCenter", wrap=True, fit=False):
    c = {"type": "Text", "text": "", "fontSize": size, "alignment": align, "wrap": wrap,
         "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    if fit:
        c["bestFit"] = True
        c["minFontSize"] = max(16, size // 2)
    return c


def txt(name, w, h, x, y, size, **kw):
    return obj(name, at(w, h, x, y), [text(size, **kw)])


def panel_sprites(w, h):
    key = "%dx%d" % (w, h)
    return (rounded("panel" + key, w, h, PANEL, PANEL2),
            rounded("rim" + key, w, h, RIM, outline=6))


BUTTON_KINDS = {
    "primary": ("#FF9F43", "#F36B1C", "#F36B1C", "#D4550F"),
    "secondary": ("#5BC0EB", "#2E86DE", "#2E86DE", "#1F69B5"),
}


def button_sprites(kind, w, h, radius=40):
    top, bottom, ptop, pbottom = BUTTON_KINDS[kind]
    key = "%s%dx%d" % (kind, w, h)
    return (rounded(key, w, h, top, bottom, radius),
            rounded(key + "Pressed", w, h, ptop, pbottom, radius),
            rounded(key + "Disabled", w, h, "#C9C3BA", "#A8A29A", radius))


def button(name, w, h, x, y, kind="primary", children=None, radius=40):
    normal, pressed, disabled = button_sprites(kind, w, h, radius)
    return obj(name, at(w, h, x, y), [
        {"type": "Image", "sprite": normal},
        {"type": "UniversalButton", "transition": "SpriteSwap", "pressedSprite": pressed,
         "hasPressedSprite": True, "disabledSprite": disabled, "hasDisabledSprite": True}],
        children)


def labelled_button(name, label, w, h, x, y, kind="primary", icon=None, size=50):
    children = []
    if icon:
        children.append(obj("imgIcon", at(h - 50, h - 50, -w / 2 + h / 2, 0), [image(icon)]))
        children.append(txt(label, w - h - 20, h - 20, h / 2 - 10, 0, size, color=WHITE,
                            bold=True, fit=True))
    else:
        children.append(txt(label, w - 60, h - 20, 0, 0, size, color=WHITE, bold=True,
                            fit=True))
    return button(name, w, h, x, y, kind, children)


def round_button(name, size, x, y, icon, kind="secondary", icon_size=None, anchor=None):
    normal, pressed, disabled = (
        shape("round%s%d" % (kind, size), "Circle", size, size, *BUTTON_KINDS[kind][:2]),
        shape("round%s%dPressed" % (kind, size), "Circle", size, size, *BUTTON_KINDS[kind][2:]),
        shape("round%s%dDisabled" % (kind, size), "Circle", size, size, "#C9C3BA", "#A8A29A"))
    rect = at(size, size, x, y)
    if anchor:
        rect["anchor"] = anchor
    s = icon_size or int(size * 0.6)
    return obj(name, rect, [
        {"type": "Image", "sprite": normal},
        {"type": "UniversalButton", "transition": "SpriteSwap", "pressedSprite": pressed,
         "hasPressedSprite": True, "disabledSprite": disabled, "hasDisabledSprite": True}],
        [obj("imgIcon", at(s, s), [image(icon)])])


def close_button(x, y):
    normal = shape("close", "Circle", 110, 110, "#E8B96A", "#C9913C")
    pressed = shape("closePressed", "Circle", 110, 110, "#C9913C", "#A8752A")
    cross = shape("cross", "Cross", 56, 56, WHITE)
    return obj("btnClose", at(110, 110, x, y), [
        {"type": "Image", "sprite": normal},
        {"type": "UniversalButton", "transition": "SpriteSwap", "pressedSprite": pressed,
         "hasPressedSprite": True}],
        [obj("imgCross", at(56, 56), [image(cross)])])


def popup(name, component, w, h, children, bg="BG"):
    fill, rim = panel_sprites(w, h)
    dim = sprite("dim", {"kind": "Panel", "color": "#00000099", "size": [16, 16]})
    component = dict(component)
    component.setdefault("Content", bg)
    component.setdefault("uiOpenUIAniType", "PopIn")
    component.setdefault("uiCloseUIAniType", "PopOut")
    return {"name": name, "rect": {"stretch": True},
            "components": [{"type": "Image", "sprite": dim}, component],
            "children": [obj(bg, {"size": [w, h]}, [{"type": "Image", "sprite": fill}],
                             [obj("imgRim", {"stretch": True}, [image(rim)])] + children)]}


def counter(name, w, h, x, y, icon, label, size=50):
    pill = rounded("counter%dx%d" % (w, h), w, h, "#6B3E1E30", radius=h // 2)
    return obj(name, at(w, h, x, y), [image(pill)], [
        obj("imgIcon", at(h - 20, h - 20, -w / 2 + h / 2, 0), [image(icon)]),
        txt(label, w - h - 20, h - 10, h / 2 - 10, 0, size, color=TITLE, bold=True)])


# ---- the windows -------------------------------------------------------------------


def switch(name, y, icon):
    off = rounded("switchOff", 200, 100, "#D9CFC2", "#C9BDAE", radius=50)
    on = rounded("switchOn", 200, 100, "#7BD389", "#3FAE5A", radius=50)
    knob = shape("knob", "Circle", 84, 84, WHITE, "#F1ECE4")
    return obj(name + "Row", at(760, 130, 0, y), [], [
        obj("imgIcon", at(110, 110, -300, 0), [image(icon)]),
        obj(name, at(200, 100, 250, 0), [
            {"type": "Image", "sprite": off},
            {"type": "Toggle", "graphic": "BG/%s/imgOn" % name, "transition": "None"}], [
            obj("imgKnobOff", at(84, 84, -50, 0), [image(knob)]),
            obj("imgOn", {"stretch": True}, [image(on)], [
                obj("imgKnob", at(84, 84, 50, 0), [image(knob)])])])])


def ui_setting():
    bulb = emoji("bulb", "💡", 100)
    children = [
        txt("txtTitle", 640, 110, 0, 500, 66, color=TITLE, bold=True, fit=True),
        close_button(370, 520),
        counter("bgBrainPower", 320, 110, 0, 370, bulb, "txtBrainPower"),
    ]
    # Switches: music, sound, vibration, each a picture and a switch.
    rows = [("toggleMusic", 210, emoji("music", "🎵", 110)),
            ("toggleSound", 70, emoji("sound", "🔊", 110)),
            ("toggleVibration", -70, emoji("vibration", "📳", 110))]
    for name, y, icon in rows:
        row = switch(name, y, icon)
        # The switch is found as BG/<name>: lift it out of its row.
        toggle = row["children"][1]
        toggle["rect"]["position"] = [250, y]
        children.append(obj(name + "Icon", at(110, 110, -300, y), [image(icon)]))
        children.append(toggle)
    field = rounded("field560x110", 560, 110, WHITE, "#FFF4E2", radius=30)
    field_rim = rounded("fieldRim560x110", 560, 110, RIM, outline=4, radius=30)
    item = rounded("item520x96", 520, 96, WHITE, radius=24)
    check = shape("check", "Check", 44, 44, "#3FAE5A")
    list_bg = rounded("list560", 560, 200, PANEL, PANEL2, radius=30)
    globe = emoji("globe", "🌐", 100)
    arrow = emoji("arrowDown", "🔽", 60)
    children.append(obj("imgGlobe", at(100, 100, -330, -230), [image(globe)]))
    children.append(obj("dropdownLanguage", at(560, 110, 60, -230), [
        {"type": "Image", "sprite": field},
        {"type": "Dropdown", "template": "BG/dropdownLanguage/Template",
         "captionText": "BG/dropdownLanguage/Label",
         "itemText": "BG/dropdownLanguage/Template/Item/Item Label", "transition": "None"}], [
        obj("imgRim", {"stretch": True}, [image(field_rim)]),
        obj("Label", at(430, 100, -40, 0), [text(46, color=TITLE, bold=True, fit=True)]),
        obj("imgArrow", at(60, 60, 230, 0), [image(arrow)]),
        obj("Template", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                         "position": [0, -10], "size": [0, 116]},
            [{"type": "Image", "sprite": list_bg}], [
            obj("Item", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "position": [0, -10], "size": [-40, 96]},
                [{"type": "Image", "sprite": item},
                 {"type": "Toggle", "graphic": "BG/dropdownLanguage/Template/Item/Check",
                  "transition": "None"}], [
                obj("Check", at(44, 44, -240, 0), [image(check)]),
                obj("Item Label", at(400, 90, 20, 0), [text(42, color=BODY, fit=True)])])])]))
    comment = emoji("comment", "💬", 90)
    children.append(labelled_button("btnFeedback", "txtFeedback", 560, 140, 0, -420,
                                    "secondary", comment))
    return popup("UISetting", {"type": "UISetting"}, 900, 1180, children)


def ui_rate():
    off = shape("starOff", "Star", 130, 130, "#E6D6BC")
    on = shape("starOn", "Star", 130, 130, "#FFD23F", "#F7A41D")
    stars = [obj("star%d" % (i + 1), at(140, 140, 0, 0),
                 [{"type": "Image", "sprite": off}, {"type": "Button", "transition": "None"}],
                 [obj("imgStar", at(130, 130), [image(on)])]) for i in range(5)]
    grid = obj("trsBtnStarsGrid", at(760, 150, 0, -60), [
        {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}],
        stars)
    heart = emoji("love", "😍", 150)
    children = [
        obj("imgFace", at(150, 150, 0, 330), [image(heart)]),
        txt("txtTitle", 640, 100, 0, 210, 62, color=TITLE, bold=True, fit=True),
        txt("txtTips", 760, 130, 0, 90, 44, color=BODY),
        grid,
        labelled_button("btnOk", "txtOk", 520, 140, 0, -270),
        close_button(380, 390),
    ]
    # The stars sit in the grid's row; their buttons are found in order.
    return popup("UIRate", {"type": "UIRate"}, 880, 900, children)


def ui_feedback():
    box = rounded("box760x400", 760, 400, WHITE, radius=30)
    box_rim = rounded("boxRim760x400", 760, 400, RIM, outline=4, radius=30)
    pencil = emoji("pencil", "✏️", 120)
    children = [
        txt("txtTitle", 640, 110, 0, 360, 64, color=TITLE, bold=True, fit=True),
        close_button(380, 400),
        obj("inputComment", at(760, 400, 0, 60), [
            {"type": "Image", "sprite": box},
            {"type": "InputField", "textComponent": "BG/inputComment/Text",
             "placeholder": "BG/inputComment/Placeholder", "lineType": "MultiLine",
             "characterLimit": 500, "caretColor": "#6B3E1E"}], [
            obj("imgRim", {"stretch": True}, [image(box_rim)]),
            obj("Placeholder", at(120, 120), [image(pencil, color="#FFFFFF66")]),
            obj("Text", at(700, 360), [text(40, color=BODY, align="UpperLeft")])]),
        labelled_button("btnSubmit", "txtSubmit", 520, 140, 0, -300),
    ]
    return popup("UIFeedback", {"type": "UIFeedback"}, 880, 920, children)


def ui_vip():
    crown = emoji("crown", "👑", 200)
    noads = emoji("noAds", "🚫", 110)
    ribbon = rounded("ribbon640x130", 640, 130, "#FF9F43", "#F36B1C", radius=65)
    children = [
        obj("bgTitle", at(640, 130, 0, 400), [image(ribbon)], [
            txt("txtTitle", 580, 110, 0, 0, 56, color=WHITE, bold=True, fit=True)]),
        obj("imgCrown", at(200, 200, 0, 200), [image(crown)]),
        obj("imgNoAds", at(110, 110, 150, 140), [image(noads)]),
        txt("txtBecomeVip", 760, 200, 0, -20, 48, color=BODY, bold=True),
        labelled_button("btnBuy", "txtPrice", 520, 150, 0, -250, size=58),
        close_button(380, 400),
    ]
    return popup("UIVip", {"type": "UIVip"}, 880, 860, children)


def ui_shop():
    bg = sprite("shopBg", {"kind": "Panel", "color": "#FFEFD6", "color2": "#FFD9A8",
                           "size": [1080, 1920]})
    bar = rounded("bar1040x200", 1040, 200, PANEL, "#FFE9C9")
    bar_rim = rounded("barRim1040x200", 1040, 200, RIM, outline=6)
    home = emoji("back", "↩️", 90)
    bulb = emoji("bulb", "💡", 100)
    card_fill, card_rim = panel_sprites(480, 560)
    cell_fill, cell_rim = panel_sprites(480, 300)
    light = emoji("bulb", "💡", 100)
    noads = emoji("noAds", "🚫", 110)
    tv = emoji("tv", "📺", 110)
    gift = emoji("gift", "🎁", 140)
    trophy = emoji("gem", "💎", 140)

    def bundle(name, title, tips, remove, btn, cost, icon):
        return obj(name, at(480, 560), [image(card_fill)], [
            obj("imgRim", {"stretch": True}, [image(card_rim)]),
            txt(title, 440, 90, 0, 190, 44, color=TITLE, bold=True, fit=True),
            obj("imgGift", at(140, 140, 0, 80), [image(icon)]),
            obj("ImgLight", at(440, 80, 0, -40), [], [
                obj("imgIcon", at(70, 70, -120, 0), [image(light)]),
                txt(tips, 200, 80, 40, 0, 48, color=TITLE, bold=True)]),
            obj("ImgNoAds", at(440, 80, 0, -120), [], [
                obj("imgIcon", at(70, 70, -180, 0), [image(noads)]),
                txt(remove, 340, 80, 30, 0, 36, color=BODY, fit=True, wrap=False)]),
            button(btn, 400, 110, 0, -215, "primary", [
                txt(cost, 360, 100, 0, 0, 48, color=WHITE, bold=True, fit=True)])])

    def cell(name, children):
        return obj(name, at(480, 300), [image(cell_fill)],
                   [obj("imgRim", {"stretch": True}, [image(cell_rim)])] + children)

    def pack(i):
        return cell("itemBrainCoin%d" % i, [
            obj("imgIcon", at(110, 110, -140, 60), [image(light)]),
            txt("txtNum", 240, 100, 80, 60, 60, color=TITLE, bold=True),
            button("btnBuy", 400, 110, 0, -80, "primary", [
                txt("txtCost", 360, 100, 0, 0, 48, color=WHITE, bold=True, fit=True)]),
        ]) | {"components": [image(cell_fill), {"type": "ItemBrainCoin"}]}

    items = [
        cell("trsBrainCoinAd", [
            obj("imgIcon", at(110, 110, -140, 60), [image(light)]),
            txt("txtNum", 240, 100, 80, 60, 60, color=TITLE, bold=True),
            button("btnAd", 400, 110, 0, -80, "secondary", [
                obj("imgIcon", at(80, 80), [image(tv)])])]),
        cell("trsNoads", [
            obj("imgIcon", at(110, 110, -170, 60), [image(noads)]),
            txt("txtNoads", 300, 100, 50, 60, 40, color=TITLE, bold=True, fit=True),
            button("btnNoads", 400, 110, 0, -80, "primary", [
                txt("txtNoadsCost", 360, 100, 0, 0, 48, color=WHITE, bold=True, fit=True)])]),
        cell("trsRestore", [
            button("btnRestore", 400, 110, 0, 0, "secondary", [
                txt("txtRestore", 360, 100, 0, 0, 40, color=WHITE, bold=True, fit=True)])]),
    ] + [pack(i) for i in range(1, 5)]
    grid = obj("trsGrid", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                           "size": [1000, 1600]}, [
        {"type": "VerticalLayoutGroup", "spacing": 30, "childAlignment": "UpperCenter",
         "padding": [0, 0, 20, 40]},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [
        obj("trsVip", at(1000, 560), [
            {"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": "MiddleCenter"}], [
            bundle("bgCoolDiscount", "txtCoolDiscount", "txtCoolTipsNum", "txtCoolRemoveAds",
                   "btnCoolDiscount", "txtCoolDiscountCost", gift),
            bundle("bgBestChoice", "txtBestChoice", "txtBestTipsNum", "txtBestRemoveAds",
                   "btnBestDiscount", "txtBestDiscountCost", trophy)]),
        obj("trsItemGrid", at(1000, 990), [
            {"type": "GridLayoutGroup", "cellSize": [480, 300], "spacing": [40, 30],
             "constraint": "FixedColumnCount", "constraintCount": 2,
             "childAlignment": "UpperCenter"}], items)])
    scroll = obj("Scroll View", {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                 "size": [0, -260], "position": [0, -130]}, [
        {"type": "ScrollRect", "content": "BG/Scroll View/Viewport/trsGrid",
         "viewport": "BG/Scroll View/Viewport", "horizontal": False, "vertical": True,
         "movementType": "Elastic"}], [
        obj("Viewport", {"stretch": True}, [{"type": "RectMask2D"},
                                             {"type": "Image", "color": "#FFFFFF00"}], [grid])])
    top = obj("Top", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [1040, 200],
                      "position": [0, -120]}, [image(bar)], [
        obj("imgRim", {"stretch": True}, [image(bar_rim)]),
        round_button("btnReturn", 140, -420, 0, home),
        txt("txtTitle", 440, 120, -20, 0, 70, color=TITLE, bold=True, fit=True),
        counter("bgTips", 300, 110, 340, 0, bulb, "txtTips")])
    return {"name": "UIShop", "rect": {"stretch": True},
            "components": [{"type": "UIShop", "Content": "BG", "uiOpenUIAniType": "FadeIn",
                            "uiCloseUIAniType": "FadeOut"}],
            "children": [obj("BG", {"stretch": True}, [{"type": "Image", "sprite": bg}],
                             [scroll, top])]}


# ---- the opponents -----------------------------------------------------------------

mora = {}


def msprite(name, desc):
    mora[name] = desc


SKIN_TONES = {1: "#F6D3B3", 2: "#E9B68E", 3: "#C98E63", 4: "#F1C7A1", 5: "#A86F4C", 6: "#E2A97E"}
TONE_MODIFIER = {1: "\U0001F3FB", 2: "\U0001F3FC", 3: "\U0001F3FD", 4: "\U0001F3FB",
                 5: "\U0001F3FE", 6: "\U0001F3FC"}
GESTURES = {1: "✊", 2: "✋", 3: "✌️"}

MEN = {
    "i": {"head": "👨", "hat": "🎩", "coat": ("#3D5A80", "#293D5A"), "scarf": "#EE6C4D",
          "shirt": "#E0FBFC", "tone": 1},
    "j": {"head": "👴", "hat": "🧢", "coat": ("#6A994E", "#386641"), "scarf": "#F2E8CF",
          "shirt": "#FFE8D6", "tone": 2},
    "k": {"head": "🧔", "hat": "🎓", "coat": ("#9C6644", "#7F5539"), "scarf": "#FFB703",
          "shirt": "#EDE0D4", "tone": 3},
}
WOMEN = {
    "a": {"head": "👩", "hat": "👒", "coat": ("#E76F51", "#C8553D"), "scarf": "#2A9D8F",
          "shirt": "#FFF1E6"},
    "b": {"head": "👧", "hat": "🎀", "coat": ("#F4A261", "#E07A2E"), "scarf": "#264653",
          "shirt": "#FEFAE0"},
    "c": {"head": "👵", "hat": "🎩", "coat": ("#8E7DBE", "#6D5CA3"), "scarf": "#F7D6E0",
          "shirt": "#F2F2F2"},
    "d": {"head": "👱‍♀️", "hat": "🧢", "coat": ("#118AB2", "#0B6E8F"), "scarf": "#FFD166",
          "shirt": "#E9F5F9"},
    "e": {"head": "👩‍🦰", "hat": "👑", "coat": ("#EF476F", "#C9304F"), "scarf": "#06D6A0",
          "shirt": "#FFF0F3"},
    "f": {"head": "👩‍🦱", "hat": "⛑️", "coat": ("#073B4C", "#052A36"), "scarf": "#EF8354",
          "shirt": "#E0F4FF"},
    "g": {"head": "👩‍🦳", "hat": "🎓", "coat": ("#B5838D", "#8E5F69"), "scarf": "#FFCDB2",
          "shirt": "#FFF7F0"},
    "h": {"head": "🧕", "hat": "👒", "coat": ("#588157", "#3A5A40"), "scarf": "#DAD7CD",
          "shirt": "#F4F1EA"},
}
WOMEN_PICTURE = {"a": 1, "b": 2, "c": 3, "d": 4, "e": 1, "f": 2, "g": 5, "h": 6}


def mrounded(w, h, color, color2=None, radius=40):
    desc = {"kind": "Shape", "shape": "RoundedRect", "cornerRadius": radius, "color": color,
            "size": [w, h]}
    if color2:
        desc["color2"] = color2
    return desc


def memoji(glyph, size):
    return {"kind": "Emoji", "emoji": glyph, "size": [size, size]}


def outfit(key, look):
    # Costume pieces only: the coat, a scarf and a hat over a plain shirt.
    msprite(key + "_body", mrounded(340, 460, look["shirt"], None, 90))
    msprite(key + "_head", memoji(look["head"], 260))
    msprite(key + "_dress1", mrounded(380, 420, look["coat"][0], look["coat"][1], 80))
    msprite(key + "_dress2", mrounded(320, 84, look["scarf"], None, 42))
    msprite(key + "_dress3", memoji(look["hat"], 200))
    msprite(key + "_arm_dress1", mrounded(104, 150, look["coat"][0], look["coat"][1], 46))


def limbs(prefix, tone):
    skin = SKIN_TONES[tone]
    msprite(prefix + "_arm", mrounded(80, 240, skin, None, 40))
    msprite(prefix + "_hand", memoji("🤚" + TONE_MODIFIER[tone], 130))
    msprite(prefix + "_arm2", mrounded(70, 170, skin, None, 35))
    for n, glyph in GESTURES.items():
        msprite("%s_%d" % (prefix, n), memoji(glyph.replace("️", "") + TONE_MODIFIER[tone], 150))


for key, look in MEN.items():
    outfit(key, look)
    limbs(key, look["tone"])
for key, look in WOMEN.items():
    outfit(key, look)
for picture in sorted(set(WOMEN_PICTURE.values())):
    limbs(str(picture), picture)
for n, glyph in GESTURES.items():
    mora["player_%d" % n] = memoji(glyph, 220)
mora["blanket"] = mrounded(560, 560, "#9B8CFF", "#6C5CE7", 120)
mora["blanketPatch"] = {"kind": "Shape", "shape": "Star", "color": "#FFE66D", "size": [90, 90]}


def character(variant):
    man = variant == "Man"
    second, last = ("imgPants", "imgBriefs") if man else ("imgKnickers", "imgUndies")
    blank = "Atlas/Mora:" + ("i" if man else "a")
    hand = obj("imgHand", at(130, 130, -200, -40), [image(blank + "_hand" if man else
                                                          "Atlas/Mora:1_hand")])
    blanket_children = [
        obj("imgPatch1", at(90, 90, -150, -120), [image("Atlas/Mora:blanketPatch")]),
        obj("imgPatch2", at(70, 70, 160, -200), [image("Atlas/Mora:blanketPatch")]),
        obj("imgArm", at(70, 170, -190, 210, rotation=-20),
            [image(blank + "_arm2" if man else "Atlas/Mora:1_arm2")]),
    ]
    if not man:
        blanket_children.append(obj("imgHand", at(130, 130, 190, 250),
                                    [image("Atlas/Mora:1_hand")]))
    children = [
        obj("imgJerkin", at(380, 420, 0, -30), [image(blank + "_dress1")]),
        obj(second, at(320, 84, 0, 190), [image(blank + "_dress2")]),
        obj("imgHead", at(260, 260, 0, 330), [image(blank + "_head")]),
        obj(last, at(200, 200, 0, 500), [image(blank + "_dress3")]),
        obj(variant + "ShoulderJoint", at(20, 20, 170, 150), [
            {"type": "Animator", "controller": "Animations/%sShoulderJoint" % variant},
            {"type": "AnimatorEvent"}], [
            obj("imgArm1", {"size": [80, 240], "pivot": [0.5, 1], "position": [30, 0],
                            "rotation": 25},
                [image(blank + "_arm" if man else "Atlas/Mora:1_arm")], [
                obj("imgSleeve", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [104, 150],
                                  "position": [0, 6]}, [image(blank + "_arm_dress1")]),
                obj("imgHands1", {"anchor": [0.5, 0], "size": [150, 150],
                                  "position": [0, -30]},
                    [image(blank + "_1" if man else "Atlas/Mora:1_1")])])]),
    ]
    if man:
        children.append(hand)
    children.append(obj("imgBlanket", at(560, 560, 0, -20), [image("Atlas/Mora:blanket")],
                        blanket_children, active=False))
    comp = "Mora" + variant
    return obj(comp, at(340, 460, 0, -60, scale=1.0), [
        image(blank + "_body"), {"type": comp}], children, active=man)


def shoulder_animation():
    # The arm shakes twice while the opponent makes up its mind, then comes
    # down with the gesture; the relay's event is where the gesture shows.
    return {"defaultState": "Idle",
            "states": {
                "Idle": {"length": 1, "loop": False,
                         "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 0]]}]},
                "ShoulderJoint": {"length": 0.6, "loop": True,
                                  "tracks": [{"property": "rotation",
                                              "keys": [[0, 0], [0.15, 45], [0.3, 0],
                                                       [0.45, 45], [0.6, 0]]}]},
                "EndOfGuessing": {"length": 0.35,
                                  "tracks": [{"property": "rotation",
                                              "keys": [[0, 45], [0.2, -8], [0.35, 0]]}],
                                  "events": [{"time": 0.2, "function": "EndOfGuessing"}]}}}


def ui_mora():
    sky = sprite("moraSky", {"kind": "Panel", "color": "#BDE0FE", "color2": "#FFE5EC",
                             "size": [1080, 1920]})
    floor = rounded("moraFloor", 1100, 320, "#CDB4DB", "#B392C7", radius=160)
    question = emoji("question", "❔", 160)
    bar = rounded("bar1040x200", 1040, 200, PANEL, "#FFE9C9")
    bar_rim = rounded("barRim1040x200", 1040, 200, RIM, outline=6)
    home = emoji("home", "🏠", 90)
    heart = emoji("heart", "❤️", 80)
    fire = emoji("fire", "🔥", 90)
    bubble = shape("bubble", "Circle", 300, 300, "#FFFFFFCC")
    top = obj("Top", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [1040, 200],
                      "position": [0, -120]}, [image(bar)], [
        obj("imgRim", {"stretch": True}, [image(bar_rim)]),
        round_button("btnReturn", 140, -420, 0, home),
        txt("txtTitle", 520, 90, 60, 40, 52, color=TITLE, bold=True, fit=True, wrap=False),
        obj("bgStreak", at(420, 80, -40, -45), [], [
            obj("imgIcon", at(70, 70, -170, 0), [image(fire)]),
            txt("txtStreak", 340, 70, 40, 0, 38, color=BODY, bold=True, fit=True,
                wrap=False)]),
        obj("trsLives", at(270, 80, 340, -45), [
            {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}],
            [obj("imgHeart%d" % i, at(80, 80), [image(heart)]) for i in range(1, 4)])])
    stage = obj("Stage", at(1080, 1100, 0, 80), [], [
        obj("imgFloor", at(1100, 320, 0, -470), [image(floor)]),
        character("Man"),
        character("Women"),
        obj("imgPlayerBubble", at(300, 300, -330, -420), [image(bubble)], [
            obj("imgQuestion", at(160, 160), [image(question)])]),
        obj("imgPlayerHand", at(220, 220, -330, -420), [image("Atlas/Mora:player_1")],
            active=False)])
    bottom = obj("Bottom", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "size": [1000, 260],
                            "position": [0, 220]}, [], [
        round_button("btnRock", 240, -320, 0, "Atlas/Mora:player_1", "primary", 160),
        round_button("btnPaper", 240, 0, 0, "Atlas/Mora:player_2", "primary", 160),
        round_button("btnScissors", 240, 320, 0, "Atlas/Mora:player_3", "primary", 160)])
    return {"name": "UIMora", "rect": {"stretch": True},
            "components": [{"type": "UIMora", "Content": "BG", "uiOpenUIAniType": "FadeIn",
                            "uiCloseUIAniType": "FadeOut"}],
            "children": [obj("BG", {"stretch": True}, [{"type": "Image", "sprite": sky}],
                             [stage, top, bottom])]}


def ui_choose():
    card = rounded("card260x300", 260, 300, WHITE, "#FFF4E2", radius=36)
    card_pressed = rounded("card260x300Pressed", 260, 300, "#FFE9C9", "#FFD9A8", radius=36)
    card_off = rounded("card260x300Disabled", 260, 300, "#E6DFD6", "#D1C8BC", radius=36)
    lock = emoji("lock", "🔒", 100)
    order = ["i", "a", "j", "b", "k", "c", "d", "e", "f", "g", "h"]
    cards = []
    for key in order:
        cards.append(obj(key, at(260, 300), [
            {"type": "Image", "sprite": card},
            {"type": "UniversalButton", "transition": "SpriteSwap", "pressedSprite": card_pressed,
             "hasPressedSprite": True, "disabledSprite": card_off, "hasDisabledSprite": True}], [
            obj("imgCoat", at(200, 110, 0, -80), [image("Atlas/Mora:%s_dress1" % key)]),
            obj("imgHead", at(170, 170, 0, 40), [image("Atlas/Mora:%s_head" % key)]),
            obj("imgHat", at(110, 110, 0, 120), [image("Atlas/Mora:%s_dress3" % key)]),
            obj("imgLock", at(100, 100, 80, -100), [image(lock)])]))
    grid = obj("trsGrid", at(860, 1260, 0, -80), [
        {"type": "GridLayoutGroup", "cellSize": [260, 300], "spacing": [30, 20],
         "constraint": "FixedColumnCount", "constraintCount": 3,
         "childAlignment": "UpperCenter"}], cards)
    children = [
        txt("txtTitle", 720, 110, 0, 680, 60, color=TITLE, bold=True, fit=True),
        close_button(420, 700),
        grid,
    ]
    return popup("UIChooseMoraGender", {"type": "UIChooseMoraGender"}, 960, 1560, children)


def ui_faild():
    sad = emoji("sad", "😢", 180)
    tv = emoji("tv", "📺", 110)
    children = [
        obj("imgSad", at(180, 180, 0, 200), [image(sad)]),
        txt("txtTitle", 760, 110, 0, 340, 66, color=TITLE, bold=True, fit=True),
        labelled_button("btnSecondChance", "txtSecondChance", 640, 150, 0, -20, "primary", tv),
        labelled_button("btnReturn", "txtReturn", 640, 150, 0, -210, "secondary"),
    ]
    return popup("UIMoraFaild", {"type": "UIMoraFaild"}, 880, 860, children)


def ui_reward():
    trophy = emoji("trophy", "🏆", 180)
    bulb = emoji("bulb", "💡", 100)
    children = [
        obj("imgTrophy", at(180, 180, 0, 230), [image(trophy)]),
        txt("txtTitle", 760, 110, 0, 370, 64, color=TITLE, bold=True, fit=True),
        txt("txtStreak", 760, 90, 0, 90, 48, color=BODY, bold=True, fit=True, wrap=False),
        obj("imgBulb", at(110, 110, -110, -40), [image(bulb)]),
        txt("txtAmount", 260, 110, 70, -40, 70, color=TITLE, bold=True),
        labelled_button("btnCollect", "txtCollect", 520, 150, 0, -250),
    ]
    return popup("UIMoraReward", {"type": "UIMoraReward"}, 880, 880, children)


def ui_unlock():
    sparkle = emoji("sparkles", "✨", 120)
    glow = shape("glow", "Circle", 320, 320, "#FFE66D", "#FFB703")
    children = [
        txt("txtTitle", 760, 130, 0, 330, 58, color=TITLE, bold=True, fit=True),
        obj("imgGlow", at(320, 320, 0, 60), [image(glow)]),
        obj("imgHead", at(260, 260, 0, 60), [image("Atlas/Mora:j_head")]),
        obj("imgSparkle1", at(120, 120, -230, 160), [image(sparkle)]),
        obj("imgSparkle2", at(90, 90, 230, -40), [image(sparkle)]),
        labelled_button("btnPlay", "txtPlay", 560, 150, 0, -270),
        close_button(380, 420),
    ]
    return popup("UIMoraModelUnlock", {"type": "UIMoraModelUnlock"}, 880, 920, children)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    windows = [ui_setting(), ui_rate(), ui_feedback(), ui_vip(), ui_shop(), ui_mora(),
               ui_choose(), ui_faild(), ui_reward(), ui_unlock()]
    for window in windows:
        write("Prefabs/UI/%s.json" % window["name"], window)
    write("Atlas/Meta.json", {"sprites": dict(sorted(atlas.items()))})
    write("Atlas/Mora.json", {"sprites": dict(sorted(mora.items()))})
    for variant in ("Man", "Women"):
        write("Animations/%sShoulderJoint.json" % variant, shoulder_animation())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the menu scenes (the main menu and the three level menus) and their
animation controllers. The menus are many similar panels, each text twice
(English and Persian); writing them from one place keeps them consistent.
Run it from anywhere: python3 content/make_menus.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

INK = "#1d3557"
CARD = "#fffaf0"
GOLD = "#ffb703"
GOLD_EDGE = "#fb8500"
SKY = "#8ecae6"
SKY_EDGE = "#219ebc"
RED = "#c9184a"
RED_EDGE = "#9d0208"
GREEN = "#06d6a0"
GREEN_EDGE = "#118ab2"
PURPLE = "#c3a6f0"
PURPLE_EDGE = "#7b2cbf"
# Texts in the accent colours, dark enough to read on the cards and the sky.
GOLD_TEXT = "#8a4b00"
PURPLE_TEXT = "#5a189a"


def picture(name, size, order, color="#ffffff"):
    """A sprite showing the drawing art/<name>.svg over `size`."""
    return {"type": "Sprite", "image": name, "size": list(size), "color": color, "sortingOrder": order}


def sprite(shape, size, color, order, outline=None, width=0, radius=None):
    s = {"type": "Sprite", "shape": shape, "size": list(size), "color": color, "sortingOrder": order}
    if outline:
        s["outlineColor"] = outline
        s["outlineWidth"] = width
    if radius is not None:
        s["cornerRadius"] = radius
    return s


def fa_digits(text):
    """Persian digits for the Persian copies, as the game writes its numbers."""
    return text.translate(str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹"))


def label(text, size, font, color, order, rtl=False, align=None):
    if rtl:
        text = fa_digits(text)
    t = {"type": "TextLabel", "text": text, "fontSize": font, "color": color, "size": list(size), "sortingOrder": order}
    if rtl:
        t["rightToLeft"] = True
    if align:
        t["align"] = align
    return t


def obj(name, pos=(0, 0), components=(), children=(), tag=None, active=True, scale=None):
    o = {"name": name, "position": list(pos), "components": list(components), "children": list(children)}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    return o


def texts(name, en, fa, pos, size=(700, 90), font=56, color=INK, order=110, align=None, fa_pos=None):
    """The two language copies of one text: `name En` and `name Fa`. In a row
    read right to left the Persian copy stands at `fa_pos`."""
    return [obj(name + " En", pos, [label(en, size, font, color, order, align=align)], tag="english"),
            obj(name + " Fa", fa_pos or pos, [label(fa, size, font * 1.05, color, order, rtl=True, align=align)],
                tag="persian")]


def icon(name, pos, fa_pos, components):
    """A picture in a row of texts: one copy per language where the Persian row is mirrored."""
    if fa_pos is None or tuple(fa_pos) == tuple(pos):
        return [obj(name, pos, components)]
    return [obj(name, pos, components, tag="english"), obj(name + " Fa", fa_pos, [dict(c) for c in components],
                                                           tag="persian")]


def mirrored(pos, middle=540):
    """Where a row's Persian copy stands: the row read from the right."""
    return (2 * middle - pos[0], pos[1])


def anchored(o, x, y):
    """Keeps `o` at its distance from an edge of a screen of any shape (0 left or bottom, 1 right or top)."""
    o["components"].append({"type": "ScreenAnchor", "anchor": [x, y]})
    return o


def filling(o):
    """Stretches `o` with the screen, so a backdrop covers all of it."""
    o["components"].append({"type": "ScreenAnchor", "fill": True})
    return o


def call(target, op, *args, component=None):
    c = {"target": target, "op": op, "args": list(args)}
    if component:
        c["component"] = component
    return c


def luminance(color):
    """Relative luminance of "#rrggbb"."""
    def lin(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(color[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def readable_on(color):
    """White or ink, whichever stands out more from `color`."""
    if not isinstance(color, str):
        return INK
    bg = luminance(color)
    return "#ffffff" if (1.05 / (bg + 0.05)) >= (bg + 0.05) / (luminance(INK) + 0.05) else INK


def button(name, pos, size, en, fa, calls, color=GOLD, edge=GOLD_EDGE, order=20, font=60, text_color=None,
           extra_children=(), shape="RoundedRectangle"):
    w, h = size
    kids = []
    text_color = text_color or readable_on(color)
    if en is not None:
        kids += [obj("En", (0, 0), [label(en, (w - 40, h - 20), font, text_color, order + 10)], tag="english"),
                 obj("Fa", (0, 0), [label(fa, (w - 40, h - 20), font * 1.05, text_color, order + 10, rtl=True)],
                     tag="persian")]
    kids += list(extra_children)
    return obj(name, pos, [sprite(shape, size, color, order, edge, 8, 0.45 if shape == "RoundedRectangle" else None),
                           {"type": "Button", "size": [w, h], "onClick": calls}], kids)


def backed(o):
    """The back key presses this button while it is the top-most such button on the screen."""
    for c in o["components"]:
        if c["type"] == "Button":
            c["backKey"] = True
    return o


def dim(order):
    """Darkens the whole screen behind a panel's card while the panel is open,
    and takes the taps meant for what it darkens."""
    return filling(obj("Dim", (540, 960), [sprite("Rectangle", (1080, 1920), [0, 0, 0, 0.5], order),
                                           {"type": "Button", "size": [1080, 1920], "onClick": []}]))


def blocker(name, pos, size, order):
    """A card that catches taps so nothing under an open panel is pressed."""
    return obj(name, pos, [sprite("RoundedRectangle", size, CARD, order, INK, 10, 0.08),
                           {"type": "Button", "size": list(size), "onClick": []}])


def slide_states(open_name, close_name, away, prop="PositionY", path="", length=0.35):
    home = 0
    return [
        {"name": open_name, "length": length, "tracks": [
            {"path": path, "property": prop, "keys": [[0, away], [length * 0.8, home - (away - home) * 0.03], [length, home]]}]},
        {"name": close_name, "length": length * 0.8, "tracks": [
            {"path": path, "property": prop, "keys": [[0, home], [length * 0.8, away]]}]},
    ]


def controller(name, layers, bools=None):
    c = {"name": name, "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "length": 0}] + states}
                                  for states in layers]}
    if bools:
        c["bools"] = bools
    return c


AWAY = 2400  # panels wait above the screen
AWAY_X = 4000  # and beside it, past the edge of the widest window


def mirrored_in_persian(o, middle=0):
    """`o` is shared by both languages in a row read from the right in Persian:
    there it stands mirrored about `middle` (its parent's x)."""
    o["components"].append({"type": "PersianMirror", "middle": middle})
    return o


def heart_bar(order=50):
    """Hearts and their refill countdown at the top of every menu, read from
    the right in Persian."""
    hearts = icon("Heart Icon", (110, 1826), mirrored((110, 1826)), [picture("icons/heart", (100, 100), order, RED)])
    hearts += [obj("Hearts En", (110, 1830), [label("10", (80, 60), 44, "#ffffff", order + 60)], tag="english"),
               obj("Hearts Fa", mirrored((110, 1830)), [label("10", (80, 60), 44, "#ffffff", order + 60, rtl=True)],
                   tag="persian"),
               obj("Refill En", (275, 1830), [label("", (180, 60), 42, INK, order + 60, align="Left")], tag="english"),
               obj("Refill Fa", mirrored((275, 1830)), [label("", (180, 60), 42, INK, order + 60, rtl=True,
                                                              align="Right")], tag="persian")]
    life = {"type": "LifeTextScript", "lifesEnglish": ["@Hearts En"], "lifesFarsi": ["@Hearts Fa"],
            "lifeTimeEnglish": "@Refill En", "lifeTimeFarsi": "@Refill Fa"}
    return anchored(obj("Heart Bar", (0, 0), [life], [obj("Bar", (540, 1830), [sprite("RoundedRectangle", (1040, 150), "#f1faee", order - 5, SKY_EDGE, 5, 0.5)])] + hearts), 0.5, 1)


# ---------------------------------------------------------------------------
# The main menu


def global_control():
    """The hearts and settings that live for the whole run. A level menu holds
    one as well, so opened first it reads the saved hearts as the main menu
    does; met again later, the one already running stays."""
    return {"name": "GlobalControl", "components": [{"type": "GlobalControl", "maxLife": 10, "fillTime": 300}]}


def main_menu():
    M = "@Menu"
    objects = [
        global_control(),
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "orthographicSize": 5, "background": "#7ec8e3", "backdrop": "backdrop", "look": "meadow"},
            {"type": "TabletScreenSizeSolver"}]},
        {"name": "UI", "components": [{"type": "UImanager"}]},
        {"name": "Language", "components": [{"type": "LanguageScript"}]},
        {"name": "Music", "components": [{"type": "AudioPlayer", "clip": "music", "loop": True}, {"type": "MusicHandler"}]},
        {"name": "Ads", "components": [{"type": "VelkiAdManager", "PrivacyBtn": "@Privacy", "fortuneWheel": "@Wheel"}]},
        {"name": "Review", "components": [{"type": "InAppReview", "BonusImage": "@Review Badge", "PopupAtStart": False}]},
        purchase_sound(),
        {"name": "Menu", "components": [
            {"type": "MainMenuAnimations", "Chapters": "@Chapters Panel", "Shop": "@Shop Panel",
             "Setting": "@Settings Panel", "AboutUs": "@About Panel", "Buttons": "@Main Buttons",
             "AdPanel": "@Heart Panel", "ExitPanel": "@Exit Panel",
             "faHPfull": "@Hearts Full Fa", "enHPfull": "@Hearts Full En",
             "faCoinCount": "@Shop Coins Fa", "enCoinCount": "@Shop Coins En",
             "faHeartCount": "@Shop Hearts Fa", "enHeartCount": "@Shop Hearts En",
             "enStatusBar": "@Shop Status En", "faStatusBar": "@Shop Status Fa",
             "faCoinChapters": "@Chapter Coins Fa", "enCoinChapters": "@Chapter Coins En",
             "reviewBonusImage": "@Review Badge", "ns": "@Settings Panel", "purchaseSound": PURCHASE,
             "chapter2Price": 300, "chapter3Price": 500, "halloweenOpen": False, "AlaskaOpen": False},
            {"type": "ChapterStarScript",
             "chapter1starFa": "@Chapter 1 Stars Fa", "chapter1starEn": "@Chapter 1 Stars En",
             "chapter2starFa": "@Chapter 2 Stars Fa", "chapter2starEn": "@Chapter 2 Stars En",
             "chapter3starFa": "@Chapter 3 Stars Fa", "chapter3starEn": "@Chapter 3 Stars En",
             "chapter2Shade": "@Chapter 2 Shade", "chapter3Shade": "@Chapter 3 Shade",
             "chapter2Need": 40, "chapter3Need": 40, "is2Open": False, "is3Open": False}]},
    ]

    objects += coin_balances(["Menu Coins", "Chapter Coins", "Shop Coins", "Wheel Coins"])
    canvas = [
        heart_bar(), menu_coins(),
        anchored(mirrored_in_persian(button("Heart Plus", (940, 1830), (140, 140), "+", "+", [call(M, "OpenAdPanel")],
                                            color=GREEN, edge=GREEN_EDGE, order=60, font=60), 540), 0.5, 1),
    ]
    canvas += [anchored(t, 0.5, 1) for t in texts("Hearts Full", "", "", (540, 1740), (600, 60), 40, RED, 120)]

    # The button column: it leaves when a panel opens.
    col = []
    col += texts("Title", "Zubo", "زوبو", (540, 1380), (900, 220), 170, INK, 110)
    col.append(obj("Mascot", (540, 1110), [picture("characters/blue", (270, 270), 12)], [
        obj("Eye L", (-43, 27), [picture("characters/eye", (54, 65), 13)],
            [obj("Pupil", (6, -2), [picture("characters/pupil", (27, 32), 14)])]),
        obj("Eye R", (43, 27), [picture("characters/eye", (54, 65), 13)],
            [obj("Pupil", (6, -2), [picture("characters/pupil", (27, 32), 14)])])]))
    col.append(button("Play", (540, 800), (640, 160), "Play", "بازی", [call(M, "PlayButton")], font=72))
    col.append(button("Shop", (372, 600), (296, 140), "Shop", "فروشگاه", [call(M, "ShopButton")], SKY, SKY_EDGE, font=52,
                      text_color=INK))
    col.append(button("Settings", (708, 600), (296, 140), "Settings", "تنظیمات", [call(M, "SettingButton")], SKY,
                      SKY_EDGE, font=52, text_color=INK))
    col.append(button("Wheel Button", (372, 440), (296, 140), "Lucky Wheel", "گردونه شانس",
                      [call("@Wheel", "FortuneWheelButton")], PURPLE, PURPLE_EDGE, font=46))
    col.append(button("About", (708, 440), (296, 140), "About", "درباره ما", [call(M, "AboutUsButton")], SKY, SKY_EDGE,
                      font=52, text_color=INK))
    daily = button("Daily Reward", (540, 280), (640, 140), None, None, [call("@Daily", "DailyRewardButton")], GREEN,
                   GREEN_EDGE, font=48)
    daily["components"][1]["interactable"] = False
    col.append(daily)
    col.append(daily_countdown(daily["position"]))
    col.append(obj("Daily", (540, 160), [
        {"type": "DailyRewardScript", "timer": 0, "coinRewardAmount": DAILY_COINS, "timerTextFa": "@Daily Time Fa",
         "timerTextEn": "@Daily Time En", "rewardButton": "@Daily Reward", "anim": "@Daily"},
        {"type": "AnimationPlayer", "controller": "DailyReward", "updateMode": "RealTime"}],
        # Each word of the reward pops up on a plate of its own over the meadow.
        [obj("Daily Coin", (0, 0), [sprite("RoundedRectangle", (560, 100), CARD, 125, GOLD_EDGE, 5, 0.5)], texts("Daily Coin", "+%d coins" % DAILY_COINS, "+%s سکه" % fa_digits(DAILY_COINS), (0, 0), (600, 80), 52,
                                              GOLD_TEXT, 130), scale=0),
         obj("Daily Spin", (0, 0), [sprite("RoundedRectangle", (560, 100), CARD, 125, PURPLE_EDGE, 5, 0.5)], texts("Daily Spin", "+1 spin!", "یک شانس گردونه!", (0, 0), (600, 80), 52,
                                              PURPLE_TEXT, 130), scale=0)]))
    col.append(app_notice("Update Note", "update", "A new version is ready", "نسخه تازه آماده است", (540, 90),
                          INK))
    canvas.append(obj("Main Buttons", (0, 0), [{"type": "AnimationPlayer", "controller": "MainButtons"}], col))

    canvas += [chapters_panel(), shop_panel(), settings_panel(), about_panel(), heart_panel_main(), exit_panel(),
               wheel_panel()]
    canvas.append(erase_panel())
    objects.append({"name": "Canvas", "components": [{"type": "Canvas"}], "children": canvas})
    return {"objects": objects}


# The daily reward's coins; its pop-up says the same number.
DAILY_COINS = 10


def coin_balances(names):
    """Each balance named (the two copies `name En` and `name Fa`) shows the
    stored coins at every frame, whatever changed them since its panel opened."""
    return [{"name": name + " Balance", "components": [
        {"type": "CoinBalance", "en": "@%s En" % name, "fa": "@%s Fa" % name}]} for name in names]


def menu_coins(order=50):
    """The coin balance on the main menu's top bar, between the hearts and the
    heart button; read from the right in Persian."""
    kids = icon("Menu Coin Icon", (630, 1830), mirrored((630, 1830)), [picture("pieces/coin", (80, 80), order + 50)])
    kids += texts("Menu Coins", "0", "0", (740, 1830), (150, 60), 44, INK, order + 60, fa_pos=mirrored((740, 1830)))
    return anchored(obj("Coin Bar", (0, 0), [], kids), 0.5, 1)


def daily_countdown(pos):
    """The daily reward's countdown (and its ready text) on a plate of its
    own over the reward button: the button is drawn greyed while it cannot
    be pressed, and the countdown must read on it all the same."""
    return obj("Daily Plate", pos, [sprite("RoundedRectangle", (560, 96), CARD, 35, GREEN_EDGE, 4, 0.5)],
               texts("Daily Time", "", "", (0, 0), (540, 84), 46, INK, 40))


def app_notice(name, about, en, fa, pos, color, order=110, font=40):
    """A line the installed app shows only while its fact holds (AppNotice)."""
    note = obj(name, pos, [{"type": "AppNotice", "about": about, "textEn": en, "textFa": fa,
                            "noteEn": "@%s En" % name, "noteFa": "@%s Fa" % name}])
    note["children"] = texts(name, "", "", (0, 0), (900, 70), font, color, order)
    return note


def back_button(name, op, target="@Menu", pos=(540, 420), order=230):
    return backed(button(name, pos, (380, 140), "Back", "بازگشت", [call(target, op)], RED, RED_EDGE, order, 52))


def chapters_panel():
    M = "@Menu"
    kids = [dim(199), blocker("Chapters Card", (540, 960), (960, 1400), 200)]
    kids += texts("Chapters Title", "Chapters", "فصل‌ها", (540, 1560), (800, 120), 84, INK, 215)
    kids += icon("Chapter Coin Icon", (420, 1440), (660, 1440), [picture("pieces/coin", (75, 75), 210)])
    kids += texts("Chapter Coins", "0", "0", (540, 1440), (160, 70), 48, INK, 215)
    names = [("Chapter 1", "Meadow", "چمنزار", "Chapter1LevelsMenu", "@UI", "#90be6d", "#52796f"),
             ("Chapter 2", "Alaska", "آلاسکا", "AlaskaButton", M, "#a2d2ff", "#457b9d"),
             ("Chapter 3", "Halloween", "هالووین", "HalloweenButton", M, "#f4a261", "#9c4221")]
    for i, (n, en, fa, op, target, col, edge) in enumerate(names):
        y = 1260 - i * 260
        b = button(n, (540, y), (760, 220), None, None, [call(target, op)], col, edge, 205)
        # Read from the right in Persian: the name on the right, the star on the left.
        b["children"] += texts(n + " Name", en, fa, (-120, 30), (420, 90), 64, readable_on(col), 225,
                               fa_pos=(120, 30))
        b["children"] += texts(n + " Stars", "0/60", "0/60", (-120, -50), (300, 70), 46, readable_on(col), 225,
                               fa_pos=(120, -50))
        b["children"] += icon(n + " Star Icon", (250, 0), (-250, 0), [picture("icons/star", (120, 120), 215)])
        if i > 0:
            # A locked chapter is veiled, not darkened, so its name still reads; a padlock covers its star.
            b["children"].append(obj(n + " Shade", (0, 0), [sprite("RoundedRectangle", (770, 230), [1, 1, 1, 0.5], 220,
                                                                   radius=0.45)],
                                     icon("Lock", (250, 0), (-250, 0), [picture("icons/padlock", (96, 96), 221)])))
        kids.append(b)
    kids.append(back_button("Chapters Back", "ChaptersReturnButton", pos=(540, 400), order=205))
    kids.append(buy_panel("Alaska", "Alaska", "آلاسکا", 300, "AlaskaBuy", "AlaskaExit"))
    kids.append(buy_panel("Halloween", "Halloween", "هالووین", 500, "HalloweenBuy", "HalloweenExit"))
    return obj("Chapters Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "ChaptersPanel"}], kids)


def buy_panel(key, en, fa, price, buy, exit_):
    """A locked chapter's offer: its card takes the chapters card's place
    (the same size, under the same dim) instead of stacking over it, and its
    way out stands where the chapters' way back does."""
    M = "@Menu"
    kids = [blocker(key + " Buy Card", (540, 960), (960, 1400), 260)]
    kids += texts(key + " Buy Title", en, fa, (540, 1560), (800, 120), 84, INK, 275)
    kids += texts(key + " Buy Note", "Earn 40 stars in the chapter before, or buy it now",
                  "۴۰ ستاره در فصل قبل بگیر یا همین حالا بخرش", (540, 1330), (800, 160), 48, INK, 275)
    kids += texts(key + " Price", "Buy for %d coins" % price, "خرید با %s سکه" % fa_digits(price), (540, 1120),
                  (760, 100), 60, GOLD_TEXT, 275)
    kids.append(button(key + " Buy", (540, 900), (600, 160), "Buy", "بخر", [call(M, buy)], GREEN, GREEN_EDGE, 265, 68))
    kids.append(backed(button(key + " Close", (540, 400), (380, 140), "Close", "بستن", [call(M, exit_)], RED, RED_EDGE,
                              265, 52)))
    return obj(key + " Buy", (AWAY_X, 0), [], kids)


def fa_digits(n):
    return str(n).translate(str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹"))


def shop_panel():
    M = "@Menu"
    kids = [dim(199), blocker("Shop Card", (540, 960), (960, 1400), 200)]
    kids += texts("Shop Title", "Shop", "فروشگاه", (540, 1560), (800, 120), 84, INK, 215)
    kids += icon("Shop Coin Icon", (300, 1400), mirrored((300, 1400)), [picture("pieces/coin", (87, 87), 210)])
    kids += texts("Shop Coins", "0", "0", (420, 1400), (160, 80), 56, INK, 215, fa_pos=mirrored((420, 1400)))
    kids += icon("Shop Heart Icon", (640, 1400), mirrored((640, 1400)), [sprite("Circle", (70, 70), RED, 210, RED_EDGE, 5)])
    kids += texts("Shop Hearts", "0", "0", (760, 1400), (160, 80), 56, INK, 215, fa_pos=mirrored((760, 1400)))
    kids.append(button("Shop Buy Heart", (540, 1200), (700, 150), "One heart: 5 coins", "یک قلب: ۵ سکه",
                       [call(M, "HeartPurchaseCheck")], GREEN, GREEN_EDGE, 205, 52))
    kids += texts("Shop Status", "", "", (540, 1060), (800, 80), 46, RED, 215)
    kids.append(button("Shop Ad Coins", (540, 900), (700, 150), "Watch an ad: +20 coins", "تبلیغ ببین: ۲۰ سکه",
                       [call("@Ads", "ShowRewardedAd", 0)], PURPLE, PURPLE_EDGE, 205, 48))
    kids.append(button("Shop Ad Heart", (540, 720), (700, 150), "Watch an ad: +1 heart", "تبلیغ ببین: یک قلب",
                       [call("@Ads", "ShowRewardedAd", 2)], PURPLE, PURPLE_EDGE, 205, 48))
    kids.append(back_button("Shop Back", "ShopReturnButton", pos=(540, 400), order=205))
    return obj("Shop Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "ShopPanel"}], kids)


def tick_box(mark, pos, order):
    """A setting's box and the mark in it that shows it on, at the row's end:
    right in English, left in Persian (the game shows the mark by its name)."""
    return [mirrored_in_persian(obj(mark + " Box", pos, [sprite("RoundedRectangle", (80, 80), "#ffffff", order, INK, 5,
                                                               0.2)])),
            mirrored_in_persian(obj(mark, pos, [sprite("Circle", (56, 56), GREEN, order + 2, GREEN_EDGE, 4)]))]


def settings_panel():
    S = "@Settings Panel"
    kids = [dim(199), blocker("Settings Card", (540, 960), (960, 1400), 200)]
    kids += texts("Settings Title", "Settings", "تنظیمات", (540, 1560), (800, 120), 84, INK, 215)
    rows = [("Sound", "صدا", "SoundButton", "Sound Tick"), ("Music", "موسیقی", "MusicButton", "Music Tick"),
            ("Vibration", "لرزش", "VibrateButton", "Vibration Tick"),
            ("Notifications", "اعلان‌ها", "NotifHandler", "Notification Tick")]
    for i, (en, fa, op, tick) in enumerate(rows):
        y = 1400 - i * 150
        b = button(en + " Toggle", (540, y), (760, 140), None, None, [call(S, op)], "#f1faee", SKY_EDGE, 205)
        b["children"] += texts(en + " Name", en, fa, (-80, 0), (520, 90), 54, INK, 220, fa_pos=(80, 0))
        b["children"] += tick_box(tick, (300, 0), 210)
        kids.append(b)
    kids += texts("Language Title", "Language", "زبان", (540, 830), (700, 80), 56, INK, 215)
    kids.append(button("English Button", (540, 715), (520, 140), "English", "English", [call(S, "English")], SKY,
                       SKY_EDGE, 205, 56))
    kids.append(button("Persian Button", (540, 715), (520, 140), "فارسی", "فارسی", [call(S, "Persian")], SKY,
                       SKY_EDGE, 205, 56))
    # The language buttons read in their own language in both interfaces.
    for b in kids[-2:]:
        for c in b["children"]:
            c["components"][0]["rightToLeft"] = b["name"] == "Persian Button"
    kids.append(button("Privacy", (540, 565), (520, 140), "Privacy options", "حریم خصوصی",
                       [call("@Ads", "ShowPrivacyOptionsFormButton")], "#f1faee", SKY_EDGE, 205, 44,
                       text_color=INK))
    kids.append(back_button("Settings Back", "SettingReturnButton", pos=(540, 400), order=205))
    kids.append(app_notice("Storage Note", "storage", "This browser may clear your saved progress",
                           "این مرورگر ممکن است پیشرفت بازی را پاک کند", (540, 300), RED_EDGE, 215, 36))
    ns = {"type": "NotificationScript", "notifTick": "@Notification Tick", "soundTick": "@Sound Tick",
          "musicTick": "@Music Tick", "vibreTick": "@Vibration Tick", "mh": "@Music",
          "englishButton": "@English Button", "persianButton": "@Persian Button"}
    return obj("Settings Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "SettingsPanel"}, ns], kids)


def about_panel():
    M = "@Menu"
    kids = [dim(199), blocker("About Card", (540, 960), (960, 1400), 200)]
    kids += texts("About Title", "About us", "درباره ما", (540, 1560), (800, 120), 84, INK, 215)
    kids += texts("About Text", "Zubo is made by a small studio.\nThank you for playing!",
                  "زوبو را یک استودیوی کوچک ساخته.\nممنون که بازی می‌کنی!", (540, 1360), (820, 200), 46, INK, 215)
    # Shown later: its own language rule hides the other copy when it first shows.
    badge = obj("Review Badge", (290, 70), [sprite("Circle", (110, 110), GOLD, 215, GOLD_EDGE, 5),
                                            {"type": "LanguageScript"}], active=False,
                children=texts("Review Badge Text", "+10", "+10", (0, 0), (100, 60), 40, INK, 230))
    kids.append(button("Rate", (540, 1140), (640, 140), "Rate the game", "به بازی امتیاز بده",
                       [call("@Review", "PopupReview")], GREEN, GREEN_EDGE, 205, 54, extra_children=[badge]))
    kids.append(button("Mail", (540, 960), (640, 140), "Write to us", "به ما ایمیل بزن", [call(M, "SendEmail")], SKY,
                       SKY_EDGE, 205, 54))
    kids.append(button("Profile", (540, 780), (640, 140), "Follow us", "ما را دنبال کن", [call(M, "OpenInstagram")],
                       PURPLE, PURPLE_EDGE, 205, 54))
    kids.append(button("Reset Data", (540, 610), (520, 140), "Erase progress", "پاک کردن پیشرفت", ask_erase(),
                       "#f1faee", RED_EDGE, 205, 40, text_color=RED_EDGE))
    kids.append(back_button("About Back", "AboutUsReturnButton", pos=(540, 400), order=205))
    return obj("About Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "AboutPanel"}], kids)


ABOUT = "@About Panel"
ERASE = "@Erase Panel"


def play_on(target, state):
    return {"target": target, "component": "AnimationPlayer", "op": "Play", "args": [state]}


def ask_erase():
    """"Erase progress" only asks: the question takes the about panel's place."""
    return [play_on(ABOUT, "Close About Us Panel"), play_on(ERASE, "Open Erase Panel")]


def erase_panel():
    """The question before everything saved is erased. Keeping is the safe
    answer: it stands where the finger that asked already is (a second tap
    keeps), and the back key presses it; erasing needs a reach to the top of
    the card, far from there and from the about panel's way back."""
    kids = [dim(249), blocker("Erase Card", (540, 960), (960, 1400), 250)]
    kids += texts("Erase Title", "Erase all progress?", "همه پیشرفت پاک شود؟", (540, 1560), (860, 120), 72, INK, 265)
    kids += texts("Erase Note", "This erases the levels you opened, your stars, your coins and the chapters you "
                  "bought. It cannot be undone.",
                  "مرحله‌های باز، ستاره‌ها، سکه‌ها و فصل‌های خریده‌شده پاک می‌شوند. این کار برگشت ندارد.",
                  (540, 1350), (840, 240), 46, INK, 265)
    kids.append(button("Erase Yes", (540, 1110), (520, 140), "Erase", "پاک کن",
                       [call("@UI", "ResetDataButton"), play_on(ERASE, "Close Erase Panel"),
                        play_on("@Main Buttons", "MainMenuButtonsUp")], RED, RED_EDGE, 255, 56))
    kids.append(backed(button("Erase Keep", (540, 580), (700, 180), "Keep my progress", "پیشرفتم بماند",
                              [play_on(ERASE, "Close Erase Panel"), play_on(ABOUT, "Open About Us Panel")], GREEN,
                              GREEN_EDGE, 255, 54)))
    return obj("Erase Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "ErasePanel"}], kids)


def heart_panel_main():
    M = "@Menu"
    kids = [dim(299), blocker("Heart Card", (540, 1000), (880, 900), 300)]
    kids += texts("Heart Title", "More hearts", "قلب بیشتر", (540, 1350), (760, 110), 76, INK, 315)
    kids += texts("Heart Note", "Every level costs one heart.\nA heart comes back every 5 minutes.",
                  "هر مرحله یک قلب می‌خواهد.\nهر ۵ دقیقه یک قلب برمی‌گردد.", (540, 1210), (800, 150), 40, INK, 315)
    kids.append(button("Heart Buy", (540, 1040), (640, 140), "One heart: 5 coins", "یک قلب: ۵ سکه",
                       [call(M, "HeartPurchaseCheck")], GREEN, GREEN_EDGE, 305, 52))
    kids.append(button("Heart Ad", (540, 880), (640, 140), "Watch an ad: +1 heart", "تبلیغ ببین: یک قلب",
                       [call("@Ads", "ShowRewardedAd", 2)], PURPLE, PURPLE_EDGE, 305, 48))
    kids.append(button("Heart Close", (540, 700), (360, 140), "Close", "بستن", [call(M, "CloseAdPanel")], RED, RED_EDGE,
                       305, 50))
    return obj("Heart Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "HeartPanel"}], kids)


def exit_panel():
    M = "@Menu"
    kids = [dim(399), blocker("Exit Card", (540, 960), (820, 560), 400)]
    kids += texts("Exit Question", "Leave the game?", "از بازی خارج می‌شوی؟", (540, 1100), (740, 110), 64, INK, 415)
    kids.append(button("Exit Yes", (360, 900), (300, 140), "Yes", "بله", [call(M, "ExitPanelAccept")], RED, RED_EDGE,
                       405, 56))
    kids.append(button("Exit No", (720, 900), (300, 140), "No", "نه", [call(M, "ExitPanelCancel")], GREEN, GREEN_EDGE,
                       405, 56))
    return obj("Exit Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "ExitPanel"}], kids)


SECTORS = [("Retry Anim FW", "AddChance", [], "Again", "دوباره", "#ffd166"),
           ("+1 Hear Anim FW", "AddHeart", [], "+1 heart", "+۱ قلب", "#d1345b"),
           ("Empty 1 Anim FW", "Empty", [], "Empty", "پوچ", "#adb5bd"),
           ("Empty 2 Anim FW", "Empty", [], "Empty", "پوچ", "#ced4da"),
           ("Empty 3 Anim FW", "Empty", [], "Empty", "پوچ", "#adb5bd"),
           ("+5 Coin Anim FW", "AddCoin", [5], "+5", "+۵", "#06d6a0"),
           ("+10 Coin Anim FW", "AddCoin", [10], "+10", "+۱۰", "#0b7399"),
           ("+15 Coin Anim FW", "AddCoin", [15], "+15", "+۱۵", "#7b2cbf")]
# Where each sector sits on the disc, in degrees (sector i is centred at the top after turning).
SECTOR_ANGLE = [i * 45 for i in range(8)]


def wheel_panel():
    import math
    W = "@Wheel"
    kids = [dim(249), blocker("Wheel Card", (540, 960), (960, 1400), 250)]
    kids += texts("Wheel Title", "Lucky wheel", "گردونه شانس", (540, 1560), (800, 120), 80, INK, 265)
    disc_kids = []
    for i, (_, _, _, en, fa, col) in enumerate(SECTORS):
        a0 = math.radians(90 - SECTOR_ANGLE[i] - 22.5)
        a1 = math.radians(90 - SECTOR_ANGLE[i] + 22.5)
        pts = [[0, 0]] + [[round(300 * math.cos(a0 + (a1 - a0) * k / 6), 1), round(300 * math.sin(a0 + (a1 - a0) * k / 6), 1)]
                          for k in range(7)]
        mid = math.radians(90 - SECTOR_ANGLE[i])
        disc_kids.append(obj("Sector %d" % (i + 1), (0, 0), [{"type": "Sprite", "shape": "Polygon", "points": pts,
                                                              "color": col, "sortingOrder": 256}],
                             texts("Sector %d Text" % (i + 1), en, fa, (round(200 * math.cos(mid)), round(200 * math.sin(mid))),
                                   (160, 60), 40, readable_on(col), 268)))
    disc = obj("Disc", (0, 0), [sprite("Circle", (640, 640), "#ffffff", 255, INK, 10)], disc_kids)
    hub = obj("Hub", (0, 0), [picture("pieces/coin", (112, 112), 270)])
    pointer = obj("Pointer", (0, 340), [{"type": "Sprite", "shape": "Polygon", "points": [[-40, 40], [40, 40], [0, -50]],
                                         "color": RED, "sortingOrder": 271}])
    wheel = obj("Wheel", (540, 1060), [
        {"type": "FortuneWheel", "FWanim": "@Wheel Panel", "chancesTextFa": "@Wheel Chances Fa",
         "chancesTextEn": "@Wheel Chances En", "coinTextFa": "@Wheel Coins Fa", "coinTextEn": "@Wheel Coins En",
         "heartTextFa": "@Wheel Hearts Fa", "heartTextEn": "@Wheel Hearts En", "statusFa": "@Wheel Status Fa",
         "statusEn": "@Wheel Status En", "spinButton": "@Spin"},
        {"type": "AnimationPlayer", "controller": "Wheel"}], [disc, hub, pointer])
    kids.append(wheel)
    # A row read from the left in English and from the right in Persian ("شانس:" before its number),
    # clear of the wheel's pointer in the middle.
    kids += texts("Wheel Chances Label", "Spins:", "شانس:", (200, 1430), (200, 70), 44, INK, 265,
                  fa_pos=mirrored((200, 1430)))
    kids += texts("Wheel Chances", "1", "1", (310, 1430), (100, 70), 48, INK, 265, fa_pos=mirrored((310, 1430)))
    kids += icon("Wheel Coin Icon", (690, 1430), mirrored((690, 1430)), [picture("pieces/coin", (70, 70), 260)])
    kids += texts("Wheel Coins", "0", "0", (770, 1430), (120, 70), 44, INK, 265, fa_pos=mirrored((770, 1430)))
    kids += icon("Wheel Heart Icon", (870, 1430), mirrored((870, 1430)), [picture("icons/heart", (67, 67), 260, RED)])
    kids += texts("Wheel Hearts", "0", "0", (950, 1430), (120, 70), 44, INK, 265, fa_pos=mirrored((950, 1430)))
    kids += texts("Wheel Status", "", "", (540, 700), (820, 80), 50, GOLD_TEXT, 265)
    kids.append(button("Spin", (360, 560), (340, 140), "Spin", "بچرخون", [call(W, "SpinTheWheel")], GREEN, GREEN_EDGE,
                       258, 56))
    kids.append(button("Wheel Ad", (720, 560), (340, 140), "Ad: +1 spin", "تبلیغ: یک شانس",
                       [call("@Ads", "ShowRewardedAd", 1)], PURPLE, PURPLE_EDGE, 258, 44))
    kids.append(button("Wheel Close", (540, 400), (360, 140), "Close", "بستن", [call(W, "CloseFW")], RED, RED_EDGE, 258,
                       50))
    return obj("Wheel Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "WheelPanel"}], kids)


def wheel_controller():
    states = []
    for i, (name, op, args, _, _, _) in enumerate(SECTORS):
        # Three whole turns, then the sector under the pointer (rotation counter-clockwise in degrees).
        end = 3 * 360 + SECTOR_ANGLE[i]
        states.append({"name": name, "length": 3.0, "tracks": [
            {"path": "Disc", "property": "Rotation", "keys": [[0, 0], [1.0, end * 0.55], [2.2, end * 0.93], [3.0, end]]}],
            "events": [{"time": 3.0, "component": "FortuneWheel", "op": op, "args": args}]})
    return controller("Wheel", [states])


def menu_controllers():
    cs = [
        controller("MainButtons", [[
            {"name": "MainMenuButtonsDown", "length": 0.3, "tracks": [
                {"path": "", "property": "PositionY", "keys": [[0, 0], [0.3, -1900]]}]},
            {"name": "MainMenuButtonsUp", "length": 0.35, "tracks": [
                {"path": "", "property": "PositionY", "keys": [[0, -1900], [0.3, 20], [0.35, 0]]}]}]]),
        controller("ChaptersPanel", [
            slide_states("Panel Open Animation", "Panel Close Animation", AWAY),
            [{"name": "Buy Chapters Halloween Open", "length": 0.3, "tracks": [
                {"path": "Halloween Buy", "property": "PositionX", "keys": [[0, AWAY_X], [0.3, 0]]}]},
             {"name": "Buy Chapters Close Halloween", "length": 0.25, "tracks": [
                 {"path": "Halloween Buy", "property": "PositionX", "keys": [[0, 0], [0.25, AWAY_X]]}]}],
            [{"name": "Buy Chapters Open Alaska", "length": 0.3, "tracks": [
                {"path": "Alaska Buy", "property": "PositionX", "keys": [[0, -AWAY_X], [0.3, 0]]}]},
             {"name": "Buy Chapters Close Alaska", "length": 0.25, "tracks": [
                 {"path": "Alaska Buy", "property": "PositionX", "keys": [[0, 0], [0.25, AWAY_X]]}]}]],
            bools={"play": False}),
        controller("ShopPanel", [slide_states("Shop Open Animation", "Shop Close Animation", AWAY)]),
        controller("SettingsPanel", [slide_states("Open Setting Panel", "Close Setting Panel", AWAY)]),
        controller("AboutPanel", [slide_states("Open About Us Panel", "Close About Us Panel", AWAY)]),
        controller("HeartPanel", [slide_states("HP Panel Animation open", "HP Panel Animation Close", AWAY)]),
        controller("ExitPanel", [slide_states("Exit open", "Exit close", AWAY)]),
        controller("WheelPanel", [slide_states("Open Furtune Panle", "Close Furtune Panle", AWAY)]),
        controller("ErasePanel", [slide_states("Open Erase Panel", "Close Erase Panel", AWAY)]),
        wheel_controller(),
        controller("DailyReward", [[
            {"name": "Coin", "length": 1.6, "tracks": [
                {"path": "Daily Coin", "property": "ScaleX", "keys": [[0, 0], [0.2, 1.2], [0.3, 1], [1.4, 1], [1.6, 0]]},
                {"path": "Daily Coin", "property": "ScaleY", "keys": [[0, 0], [0.2, 1.2], [0.3, 1], [1.4, 1], [1.6, 0]]},
                {"path": "", "property": "PositionY", "keys": [[0, 160], [1.6, 420]]}]},
            {"name": "Furtune Chance", "length": 1.6, "tracks": [
                {"path": "Daily Spin", "property": "ScaleX", "keys": [[0, 0], [0.2, 1.2], [0.3, 1], [1.4, 1], [1.6, 0]]},
                {"path": "Daily Spin", "property": "ScaleY", "keys": [[0, 0], [0.2, 1.2], [0.3, 1], [1.4, 1], [1.6, 0]]},
                {"path": "", "property": "PositionY", "keys": [[0, 160], [1.6, 420]]}]}]]),
        controller("HeartPanelLevels", [slide_states("HP Panel Animation open", "HP Panel Animation Close", AWAY)]),
    ]
    return cs


# ---------------------------------------------------------------------------
# Level menus

# Over the chapter's intro, in the player's language.
INTRO_TITLES = [("Chapter 1\nMeadow", "فصل ۱\nچمنزار"), ("Chapter 2\nAlaska", "فصل ۲\nآلاسکا"),
                ("Chapter 3\nHalloween", "فصل ۳\nهالووین")]

CHAPTERS = [
    (1, "Chapter 1: Meadow", "فصل ۱: چمنزار", "LoadScene1", "vp1", "OnChapter1VideoSkipped", "Meadow", "#8ecae6"),
    (22, "Chapter 2: Alaska", "فصل ۲: آلاسکا", "LoadScene22", "vp2", "OnChapter2VideoSkipped", "Alaska", "#bde0fe"),
    (43, "Chapter 3: Halloween", "فصل ۳: هالووین", "LoadScene43", "vp3", "OnChapter3VideoSkipped", "Halloween", "#ffcb8e"),
]


def level_button(i, first, intro_op):
    """Children by position: 0 open face, 1 stars, 2 lock, 3 and 4 the number in both interfaces."""
    n = i + 1
    x = 180 + (i % 4) * 240
    y = 1440 - (i // 4) * GRID_ROW
    calls = [call("@Heart Menu", "OpenAdPanel")]
    calls.append(call("@UI", intro_op) if i == 0 else call("@UI", "LoadScene", first + i))
    stars = obj("Stars", (0, -62), [], [
        obj("Star %d" % (k + 1), ((k - 1) * 50, 6 if k == 1 else 0),
            [picture("icons/star", (54, 54), 30)], active=False) for k in range(3)])
    kids = [obj("Face", (0, 0), [picture("panels/level_open", (190, 200), 21)]),
            stars,
            obj("Lock", (0, 4), [picture("icons/padlock", (92, 101), 31)], active=(i != 0)),
            obj("Number En", (0, 20), [label(str(n), (150, 100), 72, INK, 40)], tag="english", active=(i == 0)),
            obj("Number Fa", (0, 20), [label(fa_digits(n), (150, 100), 76, INK, 40, rtl=True)], tag="persian",
                active=(i == 0))]
    kids[0]["active"] = i == 0
    return obj("Level %d" % n, (x, y), [picture("panels/level_locked", (190, 200), 20),
                                        {"type": "Button", "size": [190, 200], "onClick": calls}], kids)


GRID_ROW = 220  # between two rows of the level grid, the boss's row after them

# Each chapter's boss, as its level calls it, and the saved key of its defeat.
BOSSES = [("The jungle boss", "غول جنگل", "boss1killed", [("bosses/jungle_calm", (0, 0), (150, 150))]),
          ("The frost monster", "هیولای یخی", "boss2killed",
           [("bosses/frost_body", (0, 0), (130, 130)), ("bosses/boss_eye", (0, 0), (58, 58))]),
          ("The pumpkin king", "پادشاه کدو", "boss3killed",
           [("bosses/pumpkin", (0, 4), (150, 150)), ("bosses/pumpkin_mouth", (0, -20), (80, 35))])]


def boss_tile(chapter):
    """The chapter's last scene, the boss, after the last level of the grid:
    children by position as a level button's (0 open face, 1 stars, 2 lock,
    3 and 4 shown when open), then the mark that the boss was beaten."""
    first, _, _, _, _, _, _, _ = CHAPTERS[chapter]
    en, fa, killed, drawings = BOSSES[chapter]
    scene = first + 20
    y = 1440 - 5 * GRID_ROW + 5
    stars = obj("Stars", (70, -62), [], [
        obj("Star %d" % (k + 1), ((k - 1) * 50, 6 if k == 1 else 0), [picture("icons/star", (54, 54), 30)],
            active=False) for k in range(3)])
    portrait = obj("Portrait", (-175, 0), [], [
        obj("Drawing %d" % k, at, [picture(name, size, 32 + k)]) for k, (name, at, size) in enumerate(drawings)])
    name = obj("Name", (70, 30), [], texts("Boss Name", en, fa, (0, 0), (360, 100), 44, INK, 40))
    beaten = obj("Boss Beaten", (70, -52), [sprite("RoundedRectangle", (300, 60), "#d8f3dc", 34, "#2d6a4f", 4, 0.5)],
                 texts("Beaten", "Beaten!", "شکست خورد!", (0, 0), (290, 58), 40, INK, 40), active=False)
    kids = [obj("Face", (0, 0), [picture("panels/boss_open", (560, 200), 21)], active=False), stars,
            obj("Lock", (0, 4), [picture("icons/padlock", (92, 101), 31)]),
            dict(portrait, active=False), dict(name, active=False), beaten]
    calls = [call("@Heart Menu", "OpenAdPanel"), call("@UI", "LoadScene", scene)]
    return obj("Boss Tile", (540, y), [picture("panels/boss_locked", (560, 200), 20),
                                  {"type": "Button", "size": [560, 200], "onClick": calls},
                                  {"type": "BeatenMark", "beatenKey": killed, "mark": "@Boss Beaten"}], kids)


def level_menu(chapter):
    first, en, fa, intro_op, vp, skip, clip, bg = CHAPTERS[chapter]
    objects = [
        global_control(),
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "background": bg, "backdrop": "backdrop", "look": clip.lower()}]},
        {"name": "UI", "components": [{"type": "UImanager", vp: "@Intro", "panel": "@Intro Panel"}]},
        {"name": "Language", "components": [{"type": "LanguageScript"}]},
        {"name": "Music", "components": [{"type": "AudioPlayer", "clip": "music " + clip.lower(), "loop": True},
                                         {"type": "MusicHandler"}]},
        {"name": "Ads", "components": [{"type": "VelkiAdManager"}]},
        {"name": "Levels", "components": [{"type": "LvlLockHandler", "currentChapter": first,
                                            "Levels": ["@Level %d" % (i + 1) for i in range(20)] + ["@Boss Tile"]}]},
        {"name": "Heart Menu", "components": [
            {"type": "ChaptersMenuAd", "AdPanel": "@Heart Panel", "HeartAddedTextFa": "@Heart Status Fa",
             "HeartAddedTextEn": "@Heart Status En", "faCoinCount": "@Heart Coins Fa", "enCoinCount": "@Heart Coins En",
             "faHeartCount": "@Heart Count Fa", "enHeartCount": "@Heart Count En", "purchaseSound": PURCHASE}]},
        purchase_sound(),
    ] + coin_balances(["Heart Coins"])
    # The title's card keeps it readable on every chapter's backdrop.
    canvas = [heart_bar(), anchored(obj("Title Card", (540, 1650), [picture("panels/hud_plate", (1000, 170), 100)]), 0.5, 1)]
    canvas += [anchored(t, 0.5, 1) for t in texts("Title", en, fa, (540, 1650), (960, 130), 84, INK, 110)]
    canvas += [level_button(i, first, intro_op) for i in range(20)]
    canvas.append(boss_tile(chapter))
    canvas.append(anchored(button("Back", (540, 160), (400, 140), "Back", "بازگشت", [call("@UI", "MainMenu")], RED,
                                  RED_EDGE, 20, 52), 0.5, 0))
    # The heart panel (when a level is started with no heart).
    hp = [dim(299), blocker("Heart Card", (540, 1000), (880, 900), 300)]
    hp += texts("Heart Title", "Out of hearts", "قلبت تموم شده", (540, 1350), (760, 110), 76, INK, 315)
    hp += icon("Heart Coin Icon", (320, 1220), mirrored((320, 1220)), [picture("pieces/coin", (75, 75), 310)])
    hp += texts("Heart Coins", "0", "0", (430, 1220), (140, 70), 48, INK, 315, fa_pos=mirrored((430, 1220)))
    hp += icon("Heart Count Icon", (640, 1220), mirrored((640, 1220)), [picture("icons/heart", (72, 72), 310, RED)])
    hp += texts("Heart Count", "0", "0", (750, 1220), (140, 70), 48, INK, 315, fa_pos=mirrored((750, 1220)))
    hp.append(button("Heart Buy", (540, 1060), (640, 140), "One heart: 20 coins", "یک قلب: ۲۰ سکه",
                     [call("@Heart Menu", "HeartPurchaseCheck")], GREEN, GREEN_EDGE, 305, 50))
    hp += texts("Heart Status", "", "", (540, 950), (760, 70), 44, RED, 315)
    hp.append(button("Heart Ad", (540, 840), (640, 140), "Watch an ad: +1 heart", "تبلیغ ببین: یک قلب",
                     [call("@Ads", "ShowRewardedAd", 2)], PURPLE, PURPLE_EDGE, 305, 46))
    hp.append(button("Heart Close", (540, 680), (360, 140), "Close", "بستن", [call("@Heart Menu", "CloseAdPanel")], RED,
                     RED_EDGE, 305, 50))
    canvas.append(obj("Heart Panel", (0, AWAY), [{"type": "AnimationPlayer", "controller": "HeartPanelLevels"}], hp))
    # The chapter intro: a drawn video and its skip button.
    canvas.append(obj("Intro", (540, 960), [{"type": "VideoPlayer", "clip": clip, "length": 4}]))
    # Hidden at the start, so the language rule runs again when it first shows.
    canvas.append(obj("Intro Panel", (0, 0), [{"type": "LanguageScript"}], [
        filling(obj("Intro Blocker", (540, 960), [{"type": "Button", "size": [1080, 1920], "onClick": []},
                                                  sprite("Rectangle", (1, 1), [0, 0, 0, 0], 1000001)]))] +
        # A plate under the title, so it reads over any backdrop of the sequence.
        [obj("Intro Plate", (540, 1440), [sprite("RoundedRectangle", (760, 300), [0.11, 0.21, 0.34, 0.72], 1000002,
                                                 radius=0.25)])] +
        texts("Intro Title", INTRO_TITLES[chapter][0], INTRO_TITLES[chapter][1], (540, 1440), (700, 260), 96,
              "#ffffff", 1000003) + [
        anchored(button("Skip", (880, 200), (260, 140), "Skip", "رد کن", [call("@UI", skip)], "#ffffff", INK, 1000005, 50,
                        text_color=INK), 1, 0)], active=False))
    canvas += intro_again(chapter)
    objects.append({"name": "Canvas", "components": [{"type": "Canvas"}], "children": canvas})
    return {"objects": objects}


def intro_again(chapter):
    """The chapter's intro plays before its first level once; this small
    button beside Back shows it again, for no heart and starting nothing."""
    clip = CHAPTERS[chapter][6]
    shown = "@Intro Again"
    again = anchored(button("Intro Button", (880, 160), (260, 140), "Intro", "آغاز فصل", [call(shown, "PlayVideo")],
                            SKY, SKY_EDGE, 20, 46, text_color=INK), 0.5, 0)
    player = obj("Intro Again", (540, 960), [{"type": "VideoPlayer", "clip": clip, "length": 4},
                                             {"type": "PlayVideoClip", "panel": "@Intro Again Panel"}])
    panel = obj("Intro Again Panel", (0, 0), [{"type": "LanguageScript"}], [
        filling(obj("Intro Again Blocker", (540, 960), [{"type": "Button", "size": [1080, 1920], "onClick": []},
                                                        sprite("Rectangle", (1, 1), [0, 0, 0, 0], 1000001)]))] +
        [obj("Intro Again Plate", (540, 1440), [sprite("RoundedRectangle", (760, 300), [0.11, 0.21, 0.34, 0.72],
                                                       1000002, radius=0.25)])] +
        texts("Intro Again Title", INTRO_TITLES[chapter][0], INTRO_TITLES[chapter][1], (540, 1440), (700, 260), 96,
              "#ffffff", 1000003) + [
        anchored(backed(button("Intro Close", (880, 200), (260, 140), "Close", "بستن", [call(shown, "StopVideo")],
                               "#ffffff", INK, 1000005, 50, text_color=INK)), 1, 0)], active=False)
    return [again, player, panel]


# Buttons the back key presses (besides the panels' back buttons): each panel's
# way out, the exit question's "No" and the level menus' way back.
BACK_KEY = {"Heart Close", "Exit No", "Wheel Close", "Back"}


def mark_back_key(objects, names=BACK_KEY):
    for o in objects:
        if o.get("name") in names:
            backed(o)
        mark_back_key(o.get("children", []), names)
    return objects


def add_click_sound(objects):
    """Every button that does something says so: its first call plays the tap."""
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "Button" and c.get("onClick") and c["onClick"][0].get("target") != CLICK:
                c["onClick"] = [call(CLICK, "PlaySound")] + c["onClick"]
        add_click_sound(o.get("children", []))
    return objects


CLICK = "@Button Sound"


def click_sound():
    return {"name": "Button Sound", "components": [{"type": "AudioPlayer", "clip": "button"}, {"type": "SoundPlayScript"}]}


PURCHASE = "@Purchase Sound"


def purchase_sound():
    """What rings when coins buy something (hearts, hints, chapters)."""
    return {"name": "Purchase Sound", "components": [{"type": "AudioPlayer", "clip": "purchase"}]}


def write(path, doc):
    with open(os.path.join(HERE, path), "w", encoding="utf-8") as f:
        # Compact: the menus are generated, and the game reads them at every start.
        mark_back_key(doc.get("objects", []))
        if any(o.get("name") == "Canvas" for o in doc.get("objects", [])):
            doc["objects"] = [o for o in doc["objects"] if o.get("name") != "Button Sound"] + [click_sound()]
            add_click_sound(doc["objects"])
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    write("scenes/main_menu.json", main_menu())
    for c in range(3):
        write("scenes/chapter%d_levels_menu.json" % (c + 1), level_menu(c))
    write("animations/menus.json", {"controllers": menu_controllers()})

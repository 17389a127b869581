#!/usr/bin/env python3
"""Writes the in-level menu into the ray level frame (frame_ray.json) and its
animations (animations/in_level.json): the pause button, the pause panel with
the coins, resume, retry, hint, quit and the sound and vibration switches, the
retry question (with "Panel Not Enough (Heart)"), the quit question, the hint
offer and the level's help; the result card's "Play again" and the timer's
line for the time running out. Every text in English and Persian.
Run it from anywhere: python3 content/levels/make_in_level_menu.py
It replaces only its own objects in the frame (marks the buttons the back key
presses, and lets the Levels button ask through the quit question); the rest
is kept as it is.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from make_menus import (INK, CARD, GOLD, GOLD_EDGE, SKY, SKY_EDGE, RED, RED_EDGE, GREEN, GREEN_EDGE, PURPLE,  # noqa: E402
                        PURPLE_EDGE, AWAY, picture, sprite, label, obj, texts, call, button, blocker, slide_states, controller,
                        anchored, mark_back_key, dim, add_click_sound, click_sound, purchase_sound, tick_box, icon, mirrored)

UI = "@/UI"
PAUSE = "@/Canvas/Pause Panel"
# The retry and quit questions and the hint take the pause card's place; giving them up brings it back.
PAUSE_AWAY = {"target": PAUSE, "component": "AnimationPlayer", "op": "Play", "args": ["Puse Close Animation"]}
PAUSE_BACK = {"target": PAUSE, "component": "AnimationPlayer", "op": "Play", "args": ["Puse Open Animation"]}
ORDER = 300  # above the level, the timer and the result pop-up


def real_time(player):
    # The panels move while the game is frozen.
    player["updateMode"] = "RealTime"
    return player


def pause_button():
    bars = [obj("Bar L", (-16, 0), [sprite("RoundedRectangle", (18, 60), "#ffffff", 41, radius=0.4)]),
            obj("Bar R", (16, 0), [sprite("RoundedRectangle", (18, 60), "#ffffff", 41, radius=0.4)])]
    b = button("Pause", (110, 1790), (140, 140), None, None, [call(UI, "PauseButton")], SKY, SKY_EDGE, 40,
               extra_children=bars, shape="Circle")
    return anchored(b, 0, 1)


def undo_button():
    # Bottom right, under the right thumb and clear of the board's band; an
    # arrow needs no words in either language. Dimmed while there is nothing to undo.
    arrow = [obj("Arrow", (0, 0), [picture("icons/undo", (84, 84), 41)])]
    b = button("Undo", (960, 160), (140, 140), None, None, [call("@/Undo", "Undo")], SKY, SKY_EDGE, 40,
               extra_children=arrow, shape="Circle")
    return anchored(b, 1, 0)


ADVICE_ARROWS = 3  # as many as a level has characters


def no_way_out():
    # Over the note's place on the top plate, on a plate of its own: the
    # level's message area, clear of the board. Shown by the advisor.
    plate = sprite("RoundedRectangle", (1000, 150), CARD, 70, RED_EDGE, 6, 0.3)
    b = obj("No Way Out", (540, 1580), [plate, {"type": "ScreenAnchor", "anchor": [0.5, 1]}],
            texts("No Way Out Line", "No way out from here: undo or retry",
                  "از اینجا راهی نمانده: برگردید یا دوباره شروع کنید", (0, 0), (940, 110), 46, "#9b2226", 72),
            active=False)
    return b


def advice_objects():
    """The hint's arrows over the characters (world objects) and the advisor
    that shows them and the "no way out" line from the level's model."""
    arrows = [obj("Hint Arrow %d" % (i + 1), (0, 0), [picture("icons/hint_arrow", (0.8, 0.8), 15)], active=False)
              for i in range(ADVICE_ARROWS)]
    advisor = obj("Advisor", (0, 0), [{"type": "PlayAdvisor", "undo": "@/Undo", "noWayOut": "@/Canvas/No Way Out",
                                       "undoButton": "@/Canvas/Undo",
                                       "hintArrows": ["@/Hint Arrow %d" % (i + 1) for i in range(ADVICE_ARROWS)]}])
    return arrows + [advisor]


ADVICE = {"Advisor"} | {"Hint Arrow %d" % (i + 1) for i in range(ADVICE_ARROWS)}


def level_undo():
    return obj("Undo", (0, 0), [{"type": "LevelUndo", "undoButton": "@/Canvas/Undo"}])


def switch_row(name, en, fa, y, op, mark):
    b = button(name, (540, y), (700, 140), None, None, [call(UI, op)], "#f1faee", SKY_EDGE, ORDER + 5)
    b["children"] += texts(name + " Name", en, fa, (-70, 0), (480, 90), 52, INK, ORDER + 20, fa_pos=(70, 0))
    b["children"] += tick_box(mark, (270, 0), ORDER + 10)
    return b


def pause_panel():
    o = ORDER
    kids = [dim(o - 1), blocker("Pause Card", (540, 960), (920, 1420), o)]
    kids += texts("Pause Title", "Paused", "توقف", (540, 1570), (800, 120), 84, INK, o + 15)
    # The coin and the balance, read from the right in Persian.
    kids += icon("Pause Coin", (450, 1440), mirrored((450, 1440)), [picture("pieces/coin", (92, 92), o + 10)])
    kids.append(obj("Pause Coins En", (620, 1440), [label("0", (220, 80), 56, INK, o + 15, align="Left")], tag="english"))
    kids.append(obj("Pause Coins Fa", mirrored((620, 1440)), [label("0", (220, 80), 56, INK, o + 15, rtl=True, align="Right")],
                    tag="persian"))
    kids.append(button("Resume", (540, 1290), (640, 140), "Resume", "ادامه", [call(UI, "ResumeButton")], GREEN,
                       GREEN_EDGE, o + 5, 58))
    kids.append(button("Retry", (540, 1140), (640, 140), "Retry: one heart", "دوباره: یک قلب", [PAUSE_AWAY, call(UI, "RetryButton")],
                       GOLD, GOLD_EDGE, o + 5, 52))
    kids.append(button("Hint", (540, 990), (640, 140), "Hint", "راهنما", [PAUSE_AWAY, call(UI, "HintButton")], PURPLE,
                       PURPLE_EDGE, o + 5, 56))
    kids.append(switch_row("Sound Switch", "Sound", "صدا", 840, "SoundButton", "Sound Mark"))
    kids.append(switch_row("Vibration Switch", "Vibration", "لرزش", 690, "VibrateButton", "Vibration Mark"))
    kids.append(button("Quit", (540, 520), (640, 140), "Quit to the menu", "خروج به منو", [PAUSE_AWAY, call(UI, "QuitButton")], RED,
                       RED_EDGE, o + 5, 50))
    return obj("Pause Panel", (0, AWAY), [real_time({"type": "AnimationPlayer", "controller": "PausePanel"})], kids)


def refresh_panel():
    o = ORDER + 100
    kids = [dim(o - 1), blocker("Retry Card", (540, 1000), (860, 760), o)]
    kids += texts("Retry Title", "Start again?", "از اول؟", (540, 1260), (760, 110), 76, INK, o + 15)
    kids += texts("Retry Note", "Starting again costs one heart.", "شروع دوباره یک قلب می‌خواهد.", (540, 1140),
                  (780, 90), 42, INK, o + 15)
    kids.append(button("Retry Yes", (540, 1000), (560, 140), "Yes, one heart", "بله، یک قلب",
                       [call(UI, "RetryAcceptButton")], GREEN, GREEN_EDGE, o + 5, 52))
    kids.append(button("Retry No", (540, 850), (360, 140), "Cancel", "لغو", [call(UI, "RetryCancelButton"), PAUSE_BACK], RED,
                       RED_EDGE, o + 5, 50))
    # Found by name when there is no heart left, so it stays active, only shrunk away.
    note = obj("Panel Not Enough (Heart)", (540, 720), [real_time({"type": "AnimationPlayer", "controller": "NotEnough"}),
                                                        sprite("RoundedRectangle", (700, 110), RED, o + 30, RED_EDGE, 6, 0.4)],
               texts("Heart Note", "No hearts left", "قلبی نمانده", (0, 0), (660, 90), 48, "#ffffff", o + 40),
               scale=[0, 0])
    kids.append(note)
    return obj("Retry Panel", (0, AWAY), [real_time({"type": "AnimationPlayer", "controller": "RefreshPanel"})], kids)


def hidden_panel(name, kids):
    # Hidden when the level starts: its own language rule runs when it first shows.
    return obj(name, (0, 0), [{"type": "LanguageScript"}], kids, active=False)


def quit_panel():
    o = ORDER + 200
    kids = [dim(o - 1), blocker("Quit Card", (540, 1000), (860, 640), o)]
    kids += texts("Quit Title", "Leave the level?", "از مرحله خارج می‌شوید؟", (540, 1200), (780, 110), 64, INK, o + 15)
    kids.append(button("Quit Yes", (540, 1020), (520, 140), "Leave", "خروج", [call(UI, "QuitButtonAccept")], RED,
                       RED_EDGE, o + 5, 56))
    # Asked from the pause card or from the Levels button: the game knows which comes back.
    kids.append(button("Quit No", (540, 870), (520, 140), "Stay", "ماندن", [call(UI, "QuitButtonCancel")], GREEN,
                       GREEN_EDGE, o + 5, 52))
    return hidden_panel("Quit Panel", kids)


def hint_panel():
    o = ORDER + 200
    kids = [dim(o - 1), blocker("Hint Card", (540, 1000), (860, 760), o)]
    kids += texts("Hint Title", "A hint?", "راهنما؟", (540, 1260), (760, 110), 76, INK, o + 15)
    kids += texts("Hint Note", "See the way through this level for 20 coins:\nan arrow shows each next swipe from here.",
                  "راه این مرحله را با ۲۰ سکه ببینید:\nیک پیکان هر کشیدن بعدی را از همین‌جا نشان می‌دهد.", (540, 1120),
                  (800, 150), 40, INK, o + 15)
    kids.append(button("Hint Buy", (540, 960), (560, 140), "Buy: 20 coins", "خرید: ۲۰ سکه",
                       [call(UI, "HintButtonAccept")], GREEN, GREEN_EDGE, o + 5, 52))
    kids.append(button("Hint No", (540, 810), (360, 140), "Close", "بستن", [call(UI, "HintButtonCancel"), PAUSE_BACK], RED,
                       RED_EDGE, o + 5, 50))
    note = obj("Not Enough Coins", (540, 690), [real_time({"type": "AnimationPlayer", "controller": "NotEnough"}),
                                                sprite("RoundedRectangle", (700, 110), RED, o + 30, RED_EDGE, 6, 0.4)],
               texts("Coins Note", "Not enough coins", "سکه کافی نیست", (0, 0), (660, 90), 48, "#ffffff", o + 40),
               scale=[0, 0])
    kids.append(note)
    return hidden_panel("Hint Panel", kids)


def help_panel():
    o = ORDER + 200
    kids = [dim(o - 1), blocker("Help Card", (540, 1000), (860, 760), o)]
    kids += texts("Help Title", "The way through", "راه حل", (540, 1260), (760, 110), 72, INK, o + 15)
    kids += texts("Help Note", "Swipe in this order:", "به این ترتیب بکشید:", (540, 1170), (760, 70), 44, INK, o + 15)
    # A long way through wraps to three lines before it is drawn smaller.
    kids += texts("Help Swipes", "$hint", "$hintFa", (540, 1040), (780, 180), 48, PURPLE_EDGE, o + 15)
    kids += texts("Help Par", "Fewest swipes: $par", "کمترین حرکت: $parFa", (540, 905), (760, 60), 40, INK, o + 15)
    kids.append(button("Help Close", (540, 790), (360, 140), "Close", "بستن", [call(UI, "HelpCloseButton")], GREEN,
                       GREEN_EDGE, o + 5, 50))
    return hidden_panel("Help Panel", kids)


RESULT_GROWS = 70  # the card grows by twice this, up and down, to hold a third button
# The result card's rows from its centre (design pixels): what was shown before
# "Play again" came moves up with the card's top; the buttons stack below.
RESULT_ROWS = {"Won": 365, "Won Fa": 365, "Star Slots": 130, "Stars": 130, "Confetti 1": 150, "Confetti 2": 150,
               "Confetti 3": 150, "Time Caption En": 10, "Time Caption Fa": 10, "Coins Caption En": 10,
               "Coins Caption Fa": 10, "Time Used": -60, "Time Used Fa": -60, "Coins": -60, "Coins Fa": -60,
               "Coins Earned": -120, "Coins Earned Fa": -120}
RESULT_BUTTONS = {"Next": -175, "To Menu": -325}
PLAY_AGAIN_Y = -475  # last, so a card of three stars, which has none, only ends lower
PLAY_AGAIN = {"Play Again", "Play Again Note"}


def play_again(result):
    """The result card offers the level again when it gave fewer than three
    stars (the pop-up shows the button then), for a heart as a retry; with no
    heart left its note says so. Lays the card out for three buttons."""
    kids = [c for c in result["children"] if c.get("name") not in PLAY_AGAIN]
    for c in kids:
        if c.get("name") in RESULT_ROWS:
            c["position"] = [c["position"][0], RESULT_ROWS[c["name"]] + RESULT_GROWS]
        if c.get("name") in RESULT_BUTTONS:
            c["position"] = [c["position"][0], RESULT_BUTTONS[c["name"]]]
    for c in result["components"]:
        if c["type"] == "Sprite":
            c["size"] = [860, 1100 + 2 * RESULT_GROWS]
    again = button("Play Again", (0, PLAY_AGAIN_Y), (600, 140), "Play again", "بازی دوباره",
                   [call(UI, "PlayAgainButton")], GREEN, GREEN_EDGE, 260, 58)
    again["active"] = False
    note = obj("Play Again Note", (0, PLAY_AGAIN_Y), [real_time({"type": "AnimationPlayer", "controller": "NotEnough"}),
                                                      sprite("RoundedRectangle", (700, 110), RED, 290, RED_EDGE, 6, 0.4)],
               texts("Heart Note", "No hearts left", "قلبی نمانده", (0, 0), (660, 90), 48, "#ffffff", 300),
               scale=[0, 0])
    result["children"] = kids + [again, note]


def pop_up_fields(pop_up):
    pop_up["playAgain"] = "@/Canvas/Result/Play Again"


def play_again_fields(ui):
    ui["playAgainNote"] = "@/Canvas/Result/Play Again Note"


TIME_UP = "Time Up"
TIME_LEFT_LINE = ["@/Canvas/Time", "@/Canvas/Time Fa", "@/Canvas/Time Left", "@/Canvas/Time Left Fa"]


def time_up_line():
    """Stands on the level's top plate in place of the seconds and their
    caption once the time is out: the level can still be won, for no stars."""
    line = texts("Time Up", "Time's up: finish for no stars", "زمان تمام شد: مرحله را بدون ستاره تمام کنید", (0, 0),
                 (940, 70), 42, RED_EDGE, 62)
    return anchored(obj(TIME_UP, (540, 1680), [], line, active=False), 0.5, 1)


def time_up_fields(timer):
    timer["timeLeftLine"] = TIME_LEFT_LINE
    timer["timeUpLine"] = "@/Canvas/" + TIME_UP


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def clock_and_result(frame):
    """The parts of the timer and of the result card this writer adds."""
    for o in frame["objects"]:
        if o.get("name") == "Canvas":
            o["children"] = [c for c in o["children"] if c.get("name") != TIME_UP] + [time_up_line()]
            play_again(next(c for c in o["children"] if c.get("name") == "Result"))
        if o.get("name") == "Timer":
            time_up_fields(component(o, "LevelTimeScript"))
        if o.get("name") == "PopUp":
            pop_up_fields(component(o, "PopUpScript"))
        if o.get("name") == "UI":
            play_again_fields(component(o, "InLevelUI"))


MINE = {"Undo", "No Way Out", "Pause", "Pause Panel", "Retry Panel", "Quit Panel", "Hint Panel", "Help Panel"}
# What the back key presses in a level: the pause button, each open panel's way
# out, and the result pop-up's way to the level menu.
BACK_KEY = {"Pause", "Resume", "Retry No", "Quit No", "Hint No", "Help Close", "To Menu"}


def in_level_ui():
    return {"type": "InLevelUI",
            "pausePanelAnimator": "@/Canvas/Pause Panel",
            "refreshPanel": "@/Canvas/Retry Panel",
            "QuitPanel": "@/Canvas/Quit Panel",
            "HelpPanel": "@/Canvas/Help Panel",
            "HintPanel": "@/Canvas/Hint Panel",
            "notEnoughCoins": "@/Canvas/Hint Panel/Not Enough Coins",
            "vibre": "@/Canvas/Pause Panel/Vibration Switch/Vibration Mark",
            "sound": "@/Canvas/Pause Panel/Sound Switch/Sound Mark",
            "coinsEnglish": "@/Canvas/Pause Panel/Pause Coins En",
            "coinsFarsi": "@/Canvas/Pause Panel/Pause Coins Fa",
            "purchaseSound": "@/Purchase Sound"}


def controllers():
    shrink = {"name": "Not Enough Animation", "length": 1.6, "tracks": [
        {"path": "", "property": p, "keys": [[0, 0], [0.2, 1.15], [0.3, 1], [1.3, 1], [1.6, 0]]}
        for p in ("ScaleX", "ScaleY")]}
    return [controller("PausePanel", [slide_states("Puse Open Animation", "Puse Close Animation", AWAY)]),
            controller("RefreshPanel", [slide_states("Refresh Panel Open", "Refresh Panel Close", AWAY)]),
            controller("NotEnough", [[shrink]])]


def levels_button_asks(canvas):
    """The level's Levels button leaves through the in-level menu, which asks
    first once the level has been played."""
    for o in canvas["children"]:
        if o.get("name") != "Menu Button":
            continue
        for c in o["components"]:
            if c.get("type") == "Button":
                c["onClick"] = [call(UI, "LevelsButton") if k.get("op") in ("$chapterMenu", "LevelsButton") else k
                                for k in c["onClick"]]


def main():
    path = os.path.join(HERE, "frame_ray.json")
    with open(path, encoding="utf-8") as f:
        frame = json.load(f)
    for o in frame["objects"]:
        if o.get("name") == "Canvas":
            o["children"] = [c for c in o["children"] if c.get("name") not in MINE]
            o["children"] += [undo_button(), no_way_out(), pause_button(), pause_panel(), refresh_panel(), quit_panel(), hint_panel(), help_panel()]
            levels_button_asks(o)
        if o.get("name") == "UI":
            o["components"] = [c for c in o["components"] if c.get("type") != "InLevelUI"] + [in_level_ui()]
    clock_and_result(frame)
    mark_back_key(frame["objects"], BACK_KEY)
    frame["objects"] = [o for o in frame["objects"]
                        if o.get("name") not in {"Button Sound", "Purchase Sound", "Undo"} | ADVICE]
    frame["objects"] += [click_sound(), purchase_sound(), level_undo()] + advice_objects()
    add_click_sound(frame["objects"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(frame, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(os.path.dirname(HERE), "animations", "in_level.json"), "w", encoding="utf-8") as f:
        json.dump({"controllers": controllers()}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Chapter 2's grid levels (build indices 22-42) and the grid prefabs they use
(prefabs/grid.json), from the maps below. On the grid a character slides until
the floor ends: at a wall, a hole (a blank in the map), a closed door, an ice
block or a friend; a friend right in front keeps it where it is.

Symbols: # wall, . floor, blank hole, B/P/N characters, G goal (one
character), 2 and 3 goals, c coin, x spikes, D/E closed doors and d/e open
ones, a/b buttons (a flips D and d, b flips E and e), s/t switches (the same
doors), > < ^ v ice blocks that break when slid into that way.

The writer proves every map with the game's solver (`zubo --solve`) and
stores its fewest-swipe line as the par and the hint; the star thresholds
follow from the par. `zubo --check` proves them again. maps.json keeps the
maps (searched for, then edited by hand), NOTES what each level brings, in
both languages."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import level_pieces as pieces  # noqa: E402
from level_pieces import note, picture, proven, star_numbers  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(os.path.dirname(HERE))
SPEED = 6  # cells per second: a one-cell glide lasts ten frames, long glides never skip a trigger

# What each level brings, in both languages.
NOTES = {
    "level22": ("Alaska's ice: on this floor you slide until the floor ends.",
                "یخ آلاسکا: روی این زمین تا جایی که زمین تمام شود سر می‌خورید."),
    "level23": ("No walls to lean on here: plan each slide to the floor's edge.",
                "اینجا دیواری نیست که تکیه کنید: هر حرکت را تا لبه‌ی زمین بسنجید."),
    "level24": ("Holes in the ice stop you at their edge, like a wall.",
                "چاله‌های یخ مثل دیوار شما را لب خود نگه می‌دارند."),
    "level25": ("Holes and coins: the coins sit beside the pits.",
                "چاله‌ها و سکه‌ها: سکه‌ها کنار گودال‌ها هستند."),
    "level26": ("Two friends on the ice: one right behind the other does not move.",
                "دو دوست روی یخ: آن‌که درست پشت دیگری است تکان نمی‌خورد."),
    "level27": ("Ice blocks stop you, and break when you slide into them the way their arrow points.",
                "قالب‌های یخ جلویتان را می‌گیرند و اگر در جهت پیکانشان به آن‌ها بخورید می‌شکنند."),
    "level28": ("Break the right block at the right moment.",
                "قالب درست را در لحظه‌ی درست بشکنید."),
    "level29": ("Two friends and two blocks: who breaks which?",
                "دو دوست و دو قالب: کدام یک کدام را می‌شکند؟"),
    "level30": ("A switch flips its doors every time you slide over it.",
                "کلید هر بار که از رویش سر بخورید درهایش را برمی‌گرداند."),
    "level31": ("Crossing a switch twice puts its doors back.",
                "دو بار رد شدن از کلید درها را به حال اول برمی‌گرداند."),
    "level32": ("Two friends and a switch: one opens, the other goes through.",
                "دو دوست و یک کلید: یکی باز می‌کند، دیگری رد می‌شود."),
    "level33": ("The button from the meadow returns: it opens once, the switch every time.",
                "دکمه‌ی چمنزار برگشته: یک بار باز می‌کند، کلید هر بار."),
    "level34": ("Doors that shut behind you can also shut you out.",
                "درهایی که پشت سرتان بسته می‌شوند می‌توانند راه را هم ببندند."),
    "level35": ("Three friends on the ice, with a switch and a block.",
                "سه دوست روی یخ، با یک کلید و یک قالب."),
    "level36": ("A button, a switch and two friends who must take turns.",
                "یک دکمه، یک کلید و دو دوست که باید نوبتی بروند."),
    "level37": ("Three friends, one switch: every crossing changes the way.",
                "سه دوست، یک کلید: هر بار رد شدن راه را عوض می‌کند."),
    "level38": ("Line the three up before the doors open.",
                "پیش از باز شدن درها سه دوست را ردیف کنید."),
    "level39": ("Ice, holes and a switch: count your slides.",
                "یخ، چاله‌ها و یک کلید: حرکت‌هایتان را بشمارید."),
    "level40": ("Two switches, two doors, three friends.",
                "دو کلید، دو در، سه دوست."),
    "level41": ("Alaska's last puzzle: the boss waits beyond it.",
                "آخرین معمای آلاسکا: غول پشت آن منتظر است."),
}


def load_maps():
    with open(os.path.join(HERE, "maps.json"), encoding="utf-8") as f:
        maps = json.load(f)
    return [(name, maps[name]) for name in sorted(maps)]


LEGEND = {"#": "Wall", "B": "GridBlue", "P": "GridPink", "N": "GridGreen", "G": "Goal", "2": "Goal2", "3": "Goal3",
          "c": "Coin", "x": "Spike", "D": "GridDoor", "E": "GridDoor", "d": "GridDoorOpen", "e": "GridDoorOpen",
          "o": "Hole", ">": "IceRight", "<": "IceLeft", "^": "IceUp", "v": "IceDown"}
TRIGGERS = {"a": ("GridButton", "ButtonToggle", "Dd"), "b": ("GridButton", "ButtonToggle", "Ee"),
            "s": ("GridSwitch", "SwitchToggle", "Dd"), "t": ("GridSwitch", "SwitchToggle", "Ee")}


def grid_prefabs():
    """The grid characters take the ray characters' looks; the rest is drawn here."""
    with open(os.path.join(CONTENT, "prefabs", "game.json"), encoding="utf-8") as f:
        game = json.load(f)["prefabs"]
    out = {}
    for colour in ("Blue", "Pink", "Green"):
        p = copy.deepcopy(game[colour])
        # Every grid character answers to the grid's player name, which the
        # result pop-up and the in-level menu use to freeze and free them.
        p["name"] = "Blue(GridManager)"
        p["components"] = [c for c in p["components"] if c["type"] != "RayPoweredMove"]
        p["components"].insert(2, {"type": "MoveableCell", "grid": "@/Grid Manager", "moveSpeed": SPEED,
                                   "constantSpeed": True})
        out["Grid" + colour] = p
    door = {"role": "door", "name": "Door", "tag": "close", "components": [
        picture("pieces/door", (0.96, 0.96), 3),
        {"type": "AnimationPlayer", "controller": "GridDoor"}],
        "children": [{"name": "Bars", "components": [picture("pieces/door_bars", (0.1, 0.7), 4)], "children": [
            {"name": "Left", "position": [-0.22, 0], "components": [picture("pieces/door_bars", (0.1, 0.7), 4)]},
            {"name": "Right", "position": [0.22, 0], "components": [picture("pieces/door_bars", (0.1, 0.7), 4)]}]}]}
    out["Hole"] = {"role": "hole", "name": "Hole", "components": [
        picture("pieces/hole", (0.96, 0.96), -4)]}
    out["GridDoor"] = door
    opened = copy.deepcopy(door)
    opened["role"] = "open door"
    opened["tag"] = "open"
    opened["scale"] = [1, 0.35]
    opened["components"][0]["color"] = [1, 1, 1, 0.3]
    opened["children"][0]["active"] = False
    out["GridDoorOpen"] = opened
    out["GridButton"] = {"role": "button", "name": "Button", "components": [
        {"type": "BoxCollider", "isTrigger": true_(), "size": [0.3, 0.3]},
        {"type": "ButtonToggle"},
        {"type": "AudioPlayer", "clip": "button"}],
        "children": [
            {"name": "Up", "components": [picture("pieces/button_up", (0.62, 0.62), 2)]},
            {"name": "Down", "active": False, "components": [picture("pieces/button_down", (0.62, 0.62), 2)]}]}
    out["GridSwitch"] = {"role": "switch", "name": "Switch", "components": [
        {"type": "BoxCollider", "isTrigger": true_(), "size": [0.3, 0.3]},
        {"type": "SwitchToggle"},
        {"type": "AnimationPlayer", "controller": "GridSwitch"},
        {"type": "AudioPlayer", "clip": "button"},
        picture("pieces/switch_base", (0.7, 0.35), 2)],
        # The lever turns about its foot: the drawing stands on the lever's own place.
        "children": [{"name": "Lever", "children": [{"name": "Stick", "position": [0, 0.23], "components": [
            picture("pieces/switch_handle", (0.107, 0.46), 3)]}]}]}
    for way, name in (("right", "IceRight"), ("left", "IceLeft"), ("up", "IceUp"), ("down", "IceDown")):
        # The trigger reaches into the cell the block is hit from, and not
        # into the cells beside it, so only a slide up to it breaks it.
        size = [1.8, 0.6] if way in ("right", "left") else [0.6, 1.8]
        out[name] = {"role": "ice " + way, "name": "Ice", "components": [
            picture("pieces/ice", (0.96, 0.96), 3),
            {"type": "AnimationPlayer", "controller": "GridIce"},
            {"type": "AudioPlayer", "clip": "coin", "volume": 0.5}],
            "children": [{"name": "Block", "components": [
                {"type": "BoxCollider", "isTrigger": true_(), "size": size},
                {"type": "ParticleEffect", "color": "#90e0ef", "count": 18, "lifetime": 0.6, "speed": 3},
                {"type": "IceBerg", "direction": ["left", "right", "up", "down"].index(way), "particle": "@."}],
                "children": [{"name": "Arrow", "rotation": {"right": 0, "up": 90, "left": 180, "down": -90}[way],
                              "components": [picture("pieces/ice_arrow", (0.42, 0.42), 4)]}]}]}
    return out


def true_():
    return True


def grid_level(rows, n, en, fa):
    """A grid level's file: `n` its number in the game, `en`/`fa` its note."""
    # A blank in the map is a hole: drawn as a pit, and no floor for the grid.
    rows = [row.replace(" ", "o") for row in rows]
    used = {ch for row in rows for ch in row}
    legend = {}
    for k, v in LEGEND.items():
        if k in used:
            legend[k] = v if k in "#o" else [v, "Floor"]
    links = []
    for k, (prefab, comp, doors) in TRIGGERS.items():
        if k in used:
            legend[k] = {"place": [prefab, "Floor"], "link": comp + ".Block", "cells": comp + ".ButtonPlace"}
            to = [d for d in doors if d in used]
            links.append({"from": k, "to": to})
    rows = [row.replace(".", "f") for row in rows]
    legend["f"] = "Floor"
    doc = {"about": en, "model": "grid", "map": rows, "legend": legend}
    if links:
        doc["links"] = links
    doc["extras"] = [note(en, fa)]
    return proven(doc, "level %d" % n, CONTENT)[0]


def write_all():
    for name, rows in load_maps():
        en, fa = NOTES[name]
        doc = grid_level(rows, int(name[5:]), en, fa)
        with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


# The moving boss: it travels the row above the arena and rests over the
# middle column with its eye open; slide up into the eye four times while it
# rests (three seconds apart at least), and never while its spikes are out.
BOSS_MAP = [
    "#########",
    "#.......#",
    "#.......#",
    "#.##.##.#",
    "#c.....c#",
    "#.......#",
    "#.......#",
    "#...B...#",
    "#########",
]
BOSS_ROUTE = [((4, 8), 4.5), ((7, 8), 0), ((4, 8), 4.5), ((1, 8), 0)]
# Found by playing the fight headless, one swipe a second: wait below the eye, hit it as it rests.
BOSS_SOLUTION = ("down up down down down down down up down down down down down up down down down down down "
                 "up").split()


def label(name, tag, pos, text, size=56, color="#1d3557"):
    return pieces.label(name, tag, pos, text, size, color, width=700)


def boss_level(index):
    spikes = []
    for k in range(10):
        import math
        a = 2 * math.pi * k / 10
        c, s_ = math.cos(a), math.sin(a)
        # one spike: an ice shard pointing out of the body
        spikes.append({"name": "Spike %d" % k, "position": [round(0.78 * c, 3), round(0.78 * s_, 3)],
                       "rotation": round(math.degrees(a), 1),
                       "components": [picture("bosses/frost_spike", (0.42, 0.27), 8)]})
    boss = {"name": "Boss", "position": [1, 8, 0], "components": [
        {"type": "AnimationPlayer", "controller": "BossBody"},
        {"type": "BossBlink", "minBlink": 2, "maxBlink": 5}],
        "children": [
            {"name": "Spikes", "components": [{"type": "AnimationPlayer", "controller": "BossSpikes"}],
             "children": spikes},
            {"name": "Body", "components": [picture("bosses/frost_body", (1.45, 1.45), 9)]},
            {"name": "Brow", "position": [0, 0.42], "components": [picture("bosses/frost_brow", (0.8, 0.2), 12)]},
            {"name": "Eye", "position": [0, 0], "components": [
                picture("bosses/boss_eye", (0.64, 0.64), 10),
                {"type": "BoxCollider", "isTrigger": True, "size": [0.8, 1.7]},
                {"type": "Spike", "spike": True, "anim": "@./Lid", "Damage": "@/Boss", "redEye": "@./Red",
                 "fa": "@/Boss Canvas/Boss Won/Reward Fa", "en": "@/Boss Canvas/Boss Won/Reward",
                 "db": "@/Boss Death", "ps": "@/Boss Splash"},
                {"type": "AudioPlayer", "clip": "star"}],
             "children": [
                 {"name": "Pupil", "components": [picture("characters/pupil", (0.24, 0.28), 11)]},
                 {"name": "Red", "active": False, "components": [picture("bosses/boss_hurt", (0.36, 0.36), 12)]},
                 {"name": "Lid", "position": [0, 0.02], "components": [
                     picture("bosses/frost_lid", (0.7, 0.7), 13),
                     {"type": "AnimationPlayer", "controller": "BossEye"}]}]}]}
    route = {"name": "Boss Route", "components": [
        {"type": "BossManager", "Boss": "@/Boss", "moveSpeed": 3, "time": [t for _, t in BOSS_ROUTE],
         "eyes": ["@/Boss/Eye"], "spike": ["@/Boss/Spikes"], "eye": ["@/Boss/Eye/Lid"]}],
        "children": [{"name": "Place %d" % i, "position": [x, y, 0]} for i, ((x, y), _) in enumerate(BOSS_ROUTE)]}
    death = {"name": "Boss Death", "position": [4, 8, 0], "components": [
        # The timer goes first, so the time running out cannot lose a beaten level.
        {"type": "DeadBoss", "toBeDestroyed": ["@/Timer", "@/Boss Route", "@/Boss/Spikes", "@/Boss/Eye", "@/Boss"],
         "anim": "@/Boss Canvas/Boss Won", "PS": "@."},
        {"type": "ParticleEffect", "color": "#c77dff", "count": 40, "lifetime": 1.2, "speed": 4}]}
    splash = {"name": "Boss Splash", "active": False, "components": [
        {"type": "ParticleEffect", "color": "#e63946", "count": 24, "lifetime": 0.9, "speed": 3}]}
    panel = {"name": "Boss Canvas", "prefab": "Canvas", "children": [
        pieces.boss_won("The frost monster is beaten!", "هیولای یخی شکست خورد!", 64, "+ 100", "#457b9d", "Chapter2LevelsMenu", width=700)]}
    hint_obj = note("Hit the eye while it is open, four times.", "وقتی چشمش باز است چهار بار به آن بزن.")
    legend = {"#": "Wall", "B": ["GridBlue", "Floor"], "c": ["Coin", "Floor"], "f": "Floor"}
    doc = {"about": "The moving boss: four hits on its open eye.", "model": "grid", "frame": "levels/frame_boss.json",
           "title": {"en": "The frost monster", "fa": "هیولای یخی"}}
    doc["par"] = len(BOSS_SOLUTION)
    doc["solution"] = BOSS_SOLUTION
    doc.update({"numbers": star_numbers(len(BOSS_SOLUTION)),
                "map": [row.replace(".", "f") for row in BOSS_MAP], "legend": legend,
                "extras": [route, boss, death, splash, panel, hint_obj]})
    with open(os.path.join(HERE, "level%02d.json" % index), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    with open(os.path.join(CONTENT, "prefabs", "grid.json"), "w", encoding="utf-8") as f:
        json.dump({"prefabs": grid_prefabs()}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    write_all()
    boss_level(42)

#!/usr/bin/env python3
"""Chapter 1's level files from their maps. The chapter teaches one idea every
level or two: a single character, walls, two and three characters, coins,
spikes; then the grid, where a character slides until the floor ends (holes,
doors with a button and with a switch); then, back on the ray floor, a button
and its doors, the inverter, escalators, a walking bug and a cannon.

Plain ray levels: (about, par, map); symbols # wall, . floor, B/P/N characters,
G goal (one character), 2 and 3 goals of two- and three-character levels, c
coin, x spikes. GRID levels: (GRID, about, about in Persian, par, map), made by
chapter 2's grid_level (its symbols). PIECES levels: (PIECES, about, about in
Persian, solution, map[, the bug's round]), made by chapter 3's level (its
symbols); their par is the solution's length. `zubo --check` proves every par
(the solver's model, or a search played in the game for the pieces) and
reports the fewest swipes and a line when a number here is wrong.

The chapter ends with the jungle boss (scene 21, `boss_level`): a grid level on
levels/frame_boss1.json whose two switches beat it. It keeps its winning swipes,
found by playing it headless, one swipe a second."""
import json
import os
import runpy
import sys
import types

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from level_pieces import boss_won, label, sprite  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(os.path.dirname(HERE))


def chapter_writer(chapter):
    """Another chapter's level writer, for the pieces it brings."""
    path = os.path.join(os.path.dirname(HERE), chapter, "make_levels.py")
    return types.SimpleNamespace(**runpy.run_path(path, run_name=chapter + "_levels"))


GRID, PIECES = "grid", "pieces"
LEGEND = {"#": "Wall", "B": "Blue", "P": "Pink", "N": "Green", "G": "Goal", "2": "Goal2", "3": "Goal3", "c": "Coin",
          "x": "Spike"}

LEVELS = [
    ("A single step: swipe right.", 1, [
        "#######",
        "#B...G#",
        "#######",
    ]),
    ("Walls stop you.", 3, [
        "########",
        "#B.....#",
        "#.####.#",
        "#......#",
        "#.###G.#",
        "########",
    ]),
    ("Two friends, two goals. Every swipe moves both.", 3, [
        "#######",
        "#.P...#",
        "#22B#.#",
        "#####.#",
        "#####.#",
        "#######",
    ]),
    ("Three of a kind.", 5, [
        "########",
        "##.N3###",
        "###...##",
        "###.B3##",
        "###.3###",
        "###P####",
        "########",
        "########",
    ]),
    ("Coins along the way.", 4, [
        "########",
        "#...ccG#",
        "#.c.####",
        "##.....#",
        "#...B#.#",
        "########",
    ]),
    ("Mind the spikes.", 5, [
        "########",
        "####.xx#",
        "#..#.###",
        "#B...###",
        "#.#...##",
        "##G.####",
        "########",
    ]),
    ("A friend makes a wall.", 4, [
        "#######",
        "#..c2##",
        "#...###",
        "#..#.##",
        "#2cP..#",
        "##.B.##",
        "#######",
    ]),
    (GRID, "On this floor you slide until it ends.", "روی این زمین تا انتهای آن سر می‌خوری.", 2, [
        "#######",
        "#B....#",
        "#.....#",
        "#....G#",
        "#######",
    ]),
    (GRID, "Holes in the floor stop you too.", "چاله‌های زمین هم تو را نگه می‌دارند.", 2, [
        "########",
        "#B.. ..#",
        "#......#",
        "#..G...#",
        "########",
    ]),
    (GRID, "A button opens the door for good.", "دکمه در را برای همیشه باز می‌کند.", 3, [
        "#########",
        "#B..a...#",
        "#######.#",
        "#G..D...#",
        "#########",
    ]),
    (GRID, "A switch flips its doors every time you cross it.", "کلید هر بار که از رویش رد شوی درها را برمی‌گرداند.", 3, [
        "#########",
        "#B.s....#",
        "#######.#",
        "#G..D...#",
        "#########",
    ]),
    (PIECES, "A button opens the red doors.", "دکمه درهای قرمز را باز می کند.", ["right", "down", "left"], [
        "########",
        "#B.b..##",
        "#####..#",
        "#G.D...#",
        "########",
    ]),
    (PIECES, "The purple tile turns every swipe around.", "کاشی بنفش همه حرکت ها را برعکس می کند.", ["right", "down", "right"], [
        "########",
        "#G.....#",
        "######.#",
        "#B..i..#",
        "########",
    ]),
    (PIECES, "Backwards, the long way round.", "برعکس، از راه دور.", ["right", "up", "right", "up"], [
        "#########",
        "#B..i...#",
        "#######.#",
        "#.......#",
        "#.#######",
        "#G......#",
        "#########",
    ]),
    (PIECES, "Escalators carry you on.", "پله برقی شما را جلو می برد.", ["right", "left"], [
        "#########",
        "#G......#",
        "#####.###",
        "#B...^..#",
        "#########",
    ]),
    (PIECES, "One escalator leads to the next.", "هر پله برقی به بعدی می رسد.", ["right"], [
        "#########",
        "#G...<..#",
        "##......#",
        "#B...^..#",
        "#########",
    ]),
    (PIECES, "A bug walks its round. Do not meet it.", "یک کفشدوزک راه می رود. به آن نخورید.", ["right", "down"], [
        "#########",
        "#B......#",
        "#.#####.#",
        "#.#...#.#",
        "#w.....G#",
        "#########",
    ], [(1, 1), (5, 1)]),
    (PIECES, "Mind the cannon's line.", "مراقب مسیر توپ باشید.", ["left", "down"], [
        "#########",
        "#g##...B#",
        "#.##.####",
        "#.......#",
        "#e##G####",
        "#########",
    ]),
    (PIECES, "Escalators, backwards.", "پله برقی ها، برعکس.", ["right", "right"], [
        "#########",
        "#B.i...v#",
        "##......#",
        "##.###..#",
        "#G..<...#",
        "#########",
    ]),
    ("Everything at once.", 8, [
        "##########",
        "####.....#",
        "######.#x#",
        "####x#.###",
        "#.###.P###",
        "#c.#..2.##",
        "#.cc..#B##",
        "#.########",
        "#2#####x##",
        "##########",
    ]),
]


def write_all():
    grid, pieces = chapter_writer("chapter2"), chapter_writer("chapter3")
    for i, entry in enumerate(LEVELS):
        n = i + 1
        if entry[0] == GRID:
            _, about, about_fa, par, rows = entry
            doc = grid.grid_level(rows, n, about, about_fa, {"par": par})
        elif entry[0] == PIECES:
            doc = pieces.level(n, *entry[1:])
        else:
            doc = ray_level(n, *entry)
        write(os.path.join(HERE, "level%02d.json" % n), doc)


def ray_level(n, about, par, rows):
    used = {ch for row in rows for ch in row}
    # Every open cell has floor under it; the floor comes second so that a
    # character stays the first object of its cell.
    legend = {k: (v if k == "#" else [v, "Floor"]) for k, v in LEGEND.items() if k in used}
    rows = [row.replace(".", "f") for row in rows]
    legend["f"] = "Floor"
    # Harder levels get more time; stars reward a quick solve.
    t = 60 + 5 * (n // 4)
    return {"about": about, "model": "ray", "par": par,
            "numbers": {"time": t, "threeStars": t - 20, "twoStars": t - 40, "oneStar": 1},
            "map": rows, "legend": legend}


# The jungle boss: it sits on the K cells over the top row and its guns sweep
# that row to both sides, so stopping up there is deadly. The two switches (h)
# beat it: the first makes it angry and faster, the second ends it.
BOSS_MAP = [
    "###########",
    "#...KKK...#",
    "#.......h.#",
    "#...#..#..#",
    "##..#.#..##",
    "#..#....#.#",
    "#..h#.....#",
    "#...#B#...#",
    "###########",
]
BOSS_SOLUTION = ["up", "right", "left", "down", "right", "down", "left", "down", "right", "up"]
BOSS_REWARD = 50


def boss_controllers():
    def one(name, default, states):
        return {"name": name, "layers": [{"defaultState": default, "states": states}]}
    sky = [("ColorR", 0.66, 0.62), ("ColorG", 0.85, 0.22), ("ColorB", 0.86, 0.24)]
    return {"controllers": [
        # The sky over the arena reddens and throbs while the boss is angry.
        one("JungleCamera", "CameraIdle", [
            {"name": "CameraIdle", "length": 0, "tracks": [
                {"path": "Sky", "property": p, "keys": [[0, calm]]} for p, calm, _ in sky]},
            {"name": "CameraAnimation", "length": 1.2, "loop": True, "tracks": [
                {"path": "Sky", "property": p, "keys": [[0, angry], [0.6, (calm + 2 * angry) / 3], [1.2, angry]]}
                for p, calm, angry in sky]}]),
        one("JungleAlarm", "AlarmIdle", [
            {"name": "AlarmIdle", "length": 0, "tracks": [{"path": "", "property": "Alpha", "keys": [[0, 0]]}]},
            {"name": "AlarmAnimation", "length": 0.8, "loop": True, "tracks": [
                {"path": "", "property": "Alpha", "keys": [[0, 0.02], [0.4, 0.14], [0.8, 0.02]]}]}]),
        # The guns kick at each shot's pace; angry, the boss plays them faster.
        one("JungleGun", "GunKick", [
            {"name": "GunKick", "length": 0.78, "loop": True, "tracks": [
                {"path": "Barrel", "property": p, "keys": [[0, 1], [0.1, 1.25], [0.4, 1]]}
                for p in ("ScaleX", "ScaleY")]}]),
    ]}


def boss_level(index):
    rows = BOSS_MAP
    h = len(rows)
    switches = [(x, h - 1 - r) for r, row in enumerate(rows) for x, ch in enumerate(row) if ch == "h"]
    ks = [(x, h - 1 - r) for r, row in enumerate(rows) for x, ch in enumerate(row) if ch == "K"]
    cx = sum(x for x, _ in ks) / len(ks)
    top = ks[0][1]
    at = [cx, top + 0.65]
    rows = [r.replace("h", ".").replace("K", "#").replace(".", "f") for r in rows]
    eye = lambda n, x: {"name": n, "position": [x, 0.25], "components": [
        sprite("Circle", [0.5, 0.56], "#ffffff", 12, outlineColor="#1b4332", outlineWidth=0.04)], "children": [
        {"name": "Pupil", "position": [0, -0.04], "components": [sprite("Circle", [0.22, 0.26], "#081c15", 13)]}]}

    def gun(name, x, facing):
        # The gun's own place is its muzzle: the bullets leave from there.
        return {"name": name, "position": [x, top], "components": [{"type": "AnimationPlayer", "controller": "JungleGun"}],
                "children": [{"name": "Barrel", "position": [-0.4 * facing, 0], "components": [
                    sprite("RoundedRectangle", [0.8, 0.44], "#495057", 14, cornerRadius=0.4, outlineColor="#212529",
                           outlineWidth=0.04)], "children": [
                    {"name": "Muzzle", "position": [0.36 * facing, 0], "components": [
                        sprite("Circle", [0.2, 0.34], "#212529", 15)]}]}]}

    def switch(n, x, y):
        return {"name": "Boss Switch %d" % n, "position": [x, y], "layer": 2, "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "BossSwitches"}], "children": [
            {"name": "Up", "components": [sprite("Circle", [0.66, 0.66], "#ffd60a", 3, outlineColor="#9c6644",
                                                 outlineWidth=0.06)], "children": [
                {"name": "Mark", "components": [sprite("Polygon", [1, 1], "#9c6644", 4,
                                                       points=[[0, 0.22], [0.2, -0.14], [-0.2, -0.14]])]}]},
            {"name": "Pressed", "active": False, "components": [
                sprite("Circle", [0.66, 0.66], "#6c757d", 3, outlineColor="#343a40", outlineWidth=0.06)]}]}

    fang = lambda x: [[x - 0.1, -0.28], [x + 0.1, -0.28], [x, -0.5]]
    kids = [
        # 0-6 vanish when the boss is turned off.
        {"name": "Calm", "position": at, "components": [
            sprite("Circle", [2.3, 2.1], "#52b788", 11, outlineColor="#1b4332", outlineWidth=0.07)]},
        # The angry face lies under the calm one until the first switch sinks it;
        # the eyes are its children, so they tremble with it.
        {"name": "Angry", "position": at, "components": [
            sprite("Circle", [2.3, 2.1], "#d62828", 10, outlineColor="#6a040f", outlineWidth=0.07),
            {"type": "CameraShake", "shakeDuration": 0, "shakeMagnitude": 0.06, "dampingSpeed": 1}], "children": [
            {"name": "Brow L", "position": [-0.32, 0.62], "rotation": -20, "components": [
                sprite("RoundedRectangle", [0.5, 0.12], "#370617", 10, cornerRadius=0.5)]},
            {"name": "Brow R", "position": [0.32, 0.62], "rotation": 20, "components": [
                sprite("RoundedRectangle", [0.5, 0.12], "#370617", 10, cornerRadius=0.5)]},
            {"name": "Fang L", "components": [sprite("Polygon", [1, 1], "#ffffff", 10, points=fang(-0.25))]},
            {"name": "Fang R", "components": [sprite("Polygon", [1, 1], "#ffffff", 10, points=fang(0.25))]},
            eye("Eye L", -0.38), eye("Eye R", 0.38)]},
        gun("Gun L", cx - 1.45, -1),
        gun("Gun R", cx + 1.45, 1),
        {"name": "Leaves", "position": [at[0], at[1] + 0.95], "components": [
            sprite("Polygon", [1, 1], "#2d6a4f", 9, points=[[-0.9, 0], [-0.5, 0.55], [-0.2, 0.1], [0, 0.7],
                                                            [0.2, 0.1], [0.5, 0.55], [0.9, 0]])]},
        {"name": "Hand L", "position": [cx - 0.95, top - 0.3], "components": [
            sprite("Circle", [0.42, 0.42], "#40916c", 15, outlineColor="#1b4332", outlineWidth=0.04)]},
        {"name": "Hand R", "position": [cx + 0.95, top - 0.3], "components": [
            sprite("Circle", [0.42, 0.42], "#40916c", 15, outlineColor="#1b4332", outlineWidth=0.04)]},
        # Kept: the defeat's burst, the bullet the guns copy, the switches.
        {"name": "Burst", "position": at, "components": [
            {"type": "ParticleEffect", "color": "#ffd60a", "count": 48, "lifetime": 1.2, "speed": 4}]},
        {"name": "Bullet", "tag": "bullet", "active": False, "components": [
            sprite("Circle", [0.3, 0.3], "#ffba08", 6, outlineColor="#dc2f02", outlineWidth=0.04),
            {"type": "CircleCollider", "isTrigger": True, "radius": 0.15},
            {"type": "Body", "gravityScale": 0},
            {"type": "BulletScript", "rotateSpeed": 360, "particleGameobject": "@/Impact", "lifeTime": 1.2}]},
    ] + [switch(i + 1, x, y) for i, (x, y) in enumerate(switches)]
    manager = {"name": "Jungle Boss", "position": [0, 0], "components": [
        {"type": "AmazonBossManager", "Bullet": "@./Bullet", "gunR": "@./Gun R", "gunL": "@./Gun L",
         "alarmPanel": "@/Boss Canvas/Alarm", "popUpPanel": "@/Boss Canvas/Boss Won",
         "normalBoss": "@./Calm", "angryBoss": "@./Angry",
         "textFa": "@/Boss Canvas/Boss Won/Reward Fa", "textEn": "@/Boss Canvas/Boss Won/Reward",
         "bulletSpeed": 350, "spawnTime": 0.78, "angryBulletSpeed": 1.6, "angrySpeed": 0.5,
         "bossReward": BOSS_REWARD, "ps": "@./Burst"},
        {"type": "AudioPlayer", "clip": "star"}], "children": kids}
    reward = "+ %d" % BOSS_REWARD
    panel = {"name": "Boss Canvas", "prefab": "Canvas", "children": [
        # Under the frame's panels: a red glow while the boss is angry.
        {"name": "Alarm", "position": [540, 960], "components": [
            sprite("Rectangle", [1080, 1920], [214, 40, 40, 0], 1),
            {"type": "AnimationPlayer", "controller": "JungleAlarm"}]},
        boss_won("The jungle boss is beaten!", "غول جنگل شکست خورد!", 64, reward, "#2d6a4f", "Chapter1LevelsMenu")]}
    hint = {"name": "Hint", "prefab": "Canvas", "children": [
        {"name": "Hint", "prefab": "Label", "tag": "english", "position": [540, 1560], "components": [
            {"type": "TextLabel", "text": "Step on both switches. Never stop in the guns' row!", "fontSize": 44,
             "color": "#1d3557", "size": [980, 150]}]},
        {"name": "Hint Fa", "prefab": "Label", "tag": "persian", "position": [540, 1560], "components": [
            {"type": "TextLabel", "text": "روی هر دو کلید برو. هرگز در ردیف تفنگ‌ها نایست!", "fontSize": 44,
             "color": "#1d3557", "size": [980, 150], "rightToLeft": True}]}]}
    doc = {"about": "The jungle boss: two switches beat it; its guns sweep the top row.", "model": "grid",
           "frame": "levels/frame_boss1.json", "par": len(BOSS_SOLUTION), "solution": BOSS_SOLUTION,
           "numbers": {"time": 90, "threeStars": 70, "twoStars": 50, "oneStar": 1},
           "map": rows, "legend": {"#": "Wall", "B": ["GridBlue", "Floor"], "f": "Floor"},
           "extras": [manager, panel, hint]}
    write(os.path.join(HERE, "level%02d.json" % index), doc)
    write(os.path.join(CONTENT, "animations", "chapter1.json"), boss_controllers())


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_all()
    boss_level(21)

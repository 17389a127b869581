#!/usr/bin/env python3
"""Chapter 1's level files from their maps: the meadow and the jungle, on the
ray floor. The chapter teaches its pieces one at a time (the plan is in
content/README.md): walls, two characters, coins, spikes, three characters, a
friend as a wall, a button and its doors; then its last levels combine them.

Symbols: # wall, . floor, B/P/N characters, G goal (one character), 2 and 3
goals of two- and three-character levels, c coin, x spikes, b a button and D
the doors it opens. The writer proves every map with the game's solver
(`zubo --solve`) and stores its fewest-swipe line as the par and the hint;
the star thresholds follow from the par. `zubo --check` proves them again.

The chapter ends with the jungle boss (scene 21, `boss_level`): a grid level on
levels/frame_boss1.json whose two switches beat it. It keeps its winning swipes,
found by playing it headless, one swipe a second."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import solving  # noqa: E402
from level_pieces import boss_won, for_touch, note, picture, proven, sprite, star_numbers  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(os.path.dirname(HERE))


LEGEND = {"#": "Wall", "B": "Blue", "P": "Pink", "N": "Green", "G": "Goal", "2": "Goal2", "3": "Goal3", "c": "Coin",
          "x": "Spike", "D": "Door"}

# The first note on a touch screen, which has no arrow keys to press.
FIRST_NOTE_TOUCH = ("Swipe: Blue slides until a wall stops it. Bring Blue to the goal.",
                    "بکشید: آبی تا وقتی دیواری جلویش را بگیرد سر می\u200cخورد. آبی را به هدف برسانید.")

# (note, note in Persian, map)
LEVELS = [
    ("Swipe or press an arrow key: Blue slides until a wall stops it. Bring Blue to the goal.",
     "بکشید یا یک کلید جهت\u200cنما را بزنید: آبی تا وقتی دیواری جلویش را بگیرد سر می\u200cخورد. آبی را به هدف برسانید.", [
        "#######",
        "#B....#",
        "#.###.#",
        "#...#G#",
        "#######",
    ]),
    ("You cannot stop halfway: plan where each slide ends.",
     "وسط راه نمی\u200cشود ایستاد: از پیش ببینید هر حرکت کجا تمام می\u200cشود.", [
        "#######",
        "#..#.##",
        "#.##..#",
        "#.....#",
        "#.B#.G#",
        "#######",
    ]),
    ("Two friends move with every swipe, and each needs a goal of its own.",
     "با هر حرکت دو دوست با هم حرکت می\u200cکنند و هر کدام هدف خودش را می\u200cخواهد.", [
        "########",
        "#......#",
        "#.P..B##",
        "#..##2.#",
        "##.#.#.#",
        "#....#2#",
        "#.#...##",
        "########",
    ]),
    ("A friend right in front holds the other back, even when that friend slides away too.",
     "دوستی که درست جلوی دیگری است او را نگه می\u200cدارد، حتی اگر خودش با همان حرکت برود.", [
        "########",
        "##...#.#",
        "#...#..#",
        "#.#.B.##",
        "##.#P#.#",
        "#2.....#",
        "#2.##..#",
        "########",
    ]),
    ("Coins lie off the way: pick them up if you can, they pay for hints.",
     "سکه\u200cها کمی دور از راه\u200cاند: اگر توانستید جمعشان کنید، با آن\u200cها راهنما بخرید.", [
        "########",
        "#..##..#",
        "##.#..G#",
        "###...##",
        "###c#.##",
        "##.B...#",
        "#c...#.#",
        "########",
    ]),
    ("Coins and two friends: who takes the detour?",
     "سکه\u200cها و دو دوست: چه کسی راه دورتر را می\u200cرود؟", [
        "########",
        "#c..P..#",
        "##.#...#",
        "#...2#.#",
        "#.#..#.#",
        "#..##c##",
        "#.B...2#",
        "########",
    ]),
    ("Spikes: sliding over them ends the try. Find a way round.",
     "خارها: سر خوردن از رویشان بازی را تمام می\u200cکند. راهی از کنارشان پیدا کنید.", [
        "########",
        "###.#.##",
        "#####..#",
        "#Bx#.G.#",
        "#....#.#",
        "##....x#",
        "#..##.x#",
        "########",
    ]),
    ("Spikes and two friends: every swipe must be safe for both.",
     "خارها و دو دوست: هر حرکت باید برای هر دو بی\u200cخطر باشد.", [
        "########",
        "####.Px#",
        "#.#2.#.#",
        "#...#..#",
        "#x..#.##",
        "#.#.#..#",
        "#2.....#",
        "#B...#.#",
        "########",
    ]),
    ("Three friends, three goals, one swipe for all.",
     "سه دوست، سه هدف، یک حرکت برای همه.", [
        "########",
        "#.....##",
        "#.#N.###",
        "##.#33B#",
        "##.P...#",
        "#..#..##",
        "#...#3.#",
        "########",
    ]),
    ("Three friends: bring them together before the last slide.",
     "سه دوست: پیش از آخرین حرکت آن\u200cها را کنار هم بیاورید.", [
        "########",
        "##..3.3#",
        "#..#.#.#",
        "#.##..##",
        "#...#N.#",
        "#..#PB##",
        "#.#3...#",
        "########",
    ]),
    ("A friend who stands still is a wall: park one to stop the other.",
     "دوستی که ایستاده مثل دیوار است: یکی را نگه دارید تا دیگری پشتش بایستد.", [
        "#########",
        "##...#.##",
        "#B#...P.#",
        "#.x##..##",
        "#2....###",
        "##2.....#",
        "#..#....#",
        "#########",
    ]),
    ("Friends as walls once more, with spikes close by.",
     "باز هم دوستان به جای دیوار، با خارهایی در همان نزدیکی.", [
        "#########",
        "##22.#..#",
        "#.#....##",
        "#.....###",
        "##..#x..#",
        "##.P..#.#",
        "#..#..B.#",
        "#########",
    ]),
    ("A button opens the red doors for good: reach it first.",
     "دکمه درهای قرمز را برای همیشه باز می\u200cکند: اول به آن برسید.", [
        "########",
        "#....###",
        "#.##D###",
        "#..#G#.#",
        "#...#..#",
        "##.....#",
        "#..#.Bb#",
        "#.#....#",
        "########",
    ]),
    ("The button is out of the way: press it, then come back through the door.",
     "دکمه سر راه نیست: آن را بزنید و بعد از در برگردید.", [
        "########",
        "#..##..#",
        "#....#.#",
        "##.#.B.#",
        "#...##.#",
        "#.#..bD#",
        "#.G..#.#",
        "#..#..##",
        "########",
    ]),
    ("Two friends and two doors: one presses, both pass.",
     "دو دوست و دو در: یکی دکمه را می\u200cزند، هر دو رد می\u200cشوند.", [
        "#########",
        "##.2D..##",
        "#..#.#..#",
        "#.#D#...#",
        "#...P##.#",
        "#b...2..#",
        "#...B.#.#",
        "##.#..###",
        "#########",
    ]),
    ("Three friends, a door and spikes: all the meadow taught you.",
     "سه دوست، یک در و خارها: هر چه چمنزار یادتان داد.", [
        "#########",
        "#PD#....#",
        "#....N.##",
        "#.##..#.#",
        "#.#x###.#",
        "#...#..B#",
        "#..##...#",
        "##33.3b##",
        "#########",
    ]),
    ("Into the jungle: the long way round is the only way.",
     "به جنگل: راه دور تنها راه است.", [
        "#########",
        "#.b#.#3##",
        "#...#3.D#",
        "#.#...###",
        "#D..#N..#",
        "##.B.#3P#",
        "#..#c..##",
        "#########",
    ]),
    ("Every friend has a job here: a wall, a presser, a runner.",
     "اینجا هر دوست کاری دارد: دیوار، دکمه\u200cزن، دونده.", [
        "#########",
        "#3.#.3..#",
        "#.P...###",
        "#..B##..#",
        "#3....N##",
        "##..#x.##",
        "#.#..#..#",
        "#Db.....#",
        "#########",
    ]),
    ("One swipe too many and a friend is stuck for good. Think first.",
     "یک حرکت اضافه و دوستی برای همیشه گیر می\u200cافتد. اول فکر کنید.", [
        "#########",
        "#.N#.#.##",
        "#P...#..#",
        "#.#.....#",
        "#.#b#.#B#",
        "#D.#..#.#",
        "#D#...33#",
        "##..3#x##",
        "#########",
    ]),
    ("The jungle's last puzzle before its boss.",
     "آخرین معمای جنگل پیش از غولش.", [
        "#########",
        "#.##..###",
        "#....#..#",
        "##x.#NP.#",
        "#3#.3..D#",
        "#.#.B...#",
        "#....#..#",
        "#3.b##D.#",
        "#########",
    ]),
]


def write_all():
    seen = set()
    for i, (about, about_fa, rows) in enumerate(LEVELS):
        for text in (about, about_fa):
            if text in seen:
                raise SystemExit("level %d: the note \"%s\" is used twice" % (i + 1, text))
            seen.add(text)
        doc = ray_level(i + 1, about, about_fa, rows)
        if i + 1 == HOLDING_LEVEL:
            needs_holding(doc, "chapter 1, level %d" % HOLDING_LEVEL)
        write(os.path.join(HERE, "level%02d.json" % (i + 1)), doc)


# The level whose note teaches that a friend right in front holds a character
# back, even when that friend slides away in the same swipe.
HOLDING_LEVEL = 4


def needs_holding(doc, what):
    """Stops the writer unless every par line of the level has a swipe in
    which a friend right in front holds a character back while sliding away:
    a player who has not learnt it finds no line of par swipes."""
    alone = solving.solve(doc, what, CONTENT, without="holds")["par"]
    if 0 <= alone <= doc["par"]:
        raise SystemExit("%s: it is won in %d swipes without a friend holding another back" % (what, alone))


def ray_level(n, about, about_fa, rows):
    used = {ch for row in rows for ch in row}
    # Every open cell has floor under it; the floor comes second so that a
    # character stays the first object of its cell.
    legend = {k: (v if k == "#" else [v, "Floor"]) for k, v in LEGEND.items() if k in used}
    links = []
    if "b" in used:
        legend["b"] = {"place": ["Button", "Floor"], "link": "RayButton.Block"}
        links.append({"from": "b", "to": ["D"]})
    rows = [row.replace(".", "f") for row in rows]
    legend["f"] = "Floor"
    doc = {"about": about, "model": "ray", "map": rows, "legend": legend}
    if links:
        doc["links"] = links
    doc["extras"] = [note(about, about_fa)]
    if n == 1:
        doc["extras"] = [for_touch(doc["extras"][0], *FIRST_NOTE_TOUCH)]
    doc, got = proven(doc, "chapter 1, level %d" % n, CONTENT)
    if n == 1:
        doc["extras"].append(swipe_hand(rows, got["line"][0], got["lineCells"][0][0]))
    return doc


def swipe_hand(rows, first, stop):
    """The game's first level shows its first swipe (`first`): a hand slides
    from the character to where that swipe stops it (`stop`), until the
    player swipes."""
    h = len(rows)
    x0, y0 = next((x, h - 1 - r) for r, row in enumerate(rows) for x, ch in enumerate(row) if ch in "BPN")
    x1, y1 = stop
    return {"name": "Swipe Hand", "position": [x0, y0],
            "components": [{"type": "SwipeHand", "swipe": first, "length": abs(x1 - x0) + abs(y1 - y0),
                            "hand": "@./Hand", "trail": "@./Trail"}],
            "children": [
                {"name": "Trail", "components": [sprite("RoundedRectangle", [0.36, 0.36], [0.13, 0.62, 0.74, 0.4], 2,
                                                        cornerRadius=0.5)]},
                # The drawing's fingertip on its object's place.
                {"name": "Hand", "children": [{"name": "Drawing", "position": [0.11, -0.55],
                                               "components": [picture("icons/hand", (1, 1.2), 41)]}]}]}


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
    sky = [("Alpha", 0, 0.38)]  # a red veil over the jungle's backdrop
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
        picture("characters/eye", [0.5, 0.6], 12)], "children": [
        {"name": "Pupil", "position": [0, -0.04], "components": [picture("characters/pupil", [0.24, 0.29], 13)]}]}

    def gun(name, x, facing):
        # The gun's own place is its muzzle: the bullets leave from there.
        return {"name": name, "position": [x, top], "components": [{"type": "AnimationPlayer", "controller": "JungleGun"}],
                "children": [{"name": "Barrel", "position": [-0.4 * facing, 0], "components": [
                    picture("pieces/cannon_barrel", [0.9 * facing, 0.5], 14)], "children": [
                    {"name": "Muzzle", "position": [0.36 * facing, 0]}]}]}

    def switch(n, x, y):
        return {"name": "Boss Switch %d" % n, "position": [x, y], "layer": 2, "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "BossSwitches"}], "children": [
            {"name": "Up", "components": [picture("pieces/boss_lever", [0.8, 0.8], 3)]},
            {"name": "Pressed", "active": False, "components": [picture("pieces/boss_lever_down", [0.8, 0.8], 3)]}]}

    kids = [
        # 0-6 vanish when the boss is turned off.
        {"name": "Calm", "position": at, "components": [
            picture("bosses/jungle_calm", [2.6, 2.6], 11)]},
        # The angry face lies under the calm one until the first switch sinks it;
        # the eyes are its children, so they tremble with it.
        {"name": "Angry", "position": at, "components": [
            picture("bosses/jungle_angry", [2.6, 2.6], 10),
            {"type": "CameraShake", "shakeDuration": 0, "shakeMagnitude": 0.06, "dampingSpeed": 1}], "children": [
            {"name": "Brow L", "position": [-0.32, 0.62], "rotation": -20, "components": [
                picture("bosses/jungle_brow", [0.56, 0.16], 10)]},
            {"name": "Brow R", "position": [0.32, 0.62], "rotation": 20, "components": [
                picture("bosses/jungle_brow", [0.56, 0.16], 10)]},
            {"name": "Fang L", "position": [-0.25, -0.39], "components": [picture("bosses/fang", [0.2, 0.24], 10)]},
            {"name": "Fang R", "position": [0.25, -0.39], "components": [picture("bosses/fang", [0.2, 0.24], 10)]},
            eye("Eye L", -0.38), eye("Eye R", 0.38)]},
        gun("Gun L", cx - 1.45, -1),
        gun("Gun R", cx + 1.45, 1),
        {"name": "Leaves", "position": [at[0], at[1] + 0.95], "components": [
            picture("bosses/jungle_leaves", [2, 0.9], 9)]},
        {"name": "Hand L", "position": [cx - 0.95, top - 0.3], "components": [
            picture("bosses/jungle_hand", [0.5, 0.5], 15)]},
        {"name": "Hand R", "position": [cx + 0.95, top - 0.3], "components": [
            picture("bosses/jungle_hand", [-0.5, 0.5], 15)]},
        # Kept: the defeat's burst, the bullet the guns copy, the switches.
        {"name": "Burst", "position": at, "components": [
            {"type": "ParticleEffect", "color": "#ffd60a", "count": 48, "lifetime": 1.2, "speed": 4}]},
        {"name": "Bullet", "tag": "bullet", "active": False, "components": [
            picture("pieces/bullet", [0.36, 0.36], 6),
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
            sprite("Rectangle", [1080, 1920], [0.84, 0.16, 0.16, 0], 1),
            {"type": "AnimationPlayer", "controller": "JungleAlarm"}]},
        boss_won("The jungle boss is beaten!", "غول جنگل شکست خورد!", 64, reward, "#2d6a4f", "Chapter1LevelsMenu")]}
    hint = note("Step on both switches. Never stop in the guns' row!",
                "روی هر دو کلید برو. هرگز در ردیف تفنگ‌ها نایست!")
    doc = {"about": "The jungle boss: two switches beat it; its guns sweep the top row.", "model": "grid",
           "frame": "levels/frame_boss1.json", "title": {"en": "The jungle boss", "fa": "غول جنگل"}, "par": len(BOSS_SOLUTION), "solution": BOSS_SOLUTION,
           "numbers": star_numbers(len(BOSS_SOLUTION)),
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

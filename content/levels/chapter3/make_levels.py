#!/usr/bin/env python3
"""Chapter 3 (Halloween): its pieces (prefabs/chapter3.json, animations/chapter3.json)
and its level files from the maps below, on the ray floor: escalators, the
inverter, levers and their gates, a walking bug and a cannon, then everything
together (the plan is in content/README.md). The writer proves every map with
the game's solver (`zubo --solve`: a bug's round and a cannon's column are
deadly to touch, so no line depends on the frame a swipe lands on), stops
unless the par stays the same with them taken away, and stores its
fewest-swipe line as the par and the hint; the star thresholds follow from
the par. `zubo --check` proves each level again and plays its line.
Symbols: # wall, . floor, B/P/N characters, G goal, 2/3 goals of two and three
characters, c coin, x spikes, > < ^ v escalators, i inverter, b button and D its
doors, s lever and S its gates (O: a gate that starts open), r/l/u/d ice
broken by a move right/left/up/down, g a gun firing down, e a block that eats
bullets, w a walking bug (a row of w: its round, walked there and back), J the
lantern (a friend who needs no goal) and o a bomb it lights."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import solving  # noqa: E402
from level_pieces import note, picture, proven, with_line  # noqa: E402


def box(size, color, order, outline=None, width=0.0, radius=0.15, shape="RoundedRectangle"):
    s = {"type": "Sprite", "shape": shape, "size": list(size), "color": color, "sortingOrder": order}
    if shape == "RoundedRectangle":
        s["cornerRadius"] = radius
    if outline:
        s["outlineColor"] = outline
        s["outlineWidth"] = width
    return s


DIRS = {"left": 0, "right": 1, "up": 2, "down": 3}  # the pieces' own order


def looks(prefab):
    """An object draws one sprite: every sprite after the first becomes a child
    of its own, in front of the object's (the order of the list)."""
    comps = prefab["components"]
    sprites = [c for c in comps if c["type"] == "Sprite"]
    prefab["components"] = [c for c in comps if c["type"] != "Sprite" or c is sprites[0]] if sprites else comps
    extra = [{"name": "Look %d" % (i + 1), "components": [sp]} for i, sp in enumerate(sprites[1:])]
    prefab["children"] = prefab.get("children", []) + extra
    return prefab


TURN = {"right": 0, "up": 90, "left": 180, "down": -90}  # an arrow drawn pointing right, turned


def escalator(d):
    return {"role": "escalator " + d, "name": "Escalator", "tag": "escalator", "layer": 8, "components": [
        picture("pieces/escalator", (0.96, 0.96), 1),
        {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
        {"type": "Escalater", "direction": DIRS[d], "Delay": 0.1},
        {"type": "AnimationPlayer", "controller": "Escalator"},
        {"type": "AudioPlayer", "clip": "button", "volume": 0.4}], "children": [
            {"name": "Arrow", "rotation": TURN[d], "components": [picture("pieces/escalator_arrow", (0.7, 0.7), 2)]}]}


def ice(d):
    # The block stops movers; its wider touch area feels a mover arriving.
    return {"role": "ice " + d, "name": "Ice", "layer": 10, "components": [
        picture("pieces/ice", (0.96, 0.96), 2),
        {"type": "BoxCollider", "size": [1, 1]},
        {"type": "AnimationPlayer", "controller": "Ice"}],
        "children": [
            {"name": "Touch", "layer": 2, "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [1.3, 1.3]},
                {"type": "IcebergRay", "direction": DIRS[d], "particle": "@../Shards"},
                {"type": "AudioPlayer", "clip": "coin", "volume": 0.5}]},
            {"name": "Shards", "components": [
                {"type": "ParticleEffect", "color": "#caf0f8", "count": 16, "lifetime": 0.6, "speed": 2.5}]}]}


def lantern():
    """The pumpkin friend: slides with the group like a character, needs no
    goal, works no lever or inverter ("guys"), and its light lights bombs."""
    eye = [{"name": "Eye " + side, "position": [x, 0.14], "components": [picture("characters/eye", (0.18, 0.2), 6)],
            "children": [{"name": "Pupil", "position": [0.03, 0], "components": [
                picture("characters/pupil", (0.09, 0.1), 7)]}]} for side, x in (("L", -0.17), ("R", 0.17))]
    return {"role": "guy", "name": "Lantern", "tag": "guys", "layer": 8, "components": [
        picture("characters/lantern", (1, 1), 5),
        {"type": "BoxCollider", "size": [0.9, 0.9]},
        {"type": "RayPoweredMove", "lm": 1280, "RayLenght": 30, "speed": 35,
         "right": "@.", "left": "@.", "up": "@.", "down": "@."},
        {"type": "AnimationPlayer", "controller": "Character"},
        {"type": "AudioPlayer", "clip": "swipe", "volume": 0.6}], "children": eye + [
            {"name": "Light", "tag": "boss", "layer": 2, "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.3]}]}]}


def prefabs():
    p = {
        "Inverter": {"role": "inverter", "name": "Inverter", "layer": 2, "components": [
            picture("pieces/inverter", (0.84, 0.84), 1),
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "InverseMovement", "inverserHUD": "@/Inverted/Sign"},
            {"type": "AnimationPlayer", "controller": "Inverter"},
            {"type": "AudioPlayer", "clip": "button"}]},
        # Its two looks, up and pressed, are its first two children.
        "Button": {"role": "button", "name": "Button", "layer": 2, "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "RayButton"},
            {"type": "AudioPlayer", "clip": "button"}], "children": [
                {"name": "Up", "components": [picture("pieces/button_up", (0.66, 0.66), 2)]},
                {"name": "Pressed", "active": False, "components": [picture("pieces/button_down", (0.66, 0.66), 2)]}]},
        "Switch": {"role": "switch", "name": "Switch", "layer": 2, "components": [
            picture("pieces/switch_base", (0.7, 0.35), 2),
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "RaySwitch"},
            {"type": "AnimationPlayer", "controller": "Switch"},
            {"type": "AudioPlayer", "clip": "button"}], "children": [
                # Turned about its foot: the drawing stands on the handle's own place.
                {"name": "Handle", "children": [{"name": "Stick", "position": [0, 0.21], "components": [
                    picture("pieces/switch_handle", (0.098, 0.42), 3)]}]}]},
        "Door": {"role": "door", "name": "Door", "tag": "close", "layer": 10, "components": [
            picture("pieces/door", (0.98, 0.98), 1),
            {"type": "BoxCollider", "size": [1, 1]},
            {"type": "AnimationPlayer", "controller": "Door"}]},
        "SwitchDoor": {"role": "door", "name": "Gate", "tag": "close", "layer": 10, "components": [
            picture("pieces/gate", (0.98, 0.98), 1),
            {"type": "BoxCollider", "size": [1, 1]},
            {"type": "AnimationPlayer", "controller": "Door"}]},
        "OpenGate": {"role": "open door", "name": "Gate", "tag": "open", "layer": 0, "components": [
            picture("pieces/gate", (0.98, 0.98), 1, [1, 1, 1, 0.25]),
            {"type": "BoxCollider", "size": [1, 1]},
            {"type": "AnimationPlayer", "controller": "Door"}]},
        "Gun": {"role": "gun", "name": "Gun", "layer": 10, "components": [
            picture("pieces/gun", (0.96, 0.96), 2),
            {"type": "BoxCollider", "size": [1, 1]},
            {"type": "GunScript", "RepeatTime": 1.2, "BulletSpeed": 150, "Bullet": "@./Bullet", "SpawnPoint": "@./Muzzle"}],
            "children": [
                {"name": "Muzzle", "position": [0, -0.7]},
                {"name": "Bullet", "tag": "bullet", "active": False, "components": [
                    picture("pieces/bullet", (0.32, 0.32), 6),
                    {"type": "CircleCollider", "isTrigger": True, "radius": 0.13},
                    {"type": "Body", "gravityScale": 0},
                    {"type": "BulletScript", "rotateSpeed": 360, "particleGameobject": "@/Impact", "lifeTime": 6}]}]},
        "Eater": {"role": "wall", "name": "Empty Block", "layer": 10, "components": [
            picture("pieces/eater", (0.96, 0.96), 1),
            {"type": "BoxCollider", "size": [1, 1]}],
            "children": [{"name": "Mouth", "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 1.1]},
                {"type": "EmptyBlock"}]}]},
        "Bug": {"role": "walker", "name": "Lady Bug", "components": [
            picture("pieces/bug", (0.72, 0.72), 4),
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "LadyBugScript", "speed": 2},
            {"type": "DeathScript", "particleGameobject": "@/Impact"}]},
        "Place": {"role": "place", "name": "Place", "components": []},
        # A bomb sleeps until the lantern (its "boss") crosses it, then stays
        # lit, and deadly to the characters, for longer than any level lasts.
        "Bomb": {"role": "bomb", "name": "Bomb", "layer": 2, "components": [
            picture("pieces/bomb_lit", (0.84, 0.84), 3, shown=False),
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "BombScript", "bombTime": 100000}], "children": [
                {"name": "Asleep", "components": [picture("pieces/bomb", (0.84, 0.84), 2)]}]},
        "Lantern": lantern(),
    }
    for d in ("right", "left", "up", "down"):
        p["Escalator " + d.capitalize()] = escalator(d)
        p["Ice " + d.capitalize()] = ice(d)
    return {"prefabs": {k: looks(v) for k, v in p.items()}}


def controllers():
    def one(name, states):
        return {"name": name, "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "length": 0}] + states}]}
    return {"controllers": [
        one("Door", [
            {"name": "DoorOpen", "length": 0.2, "tracks": [{"path": "", "property": "Alpha", "keys": [[0, 1], [0.2, 0.25]]}]},
            {"name": "DoorClose", "length": 0.2, "tracks": [{"path": "", "property": "Alpha", "keys": [[0, 0.25], [0.2, 1]]}]}]),
        one("Switch", [{"name": n, "length": 0.2, "tracks": [
            {"path": "Handle", "property": "Rotation", "keys": [[0, 0], [0.2, a]]}]}
            for n, a in (("SwitchLeft", 35), ("SwitchRight", -35), ("SwitchIdle", 0))]),
        one("Inverter", [{"name": "inverserAnim", "length": 0.4, "tracks": [
            {"path": "", "property": "Rotation", "keys": [[0, 0], [0.4, 180]]}]}]),
        one("InverserHUD", [{"name": "Inverser On", "length": 0.3, "tracks": [
            {"path": "", "property": p, "keys": [[0, 0], [0.2, 1.15], [0.3, 1]]} for p in ("ScaleX", "ScaleY")]}]),
        # Hurt: he swells and shrinks back, and stays a little smaller.
        one("HalloweenBoss", [{"name": "FirstDamageBoss", "length": 0.8, "tracks": [
            {"path": "Body", "property": p, "keys": [[0, 1], [0.15, 1.25], [0.35, 0.8], [0.55, 0.95], [0.8, 0.85]]}
            for p in ("ScaleX", "ScaleY")]}]),
        one("Escalator", [{"name": "Escalator", "length": 0.3, "tracks": [
            {"path": "", "property": p, "keys": [[0, 1], [0.1, 1.12], [0.3, 1]]} for p in ("ScaleX", "ScaleY")]}]),
        one("Ice", [{"name": "Ice Ex", "length": 0.5, "tracks": [
            {"path": "", "property": "Alpha", "keys": [[0, 1], [0.5, 0]]},
            {"path": "", "property": "ScaleX", "keys": [[0, 1], [0.5, 1.3]]},
            {"path": "", "property": "ScaleY", "keys": [[0, 1], [0.5, 1.3]]}]}]),
    ]}


LEGEND = {"#": "Wall", "B": "Blue", "P": "Pink", "N": "Green", "G": "Goal", "2": "Goal2", "3": "Goal3", "c": "Coin",
          "x": "Spike", ">": "Escalator Right", "<": "Escalator Left", "^": "Escalator Up", "v": "Escalator Down",
          "i": "Inverter", "b": "Button", "D": "Door", "s": "Switch", "S": "SwitchDoor", "O": "OpenGate",
          "r": "Ice Right", "l": "Ice Left", "u": "Ice Up", "d": "Ice Down", "g": "Gun", "e": "Eater", "w": "Bug", "J": "Lantern", "o": "Bomb"}
ON_FLOOR = set("BPNJ23Gcx><^vibsSOrludwo")

# (note in English, note in Persian, map[, the line to store where the game's timing beats the model's line
# (a cannon's shots, a boss fight)[, True: the boss]])
LEVELS = [
    ("Halloween night: an escalator carries you on the way its arrow points.",
     "شب هالووین: پله‌برقی شما را در جهت پیکانش جلو می‌برد.", [
        "########",
        "#...#..#",
        "#.#....#",
        "#....###",
        "#G<#.>##",
        "#B.#..##",
        "#...#..#",
        "########",
    ]),
    ("Stop on an escalator and it sends you on, until something stops you.",
     "روی پله‌برقی بایستید تا شما را ببرد، تا چیزی جلویتان را بگیرد.", [
        "########",
        "#...#..#",
        "##.....#",
        "#..#.#.#",
        "#>##.<.#",
        "#....###",
        "#B.#G###",
        "########",
    ]),
    ("One escalator can lead to the next.",
     "یک پله‌برقی می‌تواند به بعدی برسد.", [
        "########",
        "##...#.#",
        "#....#.#",
        "###...>#",
        "#G..##.#",
        "##..<..#",
        "#....B.#",
        "########",
    ]),
    ("Cross the purple tile and every swipe is turned around for the rest of the level.",
     "از کاشی بنفش که رد شوید، تا آخر مرحله همه‌ی حرکت‌ها برعکس می‌شوند.", [
        "########",
        "##.....#",
        "##..B..#",
        "#G#i...#",
        "#...#..#",
        "####..##",
        "#.#....#",
        "#....#.#",
        "########",
    ]),
    ("Reversed: decide when to cross the purple tile.",
     "برعکس: تصمیم بگیرید کی از کاشی بنفش رد شوید.", [
        "########",
        "#......#",
        "#B..#.##",
        "#.i.G..#",
        "#..#...#",
        "##..####",
        "#..#...#",
        "#.....##",
        "########",
    ]),
    ("Escalators keep their own way, even when your swipes are reversed.",
     "پله‌برقی‌ها جهت خودشان را دارند، حتی وقتی حرکت‌ها برعکس است.", [
        "#########",
        "#....#.G#",
        "#>.#.#..#",
        "#...#..##",
        "#.#..#..#",
        "#..#..vi#",
        "###.....#",
        "#..B.#.##",
        "#########",
    ]),
    ("A lever flips its grey gates every time you slide over it.",
     "اهرم هر بار که از رویش سر بخورید دروازه‌های خاکستری را برمی‌گرداند.", [
        "########",
        "#.G#...#",
        "##S.#..#",
        "#..#..B#",
        "#.##.#.#",
        "#.#...##",
        "#...s.##",
        "#.#.#O##",
        "########",
    ]),
    ("Open gates close again at the next crossing.",
     "دروازه‌های باز با رد شدن بعدی دوباره بسته می‌شوند.", [
        "########",
        "###2.O.#",
        "##....##",
        "#2#.#..#",
        "#..#..B#",
        "##..s.##",
        "#..#.P.#",
        "#.#.S.##",
        "########",
    ]),
    ("Two friends and a lever: one keeps the way open for the other.",
     "دو دوست و یک اهرم: یکی راه را برای دیگری باز نگه می‌دارد.", [
        "#########",
        "#.#.PB#.#",
        "##.O....#",
        "#.##2#..#",
        "#.sS#..##",
        "##2...S.#",
        "#....##.#",
        "#.#.#...#",
        "#########",
    ]),
    ("A bug walks its round: keep off its way, it bites.",
     "یک حشره مسیرش را می‌رود: از سر راهش دور بمانید، نیش می‌زند.", [
        "########",
        "#.##..##",
        "#..#...#",
        "#G.....#",
        "#....#.#",
        "#..###.#",
        "##wwwB.#",
        "########",
    ]),
    ("The bug guards the short way: take the long one.",
     "حشره راه کوتاه را می‌پاید: راه بلند را بروید.", [
        "#########",
        "#2...#..#",
        "##......#",
        "#2.##...#",
        "#.#wwwP##",
        "#B.#....#",
        "##.#..#.#",
        "#########",
    ]),
    ("A cannon fires down its column: never cross its line.",
     "توپ در ستونش شلیک می‌کند: هرگز از مسیرش رد نشوید.", [
        "#####g##",
        "#...#.##",
        "#.#..#.#",
        "#..#B.##",
        "##..#..#",
        "#G...#.#",
        "###..###",
        "#####e##",
    ]),
    ("Two friends and the cannon: a swipe moves both, so keep both out of its column.",
     "دو دوست و توپ: هر حرکت هر دو را می‌برد، پس هر دو را از ستون توپ دور نگه دارید.", [
        "#g######",
        "##.#2.##",
        "##..#..#",
        "#.#.BP.#",
        "##...#.#",
        "#...#..#",
        "##.#2..#",
        "#e######",
    ]),
    ("Two friends and a bug: one waits while the other goes round.",
     "دو دوست و یک حشره: یکی صبر می‌کند تا دیگری دور بزند.", [
        "##########",
        "#..#..#.2#",
        "##...##..#",
        "#...www..#",
        "#.PB.....#",
        "#...#.##.#",
        "#.#..#2..#",
        "##########",
    ]),
    ("The pumpkin lantern slides with you and needs no goal; a bomb it crosses lights up and kills anyone else who crosses it.",
     "فانوس کدویی با شما سر می‌خورد و خانه‌ای لازم ندارد؛ بمبی که از رویش بگذرد روشن می‌شود و هر کس دیگری را که از آن رد شود می‌کشد.", [
        "########",
        "#..o.JG#",
        "#..##.o#",
        "##B.#.##",
        "#....#.#",
        "#.#....#",
        "##..#o.#",
        "########",
    ]),
    ("Bombs and the cannon: cross each bomb before the lantern does, and keep out of the cannon's column.",
     "بمب‌ها و توپ: پیش از فانوس از روی هر بمب رد شوید و از ستون توپ دور بمانید.", [
        "#####g##",
        "#.#..###",
        "#....#.#",
        "#B.#o###",
        "##..####",
        "#..G.###",
        "#.#...##",
        "#oJ.#.##",
        "##o..#.#",
        "#####e##",
    ]),
    ("Two friends, the lantern and a lever: the lantern never moves a lever, nor turns the swipes around.",
     "دو دوست، فانوس و یک اهرم: فانوس نه اهرم را تکان می‌دهد و نه حرکت‌ها را برعکس می‌کند.", [
        "#########",
        "#...Oo2s#",
        "#.P.B.###",
        "#...##o.#",
        "#...#...#",
        "#i..o...#",
        "##SJ..#.#",
        "#.2#...##",
        "#########",
    ]),
    ("The bug, the escalators and the purple tile in one night.",
     "حشره، پله‌برقی‌ها و کاشی بنفش در یک شب.", [
        "##########",
        "#www.....#",
        "##..Pi.#.#",
        "#.<#....##",
        "#.#...#.##",
        "#3..3v.B.#",
        "##3.##.N.#",
        "##########",
    ]),
    ("Everything at once: escalators, the cannon, the bug, a lever and the lantern's bombs.",
     "همه با هم: پله‌برقی‌ها، توپ، حشره، یک اهرم و بمب‌های فانوس.", [
        "#g#######",
        "#.G#i#..#",
        "##o..#.O#",
        "##S#...^#",
        "###.#.#J#",
        "##www...#",
        "#.#..<Bo#",
        "##s..#.##",
        "#e#######",
    ]),
    ("The last puzzle of the night, before the pumpkin king.",
     "آخرین معمای شب، پیش از پادشاه کدو.", [
        "#########",
        "#.oJo##.#",
        "#.#.O##.#",
        "#..#.o###",
        "#.x#2iP##",
        "#...b...#",
        "#2D....s#",
        "#.#..#SB#",
        "#########",
    ]),
    ("The pumpkin king: step on both of his switches!", "پادشاه کدو: روی هر دو کلیدش بروید!", [
        "###########",
        "#B.......h#",
        "#########.#",
        "#...###..i#",
        "#.x.#K#...#",
        "#...###...#",
        "##........#",
        "#h.x.....##",
        "###########",
    ], ["right", "down", "right", "up", "right"], True),
]


def boss(switches, at):
    """The Halloween boss over the walled middle, with its two switches as its
    children (they find it above them); beaten, it plays the ending video."""
    x, y = at
    body = {"name": "Body", "position": [x, y + 0.2], "components": [
        picture("bosses/pumpkin", (2.9, 2.9), 20)], "children": [
        {"name": "Eye L", "position": [-0.52, 0.2], "components": [picture("bosses/pumpkin_eye", (0.62, 0.5), 21)]},
        {"name": "Eye R", "position": [0.52, 0.2], "components": [
            picture("bosses/pumpkin_eye", (0.62, 0.5), 21, **{"flipX": True})]},
        {"name": "Mouth", "position": [0, -0.5], "components": [picture("bosses/pumpkin_mouth", (1.6, 0.7), 21)]}]}
    kids = [body, {"name": "Burst", "position": [x, y], "components": [
        {"type": "ParticleEffect", "color": "#ffd60a", "count": 40, "lifetime": 1, "speed": 4}]}]
    for i, (sx, sy) in enumerate(switches):
        kids.append(looks({"name": "Boss Switch %d" % (i + 1), "position": [sx, sy], "layer": 2, "components": [
            picture("pieces/boss_lever", (0.8, 0.8), 3),
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "HalloweenBossSwitches"}]}))
    manager = {"name": "Halloween Boss", "position": [0, 0], "components": [
        {"type": "HalloweenBossManager", "ps": "@./Burst", "clip": "@/Ending", "clipPanel": "@/Ending"},
        {"type": "AnimationPlayer", "controller": "HalloweenBoss"}], "children": kids}
    # The ending: the video panel is its own player, so it runs once shown.
    ending = {"name": "Ending", "prefab": "Canvas", "active": False, "components": [
        {"type": "VideoPlayer", "clip": "Zubo", "length": 5}, {"type": "LanguageScript"}], "children": [
        {"name": "Ending Title" + suffix, "tag": tag, "position": [540, 1440], "components": [dict(
            {"type": "TextLabel", "text": text, "fontSize": 110, "color": "#ffffff", "size": [960, 180],
             "sortingOrder": 1000003}, **({"rightToLeft": True} if tag == "persian" else {}))]}
        for suffix, tag, text in ((" En", "english", "Zubo"), (" Fa", "persian", "زوبو"))]}
    return [manager, ending]


def bug_round(rows):
    """A bug's round drawn in the map as a row of `w`: it walks from the
    first to the last and back; the map keeps the bug at the first."""
    h = len(rows)
    cells = [(x, h - 1 - r) for r, row in enumerate(rows) for x, ch in enumerate(row) if ch == "w"]
    if len(cells) < 2:
        return rows, None
    first = cells[0]
    rows = [row.replace("w", ".") for row in rows]
    r = h - 1 - first[1]
    rows[r] = rows[r][:first[0]] + "w" + rows[r][first[0] + 1:]
    return rows, [cells[0], cells[-1]]


def level(n, about, about_fa, rows, solution=None, has_boss=False):
    switches, king = [], None
    for r, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "h":
                switches.append((x, len(rows) - 1 - r))
            if ch == "K":
                king = (x, len(rows) - 1 - r)
    rows = [r.replace("h", ".").replace("K", "#") for r in rows]
    rows, walk = bug_round(rows)
    used = set("".join(rows))
    legend = {}
    for ch in sorted(used):
        if ch in " .":
            continue
        name = LEGEND[ch]
        legend[ch] = [name, "Floor"] if ch in ON_FLOOR else name
    legend["f"] = "Floor"
    rows = [r.replace(".", "f") for r in rows]
    links = []
    if "b" in used:
        legend["b"] = {"place": ["Button", "Floor"], "link": "RayButton.Block"}
        links.append({"from": "b", "to": ["D"]})
    if "s" in used:
        legend["s"] = {"place": ["Switch", "Floor"], "link": "RaySwitch.Block"}
        links.append({"from": "s", "to": [c for c in "SO" if c in used]})
    extras = []
    if "i" in used:
        # Shown by the inverter once the swipes are turned around.
        extras.append({"name": "Inverted", "prefab": "Canvas", "children": [
            {"name": "Sign", "position": [540, 1500], "scale": [0, 0],
             "components": [{"type": "AnimationPlayer", "controller": "InverserHUD"},
                            box((640, 90), "#e0aaff", 45, "#7b2cbf", 5, 0.5)],
             "children": [
                 {"name": "Sign En", "prefab": "Label", "tag": "english", "components": [
                     {"type": "TextLabel", "text": "Swipes are reversed!", "fontSize": 44, "color": "#3c096c",
                      "sortingOrder": 46}]},
                 {"name": "Sign Fa", "prefab": "Label", "tag": "persian", "components": [
                     {"type": "TextLabel", "text": "حرکت ها برعکس است!", "fontSize": 46, "color": "#3c096c",
                      "sortingOrder": 46, "rightToLeft": True}]}]}]})
    if walk:
        places = [{"name": "Bug Place %d" % i, "prefab": "Place", "position": [x, y]} for i, (x, y) in enumerate(walk)]
        extras += places
    doc = {"about": about, "model": "ray", "map": rows, "legend": legend}
    if links:
        doc["links"] = links
    if walk:
        doc["legend"]["w"] = {"prefab": "Bug", "components": [
            {"type": "LadyBugScript", "Places": ["@/Bug Place %d" % i for i in range(len(walk))],
             "stopTime": [0.3] * len(walk)}]}
        doc["legend"]["w"] = [doc["legend"]["w"], "Floor"]
    if has_boss:
        extras += boss(switches, king)
        doc["about"] += " The chapter ends with the Halloween boss."
        doc["title"] = {"en": "The pumpkin king", "fa": "پادشاه کدو"}
    doc["extras"] = extras + [note(about, about_fa)]
    if solution:
        return with_line(doc, solution)
    what = "level %d" % (42 + n)
    doc, got = proven(doc, what, CONTENT)
    if walk or "g" in used:
        no_lucky_crossing(doc, what)
    return doc


def no_lucky_crossing(doc, what):
    """Stops the writer unless the par stays the same with the bug's round
    and the cannon's column made safe: the game may let a player cross them
    at a lucky moment, and no such crossing may beat the par."""
    calm = solving.solve(doc, what, CONTENT, without="hazards")["par"]
    if 0 <= calm < doc["par"]:
        raise SystemExit("%s: with the bug's round and the cannon's column made safe it is won in %d swipes, "
                         "fewer than its par of %d" % (what, calm, doc["par"]))


def write(path, doc, compact=False):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=None if compact else 1)
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join(CONTENT, "prefabs", "chapter3.json"), prefabs())
    write(os.path.join(CONTENT, "animations", "chapter3.json"), controllers())
    for i, entry in enumerate(LEVELS):
        write(os.path.join(HERE, "level%02d.json" % (i + 1)), level(i + 1, *entry))

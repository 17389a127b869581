#!/usr/bin/env python3
"""Chapter 1's level files from their maps. The par of each is what
`zubo --check` proves; run it after changing a map and copy the number here.
Symbols: # wall, . floor, B/P/N characters, G goal (one character), 2 and 3 goals of
two- and three-character levels, c coin, x spikes."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEGEND = {"#": "Wall", "B": "Blue", "P": "Pink", "N": "Green", "G": "Goal", "2": "Goal2", "3": "Goal3", "c": "Coin",
          "x": "Spike"}

LEVELS = [
    ("A single step: swipe right.", 1, [
        "#######",
        "#B...G#",
        "#######",
    ]),
    ("Down, then left? Find the way.", 1, [
        "#######",
        "#B....#",
        "#...#.#",
        "#G....#",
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
    ("Round the bend.", 3, [
        "#########",
        "#B......#",
        "#######.#",
        "#G......#",
        "#########",
    ]),
    ("Stop where the walls let you.", 4, [
        "#######",
        "###G..#",
        "#####.#",
        "#.#B#.#",
        "#.#.#.#",
        "#.....#",
        "#######",
    ]),
    ("Coins along the way.", 4, [
        "########",
        "#...ccG#",
        "#.c.####",
        "##.....#",
        "#...B#.#",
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
    ("A friend makes a wall.", 4, [
        "#######",
        "#..c2##",
        "#...###",
        "#..#.##",
        "#2cP..#",
        "##.B.##",
        "#######",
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
    ("Spikes, and a coin for the brave.", 5, [
        "########",
        "#x###..#",
        "####.G##",
        "###Bc.##",
        "##x#..##",
        "########",
        "########",
    ]),
    ("Round the spikes, through the coins.", 6, [
        "########",
        "#####.B#",
        "#G.###c#",
        "##.....#",
        "###x#.c#",
        "#####..#",
        "#####.##",
        "########",
    ]),
    ("Two friends and a spike between them.", 5, [
        "########",
        "########",
        "##2#####",
        "##.BPx##",
        "#.c..###",
        "#2.#####",
        "########",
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
    ("Spikes in the corridor.", 7, [
        "#########",
        "#B..#..##",
        "#x#c#c.G#",
        "#.....###",
        "#####.###",
        "####x.###",
        "##x#....#",
        "#########",
    ]),
    ("Two ways round.", 6, [
        "#########",
        "#x###...#",
        "###x#.#.#",
        "#####.###",
        "####....#",
        "#22Pc.#c#",
        "#.#.##.B#",
        "#########",
    ]),
    ("The long way.", 8, [
        "#########",
        "####x.G##",
        "#.....###",
        "#.#x#####",
        "#..##..##",
        "##.###B.#",
        "##.###c##",
        "##.c.c.##",
        "#########",
    ]),
    ("Coins behind the spikes.", 7, [
        "#########",
        "#.#2....#",
        "#.#P###x#",
        "#..c#####",
        "##.c2c..#",
        "###..#B##",
        "#########",
        "######x##",
        "#########",
    ]),
    ("Three friends, one plan.", 7, [
        "#########",
        "##3##Bc3#",
        "#...3##.#",
        "#.##.c..#",
        "#.N###.P#",
        "#.#####.#",
        "#.#######",
        "####x####",
        "#########",
    ]),
    ("Thread the needle.", 9, [
        "##########",
        "#.#.######",
        "#.#..##xx#",
        "#.#B.##x##",
        "#.##c#####",
        "#...c#.x##",
        "#...c..###",
        "###..#.###",
        "#####G.###",
        "##########",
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
    ("The chapter's last test.", 10, [
        "###########",
        "#..###.#B.#",
        "##.###....#",
        "#..###cx#.#",
        "#....x.##c#",
        "##.#N..##.#",
        "##.#c.3##3#",
        "#.3...##x##",
        "###.....###",
        "#....#P.###",
        "###########",
    ]),
]


def write_all():
    for i, (about, par, rows) in enumerate(LEVELS):
        n = i + 1
        used = {ch for row in rows for ch in row}
        # Every open cell has floor under it; the floor comes second so that a
        # character stays the first object of its cell.
        legend = {k: (v if k == "#" else [v, "Floor"]) for k, v in LEGEND.items() if k in used}
        rows = [row.replace(".", "f") for row in rows]
        legend["f"] = "Floor"
        # Harder levels get more time; stars reward a quick solve.
        t = 60 + 5 * (n // 4)
        doc = {"about": about, "model": "ray", "par": par,
               "numbers": {"time": t, "threeStars": t - 20, "twoStars": t - 40, "oneStar": 1},
               "map": rows, "legend": legend}
        with open(os.path.join(HERE, "level%02d.json" % n), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    write_all()

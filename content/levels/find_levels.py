#!/usr/bin/env python3
"""Searches maps for a designer to pick from: a recipe names the floor, the
board's size, the characters, the pieces and the par wanted; random maps are
improved one tile at a time (a wall, a hole or a piece moved) and a change is
kept when the map gets deeper: a par nearer the range, more positions, more
dead ends, fewer random wins, a greedy player that fails. Prints the best maps
with their figures; the designer edits them into a chapter's writer.

    python3 content/levels/find_levels.py RECIPE [SEEDS]   (recipes below)"""
import math
import multiprocessing
import random
import sys

import puzzle

RAY = {"#": "wall", "B": "mover", "P": "mover", "N": "mover", "G": "goal", "2": "goal", "3": "goal", "c": "coin",
       "x": "deadly", "D": "door", "b": "button:D", "S": "door", "O": "open door", "s": "switch:SO",
       ">": "escalator:right", "<": "escalator:left", "^": "escalator:up", "v": "escalator:down", "i": "inverter",
       "w": "deadly", "g": "gun", "e": "eater", "J": "guy", "o": "bomb"}
GRID = {"#": "wall", " ": "hole", "B": "mover", "P": "mover", "N": "mover", "G": "goal", "2": "goal", "3": "goal",
        "c": "coin", "x": "deadly", "D": "door", "E": "door", "d": "open door", "e": "open door", "a": "button:Dd",
        "b": "button:Ee", "s": "switch:Dd", "t": "switch:Ee", ">": "ice:right", "<": "ice:left", "^": "ice:up",
        "v": "ice:down"}

# name: (grid?, width, height, characters, pieces, wall share, hole share, par range)
RECIPES = {
    "ray-walls": (False, 6, 6, "B", "", 0.3, 0, (4, 6)),
    "ray-two": (False, 6, 6, "BP", "", 0.3, 0, (4, 6)),
    "ray-coins": (False, 6, 6, "B", "cc", 0.3, 0, (5, 6)),
    "ray-spikes": (False, 6, 6, "B", "xxx", 0.3, 0, (6, 7)),
    "ray-spikes2": (False, 6, 7, "BP", "xx", 0.3, 0, (6, 8)),
    "ray-three": (False, 6, 6, "BPN", "", 0.25, 0, (7, 8)),
    "ray-friend": (False, 7, 6, "BP", "x", 0.3, 0, (8, 9)),
    "ray-door": (False, 6, 7, "B", "bD", 0.3, 0, (9, 10)),
    "ray-door2": (False, 7, 7, "BP", "bDD", 0.3, 0, (10, 11)),
    "ray-late": (False, 7, 7, "BP", "bDDx", 0.28, 0, (11, 14)),
    "ray-late3": (False, 7, 7, "BPN", "bDDx", 0.25, 0, (14, 18)),
    "ray-late3a": (False, 7, 7, "BPN", "bDx", 0.25, 0, (10, 13)),
    "ray-16": (False, 7, 7, "BPN", "bDDx", 0.25, 0, (16, 16)),
    "ray-late3b": (False, 7, 6, "BPN", "bDDc", 0.25, 0, (12, 15)),
    "grid-one": (True, 6, 6, "B", "", 0.12, 0.1, (4, 6)),
    "grid-holes": (True, 6, 7, "B", "", 0.1, 0.2, (5, 6)),
    "grid-holes2": (True, 6, 7, "BP", "", 0.1, 0.15, (6, 7)),
    "grid-ice": (True, 6, 7, "B", ">^", 0.12, 0.1, (6, 8)),
    "grid-ice2": (True, 7, 7, "BP", "<v", 0.12, 0.1, (7, 9)),
    "grid-switch": (True, 6, 7, "B", "sDd", 0.12, 0.1, (7, 9)),
    "grid-switch2": (True, 7, 7, "BP", "sDd", 0.12, 0.1, (8, 10)),
    "grid-button": (True, 7, 7, "BP", "sDdaE", 0.12, 0.1, (9, 11)),
    "grid-three": (True, 7, 7, "BPN", "sD^", 0.12, 0.08, (10, 12)),
    "grid-late": (True, 7, 8, "BP", "sDd<^", 0.12, 0.1, (12, 16)),
    "grid-late3": (True, 7, 8, "BPN", "sDdtE>", 0.1, 0.08, (15, 20)),
    "esc-one": (False, 6, 6, "B", "><", 0.28, 0, (3, 5)),
    "esc-two": (False, 6, 7, "BP", "^v", 0.28, 0, (5, 7)),
    "inv-one": (False, 6, 7, "B", "i", 0.3, 0, (5, 7)),
    "inv-esc": (False, 7, 7, "B", "i>v", 0.28, 0, (6, 8)),
    "lever": (False, 6, 7, "B", "sSO", 0.28, 0, (6, 8)),
    "lever2": (False, 7, 7, "BP", "sSSO", 0.26, 0, (7, 9)),
    "bug": (False, 6, 6, "B", "W", 0.24, 0, (6, 8)),
    "bug2": (False, 7, 6, "BP", "W", 0.26, 0, (7, 9)),
    "cannon": (False, 6, 6, "B", "g", 0.26, 0, (7, 9)),
    "cannon2": (False, 7, 6, "BP", "gW", 0.26, 0, (8, 9)),
    "h3-mid": (False, 7, 7, "BP", "sSOi", 0.26, 0, (10, 13)),
    "h3-late2": (False, 7, 7, "BPN", "sSObDi", 0.24, 0, (14, 18)),
    "h3-late": (False, 7, 7, "BPN", "sSOix", 0.24, 0, (19, 22)),
    "h-mid": (False, 7, 7, "BP", "sSO<i", 0.26, 0, (9, 11)),
    "h-late": (False, 7, 8, "BP", "sSO<^i", 0.24, 0, (12, 16)),
    "h-late3": (False, 8, 8, "BPN", "sSO>vx", 0.22, 0, (16, 22)),
    "bomb": (False, 6, 6, "BJ", "ooo", 0.28, 0, (8, 9)),
    # Levels the game itself must search: few positions (the last number), so the check stays quick.
    "bomb-cannon": (False, 6, 7, "BJ", "ooog", 0.26, 0, (10, 12), 600),
    "bomb-esc": (False, 6, 7, "BJ", "oo>^sSO", 0.26, 0, (11, 13), 600),
    "bug-esc-inv": (False, 7, 6, "BP", "W<vi", 0.26, 0, (12, 13), 600),
    "all": (False, 7, 7, "BJ", "oo<^sSOigW", 0.22, 0, (13, 16), 700),
    "bomb-lever": (False, 7, 7, "BPJ", "ooosSOi", 0.24, 0, (13, 14)),
    "bomb-last": (False, 7, 7, "BPJ", "ooosSObDix", 0.22, 0, (18, 22)),
}


CAP = 4000  # positions explored while searching; the chosen maps are measured in full


def kinds(grid):
    return GRID if grid else RAY


def random_map(rng, recipe):
    grid, w, h, chars, pieces, walls, holes = recipe[:7]
    cells = [["#"] * (w + 2) for _ in range(h + 2)]
    for y in range(1, h + 1):
        for x in range(1, w + 1):
            r = rng.random()
            cells[y][x] = "#" if r < walls else (" " if r < walls + holes else ".")
    free = [(x, y) for y in range(1, h + 1) for x in range(1, w + 1) if cells[y][x] == "."]
    rng.shuffle(free)
    players = len(chars.replace("J", ""))  # the lantern needs no goal
    goal = {1: "G", 2: "2", 3: "3"}[players]
    place = list(chars) + [goal] * players + [p for p in pieces if p not in " gW"]
    if len(free) < len(place):
        return None
    for c, (x, y) in zip(place, free):
        cells[y][x] = c
    for p in pieces:
        if p == "g":
            x = rng.randrange(1, w + 1)
            cells[0][x], cells[h + 1][x] = "g", "e"
        elif p == "W":
            walker(rng, cells)
    return ["".join(r) for r in cells]


def walker(rng, cells, tries=50):
    """A bug's round: three cells of floor in a row."""
    for _ in range(tries):
        y, x = rng.randrange(1, len(cells) - 1), rng.randrange(1, len(cells[0]) - 3)
        if all(cells[y][x + k] == "." for k in range(3)):
            for k in range(3):
                cells[y][x + k] = "w"
            return True
    return False


def mutate(rng, rows, recipe):
    grid = recipe[0]
    cells = [list(r) for r in rows]
    h, w = len(cells), len(cells[0])
    x, y = rng.randrange(1, w - 1), rng.randrange(1, h - 1)
    c = cells[y][x]
    if c == "w":
        for row in cells:
            for i, ch in enumerate(row):
                if ch == "w":
                    row[i] = "."
        if not walker(rng, cells):
            return rows
        return ["".join(r) for r in cells]
    if c in "#. ":
        options = "#." + (" " if grid else "")
        cells[y][x] = rng.choice([o for o in options if o != c])
    else:
        x2, y2 = rng.randrange(1, w - 1), rng.randrange(1, h - 1)
        if cells[y2][x2] in "#. ":
            cells[y2][x2], cells[y][x] = c, cells[y2][x2]
    return ["".join(r) for r in cells]


def score(rows, recipe, trials=150):
    grid, lo, hi = recipe[0], recipe[7][0], recipe[7][1]
    m = puzzle.Model(rows, kinds(grid), grid=grid)
    r = puzzle.measure(m, trials=trials, cap=CAP)
    if r["par"] is None:
        return -1e9, r
    par = r["par"]
    s = -12 * max(0, lo - par) - 6 * max(0, par - hi)
    if "o" in recipe[4]:
        # A bomb that changes nothing is no puzzle: the way must go round the ones the lantern lights.
        plain = puzzle.measure(puzzle.Model([row.replace("o", ".") for row in rows], kinds(grid)), trials=1, cap=CAP)
        s -= 8 if plain["par"] == par else 0
    s += 2 * math.log(r["positions"]) + 6 * r["dead"] - 40 * r["random"] - (4 if r["greedy"] else 0)
    s -= 0.5 * max(0, r["shortest"] - 1) ** 0.5
    if lo >= 10 and r["positions"] < 600:
        s -= 6  # a chapter's last levels: deep play, not only long lines
    if any(p in recipe[4] for p in "gW"):
        # Crossed at the right moment, a bug's round or a cannon's column may let the game win
        # sooner than the model: keep them off every shorter way.
        calm = [row.replace("w", ".").replace("g", "#") for row in rows]
        s -= 8 if puzzle.measure(puzzle.Model(calm, kinds(grid)), trials=1, cap=CAP)["par"] != par else 0
    if len(recipe) > 8 and r["positions"] > recipe[8]:
        s -= 10 + (r["positions"] - recipe[8]) / 100
    return s, r


def climb(args):
    name, seed, steps = args
    recipe = RECIPES[name]
    rng = random.Random(seed)
    rows = None
    while rows is None:
        rows = random_map(rng, recipe)
        if rows and score(rows, recipe, 50)[0] < -1e8:
            rows = None
    best, r = score(rows, recipe)
    for _ in range(steps):
        cand = mutate(rng, rows, recipe)
        s, rr = score(cand, recipe)
        if s >= best:
            rows, best, r = cand, s, rr
    return best, rows, r


if __name__ == "__main__":
    name = sys.argv[1]
    seeds = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    steps = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    with multiprocessing.Pool(6) as pool:
        # Each recipe starts from maps of its own, so two recipes never share a skeleton.
        base = sum(map(ord, name)) * 1000
        got = list(pool.imap_unordered(climb, [(name, base + s, steps) for s in range(seeds)]))
    for best, rows, r in sorted(got, key=lambda g: -g[0]):
        print("score %.1f par %s positions %d dead %.2f random %.3f greedy %s shortest %d  %s" % (
            best, r["par"], r["positions"], r["dead"], r["random"], r["greedy"], r["shortest"], " ".join(r["line"])))
        print("\n".join(rows))
        print()

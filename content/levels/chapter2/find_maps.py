#!/usr/bin/env python3
"""Searches random maps for chapter 2's levels: each recipe names the size,
the characters and the mechanics, and a par range; a map is kept when the
shortest win (the grid's rules, as `zubo --check` applies them) lies in that
range and uses every mechanic the recipe names. Writes maps.json, which
make_levels.py turns into level files. `zubo --check` has the last word."""
import json
import os
import random
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
STEP = {"right": (1, 0), "left": (-1, 0), "up": (0, 1), "down": (0, -1)}


def parse(rows):
    h = len(rows)
    L = {"floor": set(), "movers": [], "goals": [], "deadly": set(), "doors": [], "trig": [], "ice": []}
    sym = {}
    for r, row in enumerate(rows):
        y = h - 1 - r
        for x, c in enumerate(row):
            if c not in "# ":
                L["floor"].add((x, y))
            if c in "BPN":
                L["movers"].append((x, y))
            elif c in "G23":
                L["goals"].append((x, y))
            elif c == "x":
                L["deadly"].add((x, y))
            elif c in "DdEe":
                sym.setdefault(c.upper(), []).append(len(L["doors"]))
                L["doors"].append(((x, y), c.islower()))
            elif c in "asbt":
                L["trig"].append(((x, y), c in "ab", "D" if c in "as" else "E"))
            elif c in "><^v":
                L["ice"].append(((x, y), {">": "right", "<": "left", "^": "up", "v": "down"}[c]))
    L["trig"] = [(cell, once, sym.get(g, [])) for cell, once, g in L["trig"]]
    linked = {k for _, _, ds in L["trig"] for k in ds}
    L["doors"] = [(cell, op if k in linked else True) for k, (cell, op) in enumerate(L["doors"])]
    return L


def swipe(L, st, d):
    movers, doors, spent, broken = st
    dx, dy = STEP[d]
    filled = set(movers)
    filled |= {L["doors"][i][0] for i in range(len(L["doors"])) if not doors >> i & 1}
    filled |= {L["ice"][i][0] for i in range(len(L["ice"])) if not broken >> i & 1}
    key = {"right": lambda p: -p[0], "left": lambda p: p[0], "up": lambda p: -p[1], "down": lambda p: p[1]}[d]
    order = sorted(range(len(movers)), key=lambda i: key(movers[i]))
    new = list(movers)
    paths = [[] for _ in movers]
    for i in order:
        c = movers[i]
        if (c[0] + dx, c[1] + dy) in movers:
            continue
        p = c
        while True:
            n = (p[0] + dx, p[1] + dy)
            if n not in L["floor"] or n in filled:
                break
            p = n
            paths[i].append(p)
        filled.discard(c)
        filled.add(p)
        new[i] = p
    used = set()
    for i, path in enumerate(paths):
        for c in path:
            if c in L["deadly"]:
                return None, used
            for t, (cell, once, ds) in enumerate(L["trig"]):
                if cell != c or (once and spent >> t & 1):
                    continue
                if once:
                    spent |= 1 << t
                for k in ds:
                    doors ^= 1 << k
                used.add("button" if once else "switch")
        if path:
            for k, (cell, way) in enumerate(L["ice"]):
                if way == d and cell == (new[i][0] + dx, new[i][1] + dy):
                    broken |= 1 << k
                    used.add("ice")
    for i, path in enumerate(paths):
        for c in [new[i]] + path:
            for k, (cell, _) in enumerate(L["doors"]):
                if cell == c and not doors >> k & 1:
                    return None, used
    return (tuple(new), doors, spent, broken), used


def solve(rows, limit=40000):
    L = parse(rows)
    if not L["goals"]:
        return None
    doors0 = sum(1 << i for i, (_, op) in enumerate(L["doors"]) if op)
    start = (tuple(L["movers"]), doors0, 0, 0)
    norm = lambda s: (tuple(sorted(s[0])),) + s[1:]
    seen = {norm(start): None}
    q = deque([(start, [], frozenset())])
    while q:
        s, line, used = q.popleft()
        if all(g in s[0] for g in L["goals"]):
            return line, used
        for d in STEP:
            n, u = swipe(L, s, d)
            if n is None or norm(n) in seen:
                continue
            seen[norm(n)] = 1
            if len(seen) > limit:
                return None
            q.append((n, line + [d], used | u))
    return None


def random_map(rng, w, h, chars, extras, holes, walls):
    grid = [["#"] * w for _ in range(h)]
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            r = rng.random()
            grid[y][x] = "#" if r < walls else (" " if r < walls + holes else ".")
    free = [(x, y) for y in range(1, h - 1) for x in range(1, w - 1) if grid[y][x] == "."]
    rng.shuffle(free)
    goal = {1: "G", 2: "2", 3: "3"}[len(chars)]
    place = list(chars) + [goal] * len(chars) + list(extras)
    if len(free) < len(place):
        return None
    for c, (x, y) in zip(place, free):
        grid[y][x] = c
    return ["".join(r) for r in grid]


# (name, width, height, characters, extra symbols, holes, walls, par range, must use)
RECIPES = [
    ("level22", 7, 6, "B", "", 0.0, 0.25, (2, 3), []),
    ("level23", 7, 7, "B", "", 0.15, 0.15, (3, 4), []),
    ("level24", 8, 7, "B", "", 0.12, 0.2, (4, 5), []),
    ("level25", 8, 7, "B", "ccc", 0.1, 0.2, (4, 6), []),
    ("level26", 7, 7, "BP", "", 0.05, 0.2, (3, 4), []),
    ("level27", 8, 7, "BP", "cc", 0.1, 0.2, (4, 6), []),
    ("level28", 8, 7, "B", "aDc", 0.05, 0.2, (3, 5), ["button"]),
    ("level29", 8, 7, "B", "sDd", 0.05, 0.2, (4, 6), ["switch"]),
    ("level30", 8, 7, "B", ">c", 0.05, 0.2, (3, 5), ["ice"]),
    ("level31", 8, 8, "BP", "aDDc", 0.08, 0.18, (5, 7), ["button"]),
    ("level32", 8, 8, "B", "xxcc", 0.1, 0.18, (5, 7), []),
    ("level33", 8, 8, "BPN", "c", 0.05, 0.18, (4, 6), []),
    ("level34", 9, 8, "BP", "sDdcc", 0.08, 0.18, (6, 8), ["switch"]),
    ("level35", 9, 8, "B", "<^cx", 0.08, 0.18, (6, 8), ["ice"]),
    ("level36", 9, 8, "BP", "aD>cc", 0.08, 0.18, (6, 9), ["button", "ice"]),
    ("level37", 9, 9, "BPN", "sDdcc", 0.06, 0.16, (6, 9), ["switch"]),
    ("level38", 9, 9, "BP", "sDdaEccx", 0.08, 0.16, (7, 10), ["switch", "button"]),
    ("level39", 9, 9, "BPN", "aDv<ccx", 0.06, 0.16, (7, 10), ["button", "ice"]),
    ("level40", 10, 9, "BP", "sDdtEe>ccx", 0.08, 0.16, (8, 11), ["switch", "ice"]),
    ("level41", 9, 9, "BP", "sDdbE^ccx", 0.06, 0.16, (9, 12), ["switch", "button", "ice"]),
    ("level42", 10, 9, "BPN", "sDd<cccx", 0.06, 0.15, (10, 14), ["switch", "ice"]),
]


def needed(rows, must):
    """Each named mechanic is needed: without it the map cannot be won."""
    for m, symbols, instead in (("button", "ab", "."), ("switch", "st", "."), ("ice", "><^v", "#")):
        if m in must:
            plain = ["".join(instead if c in symbols else c for c in row) for row in rows]
            if solve(plain):
                return False
    return True


def find(recipe, seed):
    name, w, h, chars, extras, holes, walls, (lo, hi), must = recipe
    rng = random.Random(seed)
    best = None
    for _ in range(6000):
        rows = random_map(rng, w, h, chars, extras, holes, walls)
        if not rows:
            continue
        got = solve(rows)
        if not got:
            continue
        line, used = got
        if lo <= len(line) <= hi and all(m in used for m in must) and needed(rows, must):
            return rows, line
        if all(m in used for m in must) and len(line) <= hi + 3 and (best is None or len(line) > len(best[1])):
            best = (rows, line)
    return best


if __name__ == "__main__":
    import sys
    only = sys.argv[1:]
    path = os.path.join(HERE, "maps.json" if not only else "maps.%s.json" % "_".join(only))
    maps = json.load(open(path)) if os.path.exists(path) else {}
    for i, r in enumerate(RECIPES):
        if only and r[0] not in only:
            continue
        got = find(r, 1000 + i)
        if got:
            maps[r[0]] = got[0]
            print(r[0], len(got[1]), " ".join(got[1]))
            print("\n".join(got[0]))
        else:
            print(r[0], "nothing found")
    with open(path, "w") as f:
        json.dump(maps, f, indent=1)
        f.write("\n")

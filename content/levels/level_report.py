#!/usr/bin/env python3
"""The designers' report on the built-in levels, by the designers' model
(puzzle.py): one line per level (par, shortest lines, positions, dead ends,
greedy player, random wins within 3 x par, the nearest other map) and the
chapter figures the curve is judged by. `zubo --report` gives the game's own.

    python3 content/levels/level_report.py [--json]"""
import json
import os
import sys

import puzzle

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)

KIND_OF_PREFAB = {"Wall": "wall", "Blue": "mover", "Pink": "mover", "Green": "mover", "GridBlue": "mover",
                  "GridPink": "mover", "GridGreen": "mover", "Goal": "goal", "Goal2": "goal", "Goal3": "goal",
                  "Spike": "deadly", "Door": "door", "SwitchDoor": "door", "GridDoor": "door", "OpenGate": "open door",
                  "GridDoorOpen": "open door", "Hole": "hole", "Inverter": "inverter", "Gun": "wall", "Eater": "wall",
                  "IceRight": "ice:right", "IceLeft": "ice:left", "IceUp": "ice:up", "IceDown": "ice:down",
                  "Escalator Right": "escalator:right", "Escalator Left": "escalator:left",
                  "Escalator Up": "escalator:up", "Escalator Down": "escalator:down", "Bug": "deadly"}


def first_prefab(use):
    if isinstance(use, list):
        use = use[0]
    if isinstance(use, dict):
        return first_prefab(use.get("place", use.get("prefab")))
    return use


def model_of(doc):
    links = {l["from"]: "".join(l["to"]) for l in doc.get("links", [])}
    kinds = {}
    for sym, use in doc["legend"].items():
        name = first_prefab(use)
        if name in ("Button", "GridButton"):
            kinds[sym] = "button:" + links.get(sym, "")
        elif name in ("Switch", "GridSwitch"):
            kinds[sym] = "switch:" + links.get(sym, "")
        else:
            kinds[sym] = KIND_OF_PREFAB.get(name, "floor")
    rows = doc["map"]
    for sym, use in doc["legend"].items():
        if first_prefab(use) == "Gun":
            kinds[sym] = "gun"
        elif first_prefab(use) == "Eater":
            kinds[sym] = "eater"
    hazards = set()
    places = {e["name"]: e["position"] for e in doc.get("extras", []) if e.get("prefab") == "Place"}
    walk = [tuple(int(v) for v in p) for _, p in sorted(places.items())]
    for (x0, y0), (x1, y1) in zip(walk, walk[1:] + walk[:1]):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                hazards.add((x, y))
    return puzzle.Model(rows, kinds, grid=doc["model"] == "grid", hazards=hazards)


def levels():
    with open(os.path.join(CONTENT, "scenes.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    for index, e in enumerate(scenes):
        if "level" in e:
            with open(os.path.join(CONTENT, e["level"]), encoding="utf-8") as f:
                yield index, e["level"], json.load(f)


def spearman(xs, ys):
    def ranks(v):
        order = sorted(range(len(v)), key=lambda i: v[i])
        r = [0.0] * len(v)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and v[order[j + 1]] == v[order[i]]:
                j += 1
            for k in range(i, j + 1):
                r[order[k]] = (i + j) / 2 + 1
            i = j + 1
        return r
    rx, ry = ranks(xs), ranks(ys)
    n = len(xs)
    mx, my = sum(rx) / n, sum(ry) / n
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sx = sum((a - mx) ** 2 for a in rx) ** 0.5
    sy = sum((b - my) ** 2 for b in ry) ** 0.5
    return cov / (sx * sy) if sx and sy else 0.0


def report():
    rows = []
    maps = {}
    for index, file, doc in levels():
        boss = not any(first_prefab(u) in ("Goal", "Goal2", "Goal3") for u in doc["legend"].values())
        if boss:
            continue
        r = puzzle.measure(model_of(doc), trials=5000, cap=200000)
        r.update({"index": index, "file": file, "written": doc.get("par"), "size": "%dx%d" % (
            max(map(len, doc["map"])), len(doc["map"]))})
        rows.append(r)
        maps[index] = doc["map"]
    for r in rows:
        near = max(((puzzle.similarity(maps[r["index"]], m), i) for i, m in maps.items() if i != r["index"]))
        r["nearest"], r["similarity"] = near[1], near[0]
    return rows


def chapter_figures(rows):
    out = []
    for ch, (lo, hi) in enumerate(((1, 20), (22, 41), (43, 62)), 1):
        got = [r for r in rows if lo <= r["index"] <= hi]
        pars = [r["par"] or 0 for r in got]
        last = got[-5:]
        after5 = got[5:]
        out.append({
            "chapter": ch, "levels": len(got), "rank correlation": round(spearman(list(range(len(pars))), pars), 3),
            "par 1": sum(1 for p in pars if p == 1), "below 4 after the fourth": sum(1 for p in pars[4:] if p < 4),
            "last five par": [r["par"] for r in last], "last five positions": [r["positions"] for r in last],
            "last five random": [round(r["random"], 4) for r in last],
            "last five greedy wins": sum(1 for r in last if r["greedy"]),
            "hardest": max(((r["par"], r["positions"]) for r in got), default=None),
            "with dead ends after the fifth": "%d of %d" % (sum(1 for r in after5 if r["dead"] > 0), len(after5)),
            "most similar": max(((round(r["similarity"], 2), r["index"], r["nearest"]) for r in got), default=None)})
    return out


if __name__ == "__main__":
    rows = report()
    if "--json" in sys.argv:
        json.dump({"levels": rows, "chapters": chapter_figures(rows)}, sys.stdout, indent=1)
        print()
        sys.exit(0)
    print("scene file                          size  par short positions dead  greedy random  nearest")
    for r in rows:
        print("%5d %-30s %5s %3s %5d %9d %4.0f%% %6s %6.2f%%  %d (%.0f%%)" % (
            r["index"], r["file"], r["size"], r["par"], r["shortest"], r["positions"], 100 * r["dead"],
            "wins" if r["greedy"] else "fails", 100 * r["random"], r["nearest"], 100 * r["similarity"]))
    for c in chapter_figures(rows):
        print(json.dumps(c, ensure_ascii=False))

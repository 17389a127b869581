"""The designers' model of a level's play, shared by the chapters' writers: the
ray floor and the grid floor as the game plays them, with walls, holes,
spikes, doors with their buttons and switches, ice, escalators, the inverter,
bombs and the lantern that lights them, and hazards no line may touch (a
walker's round, a cannon's column).
It finds the fewest-swipe line a writer stores as a level's par and hint, and
the figures a designer judges a map by: reachable positions, shortest lines,
dead ends, a greedy player, random swipes. `zubo --check` has the last word.

A map is read through a symbol table {symbol: kind}; kinds: wall, floor, hole,
mover, guy (a friend who slides with the group but needs no goal and works
no lever or inverter: the lantern), goal, coin, deadly, door, open door,
button:G, switch:G (G: the door symbols the trigger flips), ice:DIR,
escalator:DIR, inverter, bomb (lit for good by the lantern crossing it, then
deadly to the others), gun (in a wall, firing down its column) and eater (a
wall that eats the bullets); a walker's round is deadly cells."""
import math
import random
from collections import deque

DIRS = ("right", "left", "up", "down")
STEP = {"right": (1, 0), "left": (-1, 0), "up": (0, 1), "down": (0, -1)}
OPPOSITE = {"right": "left", "left": "right", "up": "down", "down": "up"}


class Model:
    def __init__(self, rows, kinds, grid=False, hazards=()):
        self.grid = grid
        self.h, self.w = len(rows), max(len(r) for r in rows)
        self.wall, self.hole, self.deadly = set(), set(), set(hazards)
        self.movers, self.goals, self.guy, self.bombs = [], [], [], []
        self.doors, door_symbol, triggers, guns = [], [], [], []
        self.ice, self.escalator, self.inverter = {}, {}, set()
        for r, row in enumerate(rows):
            y = self.h - 1 - r
            for x, ch in enumerate(row.ljust(self.w)):
                c = (x, y)
                kind = kinds.get(ch, "hole" if ch == " " else "floor")
                if kind == "wall":
                    self.wall.add(c)
                elif kind == "hole":
                    self.hole.add(c)
                elif kind in ("mover", "guy"):
                    self.movers.append(c)
                    self.guy.append(kind == "guy")
                elif kind == "bomb":
                    self.bombs.append(c)
                elif kind == "goal":
                    self.goals.append(c)
                elif kind == "deadly":
                    self.deadly.add(c)
                elif kind in ("door", "open door"):
                    self.doors.append([c, kind == "open door"])
                    door_symbol.append(ch)
                elif kind.startswith(("button:", "switch:")):
                    triggers.append((c, kind.startswith("button"), kind.split(":")[1]))
                elif kind.startswith("ice:"):
                    self.ice[c] = kind[4:]
                elif kind.startswith("escalator:"):
                    self.escalator[c] = kind[10:]
                elif kind == "inverter":
                    self.inverter.add(c)
                elif kind in ("gun", "eater"):
                    self.wall.add(c)
                    if kind == "gun":
                        guns.append(c)
        # A gun fires down its column; its bullets fly through walls until
        # something eats them. A character that meets one dies, and when it
        # does depends on the frame a swipe lands on: no line may touch it.
        kind_at = {(x, self.h - 1 - r): kinds.get(ch, "floor") for r, row in enumerate(rows) for x, ch in enumerate(row)}
        for gx, gy in guns:
            for y in range(gy - 1, -1, -1):
                if kind_at.get((gx, y)) == "eater":
                    break
                self.deadly.add((gx, y))
        # A door that no trigger lists never blocks.
        self.triggers = [(c, once, [i for i, s in enumerate(door_symbol) if s in group])
                         for c, once, group in triggers]
        listed = {i for _, _, ds in self.triggers for i in ds}
        for i, d in enumerate(self.doors):
            if i not in listed:
                d[1] = True
        self.ice_cells = list(self.ice)
        self.trigger_at = {}
        for t, (c, _, _) in enumerate(self.triggers):
            self.trigger_at.setdefault(c, []).append(t)
        self.door_at = {d[0]: i for i, d in enumerate(self.doors)}
        # From every cell, the cells up to the first wall or the edge, each way.
        stops = self.wall | (self.hole if grid else set())
        self.run = {}
        for x in range(self.w):
            for y in range(self.h):
                for d, (dx, dy) in STEP.items():
                    cells, p = [], (x + dx, y + dy)
                    while 0 <= p[0] < self.w and 0 <= p[1] < self.h and p not in stops and len(cells) < 30:
                        cells.append(p)
                        p = (p[0] + dx, p[1] + dy)
                    self.run[(x, y), d] = (cells, 0 <= p[0] < self.w and 0 <= p[1] < self.h or not grid)

    def start(self):
        doors = sum(1 << i for i, (_, op) in enumerate(self.doors) if op)
        return (tuple(self.movers), doors, 0, 0, False, 0)

    def closed(self, c, doors):
        i = self.door_at.get(c)
        return i is not None and not doors >> i & 1

    def shut(self, c, doors, movers):
        """A door that blocks: on the ray floor one told to close stays open
        while a character rests on its cell."""
        return self.closed(c, doors) and (self.grid or c not in movers)

    def swipe(self, st, d):
        """The state after swiping `d`, or None when a character dies, leaves
        the field or (on the grid) glides across a door that shuts on it."""
        movers, doors, spent, broken, inv, lit = st
        paths = [[] for _ in movers]
        if self.grid:
            new = self._grid(movers, doors, broken, d, paths)
        else:
            new = self._ray(movers, doors, d, inv, paths)
            if new is None:
                return None
        new = list(new)
        way = OPPOSITE[d] if inv else d
        for path in paths:
            if any(c in self.deadly for c in path):
                return None
        # Buttons and switches act in the order the glides enter them (a cell
        # half a tile before its centre). On the grid a door crossed must stay
        # open from the glide's entering its cell to its leaving it; on the ray
        # floor a door told to close waits while a glide is on its way across
        # it or onto it, and while a character rests on it.
        entries = []
        for i, path in enumerate(paths):
            for j, c in enumerate(path, 1):
                for t in self.trigger_at.get(c, ()):
                    if self.guy[i] and not self.triggers[t][1]:
                        continue  # only the characters work a lever
                    entries.append((self._time(len(path), j - 0.5), t))
        entries.sort(key=lambda e: e[0])
        flips = {}
        for time, t in entries:
            _, once, ds = self.triggers[t]
            if once and spent >> t & 1:
                continue
            if once:
                spent |= 1 << t
            for j in ds:
                doors ^= 1 << j
                flips.setdefault(j, []).append(time)
        for i, path in enumerate(paths if self.grid else ()):
            n = len(path)
            for j, c in enumerate(path[:-1], 1):
                k = self.door_at.get(c)
                if k is None or k not in flips:
                    continue
                t_in, t_out = self._time(n, j - 0.5), self._time(n, j + 0.5)
                if sum(1 for f in flips[k] if f <= t_in) % 2 or any(t_in < f < t_out for f in flips[k]):
                    return None
        for i, path in enumerate(paths):
            if path and not self.grid and not inv and not self.guy[i]:
                if movers[i] in self.inverter or any(c in self.inverter for c in path[:-1]):
                    inv = True
            if path and self.grid:
                ahead = (new[i][0] + STEP[way][0], new[i][1] + STEP[way][1])
                if self.ice.get(ahead) == way:
                    broken |= 1 << self.ice_cells.index(ahead)
        crossed = [list(p) for p in paths]
        # Escalators carry a character that came to rest on them on, alone.
        if self.escalator and not self.grid:
            for _ in range(8):
                moved = False
                for i, c in enumerate(new):
                    e = self.escalator.get(c)
                    if not e or not paths[i]:
                        continue
                    path = self._slide_alone(new, i, doors, e)
                    if path is None:
                        return None
                    paths[i] = path
                    crossed[i] += path
                    if path:
                        new[i] = path[-1]
                        moved = True
                        for c2 in path:
                            if c2 in self.deadly:
                                return None
                            for t in self.trigger_at.get(c2, ()):
                                _, once, ds = self.triggers[t]
                                if once and spent >> t & 1 or self.guy[i] and not once:
                                    continue
                                if once:
                                    spent |= 1 << t
                                for j in ds:
                                    doors ^= 1 << j
                        if not inv and not self.guy[i] and (c in self.inverter or any(c2 in self.inverter for c2 in path[:-1])):
                            inv = True
                if not moved:
                    break
        if self.bombs:
            # The lantern lights every bomb it crosses, for good; a character
            # meeting a lit bomb dies. One lit in this very swipe counts as
            # lit: who passes first depends on the frame.
            for i, path in enumerate(crossed):
                if self.guy[i]:
                    for c in path:
                        if c in self.bombs:
                            lit |= 1 << self.bombs.index(c)
            for i, path in enumerate(crossed):
                if not self.guy[i] and any(c in self.bombs and lit >> self.bombs.index(c) & 1 for c in path):
                    return None
        return (tuple(new), doors, spent, broken, inv, lit)

    def _time(self, length, at):
        """When a glide of `length` tiles is `at` tiles on: grid glides keep
        one speed, a ray glide eases in over a time its length sets."""
        at = min(max(at, 0.0), float(length))
        return at if self.grid else length * math.acos(1.0 - at / length)

    def _blocked(self, c, doors):
        return c in self.wall or self.closed(c, doors) or not (0 <= c[0] < self.w and 0 <= c[1] < self.h)

    def _slide_alone(self, movers, i, doors, d):
        dx, dy = STEP[d]
        c = movers[i]
        first = (c[0] + dx, c[1] + dy)
        others = set(movers[:i] + movers[i + 1:])
        if self._blocked(first, doors) or first in others or first in self.escalator:
            return []
        path, p = [], c
        while True:
            n = (p[0] + dx, p[1] + dy)
            if self._blocked(n, doors) or n in others:
                return path
            p = n
            path.append(p)
            if p in self.escalator:
                return path

    def _ray(self, movers, doors, d, inv, paths):
        dx, dy = STEP[d]
        if d == "right":
            order = sorted(range(len(movers)), key=lambda i: -movers[i][0])
        elif d == "left":
            order = sorted(range(len(movers)), key=lambda i: movers[i][0])
        elif d == "up":
            order = sorted(range(len(movers)), key=lambda i: -movers[i][1])
        else:
            order = sorted(range(len(movers)), key=lambda i: movers[i][1])
        at = {c: i for i, c in enumerate(movers)}
        closed = {c for c in self.door_at if self.shut(c, doors, at)}
        esc = self.escalator
        permit = [False] * len(movers)
        for i in order:
            n = (movers[i][0] + dx, movers[i][1] + dy)
            permit[i] = not (n in self.wall or n in closed or n in at or n in esc)
        way = OPPOSITE[d] if inv else d
        new = list(movers)
        moving = list(permit) if not inv else [False] * len(movers)
        for i in order:
            c = movers[i]
            cells, walled = self.run[c, way]
            if not cells:
                continue
            first = cells[0]
            if first in closed or first in at or first in esc:
                continue
            passed, dist = 0, None
            for k, n in enumerate(cells, 1):
                if n in closed:
                    dist = k - 1 - passed
                    break
                o = at.get(n)
                if o is not None:
                    if not (moving[o] or (inv and permit[o])):
                        dist = k - 1 - passed
                        break
                    passed += 1
                if n in esc:
                    dist = k - passed
                    break
            if dist is None:
                if len(cells) >= 30 or not walled:
                    return None  # no wall within the rays' reach
                dist = len(cells) - passed
            paths[i].extend(cells[:max(0, dist)])
            if dist > 0:
                new[i] = cells[dist - 1]
            moving[i] = True
        return new

    def _grid(self, movers, doors, broken, d, paths):
        dx, dy = STEP[d]
        filled = set(movers)
        filled |= {c for i, (c, _) in enumerate(self.doors) if not doors >> i & 1}
        filled |= {c for k, c in enumerate(self.ice_cells) if not broken >> k & 1}
        key = {"right": lambda i: -movers[i][0], "left": lambda i: movers[i][0],
               "up": lambda i: -movers[i][1], "down": lambda i: movers[i][1]}[d]
        new = list(movers)
        before = set(movers)
        for i in sorted(range(len(movers)), key=key):
            c = movers[i]
            if (c[0] + dx, c[1] + dy) in before:
                continue
            p = c
            while True:
                n = (p[0] + dx, p[1] + dy)
                if n in self.wall or n in self.hole or n in filled or not (0 <= n[0] < self.w and 0 <= n[1] < self.h):
                    break
                p = n
                paths[i].append(p)
            filled.discard(c)
            filled.add(p)
            new[i] = p
        return new

    def held(self, st, d):
        """The characters a friend right in front keeps where they are in
        swiping `d` from `st`, although that friend slides away in the same
        swipe (the friend's place is judged before anyone moves)."""
        after = self.swipe(st, d)
        if after is None:
            return []
        movers, inv = st[0], st[4]
        dx, dy = STEP[OPPOSITE[d] if inv else d]
        at = {c: i for i, c in enumerate(movers)}
        out = []
        for i, c in enumerate(movers):
            o = at.get((c[0] + dx, c[1] + dy))
            if o is not None and after[0][i] == c and after[0][o] != movers[o]:
                out.append(i)
        return out

    def won(self, st):
        ms = {c for c, g in zip(st[0], self.guy) if not g}
        return all(g in ms for g in self.goals)


def key(model, st):
    """A position, the characters that are alike counted once (a lantern is
    not one of them)."""
    players = tuple(sorted(c for c, g in zip(st[0], model.guy) if not g))
    guys = tuple(c for c, g in zip(st[0], model.guy) if g)
    return (players, guys) + st[1:]


def explore(model, cap=60000):
    """Every position reachable from the start: {key: state}, the edges, and
    the keys of won positions (a win ends the level, so it has no way on)."""
    start = model.start()
    k0 = key(model, start)
    states, edges, won = {k0: start}, {}, set()
    q = deque([k0])
    while q:
        k = q.popleft()
        st = states[k]
        if model.won(st):
            won.add(k)
            edges[k] = {}
            continue
        out = {}
        for d in DIRS:
            n = model.swipe(st, d)
            if n is None:
                out[d] = None
                continue
            nk = key(model, n)
            out[d] = nk
            if nk not in states:
                if len(states) >= cap:
                    return states, edges, won, True
                states[nk] = n
                q.append(nk)
        edges[k] = out
    return states, edges, won, False


def measure(model, trials=2000, seed=7, cap=60000):
    """The figures of one map; par None when it cannot be won."""
    states, edges, won, capped = explore(model, cap)
    k0 = key(model, model.start())
    # Fewest swipes and the number of shortest lines, by layers.
    depth, count = {k0: 0}, {k0: 1}
    layer = [k0]
    par = None
    while layer and par is None:
        nxt = []
        for k in layer:
            for d, nk in edges.get(k, {}).items():
                if nk is None or nk == k:
                    continue
                if nk not in depth:
                    depth[nk] = depth[k] + 1
                    count[nk] = 0
                    nxt.append(nk)
                if depth[nk] == depth[k] + 1:
                    count[nk] += count[k]
        if any(k in won for k in nxt):
            par = depth[nxt[0]]
        layer = nxt
    shortest = sum(count[k] for k in won if depth.get(k) == par) if par is not None else 0
    # Positions from which a win can still be reached.
    back = {}
    for k, out in edges.items():
        for nk in out.values():
            if nk is not None:
                back.setdefault(nk, []).append(k)
    alive, q = set(won), deque(won)
    while q:
        k = q.popleft()
        for p in back.get(k, ()):
            if p not in alive:
                alive.add(p)
                q.append(p)
    dead = sum(1 for k in states if k not in alive)
    lost_swipes = sum(1 for k in states for nk in edges.get(k, {}).values() if nk is None)
    line = solution(model, edges, depth, won, par) if par is not None else []
    return {"par": par, "line": line, "shortest": shortest, "positions": len(states), "capped": capped,
            "dead": dead / max(1, len(states)), "deadly_swipes": lost_swipes,
            "greedy": greedy(model, par) if par else False,
            "random": random_wins(model, par, trials, seed) if par else 1.0}


def solution(model, edges, depth, won, par):
    target = sorted((k for k in won if depth.get(k) == par))[0]
    line, k = [], target
    prev = {}
    for a, out in edges.items():
        for d in DIRS:
            b = out.get(d)
            if b is not None and depth.get(a) is not None and depth.get(b) == depth[a] + 1:
                prev.setdefault(b, (a, d))
    while depth[k] > 0:
        a, d = prev[k]
        line.append(d)
        k = a
    return line[::-1]


def closeness(model, movers):
    """How far the characters are from the goals, each goal taken once."""
    goals = list(model.goals)
    total = 0
    for m in sorted(movers):
        if not goals:
            break
        g = min(goals, key=lambda g: abs(g[0] - m[0]) + abs(g[1] - m[1]))
        goals.remove(g)
        total += abs(g[0] - m[0]) + abs(g[1] - m[1])
    return total


def greedy(model, par):
    """A player who always takes the swipe that brings the characters nearest
    to free goals: does it win within par + 2?"""
    st = model.start()
    for _ in range(par + 2):
        best = None
        for d in DIRS:
            n = model.swipe(st, d)
            if n is None or n[0] == st[0]:
                continue
            score = closeness(model, [c for c, g in zip(n[0], model.guy) if not g])
            if best is None or score < best[0]:
                best = (score, n)
        if best is None:
            return False
        st = best[1]
        if model.won(st):
            return True
    return False


def random_wins(model, par, trials, seed):
    rng = random.Random(seed)
    wins = 0
    for _ in range(trials):
        st = model.start()
        for _ in range(3 * par):
            st = model.swipe(st, DIRS[rng.randrange(4)])
            if st is None:
                break
            if model.won(st):
                wins += 1
                break
    return wins / trials


def plays(model, line):
    st = model.start()
    for d in line:
        st = model.swipe(st, d)
        if st is None:
            return False
        if model.won(st):
            return True
    return model.won(st)


SYMMETRIES = [lambda x, y, w, h: (x, y), lambda x, y, w, h: (w - 1 - x, y), lambda x, y, w, h: (x, h - 1 - y),
              lambda x, y, w, h: (w - 1 - x, h - 1 - y), lambda x, y, w, h: (y, x),
              lambda x, y, w, h: (h - 1 - y, x), lambda x, y, w, h: (y, w - 1 - x),
              lambda x, y, w, h: (h - 1 - y, w - 1 - x)]


def similarity(a, b):
    """The share of open tiles (any tile not a wall in one of the two maps)
    that are equal under the best rotation, mirroring and shift of `b` over
    `a`; walls shared by both, the frame most of all, do not count."""
    def cells(rows):
        h = len(rows)
        return {(x, h - 1 - r): ch for r, row in enumerate(rows) for x, ch in enumerate(row)}, max(map(len, rows)), h
    ca, wa, ha = cells(a)
    cb, wb, hb = cells(b)
    best = 0.0
    for f in SYMMETRIES:
        t = {f(x, y, wb, hb): ch for (x, y), ch in cb.items()}
        tw = max(x for x, _ in t) + 1
        th = max(y for _, y in t) + 1
        for ox in range(-tw + 1, wa):
            for oy in range(-th + 1, ha):
                moved = {(x + ox, y + oy): ch for (x, y), ch in t.items()}
                keys = {k for k, ch in moved.items() if ch != "#"} | {k for k, ch in ca.items() if ch != "#"}
                same = sum(1 for k in keys if moved.get(k, "#") == ca.get(k, "#"))
                best = max(best, same / max(1, len(keys)))
    return best

"""A level's figures from the game's own model of the rules: `zubo --solve`
on the level as the writer is about to write it. The game is the one in
$ZUBO, else build/zubo of this source tree."""
import json
import os
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def game():
    path = os.environ.get("ZUBO") or os.path.join(ROOT, "build", "zubo")
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        raise SystemExit("no game at %s to prove the levels with: build it first (cmake -S . -B build -G Ninja && "
                         "cmake --build build), or name it in ZUBO" % path)
    return path


def solve(doc, what, content, without=None):
    """The figures of the level `doc` (`without`: "hazards" or "holds", a
    variant; content/README.md), read with the prefabs of the content folder
    `content`: {"par", "shortestLines", "line", "lineCells", "positions",
    "allPositions", "deadEnds"}. A level the game rejects or cannot win stops
    the writer, naming `what`."""
    zubo = game()
    fd, path = tempfile.mkstemp(suffix=".json", prefix="zubo-level-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False)
        args = [zubo, "--solve", path, "--json", "--content", content] + (["--without", without] if without else [])
        ran = subprocess.run(args, capture_output=True, text=True)
    finally:
        os.unlink(path)
    if ran.returncode != 0:
        why = ran.stderr.strip().replace("zubo: ", "").replace(path + ": ", "") or "exit status %d" % ran.returncode
        raise SystemExit("%s: %s" % (what, why))
    return json.loads(ran.stdout)

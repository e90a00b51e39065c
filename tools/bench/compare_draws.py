#!/usr/bin/env python3
"""Compares what the game drew (bench-trace's draws.txt) with what the floor program draws
for the same frames by the drawing rules alone (bench-floor SCENE --print).

Every line must match in order. The one allowance is the tracer line of the minigun, whose
height the game draws from rand(): the floor marks it "jitter" at its lowest place, and the
game's may lie 0 to 2 pixels below. Prints a one-line verdict and the first differences;
exit status 0 when the two are the same.

usage: compare_draws.py GAME_DRAWS FLOOR_DRAWS
"""
import sys
from collections import Counter


def operations(path):
    with open(path, encoding="latin-1") as f:
        return [line.rstrip("\n") for line in f if not line.startswith("#")]


def same(game, floor):
    if game == floor:
        return True
    if not floor.endswith(" jitter"):
        return False
    g, f = game.split(), floor.split()[:-1]
    if len(g) != 4 or len(f) != 4 or g[:3] != f[:3]:
        return False
    return 0 <= int(g[3]) - int(f[3]) <= 2


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    game, floor = operations(sys.argv[1]), operations(sys.argv[2])
    differences = []
    for i in range(max(len(game), len(floor))):
        g = game[i] if i < len(game) else "(nothing)"
        f = floor[i] if i < len(floor) else "(nothing)"
        if not same(g, f):
            differences.append((i + 1, g, f))
    kinds = Counter(line.split()[0] for line in game if not line.startswith("frame"))
    summary = ", ".join(f"{n} {k}s" for k, n in sorted(kinds.items()))
    frames = sum(1 for line in game if line.startswith("frame"))
    if not differences:
        print(f"same drawing: {frames} frames, {summary}")
        return 0
    print(f"the drawing differs in {len(differences)} of {max(len(game), len(floor))} lines")
    for line, g, f in differences[:10]:
        print(f"  line {line}: game  {g}\n  line {line}: floor {f}")
    return 1


if __name__ == "__main__":
    sys.exit(main())

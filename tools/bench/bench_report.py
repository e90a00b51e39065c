#!/usr/bin/env python3
"""The summary of a run of scripts/bench.sh, from the raw results it leaves behind.

usage: bench_report.py RESULTS_DIR
"""
import glob
import json
import os
import re
import sys

BUDGET = 5_800_000  # a 200 MHz CPU over a 29 ms frame, in cycles
TARGETS = {"play": 1.10, "heavy": 1.15}
NAMES = {"title": "title screen", "play": "ordinary play", "heavy": "heaviest frame"}


def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


def frame_counts(prefix):
    """Instructions of each counted frame, main thread, in frame order."""
    counts = []
    for path in glob.glob(prefix + ".*-01"):
        m = re.search(r"\.(\d+)-01$", path)
        text = read(path)
        if m and "Trigger: Client Request: frame\n" in text:
            counts.append((int(m.group(1)), int(re.search(r"^summary: (\d+)", text, re.M).group(1))))
    return [c for _, c in sorted(counts)]


def millions(n):
    return f"{n / 1e6:.3f} M"


def scenes(out):
    lines = ["Instructions per frame (callgrind, main thread; budget 5.8 M cycles = 200 MHz x 29 ms)",
             f"  {'scene':<16}{'frames':>7}{'game mean':>13}{'game max':>13}{'floor mean':>13}"
             f"{'ratio':>8}{'max ratio':>10}{'target':>8}{'budget':>8}"]
    verdicts = []
    for scene in ("title", "play", "heavy"):
        game = frame_counts(f"{out}/callgrind/{scene}-game")
        floor = frame_counts(f"{out}/callgrind/{scene}-floor")
        if not game or len(game) != len(floor):
            lines.append(f"  {scene}: no counts (game {len(game)} frames, floor {len(floor)})")
            continue
        ratio = sum(game) / sum(floor)
        worst = max(g / f for g, f in zip(game, floor))
        target = TARGETS.get(scene)
        lines.append(f"  {NAMES[scene]:<16}{len(game):>7}{millions(sum(game) / len(game)):>13}"
                     f"{millions(max(game)):>13}{millions(sum(floor) / len(floor)):>13}"
                     f"{ratio:>8.3f}{worst:>10.3f}{(f'{target:.2f}' if target else '-'):>8}"
                     f"{100 * sum(game) / len(game) / BUDGET:>7.0f}%")
        if target:
            verdicts.append(f"{NAMES[scene]} {ratio:.3f} {'<=' if ratio <= target else '>'} {target:.2f}")
    lines.append("  overhead over the floor: " + "; ".join(verdicts))
    for scene in ("title", "play", "heavy"):
        d = f"{out}/scenes/{scene}"
        compare = read(f"{d}/compare.txt").splitlines()[0] if os.path.exists(f"{d}/compare.txt") else "?"
        state = [l for l in read(f"{d}/game.log").splitlines() if "after" in l] if os.path.exists(f"{d}/game.log") else []
        lines.append(f"  {scene}: game against the drawing rules: {compare}")
        if state:
            lines.append("    " + state[0].replace("bench-scenes: ", ""))
    return lines


def overhead(out):
    """The game's own work in the heavy frames, by the functions it lies in."""
    path = f"{out}/profile/heavy-game-inclusive.txt"
    if not os.path.exists(path):
        return []
    text = read(path)
    frames = len(frame_counts(f"{out}/callgrind/heavy-game")) or 1
    lines = [f"Where the heavy frames go beyond drawing (callgrind inclusive, per frame, {frames} frames)"]
    for label, pattern in (("world pass", r"worldPass\(\) \["),
                           ("  of it, moving list tails down (vector erase)", r"stl_algobase.h:worldPass\(\)"),
                           ("  enemy updates", r"Enemy::update\(\) \["),
                           ("sounds started (Mix_PlayChannel)", r":playSound\(Mix_Chunk\*\) \["),
                           ("scene drawing, SDL included", r":drawScene\(\) \["),
                           ("unlock notice, SDL included", r":expDrawNotices\(unsigned int\) \[")):
        m = re.search(r"^\s*([\d,]+) \([^)]*\)\s+\S*" + pattern, text, re.M)
        if m:
            lines.append(f"  {label:<48}{int(m.group(1).replace(',', '')) / frames / 1e6:>8.3f} M")
    return lines


def best(pattern, regex):
    values = []
    for path in glob.glob(pattern):
        m = re.search(regex, read(path))
        if m:
            values.append(float(m.group(1)))
    return max(values) if values else 0.0, sorted(values)


def rates(out):
    wall, walls = best(f"{out}/fps/play-*.txt", r"wall [\d.]+ s (\d+) frames/s")
    cpu, _ = best(f"{out}/fps/play-*.txt", r"cpu [\d.]+ s (\d+) frames/s")
    floor, floors = best(f"{out}/fps/floor-*.txt", r"(\d+) frames/s")
    lines = ["Simulated frames per second, ordinary play, 20,000 frames (wall clock, best of three)",
             f"  game {wall:.0f} frames/s (runs {', '.join(f'{v:.0f}' for v in walls)}; "
             f"main thread's CPU time alone: {cpu:.0f} frames/s); target 4,000: "
             f"{'met' if wall >= 4000 else 'missed'}",
             f"  floor {floor:.0f} frames/s (runs {', '.join(f'{v:.0f}' for v in floors)})"]
    soak = read(f"{out}/fps/soak-time.txt") if os.path.exists(f"{out}/fps/soak-time.txt") else ""
    m = re.search(r"wall ([\d.]+) s", soak)
    if m:
        lines.append(f"  soak, vexmoor-sim --random-buttons 1 --frames 100000: {float(m.group(1)):.1f} s, "
                     f"{100000 / float(m.group(1)):.0f} frames/s")
    report = read(f"{out}/fps/soak.txt").strip() if os.path.exists(f"{out}/fps/soak.txt") else ""
    if report:
        lines.append("    " + report.replace("vexmoor-sim: ", ""))
    if os.path.exists(f"{out}/fps/load.txt"):
        lines.append("  machine load: " + read(f"{out}/fps/load.txt").strip())
    return lines


def written(out, start):
    """Files of the store the game wrote, by the final names of its writes."""
    path = f"{out}/startup/strace-{start}.txt"
    if not os.path.exists(path):
        return [], [], 0
    files, directories = [], []
    for line in read(path).splitlines():
        m = re.search(r'openat\([^"]*"([^"]+)", ([^,)]+)', line)
        if m and ("O_WRONLY" in m.group(2) or "O_RDWR" in m.group(2)) and "= -1" not in line:
            files.append(m.group(1))
        m = re.search(r'rename(?:at2?)?\((?:[^"]*)"([^"]+)", (?:[^"]*)"([^"]+)"', line)
        if m and "= -1" not in line:
            # The temporary file's open stands for the file it becomes.
            if m.group(1) in files:
                files.remove(m.group(1))
            files.append(m.group(2))
        m = re.search(r'mkdir\("([^"]+)"', line)
        if m and "= 0" in line:
            directories.append(m.group(1))
    store = [f[len("first/"):] for f in files if f.startswith("first/")]
    counted = [f + (f" (x{store.count(f)})" if store.count(f) > 1 else "") for f in sorted(set(store))]
    return counted, [d[len("first/"):] for d in directories if d.startswith("first/")], len(store)


def tree_changes(out, start):
    def load(name):
        entries = {}
        path = f"{out}/startup/tree-{name}-{start}.txt"
        if os.path.exists(path):
            for line in read(path).splitlines():
                parts = line.rsplit(" ", 2)
                entries[parts[0]] = tuple(parts[1:])
        return entries
    before, after = load("before"), load("after")
    new = sorted(set(after) - set(before))
    changed = sorted(f for f in after if f in before and after[f] != before[f])
    return new, changed


def startup(out):
    lines = ["Start-up: instructions to the first frame (vexmoor-sim --frames 1, main thread, "
             "dynamic linking included)"]
    for name, what in (("nostore", "no store"), ("first", "first start with a store"),
                       ("second", "second start")):
        paths = glob.glob(f"{out}/startup/{name}.*.1-01")
        if paths:
            count = int(re.search(r"^summary: (\d+)", read(paths[0]), re.M).group(1))
            lines.append(f"  {what:<26}{millions(count):>12}")
    breakdown = f"{out}/startup/first-inclusive.txt"
    if os.path.exists(breakdown):
        parts = []
        wanted = [("dynamic linking", r":_dl_start \["), ("SDL_Init", r"\?\?\?:SDL_Init \["),
                  ("pictures", r":loadPictures\(\)"), ("sounds", r":loadSounds\(\)"),
                  ("achievements", r":registerGameAchievements\(\)"),
                  ("language packs", r":selectLanguage\(int\)"), ("video mode", r":SDL_SetVideoMode \["),
                  ("mixer", r":Mix_OpenAudio \["), ("font", r":TTF_OpenFont \[")]
        text = read(breakdown)
        for label, pattern in wanted:
            m = re.search(r"^\s*([\d,]+) \([^)]*\)\s+\S*" + pattern, text, re.M)
            if m:
                parts.append(f"{label} {int(m.group(1).replace(',', '')) / 1e6:.1f} M")
        lines.append("    first start, inclusive: " + ", ".join(parts))
    for start in ("first", "second"):
        files, directories, writes = written(out, start)
        new, changed = tree_changes(out, start)
        renames = len(re.findall(r'rename(?:at2?)?\([^"]*"first/', read(f"{out}/startup/strace-{start}.txt")))
        lines.append(f"  store files written at the {start} start: {len(files)} files, {writes} writes "
                     f"({renames} through a temporary file and a rename)"
                     + (f", {len(directories)} directories made" if directories else ""))
        for f in files:
            lines.append(f"    {f}")
        syncs = len(re.findall(r"\b(?:fsync|fdatasync)\(\d+\)\s+= 0", read(f"{out}/startup/strace-{start}.txt")))
        lines.append(f"    {syncs} fsync calls (the settings file's at the shutdown among them)")
        lines.append(f"    tree: {len(new)} files new, {len(changed)} changed"
                     + (": " + " ".join(changed) if changed and len(changed) < 12 else ""))
    return lines


def peak(path):
    if not os.path.exists(path):
        return 0
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", read(path))
    return int(m.group(1)) if m else 0


def memory(out):
    session = peak(f"{out}/memory/session-time.txt")
    lines = ["Peak resident memory (/usr/bin/time -v)",
             f"  full session (start-up, a game through the alarm wave to its end, summary, "
             f"next game, shutdown): {session / 1024:.1f} MB; target 16 MB: "
             f"{'met' if session and session <= 16 * 1024 else 'missed'}"]
    dump = f"{out}/memory/session-dump.txt"
    if os.path.exists(dump) and len(read(dump).strip().splitlines()) == 2:
        wave, end = (json.loads(l) for l in read(dump).strip().splitlines())
        life = end.get("lifetimeStats", {})
        lines.append(f"    frame 2650: {len(wave['enemies'])} enemies, alarm wave {wave['alarmSpawnCount']} "
                     f"spawned; at the end {life.get('gamesWon', 0) + life.get('gamesLost', 0)} whole "
                     f"game(s) played, mode {end['gameMode']}")
    lines.append(f"  heaviest scene fixture: {peak(f'{out}/memory/heavy.txt') / 1024:.1f} MB; "
                 f"floor program: {peak(f'{out}/memory/floor.txt') / 1024:.1f} MB")
    massif = f"{out}/memory/massif.txt"
    if os.path.exists(massif):
        text = read(massif)
        which = re.search(r"Detailed snapshots: \[.*?(\d+) \(peak\)", text)
        row = which and re.search(r"^\s*" + which.group(1) + r"\s+[\d,]+\s+([\d,]+)\s.*$", text, re.M)
        if row:
            block = text[row.end():]
            block = block[:block.find("\n----") if "\n----" in block else len(block)]
            parts = [f"heap at its peak (massif, start-up and title): "
                     f"{int(row.group(1).replace(',', '')) / 1024 / 1024:.2f} MB"]
            for label, pattern in (("sounds", r"^->[\d.]+% \(([\d,]+)B\) 0x[0-9A-F]+: Mix_LoadWAV_RW"),
                                   ("pictures", r"\(([\d,]+)B\) 0x[0-9A-F]+: makeKeyedSurface")):
                m = re.search(pattern, block, re.M)
                if m:
                    parts.append(f"{label} {int(m.group(1).replace(',', '')) / 1024 / 1024:.2f} MB")
            lines.append("    " + ", ".join(parts))
    for name, what in (("heavy", "the heavy scene's"), ("floor", "the floor's")):
        path = f"{out}/memory/{name}.txt"
        m = re.search(r"resident now (\d+) KB: shared libraries (\d+) KB, heap and anonymous (\d+) KB, "
                      r"the rest \(program, stacks\) (\d+) KB", read(path) if os.path.exists(path) else "")
        if m:
            total, libs, heap, rest = (int(v) / 1024 for v in m.groups())
            lines.append(f"    {what} {total:.1f} MB at its end: {libs:.1f} MB shared libraries, "
                         f"{heap:.1f} MB heap and anonymous mappings, {rest:.1f} MB program and stacks")
    return lines


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    if os.path.exists(f"{out}/machine.txt"):
        print("Measured on: " + "; ".join(read(f"{out}/machine.txt").strip().splitlines()))
        print()
    for part in (scenes, overhead, rates, startup, memory):
        print("\n".join(part(out)))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Runs vexmoor-sim for the end-to-end tests and reads its JSON dumps."""

import json
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIM = os.environ.get("VEXMOOR_SIM", os.path.join(ROOT, "build", "vexmoor-sim"))


class SimResult:
    def __init__(self, proc, dumps, workdir):
        self.returncode = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr
        self.dumps = dumps
        self.workdir = workdir

    def at(self, frame):
        for d in self.dumps:
            if d["frame"] == frame:
                return d
        raise KeyError(frame)

    @property
    def last(self):
        return self.dumps[-1]


def game_dir():
    """A fresh working directory holding the game's media and packs (as links), so a
    test's stats.dat and vexmoor.cfg never touch the checkout."""
    work = tempfile.mkdtemp(prefix="vexmoor-e2e-")
    for name in ("media", "lang"):
        os.symlink(os.path.join(ROOT, name), os.path.join(work, name))
    return work


def run_sim(script="", args=(), workdir=None, timeout=600):
    """Runs the simulator in `workdir` (a fresh game_dir() by default) with the given
    input script text and options; returns the parsed dumps."""
    work = workdir or game_dir()
    cmd = [SIM] + list(args)
    if script:
        path = os.path.join(work, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        cmd += ["--input", path]
    proc = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=timeout)
    dumps = [json.loads(line) for line in proc.stdout.splitlines() if line.startswith("{")]
    return SimResult(proc, dumps, work)


def cleanup(result_or_dir):
    path = result_or_dir.workdir if isinstance(result_or_dir, SimResult) else result_or_dir
    shutil.rmtree(path, ignore_errors=True)

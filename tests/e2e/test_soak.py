"""A long run of random buttons: games started, paused, abandoned, won and lost,
languages cycled, the quit box opened and closed, with an achievement store. No fault,
no leak (the sanitizer build runs it too), and memory stays flat after the first game.

VEXMOOR_SOAK_FRAMES sets the length (the sanitizer run in CI uses 100,000); the long
run is documented in the README."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simlib  # noqa: E402

FRAMES = int(os.environ.get("VEXMOOR_SOAK_FRAMES", "20000"))
EXPSTORE = os.environ.get("VEXMOOR_EXPSTORE", os.path.join(simlib.ROOT, "build", "expstore"))


class Soak(unittest.TestCase):
    def test_random_buttons(self):
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        store = os.path.join(work, "store")
        made = subprocess.run([EXPSTORE, "--store", store, "create", "soak", "--name", "tester",
                               "--lang", "English"], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        r = simlib.run_sim("", ["--random-buttons", "11", "--frames", str(FRAMES), "--store", store,
                                "--dump-end"], workdir=work, timeout=3000)
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        self.assertEqual(r.last["frame"], FRAMES)
        self.assertEqual(r.last["quitRequested"], 0)
        m = re.search(r"after the first game (-?\d+) KB, at the end (\d+) KB", r.stderr)
        self.assertIsNotNone(m, r.stderr[-2000:])
        first, end = int(m.group(1)), int(m.group(2))
        self.assertGreater(first, 0, "no game was finished in the soak")
        if "ASAN_OPTIONS" not in os.environ:
            self.assertLessEqual(end - first, 1024, "memory grew by %d KB" % (end - first))
        lifetime = r.last["lifetimeStats"]
        self.assertGreater(lifetime["gamesLost"] + lifetime["gamesWon"], 0)


if __name__ == "__main__":
    unittest.main()

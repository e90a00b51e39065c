"""The programs end to end: the simulator's contract and the desktop's hand-back."""

import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simlib  # noqa: E402

GAME = os.environ.get("VEXMOOR_GAME", os.path.join(simlib.ROOT, "build", "vexmoor"))


class Simulator(unittest.TestCase):
    def test_ticks_are_29_ms_a_frame(self):
        r = simlib.run_sim("5 -\n", ["--seed", "1", "--dump-at", "1", "--dump-at", "5"])
        self.addCleanup(simlib.cleanup, r)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([d["ticks"] for d in r.dumps], [29, 145])
        self.assertEqual([d["frame"] for d in r.dumps], [1, 5])

    def test_frames_default_to_the_script_and_dump_end(self):
        r = simlib.run_sim("3 -\n2 A\n", ["--dump-end"])
        self.addCleanup(simlib.cleanup, r)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(r.dumps), 1)
        self.assertEqual(r.last["ticks"], 5 * 29)
        self.assertEqual(r.last["gameMode"], 1)  # A skipped the splash

    def test_screenshot_is_a_readable_320x240_bmp(self):
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        shot = os.path.join(work, "shot.bmp")
        r = simlib.run_sim("", ["--screenshot", "2:" + shot], workdir=work)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(shot, "rb") as f:
            header = f.read(26)
        self.assertEqual(header[:2], b"BM")
        width, height = struct.unpack("<ii", header[18:26])
        self.assertEqual((width, abs(height)), (320, 240))

    def test_malformed_scripts_name_their_line(self):
        cases = [
            ("2 A\n1 FOO\n", "line 2"),
            ("# fine\n\nx B\n", "line 3"),
            ("0 A\n", "line 1"),
            ("5\n", "line 1"),
            ("2 - A\n", "line 1"),
        ]
        for script, where in cases:
            with self.subTest(script=script):
                r = simlib.run_sim(script)
                simlib.cleanup(r)
                self.assertEqual(r.returncode, 2)
                self.assertIn(where, r.stderr)
                self.assertEqual(len(r.stderr.strip().splitlines()), 1)

    def test_bad_options(self):
        for args in (["--frames"], ["--frames", "x"], ["--seed", "-1"], ["--bogus"],
                     ["--screenshot", "3"], ["--dump-at", "0"], ["--input", "/nonexistent"]):
            with self.subTest(args=args):
                r = simlib.run_sim("", args)
                simlib.cleanup(r)
                self.assertEqual(r.returncode, 2)
                self.assertTrue(r.stderr.startswith("vexmoor-sim: "), r.stderr)

    def test_help(self):
        r = simlib.run_sim("", ["--help"])
        simlib.cleanup(r)
        self.assertEqual(r.returncode, 0)
        self.assertIn("--dump-at", r.stdout)

    def test_start_up_without_the_pad_fails_loudly(self):
        r = simlib.run_sim("", ["--no-pad", "--frames", "5", "--dump-end"])
        self.addCleanup(simlib.cleanup, r)
        self.assertNotIn(r.returncode, (0, 1))
        self.assertIn("joystick 0", r.stderr)
        self.assertEqual(r.dumps, [])  # no frame ran
        self.assertFalse(os.path.exists(os.path.join(r.workdir, "vexmoor.cfg")))

    def test_same_seed_same_run(self):
        script = "2 A\n1 -\n1 B\n60 RIGHT\n1 RIGHT X\n40 LEFT B\n"
        runs = []
        for _ in range(2):
            r = simlib.run_sim(script, ["--seed", "7", "--dump-end"])
            simlib.cleanup(r)
            self.assertEqual(r.returncode, 0, r.stderr)
            runs.append(r.last)
        self.assertEqual(runs[0], runs[1])


class DesktopHandBack(unittest.TestCase):
    """Closing the window (SIGTERM becomes SDL's quit event) shuts down normally and
    hands over to the program VEXMOOR_MENU names."""

    def run_game(self, env_extra):
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", **env_extra)
        env.pop("VEXMOOR_STORE", None)
        env["XDG_DATA_HOME"] = os.path.join(work, "no-store")
        proc = subprocess.Popen([GAME], cwd=work, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        time.sleep(1.0)
        proc.send_signal(signal.SIGTERM)
        out, err = proc.communicate(timeout=60)
        return proc.returncode, work, err

    def test_menu_program_receives_its_own_path(self):
        with tempfile.TemporaryDirectory() as d:
            menu = os.path.join(d, "menu.sh")
            seen = os.path.join(d, "seen")
            with open(menu, "w") as f:
                f.write('#!/bin/sh\necho "$0" > "%s"\npwd >> "%s"\n' % (seen, seen))
            os.chmod(menu, 0o755)
            code, work, err = self.run_game({"VEXMOOR_MENU": menu})
            self.assertEqual(code, 0, err)
            with open(seen) as f:
                argv0, cwd = f.read().split("\n")[:2]
            self.assertEqual(argv0, menu)
            self.assertEqual(os.path.realpath(cwd), os.path.realpath(d))
            self.assertTrue(os.path.exists(os.path.join(work, "vexmoor.cfg")))

    def test_missing_menu_gives_status_1_after_a_full_shutdown(self):
        code, work, err = self.run_game({"VEXMOOR_MENU": "/nonexistent/menu"})
        self.assertEqual(code, 1, err)
        self.assertTrue(os.path.exists(os.path.join(work, "vexmoor.cfg")))

    def test_no_menu_ends_with_status_0(self):
        code, work, err = self.run_game({})
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()

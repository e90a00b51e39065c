"""Recordings of sessions play back exactly, and bad recordings are refused."""

import os
import signal
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simlib  # noqa: E402

GAME = os.environ.get("VEXMOOR_GAME", os.path.join(simlib.ROOT, "build", "vexmoor"))
SCRIPT = "2 A\n1 -\n1 B\n120 RIGHT\n1 RIGHT X\n80 LEFT B\n30 START\n10 -\n5 START\n60 RIGHT B\n"


class Replay(unittest.TestCase):
    def record(self, script=SCRIPT, seed="9"):
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        rec = os.path.join(work, "session.vxr")
        r = simlib.run_sim(script, ["--seed", seed, "--record", rec, "--dump-end"], workdir=work)
        self.assertEqual(r.returncode, 0, r.stderr)
        return rec, r.last

    def replay(self, rec):
        r = simlib.run_sim("", ["--replay", rec, "--dump-end"])
        self.addCleanup(simlib.cleanup, r)
        return r

    def test_scripted_session_plays_back_to_the_same_state(self):
        rec, recorded = self.record()
        r = self.replay(rec)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("matches", r.stderr)
        self.assertEqual(r.last, recorded)

    def test_a_changed_clock_reading_is_found(self):
        rec, _ = self.record()
        with open(rec, "rb") as f:
            data = bytearray(f.read())
        # From the middle of the session on, every clock reading runs a second late.
        at = 8 + 4 + 4
        at += 2 + struct.unpack_from("<H", data, at)[0]
        sizes = {ord("T"): 4, ord("E"): 2, ord("D"): 0, ord("F"): 0, ord("C"): 12}
        tags = []
        while at < len(data):
            tags.append(at)
            at += 1 + sizes[data[at]]
        for at in tags[len(tags) // 2:]:
            if data[at] == ord("T"):
                value = struct.unpack_from("<I", data, at + 1)[0]
                struct.pack_into("<I", data, at + 1, value + 1000)
        with open(rec, "wb") as f:
            f.write(data)
        r = self.replay(rec)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("parts from the recording at frame", r.stderr)

    def test_damaged_and_foreign_recordings_are_refused(self):
        rec, _ = self.record()
        with open(rec, "rb") as f:
            data = f.read()
        cases = {
            "truncated": data[:-3],
            "other format": data[:8] + struct.pack("<I", 2) + data[12:],
            "other game version": data[:16] + struct.pack("<H", 3) + b"9.9" + data[21:],
            "not a recording": b"hello world",
            "unknown record": data + b"Z",
        }
        for name, bytes_ in cases.items():
            with self.subTest(name):
                bad = rec + ".bad"
                with open(bad, "wb") as f:
                    f.write(bytes_)
                r = self.replay(bad)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
                self.assertEqual(r.dumps, [])

    def test_desktop_recording_plays_back_in_the_simulator(self):
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        rec = os.path.join(work, "desktop.vxr")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   VEXMOOR_RECORD=rec, XDG_DATA_HOME=os.path.join(work, "no-store"))
        env.pop("VEXMOOR_STORE", None)
        env.pop("VEXMOOR_MENU", None)
        proc = subprocess.Popen([GAME], cwd=work, env=env, stderr=subprocess.PIPE)
        time.sleep(1.5)
        proc.send_signal(signal.SIGTERM)
        _, err = proc.communicate(timeout=60)
        self.assertEqual(proc.returncode, 0, err)
        r = simlib.run_sim("", ["--replay", rec], workdir=work)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("matches", r.stderr)


if __name__ == "__main__":
    unittest.main()

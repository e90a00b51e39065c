"""Achievements end to end: a store made with expstore, the game registering in it, the
login notice, a lost game unlocking achievement 1 with its notice on screen, and the
desktop game finding its store through VEXMOOR_STORE."""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simlib  # noqa: E402

EXPSTORE = os.environ.get("VEXMOOR_EXPSTORE", os.path.join(simlib.ROOT, "build", "expstore"))
GAME = os.environ.get("VEXMOOR_GAME", os.path.join(simlib.ROOT, "build", "vexmoor"))

# Skip the splash, start a game, and let the enemies have their way.
LOSE_A_GAME = "2 A\n1 -\n1 B\n"
FRAME_MS = 29
BOX = (101, 143, 101)


def read_int32s(path):
    with open(path, "rb") as f:
        data = f.read()
    return list(struct.unpack("<%di" % (len(data) // 4), data[: len(data) // 4 * 4]))


def bmp_pixel(path, x, y):
    """The colour of one pixel of an uncompressed 16-, 24- or 32-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    compression, = struct.unpack_from("<I", data, 30)
    row_bytes = (width * bits // 8 + 3) & ~3
    row = height - 1 - y if height > 0 else y
    at = offset + row * row_bytes + x * bits // 8
    if bits == 16:
        value, = struct.unpack_from("<H", data, at)
        if compression == 3:  # bit fields: 5-6-5
            r, g, b = (value >> 11) & 31, (value >> 5) & 63, value & 31
            return (r * 255 // 31, g * 255 // 63, b * 255 // 31)
        r, g, b = (value >> 10) & 31, (value >> 5) & 31, value & 31
        return (r * 255 // 31, g * 255 // 31, b * 255 // 31)
    b, g, r = data[at], data[at + 1], data[at + 2]
    return (r, g, b)


def near(colour, expected, slack=8):
    return all(abs(a - b) <= slack for a, b in zip(colour, expected))


class Achievements(unittest.TestCase):
    def make_store(self, *extra):
        store = tempfile.mkdtemp(prefix="vexmoor-store-")
        self.addCleanup(shutil.rmtree, store, True)
        r = subprocess.run([EXPSTORE, "--store", store, "create", "p1", "--name", "ace"] + list(extra),
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        return store

    def game_directory(self, store):
        return os.path.join(store, "p1", "orlenk_vexmoor")

    def run_sim(self, store, script, args):
        r = simlib.run_sim(script, ["--store", store] + args)
        self.addCleanup(simlib.cleanup, r)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def test_login_notice_and_a_lost_game_unlocking_achievement_1(self):
        store = self.make_store("--lang", "English")
        dumps = ["--dump-at", "1"]
        for frame in range(50, 1501, 25):
            dumps += ["--dump-at", str(frame)]
        r = self.run_sim(store, LOSE_A_GAME, dumps + ["--frames", "1500"])

        first = r.at(1)
        self.assertEqual(first["achievementsActive"], 1)
        self.assertTrue("overlayQueue" in first, "the dump carries the overlay's queue")
        login = first["overlayQueue"][0]
        self.assertEqual(login["title"], "Login... ace")
        self.assertEqual((login["id"], login["points"], login["line1"]), (0, 0, ""))
        # Its timeline starts with the first frame.
        self.assertEqual(login["startTicks"], first["ticks"])

        # The first dump back on the title after the lost game holds the unlock's notice.
        back = [d for d in r.dumps if d["frame"] > 1 and d["gameMode"] == 1 and d["endState"] == 2]
        self.assertTrue(back, "the game was lost and the title came back within 1500 frames")
        after = back[0]
        self.assertEqual(after["lifetimeStats"]["gamesLost"], 1)
        notices = [n for n in after["overlayQueue"] if n["id"] == 1]
        self.assertEqual(len(notices), 1, after["overlayQueue"])
        notice = notices[0]
        self.assertEqual(notice["points"], 10)
        self.assertTrue(notice["title"])

        game = self.game_directory(store)
        records = read_int32s(os.path.join(game, "exp.dat"))
        self.assertEqual(records[0:4], [1, 10, 1, 1])
        self.assertEqual(sum(records[3::4]), 1, "only achievement 1 is unlocked")
        self.assertEqual(read_int32s(os.path.join(game, "exp.summary")), [1, 21, 10, 1000, 1])
        self.assertEqual(os.path.getsize(os.path.join(game, "saves", "stats.dat")), 164)
        self.assertFalse(os.path.exists(os.path.join(r.workdir, "stats.dat")))

        # The same run again, photographed a second into the notice: the box is open at
        # its final place with the title in yellow.
        frame = after["frame"] + (notice["startTicks"] + 1000 - after["ticks"]) // FRAME_MS
        shot = os.path.join(tempfile.mkdtemp(prefix="vexmoor-shot-"), "notice.bmp")
        self.addCleanup(shutil.rmtree, os.path.dirname(shot), True)
        store2 = self.make_store("--lang", "English")
        self.run_sim(store2, LOSE_A_GAME, ["--screenshot", "%d:%s" % (frame, shot), "--frames", str(frame)])
        for x, y in ((200, 215), (280, 230), (290, 212)):
            self.assertTrue(near(bmp_pixel(shot, x, y), BOX), (x, y, bmp_pixel(shot, x, y)))
        yellow = sum(1 for x in range(50, 160) for y in range(208, 220)
                     if near(bmp_pixel(shot, x, y), (255, 255, 0), 16))
        self.assertGreater(yellow, 10, "the title is drawn")

        # expstore reads what the game wrote.
        show = subprocess.run([EXPSTORE, "--store", store, "show", "orlenk_vexmoor"],
                              capture_output=True, text=True)
        self.assertEqual(show.returncode, 0, show.stderr)
        self.assertRegex(show.stdout, r"\n  1     10 yes ")
        self.assertRegex(show.stdout, r"\n  2     20 no ")

    def test_without_a_store_nothing_is_registered(self):
        r = simlib.run_sim("2 A\n", ["--dump-at", "1"])
        self.addCleanup(simlib.cleanup, r)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.at(1)["achievementsActive"], 0)
        self.assertEqual(r.at(1).get("overlayQueue", []), [])

    def test_the_profiles_language_is_the_games_language(self):
        store = self.make_store("--lang", "Deutsch")
        r = self.run_sim(store, "2 -\n", ["--dump-at", "1"])
        packs = os.listdir(os.path.join(simlib.ROOT, "lang"))
        names = []
        for pack in packs:
            with open(os.path.join(simlib.ROOT, "lang", pack), "rb") as f:
                for line in f.read().split(b"\n"):
                    if line.startswith(b"@lang "):
                        names.append(line[6:].rstrip(b"\r"))
                        break
        self.assertIn(b"Deutsch", names)
        self.assertEqual(r.at(1)["currentLanguage"], names.index(b"Deutsch"))


class DesktopStore(unittest.TestCase):
    def test_the_desktop_game_registers_in_VEXMOOR_STORE(self):
        store = tempfile.mkdtemp(prefix="vexmoor-store-")
        self.addCleanup(shutil.rmtree, store, True)
        r = subprocess.run([EXPSTORE, "--store", store, "create", "p1", "--name", "ace"],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        work = simlib.game_dir()
        self.addCleanup(simlib.cleanup, work)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", VEXMOOR_STORE=store)
        env.pop("VEXMOOR_MENU", None)
        proc = subprocess.Popen([GAME], cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        summary = os.path.join(store, "p1", "orlenk_vexmoor", "exp.summary")
        deadline = time.time() + 60
        while time.time() < deadline and not os.path.exists(os.path.join(store, "p1", "orlenk_vexmoor", "021")):
            time.sleep(0.1)
        time.sleep(0.5)
        proc.send_signal(signal.SIGTERM)
        out, err = proc.communicate(timeout=60)
        self.assertEqual(proc.returncode, 0, err)
        self.assertEqual(read_int32s(summary), [0, 21, 0, 1000, 1])
        self.assertFalse(os.path.exists(os.path.join(work, "stats.dat")))


if __name__ == "__main__":
    unittest.main()

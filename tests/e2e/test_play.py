"""Play end to end: a scripted game on the simulator, read back from its state dumps."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simlib  # noqa: E402

# Skips the splash and starts a game with B in frame 4; frame 5 is the first play frame.
START = "2 A\n1 -\n1 B\n"
FIRST_PLAY_FRAME = 5


def dump_args(frames):
    args = []
    for f in frames:
        args += ["--dump-at", str(f)]
    return args


class Play(unittest.TestCase):
    def run_game(self, script, frames, seed=1):
        r = simlib.run_sim(script, ["--seed", str(seed)] + dump_args(frames))
        self.addCleanup(simlib.cleanup, r)
        self.assertEqual(r.returncode, 0, r.stderr)
        return {d["frame"]: d for d in r.dumps}

    def test_a_new_game_stands_on_a_fresh_level(self):
        d = self.run_game(START, [4])[4]
        self.assertEqual(d["gameMode"], 3)
        self.assertEqual((d["playerX"], d["playerY"]), (0.0, 223.0))
        self.assertEqual((d["playerState"], d["playerHealth"], d["playerWeapon"]), (1, 100, 1))
        self.assertEqual((d["weaponAmmo"], d["weaponAmmoFull"], d["pendingWeapon"]), (0, 1, 0))
        self.assertEqual((d["endState"], d["powerActive"], d["powerMeter"]), (0, 0, 0))
        self.assertEqual(d["noticeQueue"], [36])
        level = d["level"]
        self.assertTrue(0.0 <= level["moonX"] < 320.0)
        shapes = {"farGrid": 10, "nearGrid": 10, "mapGrid": 40, "frontGrid": 80, "solidGrid": 40}
        for name, columns in shapes.items():
            self.assertEqual(len(level[name]), columns, name)
            self.assertTrue(all(len(col) == 8 for col in level[name]), name)
        self.assertEqual([col[7] for col in level["solidGrid"]], [1] * 40)
        for col in (0, 38, 39):
            self.assertEqual(level["mapGrid"][col], [0] * 8, col)
        self.assertTrue(any(any(col[3:7]) for col in level["solidGrid"]), "no platform at all")

    def test_run_right_and_jump(self):
        script = START + "40 RIGHT\n1 RIGHT X\n15 RIGHT\n"
        frames = list(range(FIRST_PLAY_FRAME, 61))
        d = self.run_game(script, frames)
        # The same arithmetic as the game's, in the same doubles: exact until the world
        # pushes the player about, which it must not do in the first twenty frames here.
        x = vx = 0.0
        exact = 0
        for f in range(FIRST_PLAY_FRAME, 45):
            vx = min(0.2 + vx, 4.0)
            x += vx
            if d[f]["playerHealth"] != 100 or d[f]["playerY"] != 223.0:
                break
            self.assertEqual(d[f]["playerVX"], vx, f)
            self.assertEqual(d[f]["playerX"], x, f)
            self.assertEqual(d[f]["playerFacing"], 1)
            exact += 1
        self.assertGreaterEqual(exact, 20)
        self.assertEqual(d[FIRST_PLAY_FRAME + 19]["playerVX"], 4.0)
        self.assertEqual(d[FIRST_PLAY_FRAME]["playerState"], 2)

        # With this seed nothing has knocked him off the ground by the jump.
        self.assertEqual((d[44]["playerY"], d[44]["playerState"]), (223.0, 2))
        self.assertEqual(d[44]["jumpedThisGame"], 0)
        jump = d[45]
        self.assertEqual(jump["playerState"], 3)
        self.assertEqual(jump["jumpedThisGame"], 1)
        self.assertEqual(jump["playerVY"], -7.2)
        self.assertEqual(jump["playerY"], 215.0)
        self.assertEqual(min(d[f]["playerY"] for f in range(45, 61)), 179.0)
        self.assertEqual(d[54]["playerY"], 179.0)  # the tenth frame of the jump

    def test_walking_left_from_the_start_wraps_onto_the_far_end(self):
        d = self.run_game(START + "3 LEFT\n", [5, 6, 7])
        self.assertEqual(d[5]["playerX"], -0.2 + 1280)
        self.assertEqual(d[5]["playerFacing"], 0)
        self.assertEqual(d[7]["playerVX"], -0.2 - 0.2 - 0.2)

    def test_pause_freezes_the_world_and_start_resumes(self):
        script = START + "10 -\n1 START\n5 START\n4 -\n1 START\n2 -\n"
        d = self.run_game(script, [15, 20, 24, 25, 26, 27])
        self.assertEqual(d[15]["gameMode"], 2)
        self.assertEqual(d[24]["gameMode"], 2)
        for key in ("playerX", "playerY", "enemies", "smokePuffs", "level"):
            self.assertEqual(d[15][key], d[24][key], key)
        self.assertGreater(d[24]["ticks"], d[15]["ticks"])
        self.assertEqual(d[25]["gameMode"], 3)
        # The resuming press does not pause again in the next play frame.
        self.assertEqual(d[26]["gameMode"], 3)
        self.assertEqual(d[26]["startReleased"], 1)

    def test_same_seed_same_game_other_seed_other_level(self):
        script = START + "30 RIGHT\n1 RIGHT X\n20 RIGHT B\n10 B\n20 LEFT\n1 X\n30 -\n"
        frames = [4, 30, 60, 90, 116]
        first = self.run_game(script, frames, seed=5)
        second = self.run_game(script, frames, seed=5)
        for f in frames:
            self.assertEqual(first[f], second[f], f)
        other = self.run_game(START, [4], seed=6)
        self.assertNotEqual(first[4]["level"]["mapGrid"], other[4]["level"]["mapGrid"])


if __name__ == "__main__":
    unittest.main()

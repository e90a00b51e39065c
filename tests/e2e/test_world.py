"""The world in whole games on the simulator: enemies arriving, the captive's arrival,
and a game lost by a player who never moves."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simlib import cleanup, game_dir, run_sim  # noqa: E402

# Skip the splash, open the title, start a game with B in frame 4.
START_GAME = "2 A\n1 -\n1 B\n"
FIRST_PLAY_FRAME = 5


def dump_args(frames):
    args = ["--seed", "1"]
    for f in frames:
        args += ["--dump-at", str(f)]
    return args


def ring_distance(a, b):
    left, right = (a + (1280 - b), b - a) if a <= b else (a - b, b + (1280 - a))
    return int(min(left, right))


class WorldInPlay(unittest.TestCase):
    def test_first_enemies_arrive_one_a_frame_until_six(self):
        result = run_sim(START_GAME + "20 -\n", dump_args(range(4, 20)))
        try:
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.at(4)["enemies"], [])
            self.assertEqual(result.at(4)["noticeQueue"], [36])
            for frame in range(FIRST_PLAY_FRAME, 20):
                d = result.at(frame)
                self.assertEqual(d["gameMode"], 3)
                expected = min(frame - FIRST_PLAY_FRAME + 1, 6)
                self.assertEqual(len(d["enemies"]), expected, frame)
            first = result.at(FIRST_PLAY_FRAME)["enemies"][0]
            self.assertEqual(
                list(first.keys()),
                ["accel", "gravity", "maxSpeed", "maxFall", "x", "y", "vx", "vy", "animFrame",
                 "stateTimer", "landRow", "health", "facing", "state", "aggression", "weapon",
                 "kind"])
            for e in result.at(19)["enemies"]:
                self.assertIn(e["kind"], range(1, 6))
                self.assertEqual(e["weapon"], e["kind"])
                self.assertIn(e["aggression"], range(0, 10))
                self.assertGreaterEqual(e["x"], 0.0)
                self.assertLess(e["x"], 1280.0)
            # Each arrives 190 px to one side of the player, facing him.
            player = result.at(FIRST_PLAY_FRAME)["playerX"]
            self.assertEqual(ring_distance(first["x"], player), 190)
        finally:
            cleanup(result)

    def test_a_replay_gives_the_same_world(self):
        frames = [150, 300]
        a = run_sim(START_GAME + "300 -\n", dump_args(frames))
        b = run_sim(START_GAME + "300 -\n", dump_args(frames))
        try:
            for f in frames:
                for key in ("enemies", "grenades", "pickups", "bloodDrops", "smokePuffs",
                            "playerHealth", "powerMeter", "gameStats"):
                    self.assertEqual(a.at(f)[key], b.at(f)[key], (f, key))
        finally:
            cleanup(a)
            cleanup(b)

    def test_the_captive_appears_on_the_far_side_after_61_seconds(self):
        # Pause at once (the game's clock runs on through a pause), resume shortly before
        # the 61st second and watch the frames around it.
        paused = 2092
        resume = 6 + paused + 1  # the frame whose START returns to play
        script = START_GAME + "1 -\n1 START\n%d -\n1 START\n30 -\n" % paused
        frames = list(range(resume - 1, resume + 20))
        result = run_sim(script, dump_args(frames))
        try:
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.at(resume - 1)["gameMode"], 2)
            # Nothing moved during the pause: only the first frame's enemy is there.
            self.assertEqual(len(result.at(resume - 1)["enemies"]), 1)
            start = result.at(resume)["gameStartTicks"]
            spawned = [f for f in frames if result.at(f)["captiveSpawned"] == 1]
            self.assertTrue(spawned)
            f = spawned[0]
            self.assertGreater(f, resume + 1, "the captive came with the first play frame")
            # A play frame reads the clock as the previous frame left it.
            self.assertGreater(result.at(f - 1)["ticks"] - start, 60999)
            self.assertLessEqual(result.at(f - 2)["ticks"] - start, 60999)
            d = result.at(f)
            self.assertEqual(d["gameMode"], 3)
            captives = [e for e in d["enemies"] if e["kind"] == 7]
            self.assertEqual(len(captives), 1)
            captive = captives[0]
            self.assertEqual(captive["health"], 200)
            self.assertEqual(captive["maxSpeed"], 1.0)
            self.assertEqual(ring_distance(captive["x"], d["playerX"]), 640)
            expected_x = d["playerX"] + 640.0
            if expected_x >= 1280.0:
                expected_x -= 1280
            self.assertEqual(captive["x"], expected_x)
            self.assertEqual(d["captiveReached"], 0)
            # From the next frame on the arrow knows where it is.
            later = result.at(f + 1)
            self.assertGreaterEqual(later["captiveDistance"], 630)
            self.assertEqual(sum(1 for e in later["enemies"] if e["kind"] == 7), 1)
        finally:
            cleanup(result)

    def test_a_player_standing_still_is_worn_down_and_the_game_is_lost(self):
        work = game_dir()
        # A lifetime record with 2 wins and 3 losses already in it.
        with open(os.path.join(work, "stats.dat"), "wb") as f:
            f.write(struct.pack("<4i", 2, 0, 0, 3) + bytes(164 - 16))
        frames = list(range(FIRST_PLAY_FRAME, 900))
        result = run_sim(START_GAME + "900 -\n", dump_args(frames), workdir=work)
        try:
            self.assertEqual(result.returncode, 0, result.stderr)
            health = [result.at(f)["playerHealth"] for f in frames]
            self.assertEqual(health[0], 100)
            self.assertTrue(all(a >= b for a, b in zip(health, health[1:])), "health never rises")
            self.assertEqual(min(health), 0)

            lost = next(f for f in frames if result.at(f)["endState"] == 2)
            self.assertLess(result.at(lost)["playerHealth"], 1)
            self.assertGreaterEqual(result.at(lost - 1)["playerHealth"], 1)
            self.assertIn(30, result.at(lost)["noticeQueue"])
            decided = result.at(lost)["endStateSince"]

            back = next(f for f in frames if result.at(f)["gameMode"] == 1)
            self.assertGreater(result.at(back - 1)["ticks"] - decided, 5000)
            self.assertLessEqual(result.at(back - 2)["ticks"] - decided, 5000)
            end = result.at(back)
            self.assertEqual(end["summaryVisible"], 1)
            self.assertEqual(end["lifetimeStats"]["gamesLost"], 4)
            self.assertEqual(end["lifetimeStats"]["gamesWon"], 2)
            self.assertEqual(end["gameStats"]["gamesLost"], 1)

            with open(os.path.join(work, "stats.dat"), "rb") as f:
                saved = f.read()
            self.assertEqual(len(saved), 164)
            self.assertEqual(struct.unpack("<4i", saved[:16]), (2, 0, 0, 4))
        finally:
            cleanup(result)


if __name__ == "__main__":
    unittest.main()

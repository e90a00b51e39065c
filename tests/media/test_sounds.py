#!/usr/bin/python3
"""The game's sounds: the fifteen files the game loads, in the format the
mixer is opened with, at sensible lengths and levels, and reproducible by
tools/media/sounds.py.  Run from the repository root."""

import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "media"))
import sounds  # noqa: E402

TOOL = os.path.join(ROOT, "tools", "media", "sounds.py")

# Every sound the game loads from media/sound.
NAMES = ["tac", "tic", "jump", "explosion", "shotgun", "minigun", "flame", "shield",
         "bigjump", "punch", "shout", "success", "fail", "power", "alarm"]

# One frame of play lasts 29 ms: 639 samples at 22050 Hz.
FRAME_SAMPLES = 639
FULL_SCALE = 32767


def read_wav(name):
    path = os.path.join(ROOT, "media", "sound", name + ".wav")
    with open(path, "rb") as f:
        raw = f.read()
    with wave.open(path, "rb") as w:
        params = w.getparams()
        samples = struct.unpack("<%dh" % (w.getnframes() * w.getnchannels()), w.readframes(w.getnframes()))
    return raw, params, samples


def db(value):
    return 20.0 * math.log10(value / FULL_SCALE)


class SoundFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = {name: read_wav(name) for name in NAMES}

    def test_every_file_is_plain_pcm_at_the_mixers_rate(self):
        for name, (raw, params, _) in self.files.items():
            with self.subTest(name=name):
                self.assertEqual(raw[:4], b"RIFF")
                self.assertEqual(raw[8:12], b"WAVE")
                self.assertEqual(struct.unpack("<H", raw[20:22])[0], 1, "PCM")
                self.assertEqual(params.framerate, 22050)
                self.assertEqual(params.sampwidth, 2)
                self.assertIn(params.nchannels, (1, 2))

    def test_lengths(self):
        # (name, shortest, longest) in milliseconds.  The minigun and the flame
        # restart every frame on the first free channel of eight, so they must
        # end within about two frames or they use up the channels.
        limits = [("minigun", 20, 65), ("flame", 20, 65), ("tac", 20, 150), ("tic", 20, 150),
                  ("alarm", 1500, 2500), ("success", 800, 4000), ("fail", 800, 4000),
                  ("shout", 250, 1200), ("explosion", 400, 2500)]
        for name, shortest, longest in limits:
            with self.subTest(name=name):
                params = self.files[name][1]
                ms = 1000.0 * params.nframes / params.framerate
                self.assertGreaterEqual(ms, shortest)
                self.assertLessEqual(ms, longest)

    def test_all_fifteen_differ(self):
        bodies = {self.files[name][2] for name in NAMES}
        self.assertEqual(len(bodies), len(NAMES))
        # The footstep pair must not be one sound twice, even nearly.
        tac, tic = self.files["tac"][2], self.files["tic"][2]
        common = min(len(tac), len(tic))
        self.assertGreater(sum(abs(a - b) for a, b in zip(tac[:common], tic[:common])) / common, 50)

    def test_levels(self):
        peaks = {name: max(abs(s) for s in self.files[name][2]) for name in NAMES}
        for name, peak in peaks.items():
            with self.subTest(name=name):
                self.assertLessEqual(db(peak), -2.5, "no sound reaches full scale")
                self.assertGreaterEqual(db(peak), -16.0, "every sound is audible")
        for name in ("explosion", "shotgun", "bigjump", "punch"):
            self.assertGreaterEqual(db(peaks[name]), -4.0, name + " is one of the loud ones")
        loudest_step = max(peaks["tac"], peaks["tic"])
        self.assertLessEqual(db(loudest_step), -10.0, "footsteps are quiet")
        for name in NAMES:
            if name not in ("tac", "tic"):
                self.assertGreater(peaks[name], loudest_step, name + " is louder than a footstep")

    def test_silent_edges_and_no_dc(self):
        for name, (_, _, samples) in self.files.items():
            with self.subTest(name=name):
                self.assertLessEqual(abs(samples[0]), 100, "starts without a click")
                self.assertLessEqual(abs(samples[-1]), 100, "stops without a click")
                self.assertLessEqual(abs(sum(samples) / len(samples)), 30, "no DC offset")

    def test_rapid_fire_copies_overlap_without_clipping_or_gaps(self):
        # The game plays these once a frame while firing: the copies pile up.
        def fired_for(samples, frames):
            stream = [0] * (FRAME_SAMPLES * frames + len(samples))
            for start in range(0, FRAME_SAMPLES * frames, FRAME_SAMPLES):
                for i, s in enumerate(samples):
                    stream[start + i] += s
            return stream

        for name in ("minigun", "flame"):
            with self.subTest(name=name):
                stream = fired_for(self.files[name][2], 12)
                self.assertLess(max(abs(s) for s in stream), FULL_SCALE)
        # The flame is one roar, not a stutter: 5 ms slices of the steady part
        # stay within a few dB of each other.
        flame = self.files["flame"][2]
        steady = fired_for(flame, 12)[len(flame):FRAME_SAMPLES * 10]
        powers = [sum(s * s for s in steady[k:k + 110]) / 110 for k in range(0, len(steady) - 110, 110)]
        self.assertGreater(min(powers) / max(powers), 10 ** (-6 / 10))


class WavCompareTest(unittest.TestCase):
    """--check lets the last bit of a sample differ (a libm rounding), and
    nothing else."""

    def test_tolerance(self):
        base = sounds.wav_bytes([0.0, 0.25, -0.5, 0.1])
        pcm = list(struct.unpack("<4h", base[44:]))

        def with_samples(values):
            return base[:44] + struct.pack("<4h", *values)

        cases = [
            ("identical", base, True),
            ("one step off", with_samples([pcm[0], pcm[1] + 1, pcm[2] - 1, pcm[3]]), True),
            ("two steps off", with_samples([pcm[0], pcm[1], pcm[2] + 2, pcm[3]]), False),
            ("other rate", base[:24] + struct.pack("<I", 44100) + base[28:], False),
            ("longer", sounds.wav_bytes([0.0, 0.25, -0.5, 0.1, 0.0]), False),
        ]
        for label, other, same in cases:
            with self.subTest(label):
                self.assertEqual(sounds.wav_difference(other, base) is None, same)


class RegenerationTest(unittest.TestCase):
    def test_check_passes_on_the_committed_files(self):
        result = subprocess.run([sys.executable, TOOL, "--check"], cwd=ROOT,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_out_writes_the_same_sounds_elsewhere(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, TOOL, "--out", tmp], cwd=ROOT, check=True)
            written = sorted(os.listdir(os.path.join(tmp, "media", "sound")))
            self.assertEqual(written, sorted(name + ".wav" for name in NAMES))
            with open(os.path.join(tmp, "media", "sound", "alarm.wav"), "rb") as f:
                self.assertIsNone(sounds.wav_difference(f.read(), read_wav("alarm")[0]))


if __name__ == "__main__":
    unittest.main()

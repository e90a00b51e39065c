#!/usr/bin/python3
"""Checks the scenery, screens and icons made by tools/media/scenery.py.

Run from the repository root: /usr/bin/python3 tests/media/test_scenery.py
"""

import os
import subprocess
import sys
import unittest

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools", "media")
MEDIA = os.path.join(ROOT, "media")
sys.dont_write_bytecode = True   # keep the tree free of caches
sys.path.insert(0, TOOLS)

import scenery  # noqa: E402
from scenery_layout import generate_map, neighbour_pairs, open_sides  # noqa: E402

PY = "/usr/bin/python3"
UPPER_SKY = (192, 255, 255)
LOWER_SKY = (64, 64, 255)
SETS = ("01", "02", "03")
ICONS = ["exp%02d" % n for n in range(1, 22)] + ["exp.icon"]


def load(name):
    """RGB array of media/<name>.bmp and its transparency mask, keyed the way
    the game keys a 16-bit surface."""
    with Image.open(os.path.join(MEDIA, name + ".bmp")) as img:
        a = np.asarray(img.convert("RGB"), dtype=np.int32)
    key = (a[:, :, 0] >= 248) & (a[:, :, 1] <= 3) & (a[:, :, 2] >= 248)
    return a, key


def tiles(name, horizontal=True, size=32):
    a, key = load(name)
    n = (a.shape[1] if horizontal else a.shape[0]) // size
    out = []
    for i in range(n):
        if horizontal:
            out.append((a[:, i * size:(i + 1) * size], key[:, i * size:(i + 1) * size]))
        else:
            out.append((a[i * size:(i + 1) * size], key[i * size:(i + 1) * size]))
    return out


def step(a, b):
    """Mean colour distance between two pixel lines."""
    return float(np.abs(a - b).sum(axis=-1).mean())


def inner_step(tile_list, axis, lines=slice(None)):
    """The roughest step between neighbouring lines inside the tiles: a seam
    may be as sharp as the texture's own lines (mortar, strata), no sharper."""
    worst = 0.0
    for a, _ in tile_list:
        if axis == 1:
            d = np.abs(a[lines, 1:] - a[lines, :-1]).sum(axis=-1).mean(axis=0)
        else:
            d = np.abs(a[1:, lines] - a[:-1, lines]).sum(axis=-1).mean(axis=1)
        worst = max(worst, float(d.max()))
    return worst


class Files(unittest.TestCase):
    SIZES = {
        "logo": (320, 240), "button_b": (14, 14), "button_y": (14, 14),
        "arrow_up": (16, 8), "arrow_down": (16, 8),
    }
    LEVEL_SIZES = {"clouds": (320, 96), "moon": (32, 32), "back1": (128, 32),
                   "back2": (128, 32), "map": (320, 32), "front": (32, 192)}

    def all_names(self):
        names = list(self.SIZES) + ["title"] + ICONS
        names += ["%s_%s" % (s, p) for s in SETS for p in self.LEVEL_SIZES]
        return names

    def test_sizes(self):
        expected = dict(self.SIZES)
        expected.update({n: (24, 24) for n in ICONS})
        for s in SETS:
            for part, size in self.LEVEL_SIZES.items():
                expected["%s_%s" % (s, part)] = size
        for name, (w, h) in expected.items():
            with self.subTest(name=name):
                a, _ = load(name)
                self.assertEqual((a.shape[1], a.shape[0]), (w, h))
        a, _ = load("title")
        self.assertLessEqual(a.shape[1], 268)
        self.assertLessEqual(a.shape[0], 32)
        self.assertGreater(a.shape[1], 150, "the title should fill its slot")

    def test_level_sets_are_counted_without_gap(self):
        # the game counts sets from 01 upwards and stops at the first gap
        n = 1
        while os.path.exists(os.path.join(MEDIA, "%02d_moon.bmp" % n)):
            n += 1
        self.assertGreaterEqual(n - 1, 3)

    def test_24_bit_bmp_and_exact_key(self):
        for name in self.all_names():
            with self.subTest(name=name):
                with open(os.path.join(MEDIA, name + ".bmp"), "rb") as f:
                    head = f.read(30)
                self.assertEqual(head[:2], b"BM")
                self.assertEqual(int.from_bytes(head[28:30], "little"), 24)
                a, key = load(name)
                # whatever the game keys out must be the key colour itself
                keyed = a[key]
                self.assertTrue((keyed == (255, 0, 255)).all(),
                                "near-magenta pixel would vanish in the game")

    def test_opaque_pictures(self):
        for name in ["logo"] + ICONS + ["%s_back2" % s for s in SETS]:
            with self.subTest(name=name):
                _, key = load(name)
                self.assertFalse(key.any(), "must be fully opaque")

    def test_icons_are_all_different(self):
        seen = {}
        for name in ICONS:
            a, _ = load(name)
            digest = a.tobytes()
            self.assertNotIn(digest, seen, "%s repeats %s" % (name, seen.get(digest)))
            seen[digest] = name

    def test_ui_pieces_have_a_shape(self):
        # round buttons: transparent corners, opaque centre; arrows point
        for name in ("button_b", "button_y"):
            _, key = load(name)
            self.assertTrue(key[0, 0] and key[0, -1] and key[-1, 0] and key[-1, -1])
            self.assertFalse(key[7, 7])
        _, up_key = load("arrow_up")
        _, down_key = load("arrow_down")
        self.assertLess((~up_key[1]).sum(), (~up_key[5]).sum(), "arrow_up widens downwards")
        self.assertGreater((~down_key[1]).sum(), (~down_key[5]).sum())


class Sky(unittest.TestCase):
    def test_near_band_joins_both_sky_colours(self):
        for s in SETS:
            with self.subTest(set=s):
                a, key = load("%s_back2" % s)
                self.assertFalse(key.any())
                self.assertTrue((a[0] == UPPER_SKY).all())
                self.assertTrue((a[-1] == LOWER_SKY).all())
                self.assertGreater(len({tuple(p) for p in a[12]}), 2, "scenery in between")

    def test_background_tiles_join_in_any_order(self):
        # Every tile ends in the same edge columns, so every order of tiles
        # gives the same seam; that seam must be no rougher than the tiles.
        for s in SETS:
            for part in ("back1", "back2"):
                with self.subTest(set=s, part=part):
                    ts = tiles("%s_%s" % (s, part))
                    for a, key in ts[1:]:
                        self.assertTrue((a[:, 0] == ts[0][0][:, 0]).all())
                        self.assertTrue((a[:, -1] == ts[0][0][:, -1]).all())
                        self.assertTrue((key[:, 0] == ts[0][1][:, 0]).all())
                        self.assertTrue((key[:, -1] == ts[0][1][:, -1]).all())
                    for a, _ in ts:
                        for b, _ in ts:
                            self.assertLessEqual(step(a[:, -1], b[:, 0]),
                                                 inner_step(ts, 1) + 8)

    def test_far_tiles_stand_on_the_near_band(self):
        # transparent sky above, and a foot in the sky colour where the near
        # band begins, so there is no line at y 64
        for s in SETS:
            with self.subTest(set=s):
                a, key = load("%s_back1" % s)
                self.assertTrue(key[0].all())
                self.assertFalse(key[-1].any())
                self.assertTrue((a[-1] == UPPER_SKY).all())

    def test_clouds_and_moon(self):
        for s in SETS:
            with self.subTest(set=s):
                _, key = load("%s_clouds" % s)
                self.assertLess((~key).mean(), 0.4, "clouds must leave most of the sky free")
                self.assertGreater((~key).mean(), 0.05)
                _, moon = load("%s_moon" % s)
                self.assertTrue(moon[0, 0] and moon[-1, -1], "the moon is round")
                self.assertGreater((~moon).sum(), 150)


class Platforms(unittest.TestCase):
    """The generator puts platform tiles side by side and on top of each other
    in the combinations collected here from many random layouts."""

    @classmethod
    def setUpClass(cls):
        cls.across, cls.down = neighbour_pairs(range(300))
        cls.left_open, cls.right_open = open_sides(range(300))

    def test_layout_facts_the_tiles_rely_on(self):
        # only ends and edges ever face an empty cell, on their own side
        self.assertEqual(self.left_open, {3, 5})
        self.assertEqual(self.right_open, {4, 6})
        grid = generate_map(5)
        for col in (0, 38, 39):
            self.assertTrue(all(v == 0 for v in grid[col]))

    def test_closed_sides_run_to_the_border(self):
        for s in SETS:
            ts = tiles("%s_map" % s)
            for v in range(1, 11):
                _, key = ts[v - 1]
                with self.subTest(set=s, value=v):
                    if v not in self.left_open:
                        self.assertFalse(key[:, 0].any())
                    if v not in self.right_open:
                        self.assertFalse(key[:, -1].any())

    def test_closed_sides_continue_one_material(self):
        # Any closed side may meet any other closed side, so each must end
        # in exactly the material of the plain pieces: the body of tile 1
        # below the slab, the slab of tile 2 above it.
        slab, body = slice(0, 10), slice(10, 32)
        for s in SETS:
            ts = tiles("%s_map" % s)
            plain_body, plain_top = ts[0][0], ts[1][0]
            for v in range(1, 11):
                a, _ = ts[v - 1]
                rows = slice(0, 32) if v in (1, 5, 6, 9, 10) else body
                with self.subTest(set=s, value=v):
                    if v not in self.left_open:
                        self.assertTrue((a[rows, 0] == plain_body[rows, 0]).all())
                    if v not in self.right_open:
                        self.assertTrue((a[rows, -1] == plain_body[rows, -1]).all())
                    # the slab continues into its neighbours in the platform
                    if v in (3, 7):
                        self.assertTrue((a[slab, -1] == plain_top[slab, -1]).all())
                    if v in (4, 8):
                        self.assertTrue((a[slab, 0] == plain_top[slab, 0]).all())
                    # and the column continues into the row below
                    inner = slice(2, 30) if v in (3, 4, 5, 6) else slice(0, 32)
                    self.assertTrue((a[-1, inner] == plain_body[-1, inner]).all())
                    if v in (1, 5, 6, 9, 10):
                        self.assertTrue((a[0, inner] == plain_body[0, inner]).all())

    def test_plain_pieces_wrap_smoothly(self):
        # tile 1 beside and above itself, tile 2 beside itself
        for s in SETS:
            ts = tiles("%s_map" % s)
            body, top = ts[0][0], ts[1][0]
            with self.subTest(set=s):
                self.assertLessEqual(step(body[:, -1], body[:, 0]), inner_step([ts[0]], 1) + 8)
                self.assertLessEqual(step(body[-1], body[0]), inner_step([ts[0]], 0) + 8)
                self.assertLessEqual(step(top[:10, -1], top[:10, 0]),
                                     inner_step([ts[1]], 1, slice(0, 10)) + 8)

    def test_open_sides_taper_behind_an_outline(self):
        for s in SETS:
            ts = tiles("%s_map" % s)
            for v, col in ((3, 0), (5, 0), (4, -1), (6, -1)):
                a, key = ts[v - 1]
                with self.subTest(set=s, value=v):
                    if v in (3, 4):
                        self.assertTrue(key[:, col].any(), "an end tapers")
                    edge = a[:, col][~key[:, col]]
                    self.assertTrue((edge.sum(axis=-1) < 200).all(),
                                    "material facing the sky is outlined dark")

    def test_platform_tops_are_standing_surfaces(self):
        for s in SETS:
            ts = tiles("%s_map" % s)
            for v in (2, 3, 4, 7, 8):
                _, key = ts[v - 1]
                with self.subTest(set=s, value=v):
                    self.assertFalse(key[0, 3:29].any())
            for v in (1, 5, 6, 9, 10):
                _, key = ts[v - 1]
                with self.subTest(set=s, value=v):
                    self.assertFalse(key[0, 1:31].any(), "a body continues its column")

    def test_side_by_side_joins(self):
        for s in SETS:
            ts = tiles("%s_map" % s)
            body = slice(10, 32)
            rough = inner_step([ts[v - 1] for v in (1, 9, 10)], 1, body)
            for (l, r) in sorted(self.across):
                la, lk = ts[l - 1]
                ra, rk = ts[r - 1]
                with self.subTest(set=s, pair=(l, r)):
                    self.assertTrue((lk[:, -1] == rk[:, 0]).all(), "material cut at the seam")
                    self.assertLessEqual(step(la[body, -1], ra[body, 0]), rough + 8)

    def test_stacked_joins(self):
        bodies = {1, 5, 6, 9, 10}
        for s in SETS:
            ts = tiles("%s_map" % s)
            rough = inner_step([ts[v - 1] for v in (1, 9, 10)], 0)
            for (u, d) in sorted(self.down):
                if d not in bodies:
                    continue       # a slab top is the surface, not a continuation
                ua, uk = ts[u - 1]
                da, dk = ts[d - 1]
                with self.subTest(set=s, pair=(u, d)):
                    self.assertTrue((uk[-1] == dk[0]).all(), "column breaks between rows")
                    self.assertLessEqual(step(ua[-1], da[0]), rough + 8)


class Foreground(unittest.TestCase):
    def test_ground_strip_and_sparse_decorations(self):
        for s in SETS:
            ts = tiles("%s_front" % s, horizontal=False)
            with self.subTest(set=s, tile=1):
                self.assertFalse(ts[0][1][:16].any(), "the visible ground is solid")
                self.assertTrue((ts[0][0][0].sum(axis=-1) < 200).all(), "outlined top edge")
            for n in range(2, 7):
                _, key = ts[n - 1]
                with self.subTest(set=s, tile=n):
                    self.assertLess((~key).mean(), 0.35, "fighters must stay visible")
            for n in (3, 4, 5, 6):
                with self.subTest(set=s, tile=n):
                    self.assertFalse(ts[n - 1][1][-1].all(), "stands on the ground")
            with self.subTest(set=s, tall=True):
                upper, lower = ts[1][1], ts[2][1]
                self.assertTrue(upper.all(axis=1).sum() < 32 and not lower.all())
                self.assertTrue(((~upper[-1]) & (~lower[0])).any(), "the halves meet")


class Regeneration(unittest.TestCase):
    def test_committed_files_match_the_tool(self):
        run = subprocess.run([PY, os.path.join(TOOLS, "scenery.py"), "--check"],
                             cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_check_reports_a_changed_file(self):
        files = scenery.build()
        files["media/title.bmp"] = files["media/title.bmp"][:-1] + b"\x01"
        self.assertEqual(scenery.check(files), 1)

    def test_contact_sheet_renders(self):
        run = subprocess.run([PY, os.path.join(TOOLS, "contact_sheet.py"), "--check"],
                             cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()

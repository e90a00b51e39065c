#!/usr/bin/python3
"""Checks the character and effect sprites in media/ and their generator.

Run from the repository root: /usr/bin/python3 tests/media/test_sprites.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, 'tools', 'media', 'sprites.py')
MAGENTA = (255, 0, 255)

# file: (width, height, cell width, cell height, cells the game cuts)
SHEETS = {
    'power.bmp': (24, 32, 24, 32, [(0, 0)]),
    'grenade.bmp': (24, 24, 24, 24, [(0, 0)]),
    'signal.bmp': (48, 32, 24, 32, [(0, 0), (0, 1)]),
    'blood.bmp': (24, 8, 8, 8, [(0, j) for j in range(3)]),
    'smoke.bmp': (48, 16, 16, 16, [(0, j) for j in range(3)]),
    'guns.bmp': (128, 10, 32, 10, [(0, j) for j in range(4)]),
    'gun00.bmp': (72, 64, 24, 32, [(i, j) for i in range(2) for j in range(3)]),
    'gun01.bmp': (72, 64, 24, 32, [(i, j) for i in range(2) for j in range(3)]),
    'gun02.bmp': (32, 1, 32, 1, [(0, 0)]),
    'gun03.bmp': (32, 16, 16, 16, [(0, 0), (0, 1)]),
    'gun04.bmp': (128, 48, 64, 16, [(i, j) for i in range(3) for j in range(2)]),
}
CHARACTERS = {name: (24, 32) for name in
              ('hero.bmp', 'enemy01.bmp', 'enemy02.bmp', 'enemy03.bmp',
               'enemy04.bmp', 'enemy05.bmp', 'enemy07.bmp')}
CHARACTERS['enemy06.bmp'] = (48, 64)
for _name, (_cw, _ch) in CHARACTERS.items():
    SHEETS[_name] = (4 * _cw, 8 * _ch, _cw, _ch, [(i, j) for i in range(8) for j in range(4)])


def load(name):
    return np.array(Image.open(os.path.join(ROOT, 'media', name)).convert('RGB')).astype(int)


def keyed(rgb):
    """Where the game's 16-bit colour key makes a pixel transparent."""
    return (rgb[..., 0] >= 248) & (rgb[..., 1] <= 3) & (rgb[..., 2] >= 248)


def cell(rgb, i, j, cw, ch):
    return rgb[i * ch:(i + 1) * ch, j * cw:(j + 1) * cw]


def visible(rgb):
    return ~keyed(rgb)


class FileFormat(unittest.TestCase):
    def test_every_file_is_a_24_bit_bmp_of_its_exact_size(self):
        for name, (w, h, *_rest) in SHEETS.items():
            with self.subTest(name):
                path = os.path.join(ROOT, 'media', name)
                with open(path, 'rb') as f:
                    head = f.read(30)
                self.assertEqual(head[:2], b'BM')
                self.assertEqual(int.from_bytes(head[18:22], 'little', signed=True), w)
                self.assertEqual(abs(int.from_bytes(head[22:26], 'little', signed=True)), h)
                self.assertEqual(int.from_bytes(head[28:30], 'little'), 24)

    def test_keyed_pixels_are_exact_magenta_and_nothing_visible_keys_out(self):
        # A colour such as (250, 2, 252) would vanish in the game although
        # the picture shows it, so near-magenta must be exact magenta.
        for name in SHEETS:
            with self.subTest(name):
                rgb = load(name)
                k = keyed(rgb)
                exact = (rgb == np.array(MAGENTA)).all(axis=2)
                self.assertTrue((k == exact).all(), 'near-magenta pixel in %s' % name)

    def test_palette_has_no_colour_that_keys_out(self):
        sys.path.insert(0, os.path.dirname(TOOL))
        import sprites_art
        for letter, (r, g, b) in sprites_art.PALETTE.items():
            with self.subTest(letter):
                self.assertFalse(r >= 248 and g <= 3 and b >= 248)


class FrameLayout(unittest.TestCase):
    def test_every_cut_cell_shows_something_and_is_not_full(self):
        for name, (w, h, cw, ch, cells) in SHEETS.items():
            rgb = load(name)
            for i, j in cells:
                with self.subTest(name=name, row=i, col=j):
                    v = visible(cell(rgb, i, j, cw, ch))
                    self.assertGreater(v.sum(), 0)
                    if name != 'gun02.bmp':
                        self.assertLess(v.mean(), 0.9, 'a sprite, not a filled box')

    def test_left_facing_pictures_mirror_the_right_facing_ones(self):
        # (file, cell w, cell h, [(right cell, left cell)])
        pairs = []
        for name, (cw, ch) in CHARACTERS.items():
            pairs.append((name, cw, ch, [((2 * r, c), (2 * r + 1, c)) for r in range(4) for c in range(4)]))
        for name in ('gun00.bmp', 'gun01.bmp'):
            pairs.append((name, 24, 32, [((1, c), (0, c)) for c in range(3)]))
        pairs.append(('gun03.bmp', 16, 16, [((0, 1), (0, 0))]))
        pairs.append(('gun04.bmp', 64, 16, [((r, 1), (r, 0)) for r in range(3)]))
        pairs.append(('signal.bmp', 24, 32, [((0, 1), (0, 0))]))
        for name, cw, ch, cells in pairs:
            rgb = load(name)
            for (ri, rj), (li, lj) in cells:
                with self.subTest(name=name, right=(ri, rj), left=(li, lj)):
                    right = cell(rgb, ri, rj, cw, ch)
                    left = cell(rgb, li, lj, cw, ch)
                    self.assertTrue((right[:, ::-1] == left).all())

    def test_every_character_row_animates_over_four_frames(self):
        for name, (cw, ch) in CHARACTERS.items():
            rgb = load(name)
            for r in range(8):
                with self.subTest(name=name, row=r):
                    frames = {cell(rgb, r, c, cw, ch).tobytes() for c in range(4)}
                    self.assertEqual(len(frames), 4)

    def test_standing_and_walking_feet_are_on_the_bottom_row_centred(self):
        # The game puts a character's feet on the cell's last row and its
        # x in the middle of the cell.
        for name, (cw, ch) in CHARACTERS.items():
            rgb = load(name)
            for r in range(4):
                for c in range(4):
                    with self.subTest(name=name, row=r, col=c):
                        v = visible(cell(rgb, r, c, cw, ch))
                        self.assertTrue(v[ch - 1].any(), 'feet off the ground')
                        self.assertFalse(v[0].any(), 'head cut off at the top')
                        xs = np.nonzero(v[ch - 4:])[1]
                        mid = (xs.min() + xs.max()) / 2
                        self.assertLess(abs(mid - (cw - 1) / 2), cw / 6, 'feet far from the centre')

    def test_brute_is_twice_the_size_of_the_others(self):
        def height(name, cw, ch):
            v = visible(cell(load(name), 0, 0, cw, ch))
            ys = np.nonzero(v)[0]
            return ys.max() - ys.min() + 1
        small = height('enemy01.bmp', 24, 32)
        big = height('enemy06.bmp', 48, 64)
        self.assertGreaterEqual(big, int(1.7 * small))


def reaches(name, cw, ch, row, col, xs, ys):
    """Does the cell have a visible pixel at some x in xs and y in ys?"""
    v = visible(cell(load(name), row, col, cw, ch))
    return bool(v[np.ix_(list(ys), list(xs))].any())


class WeaponsMeetTheirCarriers(unittest.TestCase):
    """The game draws weapon pictures at fixed offsets from a character's
    cell; these check that each picture and the pose it continues meet."""

    def test_attack_poses_reach_the_point_where_the_weapon_is_drawn(self):
        cases = [
            # file, row, col, x range, y range: what must be there
            ('hero.bmp', 2, 0, range(22, 24), range(15, 19)),      # arm out to the fist picture
            ('enemy01.bmp', 4, 0, range(21, 24), range(11, 16)),   # Brawler's punching arm
            ('enemy02.bmp', 4, 0, range(21, 24), range(18, 21)),   # minigun muzzle on the tracer row
            ('enemy03.bmp', 4, 0, range(19, 23), range(17, 22)),   # shotgun muzzle at the blast
            ('enemy04.bmp', 4, 0, range(22, 24), range(14, 19)),   # flame nozzle
            ('enemy06.bmp', 5, 1, range(0, 6), range(20, 34)),     # Brute's punch, facing left
        ]
        for name, row, col, xs, ys in cases:
            cw, ch = CHARACTERS[name]
            with self.subTest(name=name, row=row, col=col):
                self.assertTrue(reaches(name, cw, ch, row, col, xs, ys))

    def test_weapon_pictures_start_at_the_hand(self):
        cases = [
            # the fists grow out of the cell's near edge, level with the arm
            ('gun00.bmp', 24, 32, [(1, c) for c in range(3)], range(0, 1), range(15, 19)),
            ('gun00.bmp', 24, 32, [(0, c) for c in range(3)], range(23, 24), range(15, 19)),
            ('gun01.bmp', 24, 32, [(1, c) for c in range(3)], range(0, 1), range(11, 16)),
            # the flame leaves the nozzle at rows 12-14 of its strip
            ('gun04.bmp', 64, 16, [(r, 1) for r in range(3)], range(0, 2), range(11, 15)),
            ('gun04.bmp', 64, 16, [(r, 0) for r in range(3)], range(62, 64), range(11, 15)),
            # the shotgun blast's core starts at the muzzle on rows 4-7
            ('gun03.bmp', 16, 16, [(0, 1)], range(0, 2), range(4, 8)),
            ('gun02.bmp', 32, 1, [(0, 0)], range(0, 1), range(0, 1)),
        ]
        for name, cw, ch, cells, xs, ys in cases:
            for row, col in cells:
                with self.subTest(name=name, row=row, col=col):
                    self.assertTrue(reaches(name, cw, ch, row, col, xs, ys))

    def test_grenade_lies_at_the_bottom_centre(self):
        v = visible(load('grenade.bmp'))
        ys, xs = np.nonzero(v)
        self.assertEqual(ys.max(), 23)
        self.assertGreater(ys.min(), 11)
        self.assertLess(abs((xs.min() + xs.max()) / 2 - 11.5), 2)

    def test_captive_arrows_point_away_from_the_screen_middle(self):
        # Frame 0 sits at the left edge and points left: its tip (the
        # narrowest end) is on the left.
        v = visible(cell(load('signal.bmp'), 0, 0, 24, 32))
        cols = v.sum(axis=0)
        used = np.nonzero(cols)[0]
        left, right = cols[used[0]:used[0] + 3].sum(), cols[used[-1] - 2:used[-1] + 1].sum()
        self.assertLess(left, right)


class Regeneration(unittest.TestCase):
    def run_tool(self, *args, cwd=ROOT):
        return subprocess.run([sys.executable, TOOL] + list(args), cwd=cwd,
                              capture_output=True, text=True)

    def test_committed_files_match_a_fresh_run(self):
        r = self.run_tool('--check')
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_out_writes_the_same_files_under_another_directory(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = self.run_tool('--out', tmp)
            self.assertEqual(r.returncode, 0, r.stderr)
            for name in SHEETS:
                with self.subTest(name):
                    with open(os.path.join(tmp, 'media', name), 'rb') as a, \
                            open(os.path.join(ROOT, 'media', name), 'rb') as b:
                        self.assertEqual(a.read(), b.read())

    def test_check_names_a_stale_file_and_fails(self):
        # A copy of the tool and the media in a scratch tree, one picture
        # touched: --check must notice it.
        with tempfile.TemporaryDirectory() as tmp:
            tools = os.path.join(tmp, 'tools', 'media')
            os.makedirs(tools)
            for f in os.listdir(os.path.dirname(TOOL)):
                if f.startswith('sprites') and f.endswith('.py'):
                    shutil.copy(os.path.join(os.path.dirname(TOOL), f), tools)
            shutil.copytree(os.path.join(ROOT, 'media'), os.path.join(tmp, 'media'))
            stale = os.path.join(tmp, 'media', 'blood.bmp')
            img = Image.open(stale).convert('RGB')
            img.putpixel((0, 0), (1, 2, 3))
            img.save(stale, format='BMP')
            r = subprocess.run([sys.executable, os.path.join(tools, 'sprites.py'), '--check'],
                               cwd=tmp, capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn('media/blood.bmp', r.stdout)
            self.assertNotIn('media/smoke.bmp', r.stdout)


if __name__ == '__main__':
    unittest.main()

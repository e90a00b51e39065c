#!/usr/bin/python3
"""The two pixel fonts and the overlay's embedded pictures: Latin-1 coverage,
metrics that make SDL_ttf draw whole pixels, the arrays in the program equal
to what the tools build, and byte-exact regeneration.  Run from the
repository root."""

import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont
from PIL import Image, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "media"))
import fonts  # noqa: E402
import overlay_assets  # noqa: E402

UI_FONT = os.path.join(ROOT, "media", "pixantiqua.ttf")
HEADER = os.path.join(ROOT, "achievements", "exp_embedded.h")
DATA = os.path.join(ROOT, "achievements", "exp_embedded_data.cpp")

PRINTABLE_LATIN1 = [c for c in range(0x20, 0x100) if c < 0x7F or c >= 0xA0]
# Characters allowed to look like another: the no-break space and the soft
# hyphen.
LOOKALIKES = {0xA0: 0x20, 0xAD: 0x2D}
MAGENTA = (255, 0, 255)
BOX_GREEN = (101, 143, 101)


def embedded_arrays():
    """{name: bytes} of the byte arrays defined in exp_embedded_data.cpp."""
    with open(DATA) as f:
        text = f.read()
    arrays = {}
    for name, body in re.findall(r"const unsigned char (\w+)\[\] = \{(.*?)\};", text, re.S):
        arrays[name] = bytes(int(v, 16) for v in re.findall(r"0x([0-9a-fA-F]{2})", body))
    return arrays


def load(data):
    return TTFont(io.BytesIO(data))


class FontCase:
    """Checks shared by both fonts; subclasses name the font and its size."""

    ppem = None
    ascent = None
    descent = None

    @classmethod
    def setUpClass(cls):
        cls.font = load(cls.font_bytes())

    def test_every_printable_latin1_character_has_its_own_glyph(self):
        cmap = self.font.getBestCmap()
        glyf = self.font["glyf"]
        outlines = {}
        for cp in PRINTABLE_LATIN1:
            with self.subTest(char=hex(cp)):
                self.assertIn(cp, cmap)
                glyph = glyf[cmap[cp]]
                points = tuple(glyph.getCoordinates(glyf)[0]) if glyph.numberOfContours else ()
                if cp not in (0x20, 0xA0):
                    self.assertTrue(points, "drawn")
                key = (points, self.font["hmtx"][cmap[cp]][0])
                outlines.setdefault(key, []).append(cp)
        # An accent that failed to land would leave a letter identical to its
        # base; distinct characters must look distinct.
        for same in outlines.values():
            if len(same) > 1:
                self.assertIn(sorted(same), [sorted([a, b]) for a, b in LOOKALIKES.items()],
                              "look alike: %r" % [chr(c) for c in same])

    def test_metrics_give_whole_pixels(self):
        unit = 100
        head, hhea, os2 = self.font["head"], self.font["hhea"], self.font["OS/2"]
        self.assertEqual(head.unitsPerEm, self.ppem * unit)
        self.assertEqual((hhea.ascent, hhea.descent, hhea.lineGap),
                         (self.ascent * unit, -self.descent * unit, 0))
        self.assertEqual((os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap),
                         (hhea.ascent, hhea.descent, 0))
        self.assertEqual((os2.usWinAscent, os2.usWinDescent), (hhea.ascent, -hhea.descent))
        # Every point on the pixel grid and inside the line, so nothing is
        # blurred or cut off; every advance a whole number of pixels.
        glyf = self.font["glyf"]
        for name in self.font.getGlyphOrder():
            glyph = glyf[name]
            advance, _ = self.font["hmtx"][name]
            self.assertEqual(advance % unit, 0, name)
            if glyph.numberOfContours == 0:
                continue
            # (Accented letters are composites: their points come resolved.)
            points = glyph.getCoordinates(glyf)[0]
            for x, y in points:
                self.assertEqual((x % unit, y % unit), (0, 0), name)
            self.assertLessEqual(max(y for _, y in points), hhea.ascent, name)
            self.assertGreaterEqual(min(y for _, y in points), hhea.descent, name)
        # Hinted by its own (empty) program, so FreeType leaves the outlines
        # as they are instead of auto-hinting them.
        self.assertIn("prep", self.font)

    def test_rendering_is_crisp(self):
        face = ImageFont.truetype(io.BytesIO(self.font_bytes()), self.ppem)
        mask = face.getmask("Hello, Wörld! ¿Qué? ÉÀÇ")
        values = set(mask)
        self.assertEqual(values, {0, 255})

    def test_timestamps_are_fixed(self):
        head = self.font["head"]
        self.assertEqual((head.created, head.modified), (fonts.FIXED_TIMESTAMP, fonts.FIXED_TIMESTAMP))


class UiFontTest(FontCase, unittest.TestCase):
    ppem, ascent, descent = 12, 10, 2

    @staticmethod
    def font_bytes():
        with open(UI_FONT, "rb") as f:
            return f.read()

    def test_proportions(self):
        # Capitals 7 px, lower case 5 px, proportional widths.
        glyf, cmap, hmtx = self.font["glyf"], self.font.getBestCmap(), self.font["hmtx"]

        def top(ch):
            g = glyf[cmap[ord(ch)]]
            g.recalcBounds(glyf)
            return g.yMax // 100

        self.assertEqual({top(c) for c in "EHIKLMNTXZ"}, {7})
        self.assertEqual({top(c) for c in "mnrsuvwxz"}, {5})
        self.assertLess(hmtx[cmap[ord("i")]][0], hmtx[cmap[ord("m")]][0])


class NoticeFontTest(FontCase, unittest.TestCase):
    ppem, ascent, descent = 8, 8, 2

    @staticmethod
    def font_bytes():
        return embedded_arrays()["expNoticeFont"]

    def test_line_height_fits_the_two_line_box(self):
        # Two lines are drawn 10 px apart inside a 24 px box.
        hhea = self.font["hhea"]
        self.assertLessEqual((hhea.ascent - hhea.descent) // 100, 10)


class EmbeddedDataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.arrays = embedded_arrays()

    def test_header_declares_the_three_resources(self):
        with open(HEADER) as f:
            text = f.read()
        for name in ("expBadgeBmp", "expEndCapBmp", "expNoticeFont"):
            self.assertIn("extern const unsigned char %s[];" % name, text)
            self.assertIn("extern const unsigned int %sSize;" % name, text)

    def test_arrays_match_the_generators(self):
        self.assertEqual(self.arrays["expBadgeBmp"], overlay_assets.badge_bmp())
        self.assertEqual(self.arrays["expEndCapBmp"], overlay_assets.end_cap_bmp())
        self.assertEqual(self.arrays["expNoticeFont"], fonts.build_notice_font())

    def test_pictures(self):
        # (array, size in bytes, width, height, the transparent corner pixels)
        w, h = 24, 24
        badge_corners = [(0, 0), (1, 0), (0, 1), (w - 1, 0), (w - 2, 0), (w - 1, 1),
                         (0, h - 1), (1, h - 1), (0, h - 2), (w - 1, h - 1), (w - 2, h - 1), (w - 1, h - 2)]
        cap_corners = [(1, 0), (0, 0), (1, 1), (1, 23), (0, 23), (1, 22)]
        cases = [("expBadgeBmp", 1782, 24, 24, badge_corners), ("expEndCapBmp", 246, 2, 24, cap_corners)]
        for name, size, width, height, corners in cases:
            with self.subTest(name):
                data = self.arrays[name]
                self.assertEqual(len(data), size)
                picture = Image.open(io.BytesIO(data))
                self.assertEqual((picture.format, picture.mode, picture.size), ("BMP", "RGB", (width, height)))
                pixels = {(x, y): picture.getpixel((x, y)) for x in range(width) for y in range(height)}
                for corner in corners:
                    self.assertEqual(pixels[corner], MAGENTA, corner)
                others = [p for xy, p in pixels.items() if xy not in corners]
                self.assertNotIn(MAGENTA, others, "only the corners are transparent")
                self.assertIn(BOX_GREEN, others)
        badge = Image.open(io.BytesIO(self.arrays["expBadgeBmp"]))
        self.assertIn((255, 255, 0), badge.getdata(), "a yellow emblem")
        cap = Image.open(io.BytesIO(self.arrays["expEndCapBmp"]))
        inner, outer = cap.getpixel((0, 12)), cap.getpixel((1, 12))
        self.assertEqual(inner, BOX_GREEN)
        self.assertLess(sum(outer), sum(inner), "the outer column is darker")


class RegenerationTest(unittest.TestCase):
    def test_fonts_build_the_same_bytes_twice(self):
        self.assertEqual(fonts.build_ui_font(), fonts.build_ui_font())

    def test_check_passes_on_the_committed_files(self):
        for tool in ("fonts.py", "overlay_assets.py"):
            with self.subTest(tool):
                result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "media", tool), "--check"],
                                        cwd=ROOT, capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_check_reports_a_changed_file(self):
        data = bytearray(fonts.build_ui_font())
        with tempfile.TemporaryDirectory() as tmp:
            fresh, committed = os.path.join(tmp, "fresh"), os.path.join(tmp, "committed")
            fonts.write_files(fresh, {fonts.UI_FONT_PATH: bytes(data)})
            data[100] ^= 1
            fonts.write_files(committed, {fonts.UI_FONT_PATH: bytes(data)})
            differences = fonts.compare_trees(fresh, committed, [fonts.UI_FONT_PATH])
        self.assertEqual(len(differences), 1)
        self.assertIn("media/pixantiqua.ttf", differences[0])


if __name__ == "__main__":
    unittest.main()

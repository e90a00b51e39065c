#!/usr/bin/env python3
"""Builds the game's pixel fonts from the glyph tables beside this script.

    /usr/bin/python3 tools/media/fonts.py            # writes media/pixantiqua.ttf
    /usr/bin/python3 tools/media/fonts.py --out DIR  # the same paths under DIR
    /usr/bin/python3 tools/media/fonts.py --check    # compares with the committed file

Every pixel becomes part of a square outline on a 100-unit grid, so SDL_ttf
rasterises each glyph to full-coverage pixels only: crisp text with no blur at
the one size each font is drawn for (12 px for Pixantiqua, 8 px for the notice
font, which overlay_assets.py embeds in the program).
"""

import argparse
import io
import os
import sys
import tempfile
import unicodedata

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_glyphs_notice  # noqa: E402
import font_glyphs_ui  # noqa: E402

REPO_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
UI_FONT_PATH = "media/pixantiqua.ttf"

# head.created / head.modified: a fixed date (2024-01-01, in seconds since
# 1904), so that the file does not change with the day it was built.
FIXED_TIMESTAMP = 3786912000

# Every printable Latin-1 character: SDL_ttf reads the game's byte strings as
# Latin-1, so each of these bytes must reach a glyph.
LATIN1_PRINTABLE = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))

# Combining marks of the Latin-1 letters, by the accent names of the tables.
ACCENT_NAMES = {
    "\u0300": "grave",
    "\u0301": "acute",
    "\u0302": "circ",
    "\u0303": "tilde",
    "\u0308": "dier",
    "\u030a": "ring",
    "\u0327": "cedilla",
}


class FontDesign:
    def __init__(self, family, ppem, units_per_pixel, glyph_module, x_height, cap_height, vendor):
        self.family = family
        self.ppem = ppem
        self.units_per_pixel = units_per_pixel
        self.ascent = glyph_module.ASCENT
        self.descent = glyph_module.DESCENT
        self.table = glyph_module.GLYPHS
        self.x_height = x_height
        self.cap_height = cap_height
        self.vendor = vendor


UI_FONT = FontDesign("Pixantiqua", 12, 100, font_glyphs_ui, 5, 7, "ORLK")
NOTICE_FONT = FontDesign("Vexmoor Notice", 8, 100, font_glyphs_notice, 4, 6, "ORLK")


class Bitmap:
    """A glyph as a set of ink cells (column, row); row 0 is the one just
    above the baseline, -1 the one just below.  `width` is the drawn width;
    the advance adds one blank column."""

    def __init__(self, width, cells):
        self.width = width
        self.cells = frozenset(cells)

    def ink_centre(self):
        if not self.cells:
            return self.width / 2
        xs = [x for x, _ in self.cells]
        return (min(xs) + max(xs) + 1) / 2


def parse_table(text, ascent, descent):
    """Reads a glyph table (see font_glyphs_ui.py) into {key: Bitmap}, where
    a key is a character or a part's name."""
    rows_per_glyph = ascent + descent
    lines = [line.rstrip() for line in text.splitlines()]
    glyphs = {}
    i = 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        names = lines[i].split()
        rows = lines[i + 1:i + 1 + rows_per_glyph]
        if len(rows) != rows_per_glyph:
            raise ValueError("block %r: expected %d rows" % (names, rows_per_glyph))
        tokens = [row.split() for row in rows]
        for r, row_tokens in enumerate(tokens):
            if len(row_tokens) != len(names):
                raise ValueError("block %r, row %d: %d tokens for %d glyphs"
                                 % (names, r, len(row_tokens), len(names)))
        for g, name in enumerate(names):
            column = [tokens[r][g] for r in range(rows_per_glyph)]
            width = len(column[0])
            cells = set()
            for r, token in enumerate(column):
                if len(token) != width or set(token) - set("#."):
                    raise ValueError("glyph %r, row %d: bad token %r" % (name, r, token))
                y = ascent - 1 - r
                for x, ch in enumerate(token):
                    if ch == "#":
                        cells.add((x, y))
            key = name
            if name.startswith("U+"):
                key = chr(int(name[2:], 16))
            if key in glyphs:
                raise ValueError("glyph %r drawn twice" % (name,))
            glyphs[key] = Bitmap(width, cells)
        i += 1 + rows_per_glyph
    return glyphs


class Composite:
    """A glyph made of other glyphs, each shifted right by a number of
    columns: an accented letter is its letter plus its accent, which keeps
    the font small.  `width` as for Bitmap."""

    def __init__(self, width, parts):
        self.width = width
        self.parts = parts  # [(glyph key, column offset)]


def compose(letter_key, letter, accent_key, accent):
    """Sets an accent over (or, the cedilla, under) its letter, centred on the
    letter's ink.  A grave leans left of a half-pixel centre, the others right,
    so that each slants onto the letter's middle."""
    shift = letter.ink_centre() - accent.ink_centre()
    offset = int(shift // 1) if accent_key.startswith("grave") else int((shift + 0.5) // 1)
    left = min(0, offset)
    width = max(letter.width, offset + accent.width) - left
    return Composite(width, [(letter_key, -left), (accent_key, offset - left)])


def glyph_layout(design):
    """The glyphs of a font: {key: Bitmap or Composite}, where a key is a
    code point, '.notdef', or a part (an accent, the dotless i) that only
    appears inside composites."""
    drawn = parse_table(design.table, design.ascent, design.descent)
    glyphs = {".notdef": drawn[".notdef"]}
    for cp in LATIN1_PRINTABLE:
        ch = chr(cp)
        if ch in drawn:
            glyphs[cp] = drawn[ch]
            continue
        decomposed = unicodedata.normalize("NFD", ch)
        if len(decomposed) != 2 or decomposed[1] not in ACCENT_NAMES:
            raise ValueError("no glyph drawn for %r" % ch)
        letter, mark = decomposed
        accent = ACCENT_NAMES[mark]
        if accent != "cedilla":
            accent += ".uc" if letter.isupper() else ".lc"
        if letter == "i":
            letter = "\u0131"  # the dot gives way to the accent
            glyphs[letter] = drawn[letter]
            letter_key = letter
        else:
            letter_key = ord(letter)
        glyphs[accent] = drawn[accent]
        glyphs[cp] = compose(letter_key, drawn[letter], accent, drawn[accent])
    return glyphs


def cells_of(glyphs, key):
    """The ink cells of a glyph, composites resolved."""
    glyph = glyphs[key]
    if isinstance(glyph, Bitmap):
        return glyph.cells
    return {(x + dx, y) for part, dx in glyph.parts for x, y in cells_of(glyphs, part)}


def outline(cells):
    """Traces the outlines of a set of pixel cells: clockwise outer contours,
    counter-clockwise holes, corner points only.  Returns a list of point
    lists in pixel units."""
    edges = set()
    for x, y in sorted(cells):
        square = [(x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y)]
        for k in range(4):
            a, b = square[k], square[(k + 1) % 4]
            if (b, a) in edges:
                edges.remove((b, a))  # shared with a neighbour: inside
            else:
                edges.add((a, b))
    leaving = {}
    for a, b in edges:
        leaving.setdefault(a, []).append(b)
    contours = []
    while edges:
        start = min(edges)
        edges.remove(start)
        a, b = start
        leaving[a].remove(b)
        points = [a]
        while b != points[0]:
            dx, dy = b[0] - a[0], b[1] - a[1]
            choices = leaving[b]
            # Where two cells touch only at a corner, keep turning right so
            # each cell's outline closes on itself.
            for turn in ((dy, -dx), (dx, dy), (-dy, dx)):
                nxt = (b[0] + turn[0], b[1] + turn[1])
                if nxt in choices:
                    break
            else:
                raise AssertionError("outline does not close")
            points.append(b)
            choices.remove(nxt)
            edges.remove((b, nxt))
            a, b = b, nxt
        contours.append(simplify(points))
    return contours


def simplify(points):
    """Drops the points that lie on a straight run, and starts the contour at
    its lowest-leftmost corner so the point order does not depend on tracing."""
    n = len(points)
    corners = []
    for k in range(n):
        p, q, r = points[k - 1], points[k], points[(k + 1) % n]
        if (q[0] - p[0]) * (r[1] - q[1]) - (q[1] - p[1]) * (r[0] - q[0]) != 0:
            corners.append(q)
    first = corners.index(min(corners, key=lambda pt: (pt[1], pt[0])))
    return corners[first:] + corners[:first]


def glyph_name(key):
    if isinstance(key, int):
        return "uni%04X" % key
    if len(key) == 1:
        return "uni%04X" % ord(key)
    return key


def build_font(design):
    """Returns the bytes of the TrueType font described by `design`."""
    glyphs = glyph_layout(design)
    parts = sorted((k for k in glyphs if not isinstance(k, int) and k != ".notdef"), key=glyph_name)
    order = [".notdef"] + [glyph_name(cp) for cp in LATIN1_PRINTABLE] + [glyph_name(k) for k in parts]
    cmap = {cp: glyph_name(cp) for cp in LATIN1_PRINTABLE}

    u = design.units_per_pixel
    outlines = {}
    metrics = {}
    for key, glyph in glyphs.items():
        pen = TTGlyphPen(set(order))
        if isinstance(glyph, Bitmap):
            for contour in outline(glyph.cells):
                pen.moveTo((contour[0][0] * u, contour[0][1] * u))
                for x, y in contour[1:]:
                    pen.lineTo((x * u, y * u))
                pen.closePath()
        else:
            for part, dx in glyph.parts:
                pen.addComponent(glyph_name(part), (1, 0, 0, 1, dx * u, 0))
        name = glyph_name(key)
        outlines[name] = pen.glyph()
        cells = cells_of(glyphs, key)
        lsb = min(x for x, _ in cells) * u if cells else 0
        metrics[name] = ((glyph.width + 1) * u, lsb)

    ascent, descent = design.ascent * u, design.descent * u
    fb = FontBuilder(design.ppem * u, isTTF=True)
    fb.updateHead(created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP,
                  flags=0x0009, lowestRecPPEM=design.ppem)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    style = "Regular"
    ps_name = design.family.replace(" ", "") + "-" + style
    fb.setupNameTable({
        "copyright": "Copyright (c) Orlenk",
        "familyName": design.family,
        "styleName": style,
        "uniqueFontIdentifier": "Orlenk: %s %s: 1.000" % (design.family, style),
        "fullName": design.family + " " + style,
        "version": "Version 1.000",
        "psName": ps_name,
        "designer": "Orlenk",
    }, mac=False)
    fb.setupOS2(version=4, fsType=0, achVendID=design.vendor,
                fsSelection=0x00C0,  # regular, use the typo metrics
                sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
                usWinAscent=ascent, usWinDescent=descent,
                sxHeight=design.x_height * u, sCapHeight=design.cap_height * u,
                ulCodePageRange1=1,  # Latin 1
                usDefaultChar=0, usBreakChar=0x20)
    fb.setupPost(keepGlyphNames=False, underlinePosition=-u, underlineThickness=u)
    # A pre-program, even a trivial one, marks the font as hinted by itself:
    # without one FreeType runs its auto-hinter, which may move our edges off
    # the pixel grid.  This one only switches on dropout control.
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromBytecode(bytes([0xB8, 0x01, 0xFF, 0x85, 0xB0, 0x04, 0x8D]))
    fb.font["prep"] = prep
    fb.font["maxp"].maxStackElements = 2
    buf = io.BytesIO()
    fb.save(buf)
    return buf.getvalue()


def build_ui_font():
    return build_font(UI_FONT)


def build_notice_font():
    return build_font(NOTICE_FONT)


def outputs():
    return {UI_FONT_PATH: build_ui_font()}


def run_tool(description, make_outputs, argv=None):
    """The command line shared by the media tools: write into the repository,
    into --out DIR, or --check the committed files against a fresh build."""
    parser = argparse.ArgumentParser(description=description)
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--out", metavar="DIR", help="write under DIR instead of the repository")
    group.add_argument("--check", action="store_true",
                       help="regenerate into a temporary directory and compare with the repository")
    args = parser.parse_args(argv)
    files = make_outputs()
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            write_files(tmp, files)
            differences = compare_trees(tmp, REPO_ROOT, sorted(files))
        for line in differences:
            print(line)
        if differences:
            print("%d generated file(s) differ; rerun %s" % (len(differences), sys.argv[0]))
            return 1
        print("all %d generated file(s) match" % len(files))
        return 0
    write_files(args.out or REPO_ROOT, files)
    return 0


def write_files(root, files):
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def compare_trees(fresh_root, committed_root, rel_paths):
    differences = []
    for rel in rel_paths:
        committed = os.path.join(committed_root, rel)
        if not os.path.exists(committed):
            differences.append("missing: %s" % rel)
            continue
        with open(os.path.join(fresh_root, rel), "rb") as f:
            fresh_data = f.read()
        with open(committed, "rb") as f:
            committed_data = f.read()
        if fresh_data != committed_data:
            at = next((k for k in range(min(len(fresh_data), len(committed_data)))
                       if fresh_data[k] != committed_data[k]),
                      min(len(fresh_data), len(committed_data)))
            differences.append("differs: %s (%d bytes generated, %d committed, first difference at byte %d)"
                               % (rel, len(fresh_data), len(committed_data), at))
    return differences


if __name__ == "__main__":
    sys.exit(run_tool("Build the game's UI font from its glyph tables.", outputs))

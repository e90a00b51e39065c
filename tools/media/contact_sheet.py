#!/usr/bin/python3
"""Renders every picture of media/ into docs/media/contact_sheet.png.

    /usr/bin/python3 tools/media/contact_sheet.py            write docs/media/contact_sheet.png
    /usr/bin/python3 tools/media/contact_sheet.py --out DIR  write DIR/docs/media/contact_sheet.png
    /usr/bin/python3 tools/media/contact_sheet.py --check    render into a scratch directory and
                                                             verify the result is a sound picture

Each level set first gets a mock-up strip, two screens assembled the way the
game draws a level (sky colours, moon, clouds, far and near backgrounds, a
generated platform layout, foreground).  Then every BMP of media/ follows at
twice its size on a checkerboard (magenta shows as transparent), cut by a grid
into the frames the game takes from it, and labelled with its file name.

The sheet shows whatever pictures exist when it runs, so its bytes change when
any media file changes: --check therefore only verifies that it renders.
"""

import argparse
import os
import random
import sys
import tempfile

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True   # keep the tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenery_font import SMALL, SMALL_ADVANCE  # noqa: E402
from scenery_layout import COLUMNS, generate_map  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTPUT = "docs/media/contact_sheet.png"

SHEET_W = 1320
BG = (34, 34, 40)
GRID = (0, 200, 200)
LABEL = (236, 236, 200)
UPPER_SKY = (192, 255, 255)
LOWER_SKY = (64, 64, 255)

# Frame sizes the game cuts each sheet into (file name without extension).
FRAMES = {
    "signal": (24, 32), "blood": (8, 8), "smoke": (16, 16), "hero": (24, 32),
    "enemy01": (24, 32), "enemy02": (24, 32), "enemy03": (24, 32), "enemy04": (24, 32),
    "enemy05": (24, 32), "enemy06": (48, 64), "enemy07": (24, 32), "guns": (32, 10),
    "gun00": (24, 32), "gun01": (24, 32), "gun03": (16, 16), "gun04": (64, 16),
}
LEVEL_FRAMES = {"back1": (32, 32), "back2": (32, 32), "map": (32, 32), "front": (32, 32)}


def load(path):
    """An RGB array and its transparency mask (the game's key test)."""
    a = np.asarray(Image.open(path).convert("RGB"), dtype=np.uint8)
    key = (a[:, :, 0] >= 248) & (a[:, :, 1] <= 3) & (a[:, :, 2] >= 248)
    return a, key


def blit(dst, pic, x, y):
    a, key = pic
    h, w = key.shape
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(dst.shape[1], x + w), min(dst.shape[0], y + h)
    if x0 >= x1 or y0 >= y1:
        return
    src = a[y0 - y:y1 - y, x0 - x:x1 - x]
    m = ~key[y0 - y:y1 - y, x0 - x:x1 - x]
    region = dst[y0:y1, x0:x1]
    region[m] = src[m]


def cut(pic, x, y, w, h):
    a, key = pic
    return a[y:y + h, x:x + w], key[y:y + h, x:x + w]


def text(dst, s, x, y, colour=LABEL, scale=2):
    for n, ch in enumerate(s):
        glyph = SMALL.get(ch, SMALL["?"])
        for j, row in enumerate(glyph):
            for i, bit in enumerate(row):
                if bit == "#":
                    px = x + (n * SMALL_ADVANCE + i) * scale
                    py = y + j * scale
                    dst[py:py + scale, px:px + scale] = colour


def text_width(s, scale=2):
    return max(0, len(s) * SMALL_ADVANCE - 1) * scale


# -- the mock-up scenes --------------------------------------------------------

def level_layout(seed):
    """Background, platform and foreground grids by the game's rules, drawn
    from a private generator so the sheet stays the same from run to run."""
    rng = random.Random(seed)
    far = [rng.randrange(4) + 1 for _ in range(10)]
    near = [rng.randrange(4) + 1 for _ in range(10)]
    mapgrid = generate_map(seed)
    front = [[0] * 8 for _ in range(80)]
    a, b = rng.randrange(10), rng.randrange(10)
    for col in range(80):
        front[col][7] = 1
        if a < rng.randrange(10):
            if b < rng.randrange(10):
                if rng.randrange(2):
                    front[col][5], front[col][6] = 2, 3
                else:
                    front[col][6] = 4
            elif rng.randrange(2):
                front[col][6] = 5 if rng.randrange(2) else 6
    return far, near, mapgrid, front


def actors(scr, sprites, mapgrid, px):
    """Fighters from the sprite sheets, when they exist, so the set can be
    judged with people in it: enemies on platform tops, a Brute and the hero
    on the ground."""
    o = px - 160 if px >= 160 else px + 1120
    col0, x0 = o // 32, (o // 32) * 32 - o
    kinds = [k for k in ("enemy02", "enemy04", "enemy01", "enemy05", "enemy03") if k in sprites]
    placed = 0
    for i in range(1, 10, 3):
        col = (col0 + i) % COLUMNS
        for r in range(3, 7):
            if kinds and mapgrid[col][r] in (2, 3, 4, 7, 8):
                pic = sprites[kinds[placed % len(kinds)]]
                blit(scr, cut(pic, 24 * (placed % 2), 0, 24, 32), x0 + 32 * i + 4, 32 * r - 32)
                placed += 1
                break
    if "enemy06" in sprites:
        blit(scr, cut(sprites["enemy06"], 0, 64, 48, 64), 236, 160)
    if "hero" in sprites:
        blit(scr, cut(sprites["hero"], 0, 0, 24, 32), 148, 192)


def scene(pics, seed, px, moon_x, sprites=None):
    """One 320x240 screen of a level drawn in the game's order."""
    scr = np.zeros((240, 320, 3), dtype=np.uint8)
    scr[0:64] = UPPER_SKY
    scr[96:240] = LOWER_SKY
    far, near, mapgrid, front = level_layout(seed)
    if "moon" in pics:
        blit(scr, pics["moon"], moon_x, 0)
    if "clouds" in pics:
        blit(scr, pics["clouds"], 0, 0)
    if "back1" in pics:
        for col in range(10):
            blit(scr, cut(pics["back1"], 32 * (far[col] - 1), 0, 32, 32), 32 * col, 32)
    if "back2" in pics:
        s = px // 4
        o = s - 160 if s >= 160 else s + 160
        col, x = o // 32, (o // 32) * 32 - o
        for _ in range(11):
            blit(scr, cut(pics["back2"], 32 * (near[col] - 1), 0, 32, 32), x, 64)
            col, x = (col + 1) % 10, x + 32
    if "map" in pics:
        o = px - 160 if px >= 160 else px + 1120
        for r in range(8):
            col, x = o // 32, (o // 32) * 32 - o
            for _ in range(11):
                v = mapgrid[col][r]
                if v:
                    blit(scr, cut(pics["map"], 32 * (v - 1), 0, 32, 32), x, 32 * r)
                col, x = (col + 1) % COLUMNS, x + 32
    if sprites:
        actors(scr, sprites, mapgrid, px)
    if "front" in pics:
        o = 2 * px - 160 if 2 * px >= 160 else 2 * px + 2400
        for r in range(8):
            col, x = o // 32, (o // 32) * 32 - o
            for _ in range(11):
                v = front[col][r]
                if v:
                    blit(scr, cut(pics["front"], 0, 32 * (v - 1), 32, 32), x, 32 * r)
                col, x = (col + 1) % 80, x + 32
    return scr


def level_sets(media):
    sets = {}
    for name in sorted(os.listdir(media)):
        stem, ext = os.path.splitext(name)
        if ext.lower() == ".bmp" and len(stem) > 3 and stem[:2].isdigit() and stem[2] == "_":
            sets.setdefault(stem[:2], {})[stem[3:]] = load(os.path.join(media, name))
    return sets


# -- the picture catalogue -----------------------------------------------------

def checker(h, w):
    yy, xx = np.mgrid[0:h, 0:w]
    on = ((yy // 8) + (xx // 8)) % 2 == 0
    out = np.empty((h, w, 3), dtype=np.uint8)
    out[on] = (88, 88, 98)
    out[~on] = (70, 70, 80)
    return out


def frames_of(stem, shape):
    """Frame size for a picture, or None to show it whole."""
    key = stem[3:] if len(stem) > 3 and stem[2] == "_" and stem[:2].isdigit() else stem
    size = FRAMES.get(stem) or (LEVEL_FRAMES.get(key) if key != stem else None)
    if size and shape[1] % size[0] == 0 and shape[0] % size[1] == 0:
        return size
    return None


def card(name, pic):
    """A picture at 2x on a checkerboard, split by a grid into its frames,
    with its name above and, for tiles, their numbers below."""
    a, key = pic
    h, w = key.shape
    stem = os.path.splitext(name)[0]
    size = frames_of(stem, key.shape)
    fw, fh = size if size else (w, h)
    cols, rows = w // fw, h // fh
    gw, gh = cols * (2 * fw + 1) + 1, rows * (2 * fh + 1) + 1
    numbered = size is not None and stem[2:3] == "_"
    label_h = 14
    foot = 14 if numbered else 0
    width = max(gw, text_width(name) + 2)
    out = np.zeros((label_h + gh + foot, width, 3), dtype=np.uint8)
    out[:] = BG
    text(out, name, 0, 1)
    grid = out[label_h:label_h + gh, 0:gw]
    grid[:] = GRID
    big = np.repeat(np.repeat(a, 2, axis=0), 2, axis=1)
    bigkey = np.repeat(np.repeat(key, 2, axis=0), 2, axis=1)
    for r in range(rows):
        for c in range(cols):
            y0, x0 = 1 + r * (2 * fh + 1), 1 + c * (2 * fw + 1)
            cell = checker(2 * fh, 2 * fw)
            src = big[2 * r * fh:2 * (r + 1) * fh, 2 * c * fw:2 * (c + 1) * fw]
            m = ~bigkey[2 * r * fh:2 * (r + 1) * fh, 2 * c * fw:2 * (c + 1) * fw]
            cell[m] = src[m]
            grid[y0:y0 + 2 * fh, x0:x0 + 2 * fw] = cell
            if numbered:
                n = str(r * cols + c + 1)
                if rows > 1:
                    text(out, n, gw + 4, label_h + y0 + fh - 5)
                else:
                    text(out, n, x0 + fw - text_width(n) // 2, label_h + gh + 2)
    if numbered and rows > 1:
        wider = np.zeros((out.shape[0], max(width, gw + 28), 3), dtype=np.uint8)
        wider[:] = BG
        wider[:, :out.shape[1]] = out
        out = wider
    return out


def group_of(name):
    stem = os.path.splitext(name)[0]
    if stem[:2].isdigit() and stem[2:3] == "_":
        return (0, stem[:2], name)
    if stem in ("logo", "title") or stem.startswith(("button_", "arrow_")):
        return (1, "", name)
    if stem.startswith("exp"):
        return (2, "", name)
    return (3, "", name)


def pack(cards, gap=16):
    """Bottom-left skyline packing of cards into a band of the sheet."""
    heights = np.zeros(SHEET_W, dtype=np.int64)
    spots = []
    for c in cards:
        h, w = c.shape[:2]
        w = min(w, SHEET_W - 16)
        best = None
        for x in range(8, SHEET_W - 8 - w + 1):
            y = int(heights[x:x + w].max())
            if best is None or y < best[1]:
                best = (x, y)
        x, y = best
        spots.append((x, y, c[:, :w]))
        heights[x:min(SHEET_W, x + w + gap)] = y + h + 12
    band = np.zeros((int(heights.max()), SHEET_W, 3), dtype=np.uint8)
    band[:] = BG
    for x, y, c in spots:
        band[y:y + c.shape[0], x:x + c.shape[1]] = c
    return band


def render(root):
    media = os.path.join(root, "media")
    names = sorted((n for n in os.listdir(media) if n.lower().endswith(".bmp")), key=group_of)
    blocks = []                        # (height, array) stacked top to bottom
    head = np.zeros((36, SHEET_W, 3), dtype=np.uint8)
    head[:] = BG
    text(head, "VEXMOOR MEDIA - %d PICTURES" % len(names), 8, 8, (255, 220, 120), 3)
    blocks.append(head)

    sprites = {}
    for stem in ("hero", "enemy01", "enemy02", "enemy03", "enemy04", "enemy05", "enemy06"):
        path = os.path.join(media, stem + ".bmp")
        if os.path.exists(path):
            sprites[stem] = load(path)
    for prefix, pics in sorted(level_sets(media).items()):
        strip = np.zeros((16 + 480 + 12, SHEET_W, 3), dtype=np.uint8)
        strip[:] = BG
        text(strip, "LEVEL SET %s - MOCK-UP, WITH AND WITHOUT FIGHTERS" % prefix, 8, 2)
        for i, (seed, px, moon_x) in enumerate(((11, 700, 40), (29, 1000, 210))):
            view = scene(pics, seed + int(prefix), px, moon_x, sprites if i == 0 else None)
            big = np.repeat(np.repeat(view, 2, axis=0), 2, axis=1)
            strip[16:496, 8 + i * 652:8 + i * 652 + 640] = big
        blocks.append(strip)

    # the catalogue: each group packed bottom-left onto a skyline
    groups = {}
    for name in names:
        groups.setdefault(group_of(name)[:2], []).append(name)
    for key in sorted(groups):
        cards = [card(n, load(os.path.join(media, n))) for n in groups[key]]
        if key[0] == 0:
            # a level set: the tall foreground column first, the rest beside it
            order = {"front": 0, "map": 1, "back1": 2, "back2": 3, "moon": 4, "clouds": 5}
            pairs = sorted(zip(groups[key], cards),
                           key=lambda p: order.get(os.path.splitext(p[0])[0][3:], 9))
            cards = [c for _, c in pairs]
        blocks.append(pack(cards))
    return Image.fromarray(np.concatenate(blocks, axis=0), "RGB")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", metavar="DIR", help="write under DIR instead of the repository")
    ap.add_argument("--check", action="store_true", help="verify the sheet renders")
    args = ap.parse_args(argv)
    sheet = render(ROOT)
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, OUTPUT)
            os.makedirs(os.path.dirname(path))
            sheet.save(path, format="PNG")
            with Image.open(path) as back:
                back.load()
                ok = back.size == sheet.size and back.size[0] == SHEET_W and back.size[1] > 500
        print("contact sheet: %s (%dx%d)" % ("renders" if ok else "BROKEN", sheet.size[0], sheet.size[1]))
        return 0 if ok else 1
    path = os.path.join(args.out or ROOT, OUTPUT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path, format="PNG")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The level picture sets: sky pieces, background bands, platforms, foreground.

Every set is a Theme: a palette plus a few shape choices.  The builders here
turn a theme into the six pictures the game loads for a level.  The rules that
keep the tiles seamless live in the builders, not in the themes:

* background and body textures are functions of (x mod 32, y mod 32), and every
  dither uses the 4x4 matrix, so any tile continues into any other;
* far and near backgrounds share one fixed edge profile, so their tiles can be
  laid in any order;
* a platform tile side either faces air (the 'open' ends and edges, which draw
  an outline and taper) or faces another structure (every other side, which
  runs its material straight to the tile border).  The layout rules only ever
  put an open side next to an empty cell and a closed side next to a closed
  one, so closed sides only need to agree with each other.
"""

import random

from scenery_draw import BAYER4, Canvas, mix, shade

T = 32            # tile size
SLAB = 10         # rows of the standing slab at the top of a platform piece
CORBEL = 7        # how far the support under an open end is set back
UPPER_SKY = (192, 255, 255)
LOWER_SKY = (64, 64, 255)


def hash2(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2246822519 + 12345) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return n ^ (n >> 16)


def ramp(colours, pos, x, y):
    """Ordered-dithered colour ramp; pos runs from 0 to 16*(len-1)."""
    i, frac = divmod(pos, 16)
    if i >= len(colours) - 1:
        return colours[-1]
    if frac > BAYER4[y & 3, x & 3]:
        return colours[i + 1]
    return colours[i]


def dither_on(level, x, y):
    """True for `level` of 16 pixels in every 4x4 block."""
    return BAYER4[y & 3, x & 3] < level


def tri(x, period, amp):
    """Integer triangle wave, 0..amp..0 over one period."""
    p = x % period
    half = period // 2
    return amp * (p if p < half else period - p) // half


def wobble(x, seed):
    """A small periodic wave (period 32) for uneven strata and hill lines."""
    a = (seed * 7) % 32
    b = (seed * 13) % 16
    return tri(x + a, 32, 2) + tri(x + b, 16, 1)


class TorusBlobs:
    """Random blobs on a 32x32 torus: label of the blob under each pixel."""

    def __init__(self, seed, count, rmin, rmax, squash=(1, 1)):
        rng = random.Random(seed)
        self.label = [[0] * T for _ in range(T)]
        for n in range(1, count + 1):
            cx, cy = rng.randrange(T), rng.randrange(T)
            rx = rng.randint(rmin, rmax) * squash[0]
            ry = rng.randint(rmin, rmax) * squash[1]
            for dy in range(-ry, ry + 1):
                for dx in range(-rx, rx + 1):
                    if dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry:
                        self.label[(cy + dy) % T][(cx + dx) % T] = n

    def at(self, x, y):
        return self.label[y % T][x % T]


# ---------------------------------------------------------------------------
# map.bmp
# ---------------------------------------------------------------------------

OPEN_LEFT = {3, 5}
OPEN_RIGHT = {4, 6}
PLATFORM = {2, 3, 4, 7, 8}


def slab_start(y):
    """Left-most slab pixel of an open end in slab row y: a rounded cap."""
    return (3, 1, 0, 0, 0, 0, 0, 0, 1, 3)[y]


def body_start(theme, value, y):
    """Left-most body pixel of a left-open tile in row y (0 when closed)."""
    if value == 3:
        if y < SLAB:
            return None
        inset = CORBEL - (y - SLAB)
        if inset > 0:
            return inset
    return theme.wall_notch(y)


def map_tile(theme, value):
    """One 32x32 platform tile.  Right-open tiles are drawn as left-open ones
    mirrored in shape only: textures keep their own x, so a mirrored tile
    still continues the texture of its closed neighbour."""
    cv = Canvas(T, T)
    mirror = value in (4, 6, 8)
    shape_value = {4: 3, 6: 5, 8: 7}.get(value, value)
    open_side = shape_value in OPEN_LEFT
    platform = shape_value in PLATFORM

    def xof(s):  # tile column of shape column s (s = 0 is the open side)
        return T - 1 - s if mirror else s

    # body: everything below the slab
    top = SLAB if platform else 0
    body = [[False] * T for _ in range(T)]          # [y][s]
    for y in range(top, T):
        start = body_start(theme, shape_value, y) if open_side else 0
        for s in range(start, T):
            body[y][s] = True
            cv.put(xof(s), y, theme.body(xof(s), y))
    theme.body_feature(cv, value)
    if open_side:
        for y in range(top, T):
            first = None
            for s in range(T):
                if not body[y][s]:
                    continue
                if first is None:
                    first = s
                near_air = s == 0 or not body[y][s - 1]
                near_air = near_air or (y > top and not body[y - 1][s])
                near_air = near_air or (y + 1 < T and not body[y + 1][s])
                if near_air:
                    cv.put(xof(s), y, theme.wall_outline)
            if first is not None and first + 1 < T:
                if cv.get(xof(first + 1), y) != theme.wall_outline:
                    cv.put(xof(first + 1), y, theme.wall_rim(y))

    # slab
    if platform:
        for y in range(SLAB):
            start = slab_start(y) if open_side else 0
            for s in range(start, T):
                cv.put(xof(s), y, theme.slab(xof(s), y))
        if open_side:
            for y in range(SLAB):
                start = slab_start(y)
                # close the rounded cap: each row's outline reaches the
                # next row's start so the outline stays connected
                reach = start
                for ny in (y - 1, y + 1):
                    if 0 <= ny < SLAB:
                        reach = max(reach, slab_start(ny) - 1)
                for s in range(start, reach + 1):
                    cv.put(xof(s), y, theme.slab_outline)
                if 0 < y < SLAB - 1:
                    cv.put(xof(reach + 1), y, theme.slab_cap(y))
        elif shape_value == 7:
            # where a ledge meets another structure it sinks into shadow
            for y in range(1, SLAB - 1):
                cv.put(xof(0), y, shade(theme.slab(xof(0), y), 11))
        theme.slab_feature(cv, value)
    return cv


def build_map(theme):
    sheet = Canvas(10 * T, T)
    for value in range(1, 11):
        sheet.paste(map_tile(theme, value), (value - 1) * T, 0)
    return sheet


# ---------------------------------------------------------------------------
# back1.bmp and back2.bmp
# ---------------------------------------------------------------------------

def build_far(theme):
    """Four far tiles over the upper sky: silhouettes that sink into haze at
    their foot, ending in the sky colour so they meet the top of the near
    band without a line."""
    sheet = Canvas(4 * T, T)
    for t in range(4):
        tile = Canvas(T, T)
        theme.far_tile(tile, t)
        haze = theme.far_haze_colours()
        top = T - 2 - 2 * (len(haze) - 1)
        for y in range(top, T):
            pos = min((y - top) * 8, 16 * (len(haze) - 1))
            for x in range(T):
                if tile.on[y, x]:
                    # the tile's own colour decides only above the haze
                    tile.put(x, y, ramp(haze, pos, x, y))
        sheet.paste(tile, t * T, 0)
    return sheet


def build_near(theme):
    sheet = Canvas(4 * T, T)
    for t in range(4):
        tile = Canvas(T, T)
        theme.near_tile(tile, t)
        # the band must join both sky colours exactly
        for x in range(T):
            tile.put(x, 0, UPPER_SKY)
            tile.put(x, T - 1, LOWER_SKY)
        sheet.paste(tile, t * T, 0)
    return sheet


# ---------------------------------------------------------------------------
# Shared shape helpers for the themes
# ---------------------------------------------------------------------------

def blob_cloud(cv, banks, colours, outline, seed):
    """Cloud banks as unions of flat ellipses, lit from above, outlined."""
    rng = random.Random(seed)
    mask = Canvas(cv.w, cv.h)
    for (cx, cy, w, h) in banks:
        n = max(2, w // 14)
        for i in range(n):
            ex = cx - w // 2 + (w * i) // (n - 1) + rng.randint(-3, 3)
            ey = cy + rng.randint(-1, 2) + (h // 3 if i in (0, n - 1) else 0)
            rx = rng.randint(w // (n + 1), w // n + 4)
            ry = rng.randint(max(2, h // 3), h // 2 + 1)
            if i in (0, n - 1):
                ry = max(2, ry * 2 // 3)
            mask.ellipse(2 * ex, 2 * ey, 2 * rx, 2 * ry, (1, 1, 1))
    inside = mask.on.copy()
    for y in range(cv.h):
        for x in range(cv.w):
            if not inside[y, x]:
                continue
            # depth below the cloud's top edge at this column
            d = 0
            while y - d - 1 >= 0 and inside[y - d - 1, x]:
                d += 1
            below = 0
            while y + below + 1 < cv.h and inside[y + below + 1, x]:
                below += 1
            if d < 1:
                c = colours[0]
            elif below < 2:
                c = colours[3] if below == 0 else colours[2]
            elif d < 3:
                c = colours[0] if dither_on(10, x, y) else colours[1]
            elif below < 4:
                c = colours[2] if dither_on(8, x, y) else colours[1]
            else:
                c = colours[1]
            cv.put(x, y, c)
    cv.outline_outside(outline)


def trunk(cv, x0, y0, x1, y1, width, colour):
    """A thick line as a run of short horizontal spans, for trees and poles."""
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        cv.rect(x - width // 2, y, width, 1, colour)


def near_base(tile, sky, hill, ridge, fade, profile, fade_from, back=None):
    """Sky gradient above a hill line, the hills sinking into the lower sky.
    `back` is an optional farther ridge: (profile, colour, ridge colour)."""
    for x in range(T):
        h = profile[x]
        for y in range(T):
            if y >= fade_from:
                pos = (y - fade_from) * 16 * (len(fade) - 1) // (T - 1 - fade_from)
                c = ramp(fade, pos, x, y)
            elif y < h:
                c = ramp(sky, min(y * 16 * (len(sky) - 1) // fade_from,
                                  16 * (len(sky) - 1)), x, y)
                if back is not None and y >= back[0][x]:
                    c = back[2] if y == back[0][x] else back[1]
            elif y == h:
                c = ridge
            else:
                c = hill
            tile.put(x, y, c)


def rim_light(tile, colour):
    """Light the top pixel of every silhouette column."""
    on = tile.on.copy()
    for y in range(tile.h):
        for x in range(tile.w):
            if on[y, x] and (y == 0 or not on[y - 1, x]):
                tile.put(x, y, colour)


def place(tile, rows, palette, cx, base, flip=False):
    """Stamp a text sprite standing on row `base`, centred on column cx."""
    w = len(rows[0])
    tile.stamp(rows, palette, cx - w // 2, base - len(rows) + 1, flip)


def far_base(tile, colour, profile):
    for x in range(T):
        for y in range(profile[x], T):
            tile.put(x, y, colour)


def profile_from(base, bumps):
    """Hill line: the base row raised by the highest of some (centre, half
    width, height) humps, and held at the base row at both tile edges, which
    is what lets the tiles follow each other in any order."""
    out = []
    for x in range(T):
        lift = 0
        for (cx, hw, ht) in bumps:
            d = abs(x - cx)
            if d < hw:
                lift = max(lift, ht * (hw * hw - d * d) // (hw * hw))
        out.append(base - min(lift, min(x, T - 1 - x)))
    return out


class Theme:
    """Defaults shared by the sets; each set overrides palette and shapes."""
    prefix = "00"
    wall_outline = (20, 20, 20)
    slab_outline = (20, 20, 20)

    def wall_notch(self, y):
        return 0

    def wall_rim(self, y):
        return (90, 90, 90)

    def slab_cap(self, y):
        return shade(self.slab(0, y), 20)

    def body_feature(self, cv, value):
        pass

    def slab_feature(self, cv, value):
        pass

    def far_haze_colours(self):
        return [self.FAR, mix(self.FAR, UPPER_SKY, 1, 3), mix(self.FAR, UPPER_SKY, 2, 3), UPPER_SKY]

    def pictures(self):
        return {
            "clouds": self.clouds(),
            "moon": self.moon(),
            "back1": build_far(self),
            "back2": build_near(self),
            "map": build_map(self),
            "front": self.front(),
        }


# ---------------------------------------------------------------------------
# 01: moonlit moor - heather, peat and standing stones under a pale moon
# ---------------------------------------------------------------------------

class Moor(Theme):
    prefix = "01"
    wall_outline = (24, 20, 34)
    slab_outline = (22, 22, 30)
    OUT = (22, 22, 30)

    def __init__(self):
        self.stones = TorusBlobs(101, 7, 1, 2, squash=(2, 1))

    def body(self, x, y):
        """Banked peat with a few buried stones."""
        x, y = x % T, y % T
        n = self.stones.at(x, y)
        if n:
            if self.stones.at(x, y - 1) != n:
                return (104, 100, 118)
            if self.stones.at(x, y + 1) != n:
                return (56, 52, 68)
            return (84, 80, 98)
        band = (y - wobble(x, 3)) % T
        if band % 8 == 0:
            return (40, 36, 50) if hash2(x, band, 5) % 5 else (70, 64, 84)
        if band % 8 == 1:
            return (70, 64, 84)
        tone = ((60, 54, 74), (54, 48, 68), (62, 54, 72), (56, 50, 70))[band // 8]
        h = hash2(x, y, 7) % 23
        if h == 0:
            return (44, 40, 56)
        if h == 1:
            return (74, 68, 90)
        return tone

    def wall_rim(self, y):
        return (104, 100, 132)

    def wall_notch(self, y):
        return 1 if y in (7, 8, 19, 20, 21) else 0

    def turf_depth(self, x):
        return 4 + (hash2(x % T, 0, 3) % 3 == 0) + (hash2(x % T, 1, 3) % 5 == 0)

    def slab(self, x, y):
        x = x % T
        if y == 0 or y == SLAB - 1:
            return self.OUT
        d = self.turf_depth(x)
        if y == 1:
            return (150, 204, 92) if hash2(x, 1, 5) % 7 else (214, 150, 214)
        if y < d:
            h = hash2(x, y, 9) % 11
            if h == 0:
                return (176, 96, 172)
            if h == 1:
                return (120, 60, 120)
            return (86, 150, 62) if y < d - 1 else (48, 100, 44)
        if y == d:
            return (170, 166, 182)
        if (x + 3) % 16 == 0 or ((x + 11) % 16 == 0 and y > 6):
            return (72, 68, 88)
        if y == SLAB - 2:
            return (96, 92, 110)
        return (132, 128, 146) if hash2(x, y, 11) % 9 else (112, 108, 126)

    def slab_cap(self, y):
        return (190, 230, 130) if y < 4 else (186, 182, 198)

    def body_feature(self, cv, value):
        # a few different things buried in the peat, so that repeated
        # cells do not read as a pattern
        stone, lit, dark, root = (84, 80, 100), (108, 104, 124), (44, 40, 56), (88, 60, 70)
        if value == 9:
            cv.rect(9, 15, 5, 3, stone)
            cv.hline(9, 13, 15, lit)
            cv.rect(14, 17, 3, 2, stone)
            cv.hline(14, 16, 17, lit)
        if value == 10:
            for (x, y) in ((18, 6), (19, 7), (19, 8), (20, 9), (21, 10), (21, 11), (22, 12)):
                cv.put(x, y, root)
                cv.put(x - 1, y + 1, dark)
        if value == 1:
            cv.rect(20, 24, 4, 2, stone)
            cv.hline(20, 23, 24, lit)

    def slab_feature(self, cv, value):
        # heather overhanging the turf at the open ends
        if value in (3, 4):
            x = 2 if value == 3 else 29
            cv.put(x, 4, (176, 96, 172))
            cv.put(x, 5, (120, 60, 120))

    # -- backgrounds ------------------------------------------------------
    FAR = (146, 176, 204)
    FAR_LIT = (168, 200, 224)

    FAR_TOR = [
        ".....ff.......",
        "....ffff..f...",
        "...fffff.fff..",
        "..ffffffffff..",
        ".ffffffffffff.",
    ]
    FAR_TREE = [
        "..fff.....",
        ".fffff.ff.",
        "ffffffffff",
        "....ff....",
        "....f.....",
        "...ff.....",
    ]
    FAR_RING = [
        "...f....f......",
        ".f.f.ff.f..f.f.",
        ".f.f.ff.f.ff.f.",
    ]

    def far_tile(self, tile, t):
        bumps = [[(10, 10, 4), (22, 10, 6)], [(16, 12, 5)], [(14, 14, 3)], [(18, 12, 6)]][t]
        prof = profile_from(23, bumps)
        far_base(tile, self.FAR, prof)
        pal = {"f": self.FAR}
        if t == 1:
            place(tile, self.FAR_TOR, pal, 16, prof[16])
        if t == 2:
            place(tile, self.FAR_RING, pal, 15, prof[15])
        if t == 3:
            place(tile, self.FAR_TREE, pal, 17, prof[17])
        rim_light(tile, self.FAR_LIT)

    NEAR_TREE = [
        "..d......d......",
        "...d...d..d..d..",
        "d..d..d..d..d...",
        ".d.dd.d.d...d.d.",
        "..d.ddddd..d.d..",
        "...d.ddd.dd.d...",
        "....dddd.dd.....",
        ".....ddddd......",
        ".....ddd........",
        ".....dd.........",
        "....ddd.........",
        "...ddddd........",
    ]
    NEAR_STONES = [
        "..k...........",
        ".kskk.........",
        ".ksllk....kk..",
        ".kslsk...kssk.",
        "kkslsk...kslsk",
        "ksslsk...kslsk",
        "ksssssk..kslsk",
        "ksssssk..ksssk",
        "ksssssk.kssssk",
        "kkkkkkk.kkkkkk",
    ]
    NEAR_RUIN = [
        ".....k.......",
        "....kskk.....",
        "...ksssk.....",
        "..kssssskk...",
        "..ksskkssk...",
        "..ksk..ssk...",
        "..ksk..sskk..",
        "..ksskksssk.k",
        ".kssssssssskk",
        ".kssssssssssk",
        "kkkkkkkkkkkkk",
    ]

    def near_tile(self, tile, t):
        sky = [UPPER_SKY, (176, 232, 244), (160, 212, 236)]
        hill, ridge = (70, 58, 94), (120, 104, 146)
        fade = [hill, (70, 62, 132), (66, 64, 176), (64, 64, 214), LOWER_SKY]
        back_bumps = [[(8, 8, 4), (24, 9, 5)], [(20, 12, 4)], [(12, 10, 5)], [(22, 8, 3)]][t]
        bumps = [[(16, 12, 5)], [(10, 10, 4), (24, 8, 2)], [(18, 14, 4)], [(12, 12, 6)]][t]
        back = (profile_from(11, back_bumps), (118, 122, 170), (150, 156, 196))
        prof = profile_from(16, bumps)
        near_base(tile, sky, hill, ridge, fade, prof, 22, back)
        for x in range(1, 31):       # heather and gorse on the slopes
            h = prof[x]
            k = hash2(x, t, 21) % 6
            if k == 0:
                tile.put(x, h + 1, (156, 84, 156))
            elif k == 1:
                tile.put(x, h + 1, (78, 114, 72))
                tile.put(x, h + 2, (56, 86, 60))
        pal = {"d": (38, 32, 54), "l": (84, 88, 112), "k": (38, 32, 54), "s": (96, 92, 120)}
        stone = dict(pal, l=(140, 136, 164))
        if t == 1:
            place(tile, self.NEAR_TREE, pal, 17, prof[17] + 1)
        if t == 2:
            place(tile, self.NEAR_STONES, stone, 16, prof[16] + 1)
        if t == 3:
            place(tile, self.NEAR_RUIN, stone, 13, prof[13] + 1)

    # -- sky pieces -------------------------------------------------------
    def clouds(self):
        cv = Canvas(320, 96)
        banks = [(40, 10, 64, 8), (150, 22, 90, 8), (262, 8, 70, 9),
                 (104, 44, 56, 6), (222, 38, 80, 7), (300, 50, 40, 5)]
        colours = [(176, 190, 222), (120, 130, 172), (96, 102, 146), (74, 76, 118)]
        blob_cloud(cv, banks, colours, (44, 44, 80), 11)
        return cv

    def moon(self):
        cv = Canvas(32, 32)
        cv.disc(15, 15, 13, (236, 232, 196))
        # maria and craters
        for (x, y, r, c) in ((10, 11, 3, (204, 200, 170)), (19, 18, 4, (210, 206, 176)),
                             (20, 8, 2, (214, 210, 180)), (9, 20, 2, (204, 200, 170))):
            cv.disc(x, y, r, c)
        # lit limb on the upper left, shade on the lower right
        for y in range(32):
            for x in range(32):
                if not cv.on[y, x]:
                    continue
                d2 = (2 * x + 1 - 31) ** 2 + (2 * y + 1 - 31) ** 2
                if d2 > 4 * 11 * 11 and x + y > 33:
                    cv.put(x, y, (180, 176, 150))
                elif d2 > 4 * 11 * 11 and x + y < 26:
                    cv.put(x, y, (252, 250, 228))
        cv.outline_outside((60, 56, 80))
        return cv

    # -- foreground -------------------------------------------------------
    def front(self):
        cv = Canvas(T, 6 * T)
        # 1: the ground strip
        for y in range(T):
            for x in range(T):
                if y == 0:
                    c = self.OUT
                elif y == 1:
                    c = (150, 204, 92) if hash2(x, 1, 31) % 9 else (214, 150, 214)
                elif y < 4 + (hash2(x, 2, 31) % 3 == 0):
                    c = (86, 150, 62) if hash2(x, y, 33) % 8 else (176, 96, 172)
                elif y < 6 and hash2(x, 3, 31) % 2:
                    c = (48, 100, 44)
                else:
                    c = self.body(x + 7, y + 3)
                cv.put(x, y, c)
        # 2-3: a gnarled dead tree, 64 pixels tall, standing on the ground
        tree = Canvas(T, 2 * T)
        bark, lit = (46, 38, 44), (92, 80, 88)
        trunk(tree, 15, 63, 16, 34, 4, bark)
        trunk(tree, 16, 40, 14, 22, 3, bark)
        trunk(tree, 14, 24, 8, 10, 2, bark)
        trunk(tree, 15, 30, 24, 18, 2, bark)
        trunk(tree, 24, 18, 27, 8, 1, bark)
        trunk(tree, 9, 12, 4, 6, 1, bark)
        trunk(tree, 9, 12, 11, 3, 1, bark)
        trunk(tree, 20, 22, 19, 14, 1, bark)
        trunk(tree, 11, 62, 13, 58, 2, bark)       # roots
        trunk(tree, 20, 62, 18, 58, 2, bark)
        for y in range(2 * T):
            for x in range(T):
                if tree.on[y, x] and (x == 0 or not tree.on[y, x - 1]):
                    tree.put(x, y, lit)
        tree.outline_outside((18, 14, 20))
        cv.paste(tree, 0, T)
        # 4: heather tuft
        tuft = Canvas(T, T)
        for i, (x, h) in enumerate(((9, 6), (12, 9), (15, 11), (18, 8), (21, 10), (24, 5))):
            tuft.vline(x, T - h, T - 1, (52, 110, 50))
            tuft.put(x + 1, T - h + 2, (76, 140, 64))
            tuft.put(x, T - h - 1, (200, 120, 200) if i % 2 else (160, 84, 164))
            tuft.put(x - 1, T - h + 1, (160, 84, 164))
        tuft.outline_outside((20, 30, 20))
        cv.paste(tuft, 0, 3 * T)
        # 5: a mossy stone
        rock = Canvas(T, T)
        rock.ellipse(32, 2 * 27, 17, 10, (104, 102, 120))
        rock.ellipse(28, 2 * 25, 9, 5, (140, 138, 156))
        rock.ellipse(40, 2 * 24, 6, 3, (70, 120, 60))
        for x in range(T):
            for y in range(T):
                if rock.on[y, x] and y == T - 1:
                    rock.put(x, y, (70, 68, 86))
        rock.outline_outside((24, 22, 34))
        cv.paste(rock, 0, 4 * T)
        # 6: a skull and a bone in the heather
        bones = Canvas(T, T)
        bones.stamp([
            "....WWWW........",
            "...WWWWWW.......",
            "..WWWWWWWW......",
            "..WkkWWkkW......",
            "..WkkWWkkW......",
            "..WWWWWWWW......",
            "...WWkkWW.......",
            "...W.WW.W.WW..WW",
            ".........WWWWWWW",
            "........WW..WWWW",
        ], {"W": (226, 220, 200), "k": (40, 34, 40)}, 9, 21)
        bones.outline_outside((30, 26, 30))
        cv.paste(bones, 0, 5 * T)
        return cv


# ---------------------------------------------------------------------------
# 02: ruined fortress at dusk - brick, sandstone ledges, a blood-red moon
# ---------------------------------------------------------------------------

class Fortress(Theme):
    prefix = "02"
    wall_outline = (40, 16, 20)
    slab_outline = (44, 20, 16)
    OUT = (44, 20, 16)
    BRICKS = ((98, 54, 50), (88, 48, 48), (104, 62, 54), (92, 52, 58))

    def body(self, x, y):
        """Coursed brick, eight rows to a course."""
        x, y = x % T, y % T
        course, r = divmod(y, 8)
        off = 8 if course % 2 else 0
        u = (x + off) % T
        brick = (u // 16) + 2 * course
        if r == 7 or u % 16 == 15:
            return (52, 28, 34)
        base = self.BRICKS[hash2(brick, 0, 17) % 4]
        if r == 0:
            return shade(base, 19)
        if r == 6:
            return shade(base, 12)
        if hash2(x, y, 19) % 17 == 0:
            return shade(base, 13)
        return base

    def wall_rim(self, y):
        return (156, 90, 70)

    def wall_notch(self, y):
        # broken brickwork along the open edge
        return {9: 1, 10: 2, 11: 2, 12: 2, 13: 1, 22: 1, 23: 1, 24: 1, 25: 1}.get(y, 0)

    def slab(self, x, y):
        x = x % T
        if y == 0 or y == SLAB - 1:
            return self.OUT
        if y == 1:
            return (252, 214, 150) if hash2(x, 1, 23) % 9 else (226, 170, 110)
        if y == 2:
            return (232, 178, 110)
        if y == 8:
            return (126, 78, 50)
        if (x + 4) % 16 == 0:
            return (134, 84, 52)
        if y == 7:
            return (180, 124, 74)
        h = hash2(x, y, 29) % 13
        if h == 0:
            return (184, 128, 78)
        return (212, 156, 94)

    def slab_cap(self, y):
        return (248, 204, 140) if y < 3 else (230, 176, 112)

    def body_feature(self, cv, value):
        k, lit = (26, 12, 20), (150, 90, 72)
        if value == 1:
            cv.rect(17, 25, 14, 5, (34, 18, 26))
            cv.hline(17, 30, 24, (26, 12, 20))
        if value == 9:
            # an arrow slit
            cv.rect(14, 6, 3, 16, k)
            cv.rect(12, 12, 7, 2, k)
            cv.vline(17, 6, 21, lit)
            cv.hline(13, 18, 22, lit)
        if value == 10:
            # a crack running down the wall
            for (x, y) in ((16, 3), (15, 4), (15, 5), (16, 6), (17, 7), (17, 8), (16, 9),
                           (16, 10), (15, 11), (15, 12), (14, 13), (15, 14), (16, 15)):
                cv.put(x, y, k)
                cv.put(x + 1, y, (120, 70, 60))

    FAR = (176, 140, 172)
    FAR_LIT = (222, 178, 184)
    FAR_TOWER = [
        "....f....",
        "...fff...",
        "..fffff..",
        ".fffffff.",
        "..fffff..",
        "..f.fff..",
        "..fffff..",
        "..fffff..",
        "..ff.ff..",
        "..fffff..",
        "..fffff..",
        "..fffff..",
        "..fffff..",
    ]
    FAR_BROKEN = [
        "..f.....",
        "..ff.f..",
        ".ffffff.",
        ".ffffff.",
        ".ff.fff.",
        ".ffffff.",
        ".ffffff.",
        ".ffffff.",
        ".ffffff.",
    ]
    FAR_WALL = [
        "f.f.f.f.f.f.f.f.f.f",
        "fffffffffffffffffff",
        "fffffffffffffffffff",
    ]
    FAR_GATE = [
        "f.f.........f.f",
        "fff.........fff",
        "fff.f.f.f.f.fff",
        "fffffffffffffff",
        "ffffff...ffffff",
        "fffff.....fffff",
        "fffff.....fffff",
    ]

    def far_tile(self, tile, t):
        bumps = [[(16, 14, 2)], [(16, 12, 3)], [(12, 10, 4)], [(16, 14, 2)]][t]
        prof = profile_from(24, bumps)
        far_base(tile, self.FAR, prof)
        pal = {"f": self.FAR}
        if t == 0:
            place(tile, self.FAR_WALL, pal, 16, prof[16])
        if t == 1:
            place(tile, self.FAR_TOWER, pal, 16, prof[16])
        if t == 2:
            place(tile, self.FAR_BROKEN, pal, 12, prof[12])
        if t == 3:
            place(tile, self.FAR_GATE, pal, 16, prof[16])
        rim_light(tile, self.FAR_LIT)

    NEAR_WINDOW = [
        "....r...r.....",
        "...rrr.rrr....",
        "..rrrrrrrrr...",
        "..rrrrrrrrrr..",
        "..rrrrr.rrrr..",
        "..rrrr...rrr..",
        "..rrr.....rr..",
        "..rrr.....rr..",
        "..rrr.....rr..",
        "..rrr.....rrr.",
        "..rrr.....rrrr",
        ".rrrrrrrrrrrrr",
        "rrrrrrrrrrrrrr",
    ]
    NEAR_BATTLEMENT = [
        "rr..rr..rr..........",
        "rr..rr..rr..rr......",
        "rrrrrrrrrrrrrr..r...",
        "rrrrrrrrrrrrrrrrrr..",
        "rrrrrrrrrrrrrrrrrrr.",
        "rrrrr.rrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrr",
    ]
    NEAR_STUMP = [
        ".r.r......",
        ".rrrr.r...",
        ".rrrrrrr..",
        ".rrrrrrrr.",
        ".rrrr.rrr.",
        ".rrrr.rrr.",
        ".rrrrrrrr.",
        ".rrrrrrrr.",
        ".rrrrrrrr.",
        ".rrrrrrrr.",
        ".rrrrrrrr.",
        "rrrrrrrrrr",
    ]
    NEAR_ARCH = [
        "..rrrr..........",
        "..rrrrrr........",
        "..rrr.rrrr......",
        "..rrr...rrr.....",
        "..rrr....rr.....",
        "..rrr.....r.....",
        "..rrr...........",
        "..rrr...........",
        "..rrr.......r...",
        "..rrr......rr.r.",
        ".rrrrr....rrrrr.",
    ]

    def near_tile(self, tile, t):
        sky = [UPPER_SKY, (226, 236, 224), (250, 206, 176)]
        wall, lit = (86, 44, 62), (236, 148, 96)
        fade = [wall, (84, 50, 118), (72, 58, 176), (66, 62, 220), LOWER_SKY]
        back = (profile_from(17, [[(10, 9, 3)], [(24, 10, 4)], [(16, 12, 2)], [(8, 8, 3)]][t]),
                (190, 132, 150), (226, 164, 160))
        prof = profile_from(21, [[(20, 10, 2)], [(12, 9, 1)], [(16, 12, 2)], [(8, 8, 1)]][t])
        near_base(tile, sky, wall, lit, fade, prof, 22, back)
        ruin = Canvas(T, T)
        pal = {"r": wall}
        sprite, cx = ((self.NEAR_WINDOW, 15), (self.NEAR_BATTLEMENT, 16),
                      (self.NEAR_STUMP, 14), (self.NEAR_ARCH, 15))[t]
        place(ruin, sprite, pal, cx, prof[cx] + 1)
        rim_light(ruin, lit)
        tile.paste(ruin, 0, 0)

    def clouds(self):
        cv = Canvas(320, 96)
        banks = [(60, 14, 110, 6), (200, 8, 120, 6), (290, 26, 60, 5),
                 (130, 34, 90, 5), (26, 44, 50, 4), (236, 48, 70, 4)]
        colours = [(255, 206, 160), (230, 140, 128), (170, 92, 126), (120, 64, 108)]
        blob_cloud(cv, banks, colours, (76, 34, 70), 23)
        return cv

    def moon(self):
        cv = Canvas(32, 32)
        cv.disc(15, 15, 14, (226, 104, 64))
        for (x, y, r, c) in ((10, 10, 4, (196, 80, 52)), (20, 17, 5, (200, 84, 54)),
                             (9, 21, 2, (190, 76, 50)), (21, 7, 2, (204, 88, 58))):
            cv.disc(x, y, r, c)
        for y in range(32):
            for x in range(32):
                if not cv.on[y, x]:
                    continue
                d2 = (2 * x + 1 - 31) ** 2 + (2 * y + 1 - 31) ** 2
                if d2 > 4 * 12 * 12 and x + y < 28:
                    cv.put(x, y, (252, 164, 112))
                elif d2 > 4 * 12 * 12 and x + y > 33:
                    cv.put(x, y, (164, 60, 48))
        cv.outline_outside((84, 20, 28))
        return cv

    def front(self):
        cv = Canvas(T, 6 * T)
        # 1: cobbles and rubble
        for y in range(T):
            for x in range(T):
                row, r = divmod(y - 1, 6)
                u = (x + (3 if row % 2 else 0)) % 8
                if y == 0:
                    c = self.OUT
                elif r == 5 or u == 7:
                    c = (46, 26, 26)
                elif r == 0:
                    c = (176, 148, 124) if y < 4 else (124, 98, 84)
                else:
                    stone = hash2((x + (3 if row % 2 else 0)) // 8 % 4, row, 41) % 3
                    c = ((136, 110, 94), (120, 96, 84), (146, 118, 98))[stone]
                    if y > 12:
                        c = shade(c, 12)
                cv.put(x, y, c)
        # 2-3: a banner pole with a torn banner
        pole = Canvas(T, 2 * T)
        wood, lit = (80, 52, 36), (138, 98, 64)
        pole.rect(15, 3, 2, 61, wood)
        pole.vline(15, 3, 63, lit)
        pole.rect(13, 2, 6, 2, (120, 110, 100))
        pole.put(15, 0, (170, 160, 150))
        pole.put(15, 1, (170, 160, 150))
        pole.rect(17, 5, 10, 1, wood)
        red, dark = (176, 28, 36), (112, 16, 28)
        for x in range(17, 26):
            drop = 17 + (hash2(x, 0, 43) % 4) * 2 - (x - 17) // 3
            if x in (20, 21):
                drop -= 6
            for y in range(6, 6 + drop):
                pole.put(x, y, red if (x + y // 3) % 5 else dark)
        pole.rect(18, 10, 6, 5, (228, 196, 96))
        pole.rect(19, 11, 4, 3, dark)
        pole.rect(12, 60, 8, 4, (100, 86, 78))
        pole.outline_outside((30, 10, 14))
        cv.paste(pole, 0, T)
        # 4: a heap of rubble
        rubble = Canvas(T, T)
        for (x, y, w, h, c) in ((6, 26, 8, 6, (132, 104, 90)), (13, 22, 9, 10, (150, 118, 98)),
                                (21, 25, 6, 7, (118, 94, 82)), (10, 21, 5, 4, (214, 156, 94))):
            rubble.rect(x, y, w, h, c)
            rubble.hline(x, x + w - 1, y, shade(c, 21))
        rubble.outline_outside((34, 16, 16))
        cv.paste(rubble, 0, 3 * T)
        # 5: a fallen helmet and a broken sword
        helm = Canvas(T, T)
        helm.stamp([
            "..............kk........",
            ".............kssk.......",
            "............kssk........",
            "...........kssk.........",
            "....hhhh..kssk..........",
            "..hhsssshkssk...........",
            ".hsssssssbbb............",
            ".hssskkssbb.............",
            "hsssskksssk.............",
            "hsssssssssk.............",
            "kkkkkkkkkkk.............",
        ], {"h": (210, 214, 224), "s": (150, 156, 172), "k": (40, 36, 48),
            "b": (128, 84, 50)}, 5, 21)
        helm.outline_outside((30, 12, 16))
        cv.paste(helm, 0, 4 * T)
        # 6: a spear stuck in the ground
        spear = Canvas(T, T)
        spear.line(12, 31, 20, 11, (104, 70, 44))
        spear.line(13, 31, 21, 11, (150, 106, 66))
        spear.polygon([(20, 11), (25, 4), (23, 12)], (200, 206, 216))
        spear.put(22, 9, (250, 250, 255))
        spear.outline_outside((30, 14, 16))
        cv.paste(spear, 0, 5 * T)
        return cv


# ---------------------------------------------------------------------------
# 03: frozen marsh - snow-capped ice over black peat, a thin cold crescent
# ---------------------------------------------------------------------------

class Frost(Theme):
    prefix = "03"
    wall_outline = (18, 32, 58)
    slab_outline = (20, 36, 64)
    OUT = (20, 36, 64)

    def __init__(self):
        self.stones = TorusBlobs(303, 6, 1, 2, squash=(2, 1))

    def body(self, x, y):
        """Frozen peat in layers, with ice seams between them."""
        x, y = x % T, y % T
        n = self.stones.at(x, y)
        if n:
            if self.stones.at(x, y - 1) != n:
                return (120, 158, 194)
            if self.stones.at(x, y + 1) != n:
                return (36, 54, 80)
            return (74, 102, 134)
        band = (y - wobble(x, 5)) % T
        if band % 16 == 0:
            return (104, 152, 194) if hash2(x, band, 51) % 6 else (170, 214, 240)
        if band % 16 == 1:
            return (64, 96, 128)
        if band % 16 == 15:
            return (36, 54, 78)
        h = hash2(x, y, 53) % 29
        if h == 0:
            return (60, 86, 114)
        if h == 1:
            return (36, 52, 76)
        return (46, 68, 94) if band < 16 else (42, 64, 90)

    def wall_rim(self, y):
        return (120, 164, 210)

    def snow_depth(self, x):
        return 4 + (hash2(x % T, 0, 57) % 3 == 0)

    def slab(self, x, y):
        x = x % T
        if y == 0 or y == SLAB - 1:
            return self.OUT
        d = self.snow_depth(x)
        if y == 1:
            return (250, 252, 255)
        if y < d - 1:
            return (228, 240, 252) if hash2(x, y, 59) % 7 else (250, 252, 255)
        if y == d - 1:
            return (188, 212, 240)
        if y == 8:
            return (72, 128, 186)
        # ice with slanting light streaks
        if (x + y * 2) % 11 == 0:
            return (196, 236, 252)
        return (130, 196, 232)

    def slab_cap(self, y):
        return (255, 255, 255) if y < 4 else (176, 224, 248)

    def slab_feature(self, cv, value):
        ice, lit = (150, 210, 240), (220, 246, 255)
        spots = {2: (6, 19, 27), 3: (5, 14, 24), 4: (7, 17, 26), 7: (9, 21), 8: (10, 22)}[value]
        if value == 3:
            spots = (4,) + spots[1:]
        if value == 4:
            spots = spots[:-1] + (27,)
        for i, x in enumerate(spots):
            n = 3 + (i + value) % 3
            for j in range(n):
                w = 2 if j < n - 2 else 1
                cv.rect(x, SLAB + j, w, 1, ice)
                cv.put(x, SLAB + j, lit)
            cv.put(x, SLAB + n, self.wall_outline)

    def body_feature(self, cv, value):
        if value in (9, 10):
            # a frozen bubble of trapped air
            cx = 12 if value == 9 else 19
            cv.ellipse(2 * cx, 2 * 17, 9, 7, (70, 110, 150))
            cv.ellipse(2 * cx - 2, 2 * 16, 3, 3, (180, 220, 246))

    FAR = (160, 196, 222)
    FAR_LIT = (236, 248, 255)
    FAR_PINES = [
        "..f.......f.......",
        ".fff.....fff...f..",
        "..f...f...f...fff.",
        ".fff.fff.fff...f..",
        "fffff.f.fffff.fff.",
        ".fff.fff.fff.fffff",
        "fffffffffffffffff.",
    ]
    FAR_CRAG = [
        "......f.......",
        ".....fff......",
        "....fffff.f...",
        "...ffffffffff.",
        "..fffffffffff.",
        ".fffffffffffff",
    ]

    def far_tile(self, tile, t):
        bumps = [[(16, 14, 2)], [(14, 12, 4)], [(10, 10, 3), (22, 10, 4)], [(18, 13, 2)]][t]
        prof = profile_from(24, bumps)
        far_base(tile, self.FAR, prof)
        pal = {"f": self.FAR}
        if t == 0:
            place(tile, self.FAR_PINES, pal, 15, prof[15])
        if t == 1:
            place(tile, self.FAR_CRAG, pal, 15, prof[15])
        if t == 3:
            place(tile, self.FAR_PINES[2:], pal, 18, prof[18], flip=True)
        rim_light(tile, self.FAR_LIT)

    NEAR_PINE = [
        ".....k.....",
        "....kwk....",
        "....kdk....",
        "...kwwdk...",
        "....kdk....",
        "...kwwdk...",
        "..kwwdddk..",
        "...kwddk...",
        "..kwwdddk..",
        ".kwwwddddk.",
        "..kwwdddk..",
        ".kwwddddddk",
        "kwwwdddddk.",
        ".kkkkdkkk..",
        ".....d.....",
    ]
    NEAR_DEAD = [
        "..k......k...",
        "...k..k..k...",
        "k..k.k..k..k.",
        ".k.kk..k..k..",
        "..kk..k..k...",
        "...k.k.kk....",
        "...kkk.k.....",
        "...kk.k......",
        "...kkk.......",
        "...kk........",
        "...kk........",
        "..kkkk.......",
    ]
    NEAR_REEDS = [
        "..b.......b...",
        ".kb..b....b...",
        ".k...b..k.b..b",
        ".k.k.k..k.k..b",
        ".k.k.k.kk.k.kk",
        "kk.k.kkk.kkkk.",
    ]

    def near_tile(self, tile, t):
        sky = [UPPER_SKY, (216, 246, 252), (226, 240, 250)]
        snow, ridge = (214, 228, 246), (252, 254, 255)
        fade = [snow, (170, 184, 244), (124, 130, 250), (92, 94, 252), LOWER_SKY]
        back = (profile_from(12, [[(20, 12, 5)], [(10, 9, 3)], [(16, 14, 6)], [(24, 7, 3)]][t]),
                (168, 194, 226), (236, 246, 255))
        prof = profile_from(18, [[(10, 9, 3)], [(18, 12, 4)], [(16, 10, 2)], [(12, 10, 3)]][t])
        near_base(tile, sky, snow, ridge, fade, prof, 22, back)
        for x in range(1, T - 1):     # blue shadows on the lee of the drifts
            h = prof[x]
            if prof[x - 1] < h or prof[x + 1] > h:
                for y in range(h + 1, min(h + 4, 22)):
                    tile.put(x, y, (186, 206, 236))
            elif hash2(x, t, 61) % 5 == 0:
                tile.put(x, h + 2, (196, 214, 240))
        pal = {"k": (44, 60, 88), "w": (236, 246, 255), "d": (58, 84, 104), "b": (96, 70, 56)}
        if t == 0:
            place(tile, self.NEAR_PINE, pal, 11, prof[11] + 1)
            place(tile, self.NEAR_PINE[4:], pal, 21, prof[21] + 1)
        if t == 1:
            place(tile, self.NEAR_DEAD, pal, 16, prof[16])
        if t == 3:
            place(tile, self.NEAR_REEDS, pal, 14, prof[14] + 1)

    def clouds(self):
        cv = Canvas(320, 96)
        banks = [(50, 8, 100, 10), (180, 14, 110, 9), (296, 6, 60, 8),
                 (110, 36, 60, 6), (250, 40, 70, 6)]
        colours = [(244, 248, 252), (206, 216, 232), (170, 184, 208), (136, 150, 180)]
        blob_cloud(cv, banks, colours, (84, 96, 130), 37)
        # snow falling from the heavier banks
        rng = random.Random(71)
        for _ in range(46):
            x, y = rng.randrange(4, 316), rng.randrange(10, 62)
            if not cv.on[y, x] and not cv.on[y + 1, x]:
                cv.put(x, y, (255, 255, 255))
                cv.put(x, y + 1, (150, 170, 204))
        return cv

    def moon(self):
        cv = Canvas(32, 32)
        cv.disc(15, 15, 12, (236, 244, 255))
        # the dark part of the crescent is cut away, leaving a thin bow
        bite = Canvas(32, 32)
        bite.disc(20, 12, 11, (0, 0, 0))
        for y in range(32):
            for x in range(32):
                if bite.on[y, x]:
                    cv.clear(x, y)
        for y in range(32):
            for x in range(32):
                if cv.on[y, x] and x + y > 30:
                    cv.put(x, y, (190, 208, 236))
        cv.outline_outside((40, 58, 96))
        return cv

    def front(self):
        cv = Canvas(T, 6 * T)
        # 1: snow over black ice and frozen peat
        for y in range(T):
            for x in range(T):
                d = 3 + (hash2(x, 0, 63) % 3 == 0)
                if y == 0:
                    c = self.OUT
                elif y == 1:
                    c = (252, 254, 255)
                elif y < d:
                    c = (226, 238, 252)
                elif y == d:
                    c = (170, 196, 230)
                elif y < 8:
                    c = (64, 104, 140) if (x + y) % 9 else (150, 206, 236)
                else:
                    c = self.body(x + 5, y)
                cv.put(x, y, c)
        # 2-3: a dead birch with snow on its branches
        tree = Canvas(T, 2 * T)
        bark, mark = (214, 220, 228), (60, 64, 76)
        trunk(tree, 16, 63, 15, 20, 3, bark)
        trunk(tree, 15, 30, 7, 14, 2, bark)
        trunk(tree, 16, 24, 24, 8, 2, bark)
        trunk(tree, 15, 20, 14, 4, 2, bark)
        trunk(tree, 9, 18, 4, 16, 1, bark)
        trunk(tree, 22, 12, 27, 12, 1, bark)
        for (x, y) in ((15, 50), (16, 44), (14, 37), (16, 29), (15, 56), (9, 17), (21, 13)):
            tree.rect(x, y, 2, 1, mark)
        tree.outline_outside((30, 40, 60))
        for (x0, x1, y) in ((6, 9, 13), (22, 25, 7), (13, 15, 3), (25, 27, 11)):
            tree.hline(x0, x1, y, (255, 255, 255))
        cv.paste(tree, 0, T)
        # 4: frozen reeds and bulrushes
        reeds = Canvas(T, T)
        for (x, h, head) in ((9, 12, False), (12, 17, True), (15, 10, False), (18, 19, True),
                             (21, 13, False), (24, 8, False)):
            reeds.vline(x, T - h, T - 1, (120, 128, 96))
            if head:
                reeds.rect(x - 1, T - h + 1, 3, 5, (110, 76, 52))
                reeds.put(x - 1, T - h + 1, (250, 252, 255))
                reeds.put(x, T - h + 1, (250, 252, 255))
        reeds.outline_outside((30, 38, 44))
        cv.paste(reeds, 0, 3 * T)
        # 5: a shard of ice
        shard = Canvas(T, T)
        shard.polygon([(8, 32), (12, 20), (16, 14), (19, 22), (22, 18), (26, 32)], (150, 210, 240))
        shard.polygon([(12, 32), (15, 17), (17, 24), (16, 32)], (210, 242, 255))
        shard.outline_outside((24, 48, 84))
        cv.paste(shard, 0, 4 * T)
        # 6: a frozen stump
        stump = Canvas(T, T)
        stump.rect(11, 22, 10, 10, (86, 66, 56))
        stump.rect(9, 29, 14, 3, (86, 66, 56))
        stump.vline(12, 23, 31, (120, 96, 80))
        stump.hline(10, 21, 21, (244, 250, 255))
        stump.hline(11, 20, 20, (244, 250, 255))
        stump.outline_outside((30, 26, 36))
        cv.paste(stump, 0, 5 * T)
        return cv


THEMES = (Moor, Fortress, Frost)

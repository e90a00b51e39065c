"""Achievement icons, 24x24: a symbol for the deed, framed by its tier.

Tiers read as metals - bronze, silver, gold, and a pale platinum for the top
of a ladder - and a plaque on the lower frame carries the count the
achievement asks for.  All icons are opaque: the store shows them as they are.
"""

from scenery_draw import Canvas, mix
from scenery_font import SMALL, small_width
from scenery_screens import TITLE_GLYPHS

K = (16, 12, 16)

TIERS = {
    "bronze": ((226, 160, 104), (178, 108, 56), (102, 56, 24)),
    "silver": ((240, 244, 250), (172, 180, 194), (92, 100, 118)),
    "gold": ((255, 238, 140), (232, 182, 46), (140, 90, 14)),
    "platinum": ((240, 255, 255), (150, 226, 238), (58, 120, 150)),
    "dark": ((150, 76, 140), (92, 36, 88), (40, 10, 40)),
    "crimson": ((240, 120, 110), (176, 30, 40), (90, 10, 20)),
}

BACKDROPS = {
    "night": ((50, 56, 92), (16, 18, 32)),
    "grave": ((70, 30, 70), (20, 6, 22)),
    "blood": ((110, 20, 24), (34, 4, 8)),
}


def frame(tier, backdrop):
    light, base, dark = TIERS[tier]
    inner, outer = BACKDROPS[backdrop]
    cv = Canvas(24, 24)
    for y in range(24):
        for x in range(24):
            d = max(abs(2 * x - 23), abs(2 * y - 19))
            cv.put(x, y, mix(inner, outer, min(d, 21), 21))
    cv.rect(0, 0, 24, 24, K)
    cv.rect(1, 1, 22, 22, base)
    cv.hline(1, 22, 1, light)
    cv.vline(1, 1, 22, light)
    cv.hline(1, 22, 22, dark)
    cv.vline(22, 1, 22, dark)
    cv.rect(3, 3, 18, 18, K)
    for y in range(4, 20):
        for x in range(4, 20):
            d = max(abs(2 * x - 23), abs(2 * y - 19))
            cv.put(x, y, mix(inner, outer, min(d, 19), 19))
    # rivets in the corners of the frame
    for (x, y) in ((2, 2), (21, 2), (2, 21), (21, 21)):
        cv.put(x, y, light)
    return cv


def plaque(cv, text, tier):
    """The count, in dark figures on a small plate over the lower frame."""
    light, base, dark = TIERS[tier]
    w = small_width(text)
    x0 = (24 - w) // 2
    cv.rect(x0 - 2, 15, w + 4, 8, K)
    cv.rect(x0 - 1, 16, w + 2, 6, base)
    cv.hline(x0 - 1, x0 + w, 16, light)
    cv.hline(x0 - 1, x0 + w, 21, dark)
    ink = K if tier != "dark" else (255, 230, 240)
    for n, ch in enumerate(text):
        for j, row in enumerate(SMALL[ch][:5]):
            for i, bit in enumerate(row):
                if bit == "#":
                    cv.put(x0 + 4 * n + i, 17 + j, ink)


def lit(sym, light, dark):
    """Light the upper-left rim of a symbol, darken its lower-right rim."""
    on = sym.on.copy()
    for y in range(sym.h):
        for x in range(sym.w):
            if not on[y, x]:
                continue
            if y == 0 or not on[y - 1, x] or x == 0 or not on[y, x - 1]:
                if light is not None:
                    sym.put(x, y, light)
            elif y + 1 == sym.h or not on[y + 1, x] or x + 1 == sym.w or not on[y, x + 1]:
                if dark is not None:
                    sym.put(x, y, dark)


def finish(cv, sym):
    sym.outline_outside(K)
    cv.paste(sym, 0, 0)


# -- symbols ------------------------------------------------------------------

def tombstone(cv):
    s = Canvas(24, 24)
    s.rect(7, 7, 10, 8, (150, 150, 164))
    s.ellipse(24, 14, 10, 8, (150, 150, 164))
    lit(s, (212, 212, 224), (92, 92, 108))
    s.rect(11, 6, 2, 7, (52, 52, 64))
    s.rect(9, 8, 6, 2, (52, 52, 64))
    s.rect(5, 15, 14, 1, (70, 150, 60))
    s.rect(6, 16, 12, 1, (92, 62, 40))
    finish(cv, s)


def trophy(cv, metal):
    light, base, dark = metal
    s = Canvas(24, 24)
    for (cx, cy) in ((6, 7), (17, 7)):         # handles
        s.ellipse(2 * cx + 1, 2 * cy + 1, 5, 5, base)
    hole = Canvas(24, 24)
    for (cx, cy) in ((6, 7), (17, 7)):
        hole.ellipse(2 * cx + 1, 2 * cy + 1, 2, 2, base)
    s.on &= ~hole.on
    s.polygon([(6, 3), (18, 3), (17, 9), (14, 12), (10, 12), (7, 9)], base)
    s.rect(11, 12, 2, 2, base)
    s.rect(8, 14, 8, 2, base)
    lit(s, light, dark)
    s.hline(7, 16, 3, (255, 255, 240))
    s.vline(9, 5, 9, light)
    finish(cv, s)


FIST = [
    "..ww.ww.ww.w..",
    ".weeEeeEeeEeE.",
    ".eeeEeeEeeEeE.",
    ".eeeEeeEeeEeE.",
    ".EEEEEEEEEEEE.",
    "wwwwwwweeeeeE.",
    "eeeeeeeEeeeeE.",
    ".EEEEEEeeeeE..",
    "....eeeeeeE...",
    "....rrrrrrr...",
    "....RRRRRRR...",
]


def fist(cv):
    s = Canvas(24, 24)
    s.stamp(FIST, {"w": (255, 222, 190), "e": (236, 178, 136), "E": (176, 112, 80),
                   "r": (190, 40, 40), "R": (120, 20, 24)}, 5, 3)
    finish(cv, s)


def minigun(cv):
    s = Canvas(24, 24)
    steel, lite, dark = (132, 140, 156), (206, 212, 224), (64, 70, 86)
    s.rect(4, 7, 6, 6, (96, 100, 116))          # the body
    s.hline(4, 9, 7, lite)
    s.rect(5, 4, 1, 3, dark)                    # carrying handle
    s.rect(9, 4, 1, 3, dark)
    s.hline(5, 9, 4, dark)
    for y in (7, 9, 11):                        # the barrel cluster
        s.rect(10, y, 10, 1, lite)
        s.rect(10, y + 1, 10, 1, steel if y < 11 else dark)
    s.rect(12, 6, 2, 8, dark)
    s.rect(18, 6, 2, 8, dark)
    s.rect(6, 13, 2, 3, (120, 80, 48))          # grip
    for i in range(3):                          # the ammunition belt
        s.rect(9 + i * 2, 14 + (i % 2), 1, 2, (240, 196, 60))
    finish(cv, s)


def shotgun(cv):
    s = Canvas(24, 24)
    s.polygon([(2, 14), (8, 10), (10, 12), (4, 16)], (150, 96, 52))
    s.polygon([(8, 10), (21, 4), (22, 6), (9, 12)], (120, 126, 140))
    s.line(9, 10, 21, 4, (210, 216, 228))
    s.polygon([(11, 11), (16, 8), (17, 10), (12, 13)], (120, 76, 40))
    s.rect(16, 12, 3, 5, (200, 36, 36))         # a spent shell
    s.hline(16, 18, 12, (255, 120, 110))
    s.rect(16, 16, 3, 1, (230, 190, 70))
    finish(cv, s)


def flame(cv):
    s = Canvas(24, 24)
    s.polygon([(12, 2), (16, 7), (18, 5), (19, 11), (17, 16), (7, 16), (5, 11), (7, 7), (9, 9)],
              (214, 52, 24))
    s.polygon([(12, 6), (15, 10), (16, 9), (16, 13), (14, 16), (9, 16), (8, 12), (10, 11)],
              (250, 150, 30))
    s.polygon([(12, 10), (14, 13), (13, 16), (10, 16), (10, 13)], (255, 240, 140))
    finish(cv, s)


def grenade(cv):
    s = Canvas(24, 24)
    s.ellipse(24, 22, 11, 11, (96, 118, 56))
    lit(s, (150, 176, 90), (56, 70, 30))
    for x in (9, 14):
        s.vline(x, 7, 15, (62, 78, 36))
    s.hline(8, 16, 11, (62, 78, 36))
    s.rect(10, 3, 5, 3, (150, 154, 168))
    s.hline(10, 14, 3, (220, 224, 232))
    s.rect(15, 4, 3, 2, (150, 154, 168))
    ring = Canvas(24, 24)
    ring.ellipse(2 * 18 + 1, 2 * 3 + 1, 3, 3, (220, 190, 80))
    ring.clear(18, 3)
    s.paste(ring, 0, 0)
    finish(cv, s)


SKULL = [
    "...uuuuuu...",
    ".uuuuuuuuuu.",
    "uuuuuuuuuuuU",
    "ukkkuuukkkuU",
    "ukkkuuukkkuU",
    "uukuuuuukuuU",
    ".uuuukkuuuU.",
    "..uUuuuuUU..",
    "..ukukukuU..",
    "...UUUUUU...",
]


def skull(s, x, y):
    s.stamp(SKULL, {"u": (236, 228, 208), "U": (170, 160, 140), "k": (40, 30, 34)}, x, y)


def captive_skull(cv):
    s = Canvas(24, 24)
    skull(s, 6, 2)
    chain, hole = (170, 174, 188), (40, 30, 40)
    for x in (4, 10, 16):                       # a broken chain under it
        s.rect(x, 13, 4, 3, chain)
        s.put(x + 1, 14, hole)
        s.put(x + 2, 14, hole)
    for x in (8, 14):
        s.hline(x, x + 1, 14, (120, 124, 140))
    s.clear(15, 14)
    finish(cv, s)
    # a little halo, for the joke
    for x in range(9, 15):
        cv.put(x, 1, (255, 230, 120))


def heart(s, colour, light, dark):
    s.ellipse(2 * 8 + 1, 2 * 7 + 1, 7, 7, colour)
    s.ellipse(2 * 15 + 1, 2 * 7 + 1, 7, 7, colour)
    s.polygon([(5, 8), (19, 8), (12, 16)], colour)
    s.rect(11, 6, 2, 4, colour)
    lit(s, light, dark)


def heart_low(cv):
    s = Canvas(24, 24)
    heart(s, (60, 24, 36), (110, 60, 70), (40, 14, 24))
    for y in range(12, 17):
        for x in range(24):
            if s.on[y, x]:
                s.put(x, y, (220, 36, 36) if y > 12 else (255, 110, 100))
    finish(cv, s)


def heart_full(cv):
    s = Canvas(24, 24)
    heart(s, (226, 36, 44), (255, 130, 120), (140, 16, 28))
    s.rect(8, 6, 2, 2, (255, 220, 220))
    finish(cv, s)


def shielded(cv):
    s = Canvas(24, 24)
    s.polygon([(5, 3), (19, 3), (19, 9), (12, 17), (5, 9)], (112, 140, 196))
    lit(s, (200, 220, 250), (50, 70, 120))
    h = Canvas(24, 24)
    h.ellipse(2 * 10 + 1, 2 * 7 + 1, 3, 3, (226, 36, 44))
    h.ellipse(2 * 13 + 1, 2 * 7 + 1, 3, 3, (226, 36, 44))
    h.polygon([(8, 8), (16, 8), (12, 12)], (226, 36, 44))
    h.put(9, 6, (255, 150, 140))
    s.paste(h, 0, 0)
    finish(cv, s)


def skull_pile(cv):
    s = Canvas(24, 24)
    small = [".uuuuu.", "uuuuuuu", "ukkukku", "ukkukkU", "uuuuuuU", ".uukuU.", "..uUu.."]
    pal = {"u": (236, 228, 208), "U": (170, 160, 140), "k": (40, 30, 34)}
    for (x, y) in ((4, 9), (13, 9), (8, 3)):
        s.stamp(small, pal, x, y)
    finish(cv, s)


def game_icon():
    """The game's own icon: the V of the title under a crescent moon."""
    cv = frame("crimson", "blood")
    moon = Canvas(24, 24)
    moon.ellipse(2 * 12, 2 * 7 + 1, 7, 7, (250, 226, 120))
    bite = Canvas(24, 24)
    bite.ellipse(2 * 13 + 1, 2 * 6 + 1, 6, 6, (0, 0, 0))
    moon.on &= ~bite.on
    moon.outline_outside(K)
    cv.paste(moon, 0, 0)
    s = Canvas(24, 24)
    w, polys = TITLE_GLYPHS["V"]
    s.polygon([[(5 + x * 14 // w, 11 + y * 9 // 24) for (x, y) in p] for p in polys],
              (200, 212, 236))
    lit(s, (255, 255, 255), (90, 100, 140))
    s.outline_outside(K)
    cv.paste(s, 0, 0)
    return cv


def icon(symbol, tier, count=None, backdrop="night", *args):
    cv = frame(tier, backdrop)
    symbol(cv, *args)
    if count:
        plaque(cv, count, tier)
    return cv


def pictures():
    silver = TIERS["silver"]
    table = {
        1: (tombstone, "bronze", "1"),
        2: (tombstone, "silver", "10"),
        3: (lambda cv: trophy(cv, TIERS["bronze"]), "bronze", "1"),
        4: (lambda cv: trophy(cv, silver), "silver", "10"),
        5: (lambda cv: trophy(cv, TIERS["gold"]), "gold", "50"),
        6: (lambda cv: trophy(cv, TIERS["platinum"]), "platinum", "100"),
        7: (fist, "silver", "100"),
        8: (minigun, "silver", "100"),
        9: (shotgun, "silver", "100"),
        10: (flame, "silver", "100"),
        11: (grenade, "silver", "50"),
        12: (fist, "gold", "1000"),
        13: (minigun, "gold", "1000"),
        14: (shotgun, "gold", "1000"),
        15: (flame, "gold", "1000"),
        16: (grenade, "gold", "100"),
        17: (captive_skull, "dark", None),
        18: (heart_low, "gold", "15"),
        19: (shielded, "gold", None),
        20: (heart_full, "gold", "80"),
        21: (skull_pile, "platinum", "10K"),
    }
    out = {}
    for n, (symbol, tier, count) in table.items():
        out["exp%02d" % n] = icon(symbol, tier, count, "grave" if n == 17 else "night")
    out["exp.icon"] = game_icon()
    return out

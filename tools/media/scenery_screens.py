"""The maker's splash, the title lettering, the pad buttons and list arrows."""

from scenery_draw import Canvas, mix

# Title letters as polygons (outer contour, then holes), 24 pixels high.
TITLE_GLYPHS = {
    "V": (30, [[(0, 0), (8, 0), (15, 15), (22, 0), (30, 0), (19, 24), (11, 24)]]),
    "E": (23, [[(0, 0), (23, 0), (21, 6), (8, 6), (8, 9), (18, 9), (18, 15), (8, 15),
                (8, 18), (23, 18), (21, 24), (0, 24)]]),
    "X": (30, [[(0, 0), (9, 0), (15, 8), (21, 0), (30, 0), (20, 12), (30, 24), (21, 24),
                (15, 16), (9, 24), (0, 24), (10, 12)]]),
    "M": (34, [[(0, 24), (0, 0), (8, 0), (17, 11), (26, 0), (34, 0), (34, 24), (26, 24),
                (26, 12), (17, 22), (8, 12), (8, 24)]]),
    "O": (28, [[(7, 0), (21, 0), (28, 7), (28, 17), (21, 24), (7, 24), (0, 17), (0, 7)],
               [(10, 6), (18, 6), (21, 9), (21, 15), (18, 18), (10, 18), (7, 15), (7, 9)]]),
    "R": (28, [[(0, 0), (21, 0), (27, 5), (27, 11), (22, 14), (28, 24), (19, 24), (14, 15),
                (8, 15), (8, 24), (0, 24)],
               [(8, 6), (18, 6), (19, 7), (19, 9), (18, 10), (8, 10)]]),
}

# The maker's name, capital O 40 high, lower case letters 28 high.
MAKER_GLYPHS = {
    "O": (34, [[(10, 0), (24, 0), (34, 10), (34, 30), (24, 40), (10, 40), (0, 30), (0, 10)],
               [(13, 9), (21, 9), (25, 13), (25, 27), (21, 31), (13, 31), (9, 27), (9, 13)]]),
    "r": (22, [[(0, 12), (8, 12), (8, 16), (13, 12), (22, 12), (22, 20), (14, 20), (8, 25),
                (8, 40), (0, 40)]]),
    "l": (10, [[(0, 0), (8, 0), (8, 33), (10, 33), (10, 40), (3, 40), (0, 37)]]),
    "e": (25, [[(5, 12), (20, 12), (25, 17), (25, 28), (8, 28), (8, 32), (25, 32), (22, 40),
                (5, 40), (0, 35), (0, 17)],
               [(8, 19), (17, 19), (17, 22), (8, 22)]]),
    "n": (25, [[(0, 12), (20, 12), (25, 17), (25, 40), (17, 40), (17, 20), (8, 20), (8, 40),
                (0, 40)]]),
    "k": (27, [[(0, 0), (8, 0), (8, 24), (16, 12), (26, 12), (17, 25), (27, 40), (17, 40),
                (8, 29), (8, 40), (0, 40)]]),
}


def lettering(text, glyphs, x0, y0, gap, num=1, den=1):
    """Contours of a word set in polygon glyphs, scaled by num/den, and its
    width."""
    contours = []
    x = 0
    for ch in text:
        w, polys = glyphs[ch]
        for poly in polys:
            contours.append([(x0 + (x + px) * num // den, y0 + py * num // den)
                             for (px, py) in poly])
        x += w + gap
    return contours, (x - gap) * num // den


def paint_lettering(cv, contours, top, height, ramp, edge_light, edge_dark, outline, shadow):
    """Fill the word with a vertical colour ramp, light its upper edges,
    darken its lower edges, outline it and drop a hard shadow."""
    word = Canvas(cv.w, cv.h)
    word.polygon(contours, (0, 0, 0))
    on = word.on.copy()
    for y in range(cv.h):
        t = min(max(y - top, 0), height - 1)
        pos = t * (len(ramp) - 1) * 16 // (height - 1)
        i, f = divmod(pos, 16)
        c = ramp[i] if i >= len(ramp) - 1 else mix(ramp[i], ramp[i + 1], f, 16)
        for x in range(cv.w):
            if on[y, x]:
                word.put(x, y, c)
    for y in range(cv.h):
        for x in range(cv.w):
            if not on[y, x]:
                continue
            up = y > 0 and on[y - 1, x]
            left = x > 0 and on[y, x - 1]
            down = y + 1 < cv.h and on[y + 1, x]
            if not up or not left:
                word.put(x, y, edge_light)
            elif not down:
                word.put(x, y, edge_dark)
    word.outline_outside(outline, diagonal=True)
    if shadow is not None:
        colour, dx, dy = shadow
        for y in range(cv.h - 1, -1, -1):
            for x in range(cv.w - 1, -1, -1):
                if word.on[y, x] and 0 <= x + dx < cv.w and 0 <= y + dy < cv.h:
                    if not word.on[y + dy, x + dx]:
                        cv.put(x + dx, y + dy, colour)
    cv.paste(word, 0, 0)
    return on


def title():
    """VEXMOOR in cold steel, with a crescent in the first O."""
    contours, width = lettering("VEXMOOR", TITLE_GLYPHS, 2, 3, 6)
    cv = Canvas(width + 7, 31)
    ramp = [(246, 250, 255), (200, 214, 238), (150, 168, 204), (52, 60, 96),
            (110, 124, 168), (196, 208, 232)]
    paint_lettering(cv, contours, 3, 25, ramp, (255, 255, 255), (70, 80, 120),
                    (14, 6, 16), ((20, 0, 4), 2, 2))
    # a small crescent moon inside the first O
    ox = 2 + 30 + 6 + 23 + 6 + 30 + 6 + 34 + 6
    moon = Canvas(cv.w, cv.h)
    moon.ellipse(2 * (ox + 14), 2 * 15, 12, 12, (250, 226, 120))
    bite = Canvas(cv.w, cv.h)
    bite.ellipse(2 * (ox + 17), 2 * 13, 9, 9, (0, 0, 0))
    moon.on &= ~bite.on
    cv.paste(moon, 0, 0)
    return cv


def logo():
    """The maker's splash: the name in gold under a small moon emblem."""
    cv = Canvas(320, 240)
    # a night backdrop brightening towards a glow behind the name
    top, mid, glow = (6, 4, 14), (22, 10, 34), (62, 26, 60)
    for y in range(240):
        for x in range(320):
            d = ((x - 160) * (x - 160)) // 4 + (y - 128) * (y - 128)
            if d < 900:
                c = glow
            elif d < 2600:
                c = mix(glow, mid, (d - 900) * 8 // 1700, 8)
            elif d < 9000:
                c = mix(mid, top, (d - 2600) * 8 // 6400, 8)
            else:
                c = top
            cv.put(x, y, c)
    # faint stars
    for (x, y) in ((24, 30), (61, 80), (97, 18), (140, 50), (205, 26), (250, 70),
                   (292, 40), (40, 190), (280, 200), (300, 150), (18, 130), (230, 215)):
        cv.put(x, y, (150, 140, 180))
    contours, width = lettering("Orlenk", MAKER_GLYPHS, 0, 0, 5, 5, 4)
    x0 = (320 - width) // 2
    y0 = 104
    contours = [[(x + x0, y + y0) for (x, y) in con] for con in contours]
    ramp = [(255, 246, 190), (250, 214, 110), (222, 150, 44), (150, 84, 20), (200, 130, 40)]
    paint_lettering(cv, contours, y0, 51, ramp, (255, 252, 224), (110, 56, 10),
                    (24, 10, 4), ((0, 0, 0), 3, 3))
    # emblem: a crescent moon behind an upright blade
    em = Canvas(320, 240)
    em.ellipse(2 * 160, 2 * 72, 33, 33, (250, 230, 150))
    bite = Canvas(320, 240)
    bite.ellipse(2 * 167, 2 * 67, 27, 27, (0, 0, 0))
    em.on &= ~bite.on
    em.polygon([(160, 52), (163, 57), (163, 83), (158, 83), (158, 57)], (214, 224, 240))
    em.vline(159, 57, 82, (250, 252, 255))
    em.rect(152, 83, 17, 3, (214, 160, 64))
    em.rect(159, 86, 3, 6, (120, 70, 30))
    em.rect(158, 92, 5, 3, (214, 160, 64))
    em.outline_outside((24, 10, 4), diagonal=True)
    cv.paste(em, 0, 0)
    # an underline with a diamond in the middle
    for x in range(x0 + 4, x0 + width - 4):
        cv.put(x, y0 + 60, (200, 150, 60))
        cv.put(x, y0 + 61, (110, 60, 20))
    cv.polygon([(160, y0 + 56), (165, y0 + 61), (160, y0 + 66), (155, y0 + 61)], (255, 230, 140))
    return cv


BUTTON_LETTERS = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}


def button(letter, face, rim, shine):
    """A round pad button, 14x14, lit from the upper left."""
    cv = Canvas(14, 14)
    cv.ellipse(14, 14, 13, 13, (20, 16, 20))
    cv.ellipse(14, 14, 11, 11, rim)
    cv.ellipse(13, 13, 9, 9, face)
    cv.put(4, 3, shine)
    cv.put(3, 4, shine)
    cv.put(5, 3, shine)
    rows = BUTTON_LETTERS[letter]
    for j, row in enumerate(rows):
        for i, bit in enumerate(row):
            if bit == "#":
                cv.put(5 + i, 4 + j - 1, (24, 18, 24))
    return cv


def arrow(up):
    """A scroll arrow for the statistics list, 16x8."""
    cv = Canvas(16, 8)
    for j in range(7):
        row = j if up else 6 - j
        half = j + 1
        y = row
        for x in range(8 - half, 8 + half):
            cv.put(x, y, (250, 216, 120) if j < 3 else (224, 170, 70))
    for j in range(7):
        y = j if up else 6 - j
        half = j + 1
        cv.put(8 - half, y, (255, 244, 190))
    for x in range(16):
        if cv.on[6 if up else 0, x]:
            cv.put(x, 6 if up else 0, (150, 96, 30))
    cv.outline_outside((30, 14, 4))
    return cv


def pictures():
    return {
        "logo": logo(),
        "title": title(),
        "button_b": button("B", (244, 200, 44), (176, 126, 18), (255, 250, 200)),
        "button_y": button("Y", (84, 196, 84), (34, 120, 40), (210, 255, 200)),
        "arrow_up": arrow(True),
        "arrow_down": arrow(False),
    }

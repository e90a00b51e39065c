"""Small integer drawing kit shared by the scenery, screen and icon makers.

A Canvas is an RGB picture plus a coverage mask.  Uncovered pixels become the
game's colour key (magenta) when the picture is saved, so nothing else may be
magenta-like: the game's 16-bit conversion keys out any pixel with red >= 248,
green <= 3 and blue >= 248, and `visible_colour` nudges such a colour away.
All geometry is integer arithmetic so that every run gives the same bytes.
"""

from fractions import Fraction

import numpy as np
from PIL import Image

KEY = (255, 0, 255)

# 4x4 ordered-dither thresholds 0..15; indexing with (y & 3, x & 3) keeps any
# pattern seamless across 32-pixel tiles.
BAYER4 = np.array([[0, 8, 2, 10],
                   [12, 4, 14, 6],
                   [3, 11, 1, 9],
                   [15, 7, 13, 5]], dtype=np.int32)


def is_keyed(rgb):
    r, g, b = rgb
    return r >= 248 and g <= 3 and b >= 248


def visible_colour(rgb):
    r, g, b = (int(c) for c in rgb)
    if is_keyed((r, g, b)):
        g = 8
    return (r, g, b)


def mix(a, b, num, den):
    """Colour num/den of the way from a to b, rounded the same way everywhere."""
    return tuple((a[i] * (den - num) + b[i] * num + den // 2) // den for i in range(3))


def shade(c, num, den=16):
    """Scale a colour by num/den (num > den brightens, capped at 255)."""
    return tuple(min(255, (v * num + den // 2) // den) for v in c)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = np.zeros((h, w, 3), dtype=np.uint8)
        self.on = np.zeros((h, w), dtype=bool)

    # -- single pixels and rectangles -------------------------------------
    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.rgb[y, x] = visible_colour(c)
            self.on[y, x] = True

    def get(self, x, y):
        return tuple(int(v) for v in self.rgb[y, x])

    def clear(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.on[y, x] = False

    def rect(self, x, y, w, h, c):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + w), min(self.h, y + h)
        if x0 < x1 and y0 < y1:
            self.rgb[y0:y1, x0:x1] = visible_colour(c)
            self.on[y0:y1, x0:x1] = True

    def fill(self, c):
        self.rect(0, 0, self.w, self.h, c)

    def hline(self, x0, x1, y, c):
        if x1 < x0:
            x0, x1 = x1, x0
        self.rect(x0, y, x1 - x0 + 1, 1, c)

    def vline(self, x, y0, y1, c):
        if y1 < y0:
            y0, y1 = y1, y0
        self.rect(x, y0, 1, y1 - y0 + 1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    # -- filled shapes ----------------------------------------------------
    def polygon(self, pts, c, mask=None):
        """Fill a polygon sampled at pixel centres (even-odd rule, so a list
        of contours may carry holes).  With a mask array, mark the covered
        pixels there instead of painting."""
        contours = pts if isinstance(pts[0][0], (list, tuple)) else [pts]
        edges = []
        for con in contours:
            for i in range(len(con)):
                edges.append((con[i], con[(i + 1) % len(con)]))
        ys = [p[1] for con in contours for p in con]
        for y in range(max(0, min(ys)), min(self.h, max(ys) + 1)):
            yc2 = 2 * y + 1           # doubled pixel-centre ordinate
            xs = []
            for (xa, ya), (xb, yb) in edges:
                if (2 * ya <= yc2) != (2 * yb <= yc2):
                    # doubled crossing abscissa, as an exact fraction num/den
                    num = 2 * xa * (2 * yb - 2 * ya) + (yc2 - 2 * ya) * (2 * xb - 2 * xa)
                    den = 2 * yb - 2 * ya
                    if den < 0:
                        num, den = -num, -den
                    xs.append((num, den))
            xs.sort(key=lambda f: Fraction(f[0], f[1]))
            for i in range(0, len(xs) - 1, 2):
                (na, da), (nb, db) = xs[i], xs[i + 1]
                # first pixel whose doubled centre 2x+1 >= crossing
                xa = -((-(na - da)) // (2 * da))
                xb = (nb - db) // (2 * db)
                for x in range(max(0, xa), min(self.w - 1, xb) + 1):
                    if mask is not None:
                        mask[y, x] = True
                    else:
                        self.put(x, y, c)

    def ellipse(self, cx2, cy2, rx2, ry2, c):
        """Fill an ellipse given in doubled coordinates (so half pixels can be
        centres): pixel (x, y) is inside when its doubled centre lies in it."""
        for y in range(self.h):
            dy = 2 * y + 1 - cy2
            if abs(dy) > ry2:
                continue
            for x in range(self.w):
                dx = 2 * x + 1 - cx2
                if dx * dx * ry2 * ry2 + dy * dy * rx2 * rx2 <= rx2 * rx2 * ry2 * ry2:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        self.ellipse(2 * cx + 1, 2 * cy + 1, 2 * r + 1, 2 * r + 1, c)

    # -- text-drawn sprites -----------------------------------------------
    def stamp(self, rows, palette, x, y, flip=False):
        """Draw a sprite written as text; '.' and ' ' are left untouched."""
        for j, row in enumerate(rows):
            if flip:
                row = row[::-1]
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                self.put(x + i, y + j, palette[ch])

    def paste(self, other, x, y):
        for j in range(other.h):
            for i in range(other.w):
                if other.on[j, i]:
                    self.put(x + i, y + j, other.get(i, j))

    # -- outlines ---------------------------------------------------------
    def edge_mask(self):
        """Covered pixels that touch an uncovered pixel (4-neighbourhood);
        the picture's own border counts as uncovered."""
        on = self.on
        pad = np.pad(on, 1, constant_values=False)
        inner = pad[:-2, 1:-1] & pad[2:, 1:-1] & pad[1:-1, :-2] & pad[1:-1, 2:]
        return on & ~inner

    def grow_mask(self, diagonal=False):
        """Uncovered pixels next to covered ones."""
        on = self.on
        pad = np.pad(on, 1, constant_values=False)
        near = pad[:-2, 1:-1] | pad[2:, 1:-1] | pad[1:-1, :-2] | pad[1:-1, 2:]
        if diagonal:
            near |= pad[:-2, :-2] | pad[:-2, 2:] | pad[2:, :-2] | pad[2:, 2:]
        return ~on & near

    def outline_outside(self, c, diagonal=False):
        m = self.grow_mask(diagonal)
        self.rgb[m] = visible_colour(c)
        self.on |= m

    def outline_inside(self, c):
        m = self.edge_mask()
        self.rgb[m] = visible_colour(c)

    # -- output -----------------------------------------------------------
    def image(self):
        out = self.rgb.copy()
        out[~self.on] = KEY
        return Image.fromarray(out, "RGB")


def from_image(img):
    """A Canvas holding a saved picture, magenta read back as uncovered."""
    a = np.asarray(img.convert("RGB"), dtype=np.uint8)
    cv = Canvas(a.shape[1], a.shape[0])
    cv.rgb[:] = a
    cv.on[:] = ~((a[:, :, 0] >= 248) & (a[:, :, 1] <= 3) & (a[:, :, 2] >= 248))
    return cv

"""A tiny pixel-art canvas for the character sprites.

Pictures are built as grids of palette letters (one letter per pixel, 0 for
nothing) and only turned into RGB at the very end, so every sprite uses the
one shared palette and the outlines, shading and mirroring can work on the
letters.
"""

import numpy as np

EMPTY = 0


def _code(letter):
    return ord(letter)


class Canvas:
    """A w x h grid of palette letters; (0, 0) is the top-left pixel."""

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.a = np.zeros((h, w), dtype=np.uint8)

    # -- plain pixels ---------------------------------------------------
    def put(self, x, y, letter):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.a[y, x] = _code(letter)

    def filled(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h and self.a[y, x] != EMPTY

    # -- text art ---------------------------------------------------------
    def stamp(self, art, x, y, onto_filled=False):
        """Draw text art with its top-left at (x, y); '.' and ' ' are holes.

        onto_filled limits the drawing to pixels already filled (used for
        details painted onto a body, so they never stick out of it).
        """
        for j, row in enumerate(art):
            for i, ch in enumerate(row):
                if ch in '. ':
                    continue
                if onto_filled and not self.filled(x + i, y + j):
                    continue
                self.put(x + i, y + j, ch)

    def paste(self, other, dx=0, dy=0):
        """Lay another canvas over this one, its filled pixels winning."""
        h, w = other.a.shape
        for j in range(h):
            ty = j + dy
            if not 0 <= ty < self.h:
                continue
            for i in range(w):
                v = other.a[j, i]
                tx = i + dx
                if v and 0 <= tx < self.w:
                    self.a[ty, tx] = v

    # -- strokes ----------------------------------------------------------
    def line(self, p0, p1, letter, width=1):
        for (x, y) in line_points(p0, p1):
            self.dot(x, y, letter, width)

    def dot(self, x, y, letter, width=1):
        lo = -((width - 1) // 2)
        for dy in range(width):
            for dx in range(width):
                # Thick brushes are discs, so limbs do not look like
                # stacked boxes.
                if width >= 4 and (2 * dx - width + 1) ** 2 + (2 * dy - width + 1) ** 2 > width * width + width:
                    continue
                self.put(x + lo + dx, y + lo + dy, letter)

    def rect(self, x0, y0, x1, y1, letter):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, letter)

    # -- whole-picture passes --------------------------------------------
    def outline(self, letter='k'):
        """Ring every filled shape with a 1-pixel border of `letter`.

        Pixels already of the outline colour do not grow a ring of their
        own, so outlining a picture made of outlined layers still gives a
        single-pixel border.
        """
        f = (self.a != EMPTY) & (self.a != _code(letter))
        ring = np.zeros_like(f)
        ring[1:, :] |= f[:-1, :]
        ring[:-1, :] |= f[1:, :]
        ring[:, 1:] |= f[:, :-1]
        ring[:, :-1] |= f[:, 1:]
        ring &= self.a == EMPTY
        self.a[ring] = _code(letter)

    def mirrored(self):
        c = Canvas(self.w, self.h)
        c.a = self.a[:, ::-1].copy()
        return c

    def rotated(self, quarter_turns):
        """Quarter turns anticlockwise; the canvas becomes h x w."""
        c = Canvas(self.h if quarter_turns % 2 else self.w,
                   self.w if quarter_turns % 2 else self.h)
        c.a = np.rot90(self.a, quarter_turns).copy()
        return c

    def bbox(self):
        ys, xs = np.nonzero(self.a)
        if len(xs) == 0:
            return None
        return int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())

    def to_rgb(self, palette, key=(255, 0, 255)):
        out = np.zeros((self.h, self.w, 3), dtype=np.uint8)
        out[:, :] = key
        for v in np.unique(self.a):
            if v == EMPTY:
                continue
            out[self.a == v] = palette[chr(int(v))]
        return out


def line_points(p0, p1):
    """Bresenham's line, both ends included."""
    x0, y0 = int(p0[0]), int(p0[1])
    x1, y1 = int(p1[0]), int(p1[1])
    dx = abs(x1 - x0)
    dy = -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    pts = []
    while True:
        pts.append((x0, y0))
        if x0 == x1 and y0 == y1:
            return pts
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def limb(canvas, points, width, letters, shade=None, ramp=None):
    """Draw a jointed limb (a polyline) onto its own layer, shade it, and
    lay it on the canvas.

    letters gives the colour of each segment; shade (a dict letter ->
    darker letter) darkens the pixels on the limb's back and lower edges,
    so a limb reads as round and stays apart from a body of the same
    colour.  A ramp (see tone) shades big limbs as volumes instead.
    """
    layer = Canvas(canvas.w, canvas.h)
    for i in range(len(points) - 1):
        layer.line(points[i], points[i + 1], letters[min(i, len(letters) - 1)], width)
    if ramp:
        tone(layer, ramp)
    else:
        shade_layer(layer, shade)
    canvas.paste(layer)
    return layer


def shade_layer(layer, shade):
    if not shade:
        return
    f = layer.a != EMPTY
    # Back (left) and lower edges fall into shadow.
    edge = np.zeros_like(f)
    edge[:, 0] |= f[:, 0]
    edge[:, 1:] |= f[:, 1:] & ~f[:, :-1]
    edge[-1, :] |= f[-1, :]
    edge[:-1, :] |= f[:-1, :] & ~f[1:, :]
    if f.sum() - edge.sum() < 1:
        edge[:] = False             # too thin to shade: keep it flat
    for src, dst in shade.items():
        layer.a[edge & (layer.a == _code(src))] = _code(dst)


def tone(layer, ramp, light=(1, -1)):
    """Shade a shape as a lit volume.

    ramp is (deepest shadow, shadow, body, highlight).  A pixel one step
    from the edge facing away from the light gets the deepest shadow, two
    steps the shadow; a pixel on the edge facing the light the highlight;
    the rest the body colour.  light (dx, dy) points towards the light.
    """
    f = layer.a != EMPTY
    h, w = f.shape
    lx, ly = light

    def empty_at(k_dx, k_dy):
        # True where the pixel displaced by (k_dx, k_dy) is outside the shape.
        out = np.ones_like(f)
        ys0, ys1 = max(0, -k_dy), min(h, h - k_dy)
        xs0, xs1 = max(0, -k_dx), min(w, w - k_dx)
        out[ys0:ys1, xs0:xs1] = ~f[ys0 + k_dy:ys1 + k_dy, xs0 + k_dx:xs1 + k_dx]
        return out

    dark1 = empty_at(-lx, -ly) & f
    dark2 = empty_at(-2 * lx, -2 * ly) & f & ~dark1
    lit = empty_at(lx, ly) & f & ~dark1 & ~dark2
    body = f & ~dark1 & ~dark2 & ~lit
    for sel, letter in ((dark1, ramp[0]), (dark2, ramp[1]), (body, ramp[2]), (lit, ramp[3])):
        layer.a[sel] = ord(letter)
    return layer


def ellipse_mask(w, h, blobs):
    """Union of filled ellipses (cx, cy, rx, ry), integer arithmetic."""
    m = np.zeros((h, w), dtype=bool)
    ys, xs = np.mgrid[0:h, 0:w]
    for cx, cy, rx, ry in blobs:
        m |= ((xs - cx) ** 2) * (ry * ry) + ((ys - cy) ** 2) * (rx * rx) <= (rx * rx) * (ry * ry)
    return m


def to_art(canvas):
    """A canvas as text art rows ('.' for nothing)."""
    rows = []
    for y in range(canvas.h):
        rows.append(''.join(chr(v) if v else '.' for v in canvas.a[y]))
    return rows

#!/usr/bin/python3
"""Makes the game's scenery, screens and icons under media/.

    /usr/bin/python3 tools/media/scenery.py            write into the repository
    /usr/bin/python3 tools/media/scenery.py --out DIR  write the same paths under DIR
    /usr/bin/python3 tools/media/scenery.py --check    rebuild in a scratch directory
                                                       and compare with the committed files

Outputs: media/logo.bmp, title.bmp, button_b.bmp, button_y.bmp, arrow_up.bmp,
arrow_down.bmp, exp01.bmp .. exp21.bmp, exp.icon.bmp and, for every level set
NN, media/NN_clouds.bmp, NN_moon.bmp, NN_back1.bmp, NN_back2.bmp, NN_map.bmp,
NN_front.bmp.  Pictures are 24-bit BMPs, magenta where transparent.
"""

import argparse
import io
import os
import sys
import tempfile

sys.dont_write_bytecode = True   # keep the tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery_icons  # noqa: E402
import scenery_levels  # noqa: E402
import scenery_screens  # noqa: E402
from scenery_draw import is_keyed  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def canvases():
    """Every picture this tool owns, by its path relative to the root."""
    out = {}
    for name, cv in scenery_screens.pictures().items():
        out["media/%s.bmp" % name] = cv
    for name, cv in scenery_icons.pictures().items():
        out["media/%s.bmp" % name] = cv
    for theme in scenery_levels.THEMES:
        for name, cv in theme().pictures().items():
            out["media/%s_%s.bmp" % (theme.prefix, name)] = cv
    return out


def encode(cv):
    """BMP bytes of a canvas; refuses a visible pixel the game would key out."""
    img = cv.image()
    data = img.tobytes()
    for i in range(0, len(data), 3):
        px = (data[i], data[i + 1], data[i + 2])
        if is_keyed(px) and px != (255, 0, 255):
            raise ValueError("near-magenta visible pixel %r" % (px,))
    buf = io.BytesIO()
    img.save(buf, format="BMP")
    return buf.getvalue()


def build():
    return {path: encode(cv) for path, cv in sorted(canvases().items())}


def write(files, root):
    for path, data in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)


def check(files):
    """Rebuild into a scratch directory and compare byte for byte."""
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        write(files, tmp)
        for path in sorted(files):
            with open(os.path.join(tmp, path), "rb") as f:
                fresh = f.read()
            committed = os.path.join(ROOT, path)
            if not os.path.exists(committed):
                bad.append("missing: %s" % path)
                continue
            with open(committed, "rb") as f:
                if f.read() != fresh:
                    bad.append("differs: %s" % path)
    for line in bad:
        print(line)
    if bad:
        print("scenery: %d file(s) out of date; run /usr/bin/python3 tools/media/scenery.py" % len(bad))
        return 1
    print("scenery: %d files up to date" % len(files))
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", metavar="DIR", help="write under DIR instead of the repository")
    ap.add_argument("--check", action="store_true", help="compare with the committed files")
    args = ap.parse_args(argv)
    files = build()
    if args.check:
        return check(files)
    write(files, args.out or ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())

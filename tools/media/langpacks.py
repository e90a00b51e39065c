#!/usr/bin/env python3
"""Builds the language packs lang/*.lng from the UTF-8 sources in tools/lang/.

A source tools/lang/NAME.txt becomes lang/NAME.lng. Sources are edited as
UTF-8 with ordinary line ends; the game wants Latin-1 bytes, one character a
byte, and CR LF line ends, because its reader drops the last byte of every
line.

Source syntax, one entry a line:
    @lang NAME        the language's own name, as the language menu shows it
    @author NAME      the pack's author (the game files it as string 0)
    @ID TEXT          string ID, for every id from 2 to 85
    # ...             a comment; blank lines are ignored too

Usage, from the repository root:
    tools/media/langpacks.py            write lang/*.lng
    tools/media/langpacks.py --out DIR  write DIR/lang/*.lng instead
    tools/media/langpacks.py --check    rebuild in a temporary directory and
                                        compare with the committed packs
"""

import argparse
import difflib
import os
import sys
import tempfile
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE_DIR = os.path.join(ROOT, "tools", "lang")
PACK_DIR = "lang"

# Every id the game reads. 0 comes from the @author line; 1 is never read.
GAME_IDS = range(2, 86)

# The game reads a line into a 1024-byte buffer; a longer line silently ends
# the pack there, losing every string after it.
MAX_LINE_BYTES = 1023


class PackError(Exception):
    """A source that cannot become a correct pack; the message names the place."""


def _check_characters(text, where):
    for column, ch in enumerate(text, 1):
        try:
            ch.encode("latin-1")
        except UnicodeEncodeError:
            raise PackError("%s, column %d: %r (U+%04X %s) is not a Latin-1 character; "
                            "the game's strings are one byte a character"
                            % (where, column, ch, ord(ch),
                               unicodedata.name(ch, "unnamed"))) from None
        # Control characters, the invisible no-break space and soft hyphen:
        # the game draws them as nothing or as a box, and a CR or LF would
        # break the pack's lines.
        if unicodedata.category(ch) in ("Cc", "Cf") or ch in "\u00a0\u00ad":
            raise PackError("%s, column %d: invisible or control character U+%04X; "
                            "use a plain space or nothing" % (where, column, ord(ch)))


def parse_source(text, name):
    """Reads one source. Returns (language, author, {id: text})."""
    language = author = None
    strings = {}
    for number, line in enumerate(text.split("\n"), 1):
        where = "%s, line %d" % (name, number)
        if line == "" or line.startswith("#"):
            continue
        if not line.startswith("@"):
            raise PackError("%s: an entry starts with @ (comments with #)" % where)
        key, space, value = line.partition(" ")
        if not space or value == "":
            raise PackError("%s: %s has no text" % (where, key))
        if value != value.strip() or "  " in value:
            raise PackError("%s: stray spaces in the text of %s" % (where, key))
        _check_characters(value, where)
        if key == "@lang":
            if language is not None:
                raise PackError("%s: a second @lang line" % where)
            language = value
        elif key == "@author":
            if author is not None:
                raise PackError("%s: a second @author line" % where)
            author = value
        else:
            digits = key[1:]
            if not digits.isdigit() or digits != str(int(digits)):
                raise PackError("%s: unknown key %s" % (where, key))
            sid = int(digits)
            if sid not in GAME_IDS:
                raise PackError("%s: id %d is not one the game reads (2 to 85)" % (where, sid))
            if sid in strings:
                raise PackError("%s: id %d is defined twice" % (where, sid))
            strings[sid] = value
    if language is None:
        raise PackError("%s: no @lang line" % name)
    if author is None:
        raise PackError("%s: no @author line" % name)
    missing = [sid for sid in GAME_IDS if sid not in strings]
    if missing:
        raise PackError("%s: no text for id %s" % (name, ", ".join(map(str, missing))))
    return language, author, strings


def build_pack(text, name):
    """The pack's bytes for one source text."""
    language, author, strings = parse_source(text, name)
    lines = ["# Vexmoor language pack: %s. Made by tools/media/langpacks.py from "
             "tools/lang/%s; edit that file, not this one." % (language, name),
             "@lang " + language,
             "@author " + author]
    lines += ["@%d %s" % (sid, strings[sid]) for sid in sorted(strings)]
    out = bytearray()
    for line in lines:
        encoded = line.encode("latin-1") + b"\r"
        if len(encoded) > MAX_LINE_BYTES:
            raise PackError("%s: the line of %s is %d bytes; the game reads at most %d"
                            % (name, line.split(" ", 1)[0], len(encoded), MAX_LINE_BYTES))
        out += encoded + b"\n"
    return bytes(out)


def generate(source_dir=SOURCE_DIR):
    """{relative path: bytes} for every pack, one per source."""
    names = sorted(n for n in os.listdir(source_dir) if n.endswith(".txt"))
    if not names:
        raise PackError("no sources in %s" % source_dir)
    files = {}
    for name in names:
        with open(os.path.join(source_dir, name), "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise PackError("%s: not UTF-8 (byte %d)" % (name, e.start)) from None
        if "\r" in text:
            raise PackError("%s: keep the source's line ends plain LF" % name)
        files[os.path.join(PACK_DIR, name[:-4] + ".lng")] = build_pack(text, name)
    return files


def write(files, root):
    """Writes the packs under root and removes packs no source makes any more:
    the game takes every entry of lang/ for a language."""
    pack_dir = os.path.join(root, PACK_DIR)
    os.makedirs(pack_dir, exist_ok=True)
    for rel, data in sorted(files.items()):
        with open(os.path.join(root, rel), "wb") as f:
            f.write(data)
    wanted = {os.path.basename(rel) for rel in files}
    for entry in sorted(os.listdir(pack_dir)):
        if entry.endswith(".lng") and entry not in wanted:
            os.remove(os.path.join(pack_dir, entry))
            print("removed %s/%s: no source makes it" % (PACK_DIR, entry))


def differences(files, root):
    """Human-readable differences between the expected packs and those under root."""
    problems = []
    pack_dir = os.path.join(root, PACK_DIR)
    present = sorted(os.listdir(pack_dir)) if os.path.isdir(pack_dir) else []
    wanted = {os.path.basename(rel) for rel in files}
    for entry in present:
        if entry not in wanted:
            problems.append("%s/%s: made by no source, yet the game would list it as a "
                            "language" % (PACK_DIR, entry))
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        if not os.path.isfile(path):
            problems.append("%s: missing" % rel)
            continue
        with open(path, "rb") as f:
            old = f.read()
        if old != data:
            diff = difflib.unified_diff(
                old.decode("latin-1").splitlines(True), data.decode("latin-1").splitlines(True),
                rel + " (committed)", rel + " (regenerated)", n=0)
            problems.append("%s differs:\n%s" % (rel, "".join(
                line.replace("\r", "\\r") for line in diff)))
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the language packs lang/*.lng "
                                     "from tools/lang/*.txt.")
    parser.add_argument("--out", metavar="DIR", help="write under DIR instead of the repository")
    parser.add_argument("--check", action="store_true",
                        help="rebuild in a temporary directory and compare with the committed packs")
    args = parser.parse_args(argv)
    try:
        files = generate()
    except PackError as e:
        print("langpacks: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            write(files, tmp)
            with_tmp = {rel: open(os.path.join(tmp, rel), "rb").read() for rel in files}
        problems = differences(with_tmp, ROOT)
        for p in problems:
            print(p)
        if problems:
            print("langpacks: the committed packs are out of date; run tools/media/langpacks.py",
                  file=sys.stderr)
            return 1
        return 0
    write(files, args.out or ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())

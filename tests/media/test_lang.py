#!/usr/bin/env python3
"""Checks the language packs in lang/ as the game reads them, and their generator.

Run from the repository root: /usr/bin/python3 tests/media/test_lang.py
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANG_DIR = os.path.join(ROOT, "lang")
FONT = os.path.join(ROOT, "media", "pixantiqua.ttf")
GENERATOR = os.path.join(ROOT, "tools", "media", "langpacks.py")

# File name -> the @lang name, byte for byte: the achievement store names its
# description files after it, so a stray UTF-8 "ç" would make another language.
PACKS = {
    "english.lng": b"English",
    "deutsch.lng": b"Deutsch",
    "francais.lng": b"Fran\xe7ais",
    "espanol.lng": b"Espa\xf1ol",
}

GAME_IDS = range(2, 86)
TITLE_IDS = range(44, 86, 2)
DESCRIPTION_IDS = range(45, 86, 2)

# Where each text is drawn bounds its width in the 12-pixel UI font.
WIDTH_LIMITS = [
    ([2], 130, "title prompt, the B button picture follows it"),
    ([3], 92, "heading in the 100-pixel tab of the statistics box"),
    (range(4, 20), 170, "statistics label, its number follows 10 pixels on"),
    ([26, 27, 28], 320, "pause screen line, centred"),
    ([29], 30, "HUD label before the health and power bars"),
    ([33], 36, "HUD label before the ammunition bar"),
    ([30, 31, 32, 34, 35, 36], 320, "notice during play, centred"),
    (range(37, 43), 180, "game summary line, \"+1\" follows it in the 224-pixel panel"),
    ([43], 290, "quit box text"),
]

# Each pack names the captive, the Brute and the power meter one way only,
# so the ticker's story and the notices talk about the same things.
TERMS = {
    "english.lng": {"captive": "captive", "brute": "Brute", "meter": "power meter"},
    "deutsch.lng": {"captive": "Geisel", "brute": "Koloss", "meter": "Kraftleiste"},
    "francais.lng": {"captive": "otage", "brute": "Brute", "meter": "jauge de furie"},
    "espanol.lng": {"captive": "reh\xe9n", "brute": "Bruto", "meter": "barra de furia"},
}
TERM_IDS = {
    "captive": [6, 24, 25, 31, 34, 36, 40, 77, 81],
    "brute": [21, 24],
    "meter": [25, 34],
}


def load_generator():
    sys.dont_write_bytecode = True  # keep tools/media free of __pycache__
    sys.path.insert(0, os.path.dirname(GENERATOR))
    import langpacks
    return langpacks


def game_entries(data):
    """(key, value) of every "@" line, split as the game splits them: lines up
    to the LF, read no further than a line over 1023 bytes, the separator the
    first space after position 0, the line's last byte (the CR) dropped."""
    entries = []
    for line in data.split(b"\n"):
        if len(line) > 1023:
            break
        if not line.startswith(b"@"):
            continue
        sep = line.find(b" ", 1)
        if sep < 0:
            entries.append((line, line[:-1]))
        else:
            entries.append((line[:sep], line[sep + 1:-1]))
    return entries


def strings_of(data):
    """{id: text} as the game's string table would hold it, as str."""
    table = {}
    for key, value in game_entries(data):
        if key not in (b"@lang", b"@author"):
            table[int(key[1:])] = value.decode("latin-1")
    return table


def notice_lines(description):
    """The two lines the unlock notice shows, split as the achievement library
    splits: at the last space in positions 48 down to 1; None when it cannot."""
    if len(description) <= 48:
        return description, ""
    for p in range(48, 0, -1):
        if description[p] == " ":
            return description[:p], description[p + 1:]
    return None


def read_packs():
    packs = {}
    for name in PACKS:
        with open(os.path.join(LANG_DIR, name), "rb") as f:
            packs[name] = f.read()
    return packs


class PackFiles(unittest.TestCase):
    """The bytes on disk, as the game's line reader meets them."""

    @classmethod
    def setUpClass(cls):
        cls.packs = read_packs()

    def test_lang_holds_the_packs_and_nothing_else(self):
        # Every entry of lang/ becomes a language in the menu, whatever it is.
        self.assertEqual(sorted(os.listdir(LANG_DIR)), sorted(PACKS))
        for name, language in PACKS.items():
            with self.subTest(pack=name):
                names = [v for k, v in game_entries(self.packs[name]) if k == b"@lang"]
                self.assertEqual(names, [language])

    def test_latin1_lines_with_cr_lf(self):
        for name, data in self.packs.items():
            with self.subTest(pack=name):
                self.assertTrue(data.endswith(b"\r\n"), "last line without CR LF")
                lines = data[:-2].split(b"\r\n")
                for number, line in enumerate(lines, 1):
                    where = "line %d: %r" % (number, line[:40])
                    self.assertNotIn(b"\n", line, "bare LF, the game would cut a letter: " + where)
                    self.assertNotIn(b"\r", line, "stray CR: " + where)
                    self.assertLessEqual(len(line) + 1, 1023, "the game stops reading: " + where)
                    self.assertIsNone(re.search(rb"[\x00-\x1f\x7f-\x9f]", line),
                                      "control byte: " + where)
                    # UTF-8 that slipped through shows as "Ã©" and the like.
                    self.assertIsNone(re.search(rb"[\xc2-\xf4][\x80-\xbf]", line),
                                      "UTF-8 bytes, not Latin-1: " + where)

    def test_every_game_id_once_and_non_empty(self):
        for name, data in self.packs.items():
            with self.subTest(pack=name):
                keys = [k for k, v in game_entries(data)]
                self.assertEqual(keys.count(b"@lang"), 1)
                self.assertEqual(keys.count(b"@author"), 1)
                ids = sorted(int(k[1:]) for k in keys if k not in (b"@lang", b"@author"))
                self.assertEqual(ids, list(GAME_IDS), "each id 2..85 exactly once")
                for key, value in game_entries(data):
                    self.assertNotEqual(value.strip(), b"", "empty " + key.decode())
                    self.assertEqual(value, value.strip(), "stray spaces in " + key.decode())


class PackTexts(unittest.TestCase):
    """What the texts must fit and say, whatever the language."""

    @classmethod
    def setUpClass(cls):
        cls.strings = {name: strings_of(data) for name, data in read_packs().items()}

    def test_achievement_texts_fit_the_library_and_its_notice(self):
        for name, table in self.strings.items():
            for title_id, desc_id in zip(TITLE_IDS, DESCRIPTION_IDS):
                title, description = table[title_id], table[desc_id]
                with self.subTest(pack=name, id=desc_id, text=description):
                    # The library keeps 20 and 100 characters and drops the rest.
                    self.assertLessEqual(len(title), 20)
                    self.assertLessEqual(len(description), 100)
                    lines = notice_lines(description)
                    self.assertIsNotNone(lines, "no space to split at: the notice shows no text")
                    self.assertLessEqual(len(lines[1]), 51)
                    # A French " !" or a lone "?" must not open the second line.
                    self.assertNotRegex(lines[1], r"^[!?:;.,)\xbb]")

    def test_notice_split_rule(self):
        cases = [
            ("x" * 48, ("x" * 48, "")),
            ("a" * 30 + " " + "b" * 29, ("a" * 30, "b" * 29)),
            ("a" * 48 + " b c", ("a" * 48, "b c")),
            ("a" * 49 + " b", None),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(notice_lines(text), expected)

    def test_terms_are_consistent(self):
        for name, terms in TERMS.items():
            for what, word in terms.items():
                for sid in TERM_IDS[what]:
                    with self.subTest(pack=name, id=sid, term=word):
                        self.assertIn(word.lower(), self.strings[name][sid].lower())

    def test_command_line_stays_untranslated(self):
        for name, table in self.strings.items():
            with self.subTest(pack=name):
                # The tool's own words; only the two placeholders are translated.
                self.assertRegex(table[20], r"\bexpstore create [A-Z]+ --name [A-Z]+$")

    def test_widths_in_the_ui_font(self):
        if not os.path.exists(FONT):
            self.skipTest("media/pixantiqua.ttf is not there yet; pixel widths not measured")
        from PIL import ImageFont
        font = ImageFont.truetype(FONT, 12)
        for name, table in self.strings.items():
            for ids, limit, place in WIDTH_LIMITS:
                for sid in ids:
                    with self.subTest(pack=name, id=sid, place=place):
                        width = font.getlength(table[sid])
                        self.assertLessEqual(width, limit, "%r is %d px" % (table[sid], width))

    def test_ui_font_has_every_character(self):
        if not os.path.exists(FONT):
            self.skipTest("media/pixantiqua.ttf is not there yet; glyphs not checked")
        from fontTools.ttLib import TTFont
        cmap = TTFont(FONT).getBestCmap()
        for name, table in self.strings.items():
            with self.subTest(pack=name):
                used = set("".join(t for sid, t in table.items() if sid < 44))
                self.assertEqual(sorted(c for c in used if ord(c) not in cmap), [])


def fixture_source(**replace):
    """A complete, valid source, with the given ids' texts replaced."""
    lines = ["# a fixture", "@lang Testisch", "@author Someone", ""]
    texts = {sid: "text %d" % sid for sid in GAME_IDS}
    texts.update({int(k[1:]): v for k, v in replace.items()})
    lines += ["@%d %s" % (sid, t) for sid, t in sorted(texts.items()) if t is not None]
    return "\n".join(lines) + "\n"


class Generator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.gen = load_generator()

    def test_committed_packs_match_their_sources(self):
        run = subprocess.run([sys.executable, GENERATOR, "--check"], cwd=ROOT,
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_converts_to_latin1_cr_lf_in_id_order(self):
        source = fixture_source(i3="Caf\u00e9 \u00bfs\u00ed?", i2="first")
        # Listed out of order in the source: the pack comes out sorted all the same.
        source = source.replace("@2 first\n", "") + "@2 first\n"
        data = self.gen.build_pack(source, "testisch.txt")
        lines = data.split(b"\r\n")
        self.assertTrue(lines[0].startswith(b"#"))
        self.assertEqual(lines[1:6], [b"@lang Testisch", b"@author Someone", b"@2 first",
                                      b"@3 Caf\xe9 \xbfs\xed?", b"@4 text 4"])
        self.assertEqual(lines[-1], b"")
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        self.assertEqual(data, self.gen.build_pack(source, "testisch.txt"))

    def test_refuses_faulty_sources(self):
        cases = [
            ("ellipsis", fixture_source(i30="Wait\u2026"), r"line \d+, column 5: .*U\+2026.*Latin-1"),
            ("ligature", fixture_source(i30="c\u0153ur"), r"U\+0153"),
            ("curly quote", fixture_source(i30="it\u2019s"), r"U\+2019"),
            ("tab", fixture_source(i30="a\tb"), r"control"),
            ("no-break space", fixture_source(i30="10\u00a0000"), r"U\+00A0"),
            ("missing id", fixture_source(i57=None), r"no text for id 57"),
            ("duplicate id", fixture_source() + "@12 again\n", r"id 12 is defined twice"),
            ("unknown id", fixture_source() + "@86 extra\n", r"id 86"),
            ("id 0 by number", fixture_source() + "@0 me\n", r"id 0"),
            ("empty text", fixture_source().replace("@5 text 5\n", "@5\n"), r"@5 has no text"),
            ("leading space", fixture_source(i5=" x"), r"stray spaces"),
            ("no @lang", fixture_source().replace("@lang Testisch\n", ""), r"no @lang"),
            ("two @author", fixture_source() + "@author Other\n", r"second @author"),
            ("line too long", fixture_source(i21="x" * 1020), r"1023"),
        ]
        for what, source, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(self.gen.PackError, message):
                    self.gen.build_pack(source, "testisch.txt")

    def test_check_names_stale_missing_and_stray_packs(self):
        with tempfile.TemporaryDirectory() as src, tempfile.TemporaryDirectory() as root:
            for name in ("aaa.txt", "bbb.txt"):
                with open(os.path.join(src, name), "w", encoding="utf-8") as f:
                    f.write(fixture_source())
            files = self.gen.generate(src)
            self.gen.write(files, root)
            self.assertEqual(self.gen.differences(files, root), [])
            with open(os.path.join(root, "lang", "aaa.lng"), "ab") as f:
                f.write(b"@2 edited by hand\r\n")
            os.remove(os.path.join(root, "lang", "bbb.lng"))
            with open(os.path.join(root, "lang", "notes.txt"), "wb") as f:
                f.write(b"hello\r\n")
            problems = "\n".join(self.gen.differences(files, root))
            self.assertIn("lang/aaa.lng differs", problems)
            self.assertIn("edited by hand", problems)
            self.assertIn("lang/bbb.lng: missing", problems)
            self.assertIn("lang/notes.txt: made by no source", problems)
            # Writing again restores the packs and drops a pack whose source is gone.
            os.remove(os.path.join(src, "bbb.txt"))
            files = self.gen.generate(src)
            with open(os.path.join(root, "lang", "bbb.lng"), "wb") as f:
                f.write(b"@lang Old\r\n")
            self.gen.write(files, root)
            self.assertEqual(sorted(os.listdir(os.path.join(root, "lang"))),
                             ["aaa.lng", "notes.txt"])


if __name__ == "__main__":
    unittest.main()

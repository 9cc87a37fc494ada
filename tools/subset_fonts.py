#!/usr/bin/python3
"""Cuts the game's own typefaces out of Noto Sans CJK: only the characters the game shows.

The game carries its faces so it looks the same on every machine, and loads a few hundred
glyphs at start instead of a 20 MB collection. The faces are renamed, so they never stand
in for the system's Noto Sans CJK in other programs or in the font fallback.

Run it by hand after a text with a new character is added (a test names any character of
the sources that the faces lack):
    apt-get install python3-fonttools fonts-noto-cjk
    tools/subset_fonts.py
It reads every .qml, .cpp, .h, .sql and .ts file under src/, data/ and i18n/ (the
translations), adds the accented letters of the tour's pseudo-language, and writes
assets/fonts/*.otf.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = pathlib.Path(__file__).resolve().parent.parent
NOTO = "/usr/share/fonts/opentype/noto"
# (output, collection, index in it, family, style)
FACES = [
    ("NBackSans-Regular.otf", "NotoSansCJK-Regular.ttc", 0, "NBack Sans", "Regular"),
    ("NBackSans-Bold.otf", "NotoSansCJK-Bold.ttc", 0, "NBack Sans", "Bold"),
    ("NBackSansMono-Regular.otf", "NotoSansCJK-Regular.ttc", 5, "NBack Sans Mono", "Regular"),
]
SOURCES = ("src", "data", "i18n")
SUFFIXES = {".qml", ".cpp", ".h", ".sql", ".js", ".ts"}
# Besides what the sources hold: what numbers, dates and typed text may bring.
BLOCKS = [
    (0x20, 0x7E),      # ASCII
    (0xA0, 0xFF),      # Latin-1
    (0x2010, 0x2027),  # dashes, quotes, ellipsis
    (0x3000, 0x303F),  # CJK punctuation
    (0x3041, 0x3096),  # hiragana
    (0x309B, 0x309E),
    (0x30A1, 0x30FE),  # katakana
    (0xFF01, 0xFF5E),  # full-width forms
]
# The pseudo-language's letters (tools/pseudo_ts.py): Latin-1 already, named so they stay.
EXTRA = "年月日時分秒曜" + "áéíóúýçñÁÉÍÓÚÝÇÑ~"


def used_characters():
    chars = set(EXTRA)
    for lo, hi in BLOCKS:
        chars.update(chr(c) for c in range(lo, hi + 1))
    for root in SOURCES:
        for p in sorted((ROOT / root).rglob("*")):
            if p.is_file() and p.suffix in SUFFIXES:
                chars.update(c for c in p.read_text(encoding="utf-8") if ord(c) >= 0x20)
    return {ord(c) for c in chars if c not in "\u2028\u2029"}


def rename(font, family, style):
    full = f"{family} {style}" if style != "Regular" else family
    post = f"{family.replace(' ', '')}-{style}"
    names = font["name"]
    keep = {0, 1, 2, 3, 4, 5, 6, 13, 14}
    names.names = [n for n in names.names if n.nameID in keep]
    for n in list(names.names):
        if n.nameID in (1, 2, 3, 4, 6):
            names.removeNames(nameID=n.nameID)
    for platform in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(family, 1, *platform)
        names.setName(style, 2, *platform)
        names.setName(f"{post};subset of Noto Sans CJK", 3, *platform)
        names.setName(full, 4, *platform)
        names.setName(post, 6, *platform)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [post]
        top = cff.topDictIndex[0]
        top.FamilyName, top.FullName = family, full


def main():
    out_dir = ROOT / "assets" / "fonts"
    out_dir.mkdir(parents=True, exist_ok=True)
    unicodes = used_characters()
    for out, collection, index, family, style in FACES:
        font = TTCollection(f"{NOTO}/{collection}").fonts[index]
        options = subset.Options()
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        sub = subset.Subsetter(options)
        sub.populate(unicodes=unicodes)
        sub.subset(font)
        rename(font, family, style)
        font.save(out_dir / out)
        print(f"{out}: {len(font.getGlyphOrder())} glyphs, {(out_dir / out).stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

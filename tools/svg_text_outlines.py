#!/usr/bin/python3
"""Turns every <text> of the given SVG pictures into <path> outlines, in place.

The game's pictures must look the same whatever fonts a machine has, so no picture asks
for a font: the words are drawn once here, with Noto Sans, and kept as outlines.

Run it by hand (the build does not need it):
    apt-get install python3-fonttools fonts-noto-core libharfbuzz-bin
    tools/svg_text_outlines.py assets/images/*.svg

To change a word, put a <text> element back into the picture (x, y, font-size,
font-weight, text-anchor, fill and fill-opacity are understood; <tspan> may change the
fill of a part) and run the script again. Files without <text> are left untouched.
Glyphs are placed by HarfBuzz (hb-shape), so kerning is the one a renderer would apply.
"""

import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT_DIR = "/usr/share/fonts/truetype/noto"
FONTS = {"bold": f"{FONT_DIR}/NotoSans-Bold.ttf", "normal": f"{FONT_DIR}/NotoSans-Regular.ttf"}

TEXT_RE = re.compile(r"<text\b[^>]*>.*?</text>", re.S)
# Attributes that describe the words themselves; everything else is copied to the paths.
TEXT_ONLY = {"x", "y", "font-family", "font-size", "font-weight", "text-anchor", "font-style",
             "letter-spacing"}

_fonts = {}


def load_font(weight):
    key = "bold" if weight in ("bold", "700", "800", "900") else "normal"
    if key not in _fonts:
        font = TTFont(FONTS[key])
        _fonts[key] = (FONTS[key], font, font.getGlyphSet(), font["head"].unitsPerEm)
    return _fonts[key]


def shape(font_path, text):
    out = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names", font_path, text],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def runs_of(elem):
    """The text's pieces in order, each with the attributes a <tspan> gives it."""
    runs = []
    if elem.text:
        runs.append((elem.text, {}))
    for child in elem:
        if child.tag != "tspan" or len(child):
            raise ValueError("only flat <tspan> children are understood")
        if child.text:
            runs.append((child.text, dict(child.attrib)))
        if child.tail:
            runs.append((child.tail, {}))
    return runs


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def outline(snippet):
    elem = ET.fromstring(snippet)
    a = elem.attrib
    if "transform" in a or "letter-spacing" in a or a.get("font-style", "normal") != "normal":
        raise ValueError(f"unsupported <text>: {snippet[:80]}")
    font_path, font, glyphs, upem = load_font(a.get("font-weight", "normal"))
    size = float(a["font-size"])
    scale = size / upem
    runs = runs_of(elem)
    text = "".join(t for t, _ in runs)

    # Which run each UTF-8 byte belongs to: HarfBuzz reports clusters as byte offsets.
    owner = []
    for i, (t, _) in enumerate(runs):
        owner += [i] * len(t.encode("utf-8"))

    shaped = shape(font_path, text)
    width = sum(g["ax"] for g in shaped) * scale
    x0 = float(a.get("x", 0))
    y0 = float(a.get("y", 0))
    anchor = a.get("text-anchor", "start")
    if anchor == "middle":
        x0 -= width / 2
    elif anchor == "end":
        x0 -= width

    order = font.getGlyphOrder()
    pieces = []  # (run index, path data)
    pen_x = 0.0
    for g in shaped:
        name = order[g["g"]]
        pen = SVGPathPen(glyphs, ntos=fmt)
        # Font units, y up -> picture units, y down, at the pen position.
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale,
                                             x0 + (pen_x + g["dx"]) * scale, y0 - g["dy"] * scale)))
        d = pen.getCommands()
        if d:
            run = owner[g["cl"]]
            if pieces and pieces[-1][0] == run:
                pieces[-1] = (run, pieces[-1][1] + d)
            else:
                pieces.append((run, d))
        pen_x += g["ax"]

    common = {k: v for k, v in a.items() if k not in TEXT_ONLY}
    paths = []
    for run, d in pieces:
        attrs = dict(common)
        attrs.update(runs[run][1])
        extra = "".join(f' {k}="{v}"' for k, v in attrs.items())
        paths.append(f'<path d="{d}"{extra}/>')
    return "".join(paths)


def convert(path):
    with open(path, encoding="utf-8") as f:
        src = f.read()
    out, n = TEXT_RE.subn(lambda m: outline(m.group(0)), src)
    if n == 0:
        return False
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    return True


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for p in paths:
        if convert(p):
            print(f"outlined {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

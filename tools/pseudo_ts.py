#!/usr/bin/python3
"""Makes the pseudo-language of the screenshot tour from a .ts that lists every text.

Each line of each English text gets accented letters and about 40 % more length ("Totals"
becomes "Tótáls ~~"), so that a box too small for a longer language overflows in the tour's
look checks. Placeholders (%1) and line breaks stay; the layout sizes (context "Layout") keep
the English values. The letters are Latin-1's, which the carried faces hold.
    tools/pseudo_ts.py i18n/nback_ja.ts OUT.ts
"""

import sys
import xml.etree.ElementTree as ET

ACCENTED = str.maketrans("aeiouycnAEIOUYCN", "áéíóúýçñÁÉÍÓÚÝÇÑ")
GROWTH = 0.4


def pseudo(line):
    out, i = "", 0
    while i < len(line):  # %1 .. %9 are left as they are
        if line[i] == "%" and i + 1 < len(line) and line[i + 1].isdigit():
            out += line[i:i + 2]
            i += 2
            continue
        out += line[i].translate(ACCENTED)
        i += 1
    if not line.strip():
        return out
    return out + " " + "~" * max(1, round(len(line) * GROWTH) - 1)


def main(src, dst):
    tree = ET.parse(src)
    root = tree.getroot()
    root.set("language", "en_XA")
    for context in root.iter("context"):
        layout = context.find("name").text == "Layout"
        for m in context.iter("message"):
            source = m.find("source").text or ""
            t = m.find("translation")
            t.attrib.pop("type", None)
            t.text = source if layout else "\n".join(pseudo(l) for l in source.split("\n"))
    tree.write(dst, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(*sys.argv[1:3])

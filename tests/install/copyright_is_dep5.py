#!/usr/bin/python3
"""The package's copyright file is machine-readable (Debian's copyright format 1.0, read by
python3-debian's strict parser), every licence it names has its text, and the texts are
those of the source: the MIT text of LICENSE, the OFL text of assets/fonts/LICENSE.txt,
the voice's terms kept in LICENSE.

    copyright_is_dep5.py COPYRIGHT SOURCE_DIR

Exit 77 (skipped) without python3-debian.
"""

import os
import sys

try:
    from debian import copyright as dep5
except ImportError:
    print("SKIPPED: python3-debian is missing (scripts/deps installs it)")
    sys.exit(77)


def fail(what):
    print(f"FAIL: {what}")
    sys.exit(1)


def words(text):
    return text.split()


def section(text, first, end=None):
    start = text.find(first)
    if start < 0:
        fail(f"the source has no {first!r}")
    text = text[start:]
    if end is not None:
        stop = text.find("\n" + end)
        text = text[:stop] if stop >= 0 else text
    return text


def main():
    path, source = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as f:
        try:
            parsed = dep5.Copyright(f, strict=True)
        except Exception as e:  # the parser's own errors say what is wrong
            fail(f"{path} is not in the copyright format: {e}")

    texts = {}
    for p in parsed.all_license_paragraphs():
        texts[p.license.synopsis] = p.license.text
    files = list(parsed.all_files_paragraphs())
    if not files or files[0].files != ("*",):
        fail("the first Files paragraph is not Files: *")
    for p in files:
        if not p.copyright or not p.copyright.strip():
            fail(f"Files: {' '.join(p.files)} names no copyright holder")
        name = p.license.synopsis
        if not (p.license.text or texts.get(name)):
            fail(f"Files: {' '.join(p.files)} is under {name}, whose text is nowhere")
    by_files = {p.files: p.license.synopsis for p in files}
    if by_files.get(("*",)) != "MIT" or by_files.get(("assets/fonts/*",)) != "OFL-1.1":
        fail(f"the code is not MIT and the typefaces OFL-1.1: {by_files}")

    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        license_file = f.read()
    with open(os.path.join(source, "assets/fonts/LICENSE.txt"), encoding="utf-8") as f:
        fonts_file = f.read()
    voice_notice = "Copyright 2003 Carnegie Mellon University. All Rights Reserved."
    wanted = {
        "MIT": section(license_file, "Permission is hereby granted", "----"),
        "OFL-1.1": section(fonts_file, "----"),
        "EST-2003": voice_notice + " " + section(license_file, "Permission to use, copy"),
    }
    for name, text in wanted.items():
        if name not in texts:
            fail(f"no License: {name} paragraph")
        # Line breaks and the format's " ." lines aside, word for word.
        got = [w for w in words(texts[name]) if w != "."]
        if got != words(text):
            fail(f"the {name} text differs from the source's: {' '.join(got)[:300]!r}")
    print(f"{len(files)} Files paragraphs, licences {sorted(texts)}, texts as in the source")


if __name__ == "__main__":
    main()

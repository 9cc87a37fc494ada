#!/usr/bin/python3
"""The manual page says what --help says: its name line, its first synopsis line and its
options, as a reader sees them (rendered by groff), word for word; and man finds nothing
to warn about in it.

    man_page_matches_help.py PROGRAM PAGE   (PAGE: nback.6 or nback.6.gz)
"""

import gzip
import os
import re
import subprocess
import sys
import tempfile


def fail(what):
    print(f"FAIL: {what}")
    sys.exit(1)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"word {i}: {' '.join(a[max(0, i - 4):i + 4])!r} against {' '.join(b[max(0, i - 4):i + 4])!r}"
    return f"one runs on after {min(len(a), len(b))} words: {' '.join((a if len(a) > len(b) else b)[min(len(a), len(b)):][:8])!r}"


def main():
    program, page_path = sys.argv[1], sys.argv[2]
    run = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if run.returncode != 0:
        fail(f"{program} --help exited with {run.returncode}: {run.stderr}")
    help_lines = run.stdout.split("\n")
    if not help_lines[0].startswith("Usage: ") or "Options:" not in help_lines:
        fail(f"--help has not the shape the page is made from:\n{run.stdout}")

    opener = gzip.open if page_path.endswith(".gz") else open
    with opener(page_path, "rb") as f:
        page = f.read()
    with tempfile.NamedTemporaryFile(suffix=".6") as plain:
        plain.write(page)
        plain.flush()
        # As lintian reads a page: any line man or groff says about it is a fault.
        warn = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", plain.name],
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80"))
        if warn.returncode != 0 or warn.stderr.strip():
            fail(f"man warns about the page:\n{warn.stderr}")
        # One long line per paragraph, so no word is broken or hyphenated.
        shown = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=2000n", plain.name],
                               capture_output=True, text=True, timeout=60, check=True).stdout

    sections, name = {}, None
    for line in shown.split("\n"):
        if re.fullmatch(r"[A-Z][A-Z ]+", line):
            name = line
            sections[name] = []
        elif name:
            sections[name].append(line)
    for needed in ("NAME", "SYNOPSIS", "OPTIONS"):
        if needed not in sections:
            fail(f"the page has no {needed} section; it has {sorted(sections)}")

    usage = help_lines[0][len("Usage: "):].split()
    synopsis = next(l for l in sections["SYNOPSIS"] if l.strip()).split()
    if synopsis != usage:
        fail(f"SYNOPSIS begins {synopsis}, --help's usage is {usage}")

    summary = help_lines[1].rstrip(".")
    name_line = " ".join(" ".join(sections["NAME"]).split())
    expected = f"{usage[0]} - {summary[0].lower()}{summary[1:]}"
    if name_line != expected:
        fail(f"NAME is {name_line!r}, --help makes it {expected!r}")

    options_help = " ".join(help_lines[help_lines.index("Options:") + 1:]).split()
    options_page = " ".join(sections["OPTIONS"]).split()
    if options_page != options_help:
        fail("OPTIONS differs from --help at " + first_difference(options_page, options_help))
    print(f"the page's name, synopsis and {len(options_help)} words of options are --help's")


if __name__ == "__main__":
    main()

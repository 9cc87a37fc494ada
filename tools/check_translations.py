#!/usr/bin/python3
"""Fails when a language's .ts is not current with the sources or not wholly translated.

    tools/check_translations.py LUPDATE SOURCE_DIR TS...

lupdate reads the sources into a copy of each .ts (keeping what vanished): every message must
be there, finished and not empty, nothing may have vanished, and the checked-in file must be
exactly what lupdate writes (run the target update_translations after changing a text).
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_DIRS = ("src",)
SUFFIXES = {".cpp", ".h", ".qml"}


def sources(root):
    return sorted(str(p) for d in SOURCE_DIRS for p in (root / d).rglob("*")
                  if p.is_file() and p.suffix in SUFFIXES)


def lupdate(tool, files, ts, *options):
    subprocess.run([tool, "-silent", "-locations", "none", *options, *files, "-ts", ts],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(tool, root, *ts_files):
    root = pathlib.Path(root)
    files = sources(root)
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts in ts_files:
            name = pathlib.Path(ts).name
            kept = str(pathlib.Path(tmp) / ("kept-" + name))
            current = str(pathlib.Path(tmp) / ("current-" + name))
            shutil.copy(ts, kept)
            shutil.copy(ts, current)
            lupdate(tool, files, kept)
            lupdate(tool, files, current, "-no-obsolete")
            for context in ET.parse(kept).getroot().iter("context"):
                ctx = context.find("name").text
                for m in context.iter("message"):
                    source = m.find("source").text or ""
                    t = m.find("translation")
                    kind = t.get("type")
                    where = f"{name}: {ctx}: {source!r}"
                    if kind in ("vanished", "obsolete"):
                        faults.append(f"{where} is no longer in the sources")
                    elif kind == "unfinished":
                        faults.append(f"{where} is not translated (or new)")
                    elif not (t.text or "").strip():
                        faults.append(f"{where} has an empty translation")
            if pathlib.Path(current).read_bytes() != pathlib.Path(ts).read_bytes():
                faults.append(f"{name} is not what lupdate makes of the sources: run update_translations")
    for f in faults:
        print(f)
    print(f"{len(faults)} fault(s) in {len(ts_files)} translation file(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

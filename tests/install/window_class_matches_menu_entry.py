#!/usr/bin/python3
"""The menu entry's StartupWMClass is the X11 class of the window the program opens, so a
dock or task bar ties the window to the entry (its name, its icon, "keep in dock").

    window_class_matches_menu_entry.py PROGRAM DESKTOP_FILE

Runs the program on an X server of its own, with a home and a data folder of its own, and
reads the window's WM_CLASS with xprop. Exit 77 (skipped) when Xvfb, xdotool or xprop is
missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import screen_reader as sr  # noqa: E402  (its X server of a test's own)

BOUND = 120  # seconds: a generous bound on a loaded machine, never a measure


def wait_for(what, check):
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise SystemExit(f"FAIL: no {what} within {BOUND} s")


def main():
    program, desktop_file = sys.argv[1], sys.argv[2]
    missing = [t for t in ("Xvfb", "xdotool", "xprop") if not shutil.which(t)]
    if missing:
        print(f"SKIPPED: missing {' '.join(missing)} (scripts/deps installs xvfb, xdotool, x11-utils)")
        sys.exit(77)
    with open(desktop_file, encoding="utf-8") as f:
        entry = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
    if not entry:
        raise SystemExit(f"FAIL: {desktop_file} has no StartupWMClass")
    wanted = entry.group(1)

    scratch = tempfile.mkdtemp(prefix="nback-wmclass-")
    log = open(os.path.join(scratch, "log"), "wb")
    xvfb, display = sr.start_xvfb(scratch, os.path.join(scratch, "xvfb.log"))
    env = dict(os.environ, DISPLAY=display, HOME=scratch, XDG_RUNTIME_DIR=scratch)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
        env.pop(name, None)
    game = subprocess.Popen([program, "--data-dir", os.path.join(scratch, "data"), "--mute"],
                            env=env, stdout=log, stderr=log)
    try:
        def window():
            if game.poll() is not None:
                log.flush()
                with open(log.name, errors="replace") as said:
                    raise SystemExit(f"FAIL: the program ended with {game.returncode} before its "
                                     f"window:\n{said.read()}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                                   env=env, capture_output=True, text=True)
            return found.stdout.split()[:1]
        [window_id] = wait_for("visible window", window)
        shown = subprocess.run(["xprop", "-id", window_id, "WM_CLASS"], env=env,
                               capture_output=True, text=True, check=True).stdout
        names = re.findall(r'"([^"]*)"', shown)
        if len(names) != 2:
            raise SystemExit(f"FAIL: the window's WM_CLASS is not an instance and a class: {shown}")
        if names[1] != wanted:
            raise SystemExit(f"FAIL: the window's class is {names[1]!r} (WM_CLASS {shown.strip()}), "
                             f"the menu entry's StartupWMClass {wanted!r}")
        print(f"the window's class {names[1]!r} is the menu entry's StartupWMClass")
    finally:
        for p in (game, xvfb):
            p.terminate()
            try:
                p.wait(timeout=BOUND)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        log.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()

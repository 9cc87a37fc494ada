"""Driver of export_portal.sh, run inside its session bus: the fake portal, then the game.
Its answers in turn: a file (written, the game's confirmation shows), Cancel (nothing), a
second file (so the first Cancel left nothing open), an error (the game's own dialog asks)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from urllib.parse import quote

import export_window as ew

sr = ew.sr


def main():
    program = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="nback-portal-")
    xvfb, display = sr.start_xvfb(scratch)
    os.environ["DISPLAY"] = display
    chosen = os.path.join(scratch, "chosen")
    os.makedirs(chosen)
    first, second = os.path.join(chosen, "från portal.csv"), os.path.join(chosen, "second.csv")
    log = os.path.join(scratch, "portal.log")
    portal = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(ew.HERE, "fake_portal.py")], stdout=subprocess.PIPE,
        text=True, env=dict(os.environ, FAKE_PORTAL_LOG=log, FAKE_PORTAL_ANSWERS="\n".join(
            ["file://" + quote(first), "cancel", "file://" + quote(second), "error"])))
    try:
        ew.check(portal.stdout.readline().strip() == "ready", "the fake portal did not start")
        calls = lambda: [json.loads(l) for l in (ew.read(log) or "").splitlines()]
        g = ew.Game(program, scratch, "portal", session_bus=True)
        try:
            g.tap(ew.TOTALS)
            g.tap((540, 1820))                  # the portal answers: the confirmation shows
            g.wait_file(first, "the CSV")
            asked = calls()[0]
            options = asked["options"]
            ew.check(options.get("current_name") in g.suggested(), "suggested %s" % options)
            folder = bytes(options.get("current_folder", [])).decode()
            ew.check(folder == g.papers + "\0", "the folder asked in: %r" % folder)
            ew.check(options.get("accept_label") == "Save" and asked["title"] == "Export play history",
                     "asked with %s" % asked)
            ew.check(asked["parent"].startswith("x11:"), "no parent window: %s" % asked["parent"])
            g.tap(ew.OK)
            g.tap((540, 1820), changes=False)   # Cancel: nothing shows, nothing is written
            sr.wait_for("the second call", lambda: len(calls()) == 2)
            g.tap((540, 1820))                  # asked again at once, so nothing stayed open
            g.wait_file(second, "the CSV")
            ew.check(len(calls()) == 3, "calls: %d" % len(calls()))
            g.tap(ew.OK)
            g.tap((540, 1820))                  # the portal fails: the game's own dialog asks
            g.tap(ew.CANCEL)
            ew.check(sorted(os.listdir(chosen)) == sorted(["från portal.csv", "second.csv"])
                     and g.files(g.papers) == [], "files: %s" % os.listdir(chosen))
        except BaseException:
            g.kill()
            raise
        g.end()
    finally:
        portal.terminate()
        portal.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("through the portal: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

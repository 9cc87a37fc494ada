"""Driver of export_window.sh: the totals screen's save dialog driven in a real window, once
by keys alone and once by the mouse alone; each written file is read back and compared with
the plays stored. Every step waits for what the player would see, within a generous bound."""
import datetime
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "a11y"))
import screen_reader as sr  # noqa: E402  (its X server, waits and screen digests)

SCHEMA = os.path.join(HERE, "..", "..", "data", "nback.sql")
HEADER = ("date,play_type,format,n,speed,play_seconds,questions,correct_answers,correct_percent,"
          "position_correct,position_judgements,number_correct,number_judgements,sound_correct,"
          "sound_judgements,longest_combo")
# Stored plays (the score table's columns) and the rows they export as.
PLAYS = [
    ((20260315, 1, 0, 2, 1, 65, 1, 20, 15, 75.0, 7, 10, 0, 0, 8, 10, 5),
     "2026-03-15,training,number,2,normal,65,20,15,75,8,10,7,10,0,0,5"),
    ((20251231, 2, 1, 10, 0, 3600, 1, 300, 200, 66.7, 0, 0, 100, 150, 100, 150, 42),
     "2025-12-31,challenge,sound,10,high,3600,300,200,66.7,100,150,0,0,100,150,42"),
]
EXPECTED = "\n".join([HEADER] + [csv for _, csv in PLAYS]) + "\n"
# The dialog's parts, in canvas units (TotalsScene.qml): the card is centred on the canvas.
ASK_TOP, TOLD_TOP = (1920 - 880) / 2, (1920 - 760) / 2
TOTALS = (290, 1540)                       # on the title
EXPORT_RECT = (60, 1760, 960, 120)
RANKING_RECT = (60, 1210, 960, 150)
NAME_RECT = (130, ASK_TOP + 230, 820, 130)
NAME = (540, ASK_TOP + 230 + 65)
FOLDERS = (540, ASK_TOP + 460 + 65)
SECOND_FOLDER = (540, ASK_TOP + 460 + 130 + 130 + 60)  # the list opens below the box
CANCEL = (330, ASK_TOP + 660 + 75)
SAVE = (750, ASK_TOP + 660 + 75)
REPLACE = (750, TOLD_TOP + 540 + 75)
OK = (540, TOLD_TOP + 540 + 75)


def store_plays(data):
    os.makedirs(data)
    db = sqlite3.connect(os.path.join(data, "nback.db"))
    with open(SCHEMA) as f:
        db.executescript(f.read())
    db.executemany("insert into score values (%s)" % ",".join("?" * 17), [p for p, _ in PLAYS])
    db.commit()
    db.close()


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


class Game:
    def __init__(self, program, root, name, session_bus=False):
        self.home = os.path.join(root, name, "home")
        self.papers = os.path.join(self.home, "Papers")
        os.makedirs(os.path.join(self.home, ".config"))
        os.makedirs(self.papers)
        with open(os.path.join(self.home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/Papers"\n')
        self.data = os.path.join(root, name, "data")
        store_plays(self.data)
        run = os.path.join(root, name, "run")
        os.makedirs(run, mode=0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=run)
        # No session bus unless asked for: a desktop's portal would answer in its own dialog.
        for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "NBACK_DATA_DIR") + (
                () if session_bus else ("DBUS_SESSION_BUS_ADDRESS",)):
            self.env.pop(k, None)
        self.program = program
        self.before = self.today()
        blank = sr.screen()
        # Its lines go to a file: a pipe nobody reads until the end could fill and stall it.
        self.log = os.path.join(root, name, "stderr.log")
        with open(self.log, "w") as err:
            self.proc = subprocess.Popen([program, "--data-dir", self.data, "--mute", "--lang", "en"],
                                         env=self.env, stderr=err)
        sr.GAME = self.proc
        self.win = sr.wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
            capture_output=True, text=True).stdout.split())[0]
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.win],
                             capture_output=True, text=True).stdout
        g = dict(re.findall(r"(\w+)=(\d+)", geo))
        x0, y0, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.scale = min(w / 1080, h / 1920)
        self.left, self.top = x0 + (w - 1080 * self.scale) / 2, y0 + (h - 1920 * self.scale) / 2
        self.shown = sr.settled_change(blank, "the title")

    @staticmethod
    def today():
        return datetime.date.today().isoformat()

    def suggested(self):
        """The day's name; a test run over midnight may see either day."""
        return {"nback-plays-%s.csv" % d for d in (self.before, self.today())}

    def point(self, cx, cy):
        return int(self.left + cx * self.scale), int(self.top + cy * self.scale)

    def tap(self, where, changes=True):
        x, y = self.point(*where)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        if changes:
            self.settle("a tap at %s" % (where,))

    def key(self, *names, changes=True):
        for name in names:
            subprocess.run(["xdotool", "key", "--window", self.win, name], check=True,
                           stderr=subprocess.DEVNULL)
        if changes:
            self.settle("keys %s" % (names,))

    def type(self, text):
        subprocess.run(["xdotool", "type", "--window", self.win, text], check=True,
                       stderr=subprocess.DEVNULL)
        self.settle("typing %r" % text)

    def settle(self, what):
        self.shown = sr.settled_change(self.shown, what)

    def ring_pixels(self, rect):
        """Pixels of the focus ring's yellow in a band around a control (canvas units)."""
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout
        width = int(subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                   text=True, check=True).stdout.split()[0])
        x, y, w, h = rect
        (x1, y1), (x2, y2) = self.point(x - 20, y - 20), self.point(x + w + 20, y + h + 20)
        (ix1, iy1), (ix2, iy2) = self.point(x + 2, y + 2), self.point(x + w - 2, y + h - 2)
        n = 0
        for py in range(y1, y2 + 1):
            for px in range(x1, x2 + 1):
                if ix1 < px < ix2 and iy1 < py < iy2:
                    continue  # the control's own face (an icon may be yellow)
                i = (py * width + px) * 3
                r, g, b = shot[i], shot[i + 1], shot[i + 2]
                n += r > 220 and 170 < g < 230 and 50 < b < 130  # Theme.warn, #FFC857
        return n

    def expect_focus_on_export(self):
        on_export, on_ranking = self.ring_pixels(EXPORT_RECT), self.ring_pixels(RANKING_RECT)
        if on_export < 200 or on_ranking:
            raise SystemExit("FAILED: the focus ring is not on Export after the dialog closed "
                             "(%d ring pixels there, %d on Ranking)" % (on_export, on_ranking))

    def expect_enter_reopens(self):
        """The focus back on Export, though no ring shows after a tap: Enter opens the
        dialog again (checked once by a key, then the mouse closes it)."""
        self.key("Return")
        check(self.ring_pixels(NAME_RECT) >= 200, "Enter after the dialog closed did not open "
              "it again: the focus is not on Export")
        self.tap(CANCEL)

    def wait_file(self, path, what):
        sr.wait_for(what + " written to " + path, lambda: read(path) == EXPECTED)

    def files(self, folder):
        return sorted(n for n in os.listdir(folder) if not os.path.isdir(os.path.join(folder, n)))

    def kill(self):
        sr.GAME = None
        self.proc.kill()
        self.proc.wait()
        sys.stderr.write(read(self.log) or "")

    def end(self):
        sr.GAME = None
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(timeout=sr.BOUND)
        err = read(self.log) or ""
        if self.proc.returncode != 0 or "Sanitizer" in err or "runtime error" in err:
            sys.stderr.write(err)
            raise SystemExit("FAILED: the program ended with exit %d" % self.proc.returncode)
        # What the program writes without a window, for the same records.
        cli = subprocess.run([self.program, "--export-csv", "-", "--data-dir", self.data],
                             env=dict(self.env, DISPLAY=""), capture_output=True, text=True)
        if cli.stdout != EXPECTED:
            raise SystemExit("FAILED: --export-csv gives other rows:\n" + cli.stdout)


def check(ok, what):
    if not ok:
        raise SystemExit("FAILED: " + what)


def by_keys(program, root):
    g = Game(program, root, "keys")
    try:
        g.key("Tab", "Tab", "Tab", "Tab", "Return")      # the title's Totals
        g.key("Tab", "Tab", "Tab", "Return")             # Ranking (the start) to Export
        # The name field has the focus, its text selected: typing replaces it.
        g.type("by keys")
        g.key("Return")
        g.wait_file(os.path.join(g.papers, "by keys.csv"), "the CSV")
        g.key("Return")                                  # OK
        g.expect_focus_on_export()
        closed = g.shown
        # Tab round to Save, the suggested name kept.
        g.key("Return")
        g.key("Tab", "Tab", "Tab", changes=False)
        g.key("Return")
        names = g.files(g.papers)
        check(len(names) == 2 and names[1] in g.suggested(), "by keys, Save wrote %s" % names)
        day_file = os.path.join(g.papers, names[1])
        g.wait_file(day_file, "the CSV")
        g.key("Escape")                                  # closes the confirmation
        g.expect_focus_on_export()
        # The same name again: asked first, then replaced.
        with open(day_file, "w") as f:
            f.write("an older export\n")
        g.key("Return")
        g.key("Return")                                  # the question, Cancel focused
        check(read(day_file) == "an older export\n", "the file was replaced before the answer")
        g.key("Tab", "Return")                           # Replace
        g.wait_file(day_file, "the replacing CSV")
        g.key("Return")
        # Escape cancels: the screen comes back as it was, the ring on Export.
        g.key("Return")
        g.key("Escape")
        check(g.shown == closed, "after Escape the totals screen is not as before the dialog")
        check(g.files(g.papers) == names and g.files(g.home) == [], "files: %s, home %s"
              % (g.files(g.papers), g.files(g.home)))
    except BaseException:
        g.kill()
        raise
    g.end()
    print("by keys: passed", flush=True)


def by_mouse(program, root):
    g = Game(program, root, "mouse")
    try:
        g.tap(TOTALS)
        g.tap((540, 1820))
        g.tap(SAVE)                                      # the suggested name, as it is
        names = g.files(g.papers)
        check(len(names) == 1 and names[0] in g.suggested(), "by mouse, Save wrote %s" % names)
        day_file = os.path.join(g.papers, names[0])
        g.wait_file(day_file, "the CSV")
        g.tap(OK)
        g.expect_enter_reopens()
        # Another folder from the list: home.
        g.tap((540, 1820))
        g.tap(FOLDERS)
        g.tap(SECOND_FOLDER)
        g.tap(SAVE)
        g.wait_file(os.path.join(g.home, names[0]), "the CSV in home")
        g.tap(OK)
        # The same name in the documents folder again: asked, then replaced.
        with open(day_file, "w") as f:
            f.write("an older export\n")
        g.tap((540, 1820))
        g.tap(SAVE)
        check(read(day_file) == "an older export\n", "the file was replaced before the answer")
        g.tap(REPLACE)
        g.wait_file(day_file, "the replacing CSV")
        g.tap(OK)
        # Cancel writes nothing.
        g.tap((540, 1820))
        g.tap(NAME, changes=False)
        g.tap(CANCEL)
        g.expect_enter_reopens()
        check(g.files(g.papers) == names and g.files(g.home) == names,
              "files: %s, home %s" % (g.files(g.papers), g.files(g.home)))
    except BaseException:
        g.kill()
        raise
    g.end()
    print("by mouse: passed", flush=True)


def main():
    program = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="nback-export-")
    xvfb, display = sr.start_xvfb(scratch)
    os.environ["DISPLAY"] = display
    try:
        by_keys(program, scratch)
        by_mouse(program, scratch)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

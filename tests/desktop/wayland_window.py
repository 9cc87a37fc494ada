#!/usr/bin/env python3
"""The program under a headless Wayland compositor of its own (weston, pixman, 1366x768).

Usage: wayland_window.py NBACK SCRATCH
It must start natively (Wayland with no DISPLAY to fall back on, its app id the menu entry's
name), its idle title must hand the compositor no new buffer over a stretch where nothing
changes, and window.ini must hold a size only, no position, and no size the compositor
imposed (a full-screen kiosk). Where Wayland cannot be reached but XWayland can, the window
opens there, as an X11 window with its place kept. Exit 77 (skipped) when weston is missing;
the XWayland part is left out without Xwayland.

Every wait is for a condition, bounded generously; the only stretch of time is the one in
which nothing must happen, so a slow machine can make it pass, never fail.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

APP_ID = "io.github.nback.NBack"
SCREEN_W, SCREEN_H = 1366, 768
PANEL_ROOM = 80  # the first window leaves this much of the screen's height
BOUND = 120.0    # seconds any condition may take on a loaded machine
QUIET = 3.0      # no commit for this long: the title's fade and first pictures are done
STRETCH = 6.0    # then this long must pass with no commit
COMMIT = re.compile(r"^\[\s*([0-9.]+)\]\s+-> wl_surface@\d+\.commit\(")

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


def wait_for(done, bound=BOUND, step=0.05):
    end = time.monotonic() + bound
    while time.monotonic() < end:
        if done():
            return True
        time.sleep(step)
    return done()


def read(path):
    try:
        with open(path, "r", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def commits(log):
    return sum(1 for line in read(log).splitlines() if COMMIT.match(line))


class Compositor:
    def __init__(self, scratch, shell, xwayland=False):
        self.runtime = tempfile.mkdtemp(prefix="rt-", dir=scratch)
        os.chmod(self.runtime, 0o700)
        self.socket = "nback-test-%d-%s" % (os.getpid(), shell.split("-")[0])
        self.log = os.path.join(scratch, "weston-%s.log" % shell.split("-")[0])
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["HOME"] = scratch
        with open(self.log, "w") as out:
            self.proc = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
                 "--shell=" + shell, "--socket=" + self.socket, "--idle-time=0",
                 "--width=%d" % SCREEN_W, "--height=%d" % SCREEN_H]
                + (["--xwayland"] if xwayland else []),
                env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        path = os.path.join(self.runtime, self.socket)
        if not wait_for(lambda: os.path.exists(path) or self.proc.poll() is not None):
            raise RuntimeError("weston made no socket")
        if self.proc.poll() is not None:
            raise RuntimeError("weston ended: " + read(self.log)[-2000:])
        self.x_display = None
        if xwayland:
            found = []

            def listening():
                found[:] = re.findall(r"xserver listening on display (:\d+)", read(self.log))
                return found or self.proc.poll() is not None

            wait_for(listening)
            self.x_display = found[0] if found else None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=BOUND)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Game:
    def __init__(self, nback, scratch, compositor, data, name, wayland=True):
        self.log = os.path.join(scratch, name + ".log")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY")}
        env["WAYLAND_DISPLAY"] = compositor.socket if wayland else "nback-no-such-socket"
        if not wayland:
            env["DISPLAY"] = compositor.x_display
        env["XDG_RUNTIME_DIR"] = compositor.runtime
        env["HOME"] = scratch
        env["WAYLAND_DEBUG"] = "client"
        # A headless weston has no seat, and Qt 6.4's Wayland input context dereferences the
        # missing seat at the first focus; a desktop session always has one.
        env["QT_IM_MODULE"] = "none"
        with open(self.log, "w") as out:
            self.proc = subprocess.Popen([nback, "--data-dir", data, "--mute", "--lang", "en"],
                                         env=env, stdout=subprocess.DEVNULL, stderr=out)

    def text(self):
        return read(self.log)

    def shown(self):
        return commits(self.log) > 0 and "set_window_geometry" in self.text()

    def end(self):
        """SIGTERM closes the window as Ctrl+Q does; the exit code."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


def window_ini(data):
    keys = {}
    for line in read(os.path.join(data, "window.ini")).splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            keys[k] = v
    return keys


def settle_then_count(game):
    """Waits until the game has committed nothing for QUIET seconds, then counts the commits
    of the next STRETCH seconds. None when it never goes quiet."""
    seen = [commits(game.log), time.monotonic()]

    def quiet():
        n = commits(game.log)
        if n != seen[0]:
            seen[0], seen[1] = n, time.monotonic()
        return time.monotonic() - seen[1] >= QUIET or game.proc.poll() is not None

    if not wait_for(quiet, bound=BOUND, step=0.1) or game.proc.poll() is not None:
        return None, seen[0]
    start = commits(game.log)
    time.sleep(STRETCH)  # the stretch in which nothing may happen
    return commits(game.log) - start, seen[0]


def run_desktop(nback, scratch):
    xwayland = shutil.which("Xwayland") is not None
    comp = Compositor(scratch, "desktop-shell.so", xwayland)
    try:
        # 1. A first start: native, its app id, an idle title that commits nothing.
        data = os.path.join(scratch, "data")
        game = Game(nback, scratch, comp, data, "first")
        if not wait_for(lambda: game.shown() or game.proc.poll() is not None):
            fail("the window never showed (log %s)" % game.log)
        elif game.proc.poll() is not None:
            fail("the program ended at its start with %s: %s" % (game.proc.returncode, game.text()[-1500:]))
        else:
            text = game.text()
            if "xdg_toplevel" not in text:
                fail("no xdg toplevel: the window is not a Wayland window")
            if 'set_app_id("%s")' % APP_ID not in text:
                fail("the app id is not %s: %s" % (APP_ID, re.findall(r'set_app_id\("[^"]*"\)', text)))
            idle, before = settle_then_count(game)
            if idle is None:
                total = commits(game.log)
                fail("the title never stopped committing buffers (%d commits so far)" % total)
            else:
                print("first start: %d commits until idle, %d in %.0f s of idle title" % (before, idle, STRETCH))
                if idle > 0:
                    fail("the idle title committed %d buffers in %.0f s" % (idle, STRETCH))
        code = game.end()
        if code != 0:
            fail("SIGTERM ended the program with %s, not 0" % code)
        kept = window_ini(data)
        print("window.ini after the first start: %s" % kept)
        if "x" in kept or "y" in kept:
            fail("window.ini holds a position Wayland never told: %s" % kept)
        try:
            w, h = int(kept["width"]), int(kept["height"])
            if h > SCREEN_H - PANEL_ROOM:
                fail("the first window is %d px tall on a %d px screen with no work area" % (h, SCREEN_H))
            if abs(w * 16 - h * 9) > 16:
                fail("the first window %dx%d is not 9:16" % (w, h))
            if kept.get("fullscreen") != "0":
                fail("window.ini says full screen: %s" % kept)
        except (KeyError, ValueError):
            fail("window.ini holds no size: %s" % kept)

        # 2. A file written where places are told (X11): its size comes back, its place
        # is dropped rather than written again as if Wayland had told it.
        with open(os.path.join(data, "window.ini"), "w") as f:
            f.write("x=100\ny=50\nwidth=300\nheight=533\nfullscreen=0\n")
        game = Game(nback, scratch, comp, data, "second")
        if not wait_for(lambda: game.shown() or game.proc.poll() is not None) or game.proc.poll() is not None:
            fail("the second start showed no window (log %s)" % game.log)
        code = game.end()
        if code != 0:
            fail("SIGTERM ended the second start with %s" % code)
        kept = window_ini(data)
        print("window.ini after the second start: %s" % kept)
        if kept != {"width": "300", "height": "533", "fullscreen": "0"}:
            fail("the remembered size did not come back as a size only: %s" % kept)

        # 3. No Wayland to reach, XWayland there: an X11 window, whose place X11 tells.
        if not xwayland:
            print("XWayland part left out: Xwayland is missing")
        elif comp.x_display is None:
            fail("weston started no XWayland")
        else:
            x_data = os.path.join(scratch, "x-data")
            game = Game(nback, scratch, comp, x_data, "xwayland", wayland=False)
            if not wait_for(lambda: os.path.exists(os.path.join(x_data, "prefs.ini")) or game.proc.poll() is not None) \
                    or game.proc.poll() is not None:
                fail("no start through XWayland: %s" % game.text()[-1500:])
            code = game.end()
            if code != 0:
                fail("SIGTERM ended the XWayland start with %s" % code)
            kept = window_ini(x_data)
            print("window.ini after the XWayland start: %s" % kept)
            if "x" not in kept or "y" not in kept:
                fail("the XWayland window kept no place: not an X11 window? %s" % kept)
    finally:
        comp.stop()


def run_kiosk(nback, scratch):
    # A kiosk shell makes every window full screen: that size is the screen's, not the
    # window's own, and the first window's size stays the one to come back to.
    comp = Compositor(scratch, "kiosk-shell.so")
    try:
        data = os.path.join(scratch, "kiosk-data")
        game = Game(nback, scratch, comp, data, "kiosk")
        if not wait_for(lambda: game.shown() or game.proc.poll() is not None) or game.proc.poll() is not None:
            fail("the kiosk start showed no window (log %s)" % game.log)
        else:
            wait_for(lambda: re.search(r"xdg_toplevel@\d+\.configure\(%d, %d" % (SCREEN_W, SCREEN_H), game.text()))
        code = game.end()
        if code != 0:
            fail("SIGTERM ended the kiosk start with %s" % code)
        kept = window_ini(data)
        print("window.ini after the kiosk start: %s" % kept)
        if "x" in kept or "y" in kept:
            fail("window.ini holds a position: %s" % kept)
        if kept.get("width") == str(SCREEN_W) or kept.get("height") == str(SCREEN_H):
            fail("the full-screen size was kept as the window's: %s" % kept)
    finally:
        comp.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    nback, scratch_root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if shutil.which("weston") is None:
        print("SKIPPED: weston is missing (scripts/deps installs it)")
        return 77
    os.makedirs(scratch_root, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="wayland-", dir=scratch_root)
    try:
        run_desktop(nback, scratch)
        run_kiosk(nback, scratch)
    finally:
        if not failures:
            shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d failure(s); logs in %s" % (len(failures), scratch))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())

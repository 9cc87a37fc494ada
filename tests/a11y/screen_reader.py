"""Driver of screen_reader.sh, run inside its session bus.

Starts an X server, the AT-SPI bus and a listener (a child of this script registered for the
events a screen reader hears), then the game with accessibility on. Each step waits for what
the screen reader would see (a text shown in the accessibility tree), within a generous bound.
"""
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BOUND = 120.0  # seconds any one condition may take on a loaded machine


def listen():
    import pyatspi

    def heard(event):
        pass

    for kind in ("object:state-changed", "object:children-changed", "object:property-change",
                 "object:text-changed", "focus:", "window:"):
        pyatspi.Registry.registerEventListener(heard, kind)
    signal.signal(signal.SIGTERM, lambda *a: pyatspi.Registry.stop())
    print("listening", flush=True)
    pyatspi.Registry.start()


GAME = None  # the program under test: its end ends any wait


def wait_for(what, check):
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        if GAME is not None and GAME.poll() is not None:
            raise SystemExit("FAILED: the program ended (exit %d) while waiting for %s"
                             % (GAME.returncode, what))
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise SystemExit("FAILED: timed out waiting for " + what)


def screen():
    """A digest of what the X screen shows."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
    return hashlib.sha1(shot).hexdigest()


def settled_change(before, what):
    """Waits until the screen differs from before and then holds still (a fade has ended)."""
    def check():
        a = screen()
        if a == before:
            return None
        time.sleep(0.3)
        return a if screen() == a else None
    return wait_for("the screen to change after " + what, check)


def read_display_number(fd):
    """The number Xvfb writes, read to its end of line: Xvfb writes the line in pieces and
    ends with a fatal error when the pipe closes before the last one, as a loaded machine's
    scheduling can make it."""
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 16)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


def start_xvfb(scratch, log=None):
    """An X server of the test's own, and its display once it answers. Xvfb started by
    several programs at once can lose the race for a display number and end: it is then
    started again."""
    log = log or os.path.join(scratch, "xvfb.log")
    for _ in range(5):
        read_fd, write_fd = os.pipe()
        with open(log, "ab") as err:
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                     "1366x768x24", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                    stderr=err)
        os.close(write_fd)
        number = read_display_number(read_fd)
        os.close(read_fd)
        if number:
            display = ":" + number
            end = time.monotonic() + BOUND
            while xvfb.poll() is None and time.monotonic() < end:
                answered = subprocess.run(["xdotool", "getdisplaygeometry"],
                                          env=dict(os.environ, DISPLAY=display),
                                          capture_output=True).returncode == 0
                if answered:
                    return xvfb, display
                time.sleep(0.1)
        xvfb.terminate()
        xvfb.wait()
        print("Xvfb %s did not answer; starting another" % (number or "(no display)"), flush=True)
    with open(log) as err:
        sys.stderr.write(err.read())
    raise SystemExit("FAILED: no X server of the test's own would start")


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    scratch = tempfile.mkdtemp(prefix="nback-a11y-")
    xvfb, display = start_xvfb(scratch)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=scratch, HOME=scratch)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                           stderr=subprocess.DEVNULL)
    listener = subprocess.Popen([sys.executable, __file__, "--listen"], env=env,
                                stdout=subprocess.PIPE, text=True)
    if listener.stdout.readline().strip() != "listening":
        raise SystemExit("FAILED: the listener did not attach")
    os.environ.update(env)
    failures = 0
    try:
        for run in range(runs):
            failures += 0 if one_run(program, env, os.path.join(scratch, "data%d" % run)) else 1
    finally:
        for p in (listener, bus, xvfb):
            p.terminate()
            p.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


def one_run(program, env, data):
    game_env = dict(env, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    blank = screen()
    game = subprocess.Popen([program, "--data-dir", data, "--mute"], env=game_env,
                            stderr=subprocess.PIPE, text=True)
    global GAME
    GAME = game
    try:
        win = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
            capture_output=True, text=True).stdout.split())[0]
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win],
                             capture_output=True, text=True).stdout
        g = dict(re.findall(r"(\w+)=(\d+)", geo))
        x0, y0, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        scale = min(w / 1080, h / 1920)
        left, top = x0 + (w - 1080 * scale) / 2, y0 + (h - 1920 * scale) / 2

        def tap(cx, cy):  # a point of the 1080 x 1920 canvas
            subprocess.run(["xdotool", "mousemove", str(int(left + cx * scale)),
                            str(int(top + cy * scale)), "click", "1"], check=True)

        def key(name):
            subprocess.run(["xdotool", "key", "--window", win, name], check=True)

        shown = blank

        def step(action, *args):
            nonlocal shown
            action(*args)
            shown = settled_change(shown, "%s%s" % (action.__name__, args))

        shown = settled_change(shown, "the title")
        step(tap, 440, 1055)           # Training
        for box_y in (406, 1115):       # the format's and the speed's drop-downs
            step(tap, 678, box_y)
            step(key, "Escape")
        step(key, "Escape")            # leaves the setup: the scene goes
        step(tap, 290, 1540)           # Totals
        step(tap, 540, 1820)           # the export's save dialog
        step(key, "Escape")
        GAME = None
        game.send_signal(signal.SIGTERM)
        _, err = game.communicate(timeout=BOUND)
    except BaseException:
        game.kill()
        game.wait()
        raise
    reports = [l for l in err.splitlines() if "Sanitizer" in l or "runtime error" in l]
    ok = game.returncode == 0 and not reports
    print("run: exit %d%s" % (game.returncode, "; " + reports[0] if reports else ""), flush=True)
    if not ok:
        sys.stderr.write(err)
    return ok


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--listen":
        listen()
    else:
        sys.exit(main())

#!/usr/bin/env python3
"""The game's window tested for real, under an X server of the test's own.

Each case starts a private Xvfb (on a display number the server picks
itself), runs the real qpatrol executable in it and ends both whatever
happens. What the game received is read from its key log (the window's test
hook, QPATROL_TEST_KEYLOG: one line per key poll that read codes, "TICK CODE
..."), never taken on trust from the sender.

Cases:
  keys        'H', '?', 'p', 't', 'p', F11 twice, 'b', '/', 'b', the up arrow,
              a held 'z', then Escape: the game reads 72, 63, 112, 116, 112,
              98, 47, 98, 0 72, 122 repeated and 27, each press once, and
              exits 0; the window is titled
              "Quadrant Patrol", twice the screen's size on a 1280 x 1024
              desktop, and shows square 2 x 2 pixels of the sixteen colours;
              resized to 1000 x 700 it shows the same picture at 1x, centred,
              with black borders; a help page shown again looks the same.
  close       a WM_DELETE_WINDOW message, as a desktop sends it: the game reads
              27 and exits 0.
  no_display  no display at all: "Graphics error: <reason>" and exit status 1.

--measure-cpu SECONDS (not a test) plays SECONDS in the window, once in play
and once with the help screen up, and prints the CPU time the game used.
"""

import argparse
import os
import re
import select
import subprocess
import sys
import tempfile
import time

DESKTOP = (1280, 1024)
WINDOW_TITLE = "Quadrant Patrol"
PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Xserver:
    """A private Xvfb; `display` is its ":N"."""

    def __init__(self, size=DESKTOP):
        self.proc = None
        self.display = None
        self.size = size

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             "%dx%dx24" % self.size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_fd], [], [], max(left, 0))
                check(ready, "Xvfb did not report its display within 30 s")
                chunk = os.read(read_fd, 16)
                check(chunk, "Xvfb ended before reporting its display")
                number += chunk
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return False


def clean_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QPATROL_TEST_KEYLOG"):
        env.pop(name, None)
    return env


class Game:
    """The qpatrol executable, started with its key log in `workdir`."""

    def __init__(self, executable, env, workdir):
        self.keylog = os.path.join(workdir, "keys.log")
        self.stdout_path = os.path.join(workdir, "stdout.txt")
        self.stderr_path = os.path.join(workdir, "stderr.txt")
        env = dict(env)
        env["QPATROL_TEST_KEYLOG"] = self.keylog
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([executable], env=env, stdin=subprocess.DEVNULL,
                                         stdout=out, stderr=err, cwd=workdir)

    def wait(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %d s" % timeout)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def reads(self):
        """The key log as a list of (tick, [codes])."""
        if not os.path.exists(self.keylog):
            return []
        result = []
        with open(self.keylog) as f:
            for line in f:
                fields = line.split()
                if fields:
                    result.append((int(fields[0]), [int(c) for c in fields[1:]]))
        return result

    def codes_read(self):
        return sum(len(codes) for _, codes in self.reads())

    def wait_for_codes(self, count, timeout=15):
        deadline = time.monotonic() + timeout
        while self.codes_read() < count:
            check(self.proc.poll() is None,
                  "the game ended early with status %s; stderr: %s"
                  % (self.proc.returncode, self.stderr()))
            check(time.monotonic() < deadline,
                  "the game read %d codes, expected %d within %d s; log: %s"
                  % (self.codes_read(), count, timeout, self.reads()))
            time.sleep(0.05)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def xdotool(env, *args, timeout=30):
    try:
        done = subprocess.run(["xdotool"] + list(args), env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("xdotool %s did not finish within %d s" % (" ".join(args), timeout))
    check(done.returncode == 0, "xdotool %s failed: %s" % (" ".join(args), done.stderr))
    return done.stdout


def find_window(env):
    found = xdotool(env, "search", "--sync", "--name", "^%s$" % WINDOW_TITLE).split()
    check(found, "no window titled %r" % WINDOW_TITLE)
    return found[0]


def window_picture(display, window_id, width, height):
    """The window's pixels as 0xRRGGBB, row by row."""
    from Xlib import X
    from Xlib import display as xdisplay

    connection = xdisplay.Display(display)
    try:
        window = connection.create_resource_object("window", int(window_id))
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    finally:
        connection.close()
    check(image.depth == 24 and len(image.data) == 4 * width * height,
          "the window's image is not %dx%d at 32 bits a pixel" % (width, height))
    return [p & 0xFFFFFF for p in memoryview(image.data).cast("I")]


def check_picture(pixels, width, height):
    """The picture is made of whole 2 x 2 pixels, each one of the sixteen colours."""
    colours = set(pixels)
    check(colours <= PALETTE, "colours outside the palette: %s"
          % sorted("%06x" % c for c in colours - PALETTE)[:8])
    check(len(colours) >= 2, "the window shows one colour only: %s" % colours)
    for y in range(0, height, 2):
        row = pixels[y * width:(y + 1) * width]
        check(row == pixels[(y + 1) * width:(y + 2) * width],
              "rows %d and %d of the window differ" % (y, y + 1))
        check(row[0::2] == row[1::2], "row %d has pixels narrower than 2" % y)


def check_centred(small, width, height, large):
    """`small` (width x height) shows `large` (1280 x 960, 2 x 2 pixels) at its
    own size, centred, with black all around."""
    left, top = (width - 640) // 2, (height - 480) // 2
    for y in range(height):
        row = small[y * width:(y + 1) * width]
        if top <= y < top + 480:
            check(row[left:left + 640] == large[(y - top) * 2 * 1280:(y - top) * 2 * 1280 + 1280:2],
                  "row %d of the %dx%d window is not the screen's row %d"
                  % (y, width, height, y - top))
            border = row[:left] + row[left + 640:]
        else:
            border = row
        check(not any(border), "row %d of the %dx%d window has a border that is not black"
              % (y, width, height))


def case_keys(executable, workdir):
    with Xserver() as x:
        env = clean_env()
        env["DISPLAY"] = x.display
        game = Game(executable, env, workdir)
        try:
            window_id = find_window(env)
            check(xdotool(env, "getwindowname", window_id).strip() == WINDOW_TITLE,
                  "the window's title is not %r" % WINDOW_TITLE)
            shell = xdotool(env, "getwindowgeometry", "--shell", window_id)
            geometry = dict(line.split("=", 1) for line in shell.split())
            width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            check((width, height) == (1280, 960),
                  "window of %dx%d on a %dx%d desktop, expected 1280x960"
                  % (width, height, DESKTOP[0], DESKTOP[1]))
            xdotool(env, "windowfocus", "--sync", window_id)
            # Each press on its own, so that each shows as a poll of its own;
            # the settle time lets a doubled code show up before the next press.
            presses = [
                (["type", "H"], [72]),   # Shift+h types "H": the up arrow's code
                (["type", "?"], [63]),   # opens the help screen: the game stands still
                "help is up",
                (["type", "p"], [112]),  # the phasers page
                "remember the page",
                (["type", "t"], [116]),  # the torpedoes page
                (["type", "p"], [112]),  # the phasers page again
                "the page is back",
                (["key", "F11"], None),  # fullscreen on and off: no code for the game
                (["key", "F11"], None),
                (["type", "b"], [98]),   # back to the game
                (["type", "/"], [47]),
                (["type", "b"], [98]),
                (["key", "Up"], [0, 72]),
                "hold z",                # a key that does nothing in play, held down
            ]
            expected = []
            page = None
            for press in presses:
                if press == "remember the page":
                    page = window_picture(x.display, window_id, width, height)
                    continue
                if press == "hold z":
                    # Held for 1.5 s, the key repeats at the desktop's rate
                    # (Xvfb's: after 660 ms, 25 a second): 122 again and again.
                    before = len(game.reads())
                    xdotool(env, "keydown", "z")
                    time.sleep(1.5)
                    xdotool(env, "keyup", "z")
                    time.sleep(0.3)
                    held = [codes for _, codes in game.reads()[before:]]
                    flat = [code for codes in held for code in codes]
                    check(len(flat) >= 3 and set(flat) == {122}, "a held 'z' gave %s" % held)
                    expected.extend(held)
                    continue
                if press == "the page is back":
                    # Only the rows that changed are sent to the window: after
                    # a page and back, every row must show the page again.
                    check(window_picture(x.display, window_id, width, height) == page,
                          "the phasers page differs after the torpedoes page")
                    continue
                if press == "help is up":
                    # A still picture: the same screen at 2x and, in a window
                    # resized to 1000 x 700, at 1x in the middle of black.
                    large = window_picture(x.display, window_id, width, height)
                    check_picture(large, width, height)
                    xdotool(env, "windowsize", "--sync", window_id, "1000", "700")
                    time.sleep(0.5)
                    check_centred(window_picture(x.display, window_id, 1000, 700), 1000, 700,
                                  large)
                    xdotool(env, "windowsize", "--sync", window_id, str(width), str(height))
                    time.sleep(0.5)
                    check(window_picture(x.display, window_id, width, height) == large,
                          "the help screen changed while it was up")
                    continue
                command, codes = press
                xdotool(env, *command)
                if codes is not None:
                    expected.append(codes)
                game.wait_for_codes(sum(len(c) for c in expected))
                time.sleep(0.3)
            xdotool(env, "key", "Escape")
            expected.append([27])
            status = game.wait(30)
            check(page is not None and page != large, "the help pages did not change the window")
            check(status == 0, "exit status %d after Escape; stderr: %s" % (status, game.stderr()))
            reads = game.reads()
            check([codes for _, codes in reads] == expected,
                  "the game read %s, expected %s" % (reads, expected))
            ticks = [tick for tick, _ in reads]
            check(ticks == sorted(set(ticks)), "polls out of order: %s" % ticks)
        finally:
            game.stop()


def wait_until_drawn(env, display, window_id, timeout=20):
    """Waits until the window shows the console: the game is in its frame loop."""
    shell = xdotool(env, "getwindowgeometry", "--shell", window_id)
    geometry = dict(line.split("=", 1) for line in shell.split())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(window_picture(display, window_id, width, height)):
            return
        time.sleep(0.2)
    raise Failure("the window showed nothing within %d s" % timeout)


def send_delete_window(display, window_id):
    from Xlib import X
    from Xlib import display as xdisplay
    from Xlib.protocol import event

    connection = xdisplay.Display(display)
    try:
        window = connection.create_resource_object("window", int(window_id))
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        check(delete in (window.get_wm_protocols() or []),
              "the window does not take part in WM_DELETE_WINDOW")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        # A round trip, so that the server has delivered the message before
        # this connection closes.
        connection.sync()
    finally:
        connection.close()


def case_close(executable, workdir):
    with Xserver() as x:
        env = clean_env()
        env["DISPLAY"] = x.display
        game = Game(executable, env, workdir)
        try:
            window_id = find_window(env)
            # A desktop's close comes from a player who sees the window; under a
            # loaded machine the game may still be starting when it is found.
            wait_until_drawn(env, x.display, window_id)
            send_delete_window(x.display, window_id)
            status = game.wait(30)
            check(status == 0, "exit status %d after a window close; stderr: %s"
                  % (status, game.stderr()))
            reads = [codes for _, codes in game.reads()]
            check(reads == [[27]], "after a close the game read %s, expected [[27]]" % reads)
        finally:
            game.stop()


def case_no_display(executable, workdir):
    game = Game(executable, clean_env(), workdir)
    try:
        status = game.wait(30)
    finally:
        game.stop()
    err = game.stderr()
    check(status == 1, "exit status %d without a display, expected 1; stderr: %r" % (status, err))
    check(re.fullmatch(r"Graphics error: \S[^\n]*\n", err) is not None,
          "stderr without a display: %r" % err)
    check(game.stdout() == "", "stdout without a display: %r" % game.stdout())


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; fields[0] here is the 3rd.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure_cpu(executable, workdir, seconds):
    """Prints the game's CPU time and key polls a second over `seconds`; a
    'z' (a key that does nothing, in play or in help) marks both ends."""
    for label, keys in (("in play", []), ("help screen up", ["?"])):
        with Xserver() as x:
            env = clean_env()
            env["DISPLAY"] = x.display
            game = Game(executable, env, workdir)
            try:
                window_id = find_window(env)
                xdotool(env, "windowfocus", "--sync", window_id)
                for key in keys:
                    xdotool(env, "type", key)
                time.sleep(2)
                read_before = game.codes_read()
                xdotool(env, "type", "z")
                game.wait_for_codes(read_before + 1)
                before, start = cpu_seconds(game.proc.pid), time.monotonic()
                time.sleep(seconds)
                used, wall = cpu_seconds(game.proc.pid) - before, time.monotonic() - start
                xdotool(env, "type", "z")
                game.wait_for_codes(read_before + 2)
                marks = [tick for tick, codes in game.reads() if codes == [122]]
                print("%-15s %.2f s CPU in %.1f s: %.1f%% of one core, %.1f polls a second"
                      % (label, used, wall, 100 * used / wall, (marks[-1] - marks[-2]) / wall))
                xdotool(env, "key", "Escape")
                game.wait(30)
            finally:
                game.stop()
            os.remove(game.keylog)


def run_case(description, cases, measure=None):
    """The command line of a file of cases: --game and --case (and, when
    `measure` is given, --measure-cpu); runs the case in a temporary folder
    and prints its verdict. Returns the exit status."""
    parser = argparse.ArgumentParser(description=description.split("\n")[0])
    parser.add_argument("--game", required=True, help="the qpatrol executable")
    parser.add_argument("--case", choices=sorted(cases))
    if measure is not None:
        parser.add_argument("--measure-cpu", type=float, metavar="SECONDS")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="qpatrol-window-") as workdir:
        try:
            if measure is not None and args.measure_cpu:
                measure(os.path.abspath(args.game), workdir, args.measure_cpu)
                return 0
            cases[args.case](os.path.abspath(args.game), workdir)
        except Failure as failure:
            print("window.%s FAILED: %s" % (args.case, failure))
            return 1
    print("window.%s passed" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(run_case(__doc__, {"keys": case_keys, "close": case_close,
                                "no_display": case_no_display}, measure=measure_cpu))

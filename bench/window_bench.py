#!/usr/bin/env python3
"""make bench-window: the game in a real window under a private Xvfb.

Runs qpatrol-timing (the window game built with QPATROL_WINDOW_TIMING, which
logs the time of every present) twice, each time for SECONDS of measured
play after the window has settled:

  fullest quadrant  the ship in the quadrant of seed 3779 that holds the
                    most objects (850 with its star; the fuller one of seed
                    9483 that bench_frame uses destroys the ship within 20
                    s); about every half second a key is pressed through
                    XTEST, 's' (the shield ring, drawn by the command
                    itself) and the right arrow (a turn, which the ship
                    shows when it is next drawn) by turns;
  help screen       '?' pressed once, then nothing.

For each it prints the game's CPU time over wall time (the share of one
core), its peak resident memory, the intervals between presents, the time
from the launch to the first present and to the first frame's present, and
in play the latency from each key's sending to the present of the first
frame that shows its effect. Which poll read each key comes from the
window's key log (QPATROL_TEST_KEYLOG).
"""

import argparse
import glob
import os
import random
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))
import window_test  # noqa: E402  (the window test's X server, game and xdotool helpers)
from window_test import Failure, Game, Xserver, check, clean_env, find_window, xdotool  # noqa: E402

SEED = 3779
SETTLE = 2.0  # seconds between the window's appearance and the measurement
# Seconds between two presses in play: half a second on average, spread over
# more than a frame so that the presses fall at every point of the frame.
PRESS_GAPS = (0.45, 0.55)
SHIELDS, TURN = 115, 77


def cpu_seconds(pid):
    """CPU time of every thread of `pid`, in nanoseconds' resolution (schedstat)."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        with open(path) as f:
            total += int(f.read().split()[0])
    return total / 1e9


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def read_presents(path):
    presents = []
    with open(path) as f:
        for line in f:
            ns, ticks, sent = line.split()
            presents.append((int(ns), int(ticks), sent == "1"))
    return presents


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))]


def describe(values, unit="ms"):
    return ("median %.1f, 1st percentile %.1f, 99th percentile %.1f, max %.1f %s (%d)"
            % (statistics.median(values), percentile(values, 1), percentile(values, 99),
               max(values), unit, len(values)))


class Keyboard:
    """Key presses through XTEST, each stamped just before it is sent."""

    def __init__(self, display):
        from Xlib import XK
        from Xlib import display as xdisplay
        self.XK = XK
        self.connection = xdisplay.Display(display)

    def press(self, keysym_name):
        from Xlib import X
        from Xlib.ext import xtest
        code = self.connection.keysym_to_keycode(self.XK.string_to_keysym(keysym_name))
        sent = time.monotonic_ns()
        xtest.fake_input(self.connection, X.KeyPress, code)
        xtest.fake_input(self.connection, X.KeyRelease, code)
        self.connection.sync()
        return sent

    def close(self):
        self.connection.close()


def latencies(presses, reads, presents):
    """Milliseconds from each press to the present that first shows it, by kind."""
    consumed = [(tick, code) for tick, codes in reads for code in codes]
    result = {SHIELDS: [], TURN: []}
    at = 0
    for sent, codes in presses:
        # The presses are far apart, so the log holds each one's codes in order.
        while at < len(consumed) and consumed[at][1] != codes[0]:
            at += 1
        if at + len(codes) > len(consumed):
            break
        tick = consumed[at + len(codes) - 1][0]
        at += len(codes)
        # After poll `tick` the frame's own present counts tick + 1 polls: it
        # shows what the command drew. The ship, drawn before the poll, shows
        # the turn only at the next frame's present.
        shown_at = tick + 1 if codes[-1] == SHIELDS else tick + 2
        shown = next((ns for ns, ticks, was_sent in presents if ticks >= shown_at and was_sent),
                     None)
        if shown is not None:
            result[codes[-1]].append((shown - sent) / 1e6)
    return result


def run(executable, workdir, seconds, label, in_play):
    with Xserver() as x:
        env = clean_env()
        env["DISPLAY"] = x.display
        log = os.path.join(workdir, "presents.log")
        env["QPATROL_TIMING_LOG"] = log
        env["QPATROL_TIMING_SEED"] = str(SEED)
        env["QPATROL_TIMING_FULLEST"] = "1" if in_play else "0"
        launched = time.monotonic_ns()
        game = Game(executable, env, workdir)
        keyboard = None
        try:
            window_id = find_window(env)
            xdotool(env, "windowfocus", "--sync", window_id)
            keyboard = Keyboard(x.display)
            if not in_play:
                xdotool(env, "type", "?")
                game.wait_for_codes(1)
            time.sleep(SETTLE)
            presses = []
            cpu_before, start = cpu_seconds(game.proc.pid), time.monotonic_ns()
            end = start + int(seconds * 1e9)
            gaps = random.Random(SEED)
            next_press = start + int(gaps.uniform(*PRESS_GAPS) * 1e9)
            while time.monotonic_ns() < end:
                if in_play and time.monotonic_ns() >= next_press:
                    if len(presses) % 2 == 0:
                        presses.append((keyboard.press("s"), [SHIELDS]))
                    else:
                        presses.append((keyboard.press("Right"), [0, TURN]))
                    next_press += int(gaps.uniform(*PRESS_GAPS) * 1e9)
                time.sleep(0.005)
            stop = time.monotonic_ns()
            cpu = cpu_seconds(game.proc.pid) - cpu_before
            rss = peak_rss_kib(game.proc.pid)
            check(game.proc.poll() is None, "the game ended during the measurement; stderr: %s"
                  % game.stderr())
            xdotool(env, "key", "Escape")
            status = game.wait(30)
            check(status == 0, "the game ended with status %d; stderr: %s" % (status, game.stderr()))
        finally:
            if keyboard is not None:
                keyboard.close()
            game.stop()
        presents = read_presents(log)
        reads = game.reads()
        os.remove(log)
        os.remove(game.keylog)

    wall = (stop - start) / 1e9
    window = [p for p in presents if start <= p[0] <= stop]
    intervals = [(b[0] - a[0]) / 1e6 for a, b in zip(window, window[1:])]
    print("== %s, %.0f s, %d x %d desktop" % (label, wall, *window_test.DESKTOP))
    print("  CPU: %.2f s in %.1f s, %.2f %% of one core" % (cpu, wall, 100 * cpu / wall))
    print("  peak resident memory: %.1f MB" % (rss / 1024))
    print("  present intervals: " + describe(intervals))
    print("  presents that sent rows: %d of %d" % (sum(1 for p in window if p[2]), len(window)))
    print("  launch to first present: %.1f ms" % ((presents[0][0] - launched) / 1e6))
    first_frame = next(ns for ns, ticks, _ in presents if ticks >= 1)
    print("  launch to the first frame's present: %.1f ms" % ((first_frame - launched) / 1e6))
    if in_play:
        found = latencies(presses, reads, presents)
        check(found[SHIELDS] and found[TURN], "no key press was matched to a present")
        print("  key to present, 's' (shield ring): " + describe(found[SHIELDS]))
        print("  key to present, right arrow (turn): " + describe(found[TURN]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="the qpatrol-timing executable")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--desktop", default="1024x768",
                        help="the X server's screen, WIDTHxHEIGHT (the window takes the "
                             "largest whole scale that fits: 1x on 1024x768)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.desktop.split("x"))
    window_test.DESKTOP = (width, height)
    with tempfile.TemporaryDirectory(prefix="qpatrol-bench-window-") as workdir:
        try:
            run(os.path.abspath(args.game), workdir, args.seconds, "fullest quadrant", True)
            run(os.path.abspath(args.game), workdir, args.seconds, "help screen", False)
        except Failure as failure:
            print("bench-window FAILED: %s" % failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

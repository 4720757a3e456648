#!/usr/bin/env python3
"""The window under stress, under a private Xvfb: each case ends as described
within a few seconds, with nothing on the error stream unless it says so.

Cases:
  key_burst        a thousand keys typed at once: the game reads, in order, a
                   part of what was typed (the key buffer drops what does not
                   fit), never more than nine codes a poll, and Escape ends it.
  close_in_help    a close with the help screen up: status 0.
  close_in_destruction
                   a close while the ship's destruction plays: status 0.
  resize_extremes  the window resized to 1 x 1 and to 5000 x 5000 with the help
                   screen up: at 5000 x 5000 the picture is centred at 7x, and
                   back at 1280 x 960 it is what it was.
  signals          SIGTERM and SIGINT, in play and with the help screen up:
                   status 0.
  server_killed    the X server killed under the game: one line on the error
                   stream, status 1.
"""

import os
import random
import signal
import sys
import time

from window_test import Failure, check, check_picture, run_case, send_delete_window, xdotool
from window_desktop_test import Session, geometry, set_root_property, wait_for

QUICK = 5  # seconds: "within a few seconds"


def ends_within(s, seconds, expected_status=0):
    start = time.monotonic()
    status = s.game.wait(seconds)
    check(status == expected_status, "exit status %d, expected %d; stderr: %s"
          % (status, expected_status, s.game.stderr()))
    return time.monotonic() - start


def case_key_burst(executable, workdir):
    with Session(executable, workdir) as s:
        # Keys with no lasting effect in play: neither the help screen nor a
        # self-destruct, nor thrust that would spend the power.
        harmless = "zcdgrsabefjnoquvwy0123456789"
        rng = random.Random(15)
        text = "".join(rng.choice(harmless) for _ in range(1000))
        xdotool(s.env, "type", "--delay", "0", text, timeout=120)
        time.sleep(1)
        check(s.game.proc.poll() is None, "the game ended in the burst; stderr: %s" % s.game.stderr())
        reads = s.game.reads()
        check(all(len(codes) <= 9 for _, codes in reads), "a poll read more than nine codes")
        got = [code for _, codes in reads for code in codes]
        check(len(got) >= 32, "only %d codes of 1000 were read" % len(got))
        # What was read is the typed text with some keys left out, in order.
        sent = iter(ord(c) for c in text)
        check(all(any(code == c for c in sent) for code in got),
              "the codes read are not the typed keys in their order")
        s.end_with_escape(QUICK)
        check(s.game.stderr() == "", "stderr: %s" % s.game.stderr())


def case_close_in_help(executable, workdir):
    with Session(executable, workdir) as s:
        s.open_help()
        send_delete_window(s.x.display, s.window)
        ends_within(s, QUICK)
        check([codes for _, codes in s.game.reads()] == [[63], [27]],
              "the game read %s" % s.game.reads())


def magenta_count(s):
    return sum(1 for p in s.picture() if p == 0xFF55FF)


def case_close_in_destruction(executable, workdir):
    with Session(executable, workdir) as s:
        calm = magenta_count(s)
        s.type_and_wait("x")  # self-destruct: the ship goes up 256 frames later
        # The destruction's sparks, yellow and magenta, fill the sensor.
        wait_for("the destruction", lambda: magenta_count(s) > calm + 400, timeout=30)
        send_delete_window(s.x.display, s.window)
        ends_within(s, QUICK)
        check(s.game.stderr() == "", "stderr: %s" % s.game.stderr())


def row(s, y, width, x=0, height=1):
    from Xlib import X
    from Xlib import display as xdisplay

    connection = xdisplay.Display(s.x.display)
    try:
        window = connection.create_resource_object("window", int(s.window))
        image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    finally:
        connection.close()
    return [p & 0xFFFFFF for p in memoryview(image.data).cast("I")]


def case_resize_extremes(executable, workdir):
    # A desktop large enough to hold the largest window, since the server
    # shows only the part of a window that lies on the screen; its usable
    # area announced as 1280 x 1024, so that the game starts at 2x.
    def small_workarea(display):
        set_root_property(display, "_NET_WORKAREA", [0, 0, 1280, 1024])

    with Session(executable, workdir, size=(5120, 5120), before=small_workarea) as s:
        s.open_help()
        width, height = 1280, 960
        xdotool(s.env, "windowmove", "--sync", s.window, "0", "0")
        xdotool(s.env, "windowsize", "--sync", s.window, str(width), str(height))
        time.sleep(1)
        large = s.picture()
        check_picture(large, width, height)
        xdotool(s.env, "windowsize", "--sync", s.window, "1", "1")
        time.sleep(0.5)
        check(geometry(s.env, s.window)[2:] == (1, 1), "the window is not 1 x 1")
        check(s.game.proc.poll() is None, "the game ended at 1 x 1: %s" % s.game.stderr())
        xdotool(s.env, "windowsize", "--sync", s.window, "5000", "5000")
        time.sleep(1.5)
        check(geometry(s.env, s.window)[2:] == (5000, 5000), "the window is not 5000 x 5000")
        # 7x: 4480 x 3360 at (260, 820).
        check(not any(row(s, 819, 5000)) and not any(row(s, 820 + 3360, 5000)),
              "the rows around the 5000 x 5000 picture are not black")
        for screen_y in (0, 123, 240, 479):
            got = row(s, 820 + 7 * screen_y + 3, 5000)
            want = large[screen_y * 2 * width:(screen_y * 2 + 1) * width:2]
            check(not any(got[:260]) and not any(got[260 + 4480:]),
                  "screen row %d at 7x has borders that are not black" % screen_y)
            check(got[260:260 + 4480:7] == want and got[260:260 + 4480] == [
                c for c in want for _ in range(7)],
                  "screen row %d at 7x is not the screen's row" % screen_y)
        xdotool(s.env, "windowsize", "--sync", s.window, str(width), str(height))
        time.sleep(1)
        check(s.picture() == large, "the help screen differs after the resizes")
        s.end_with_escape(QUICK)


def case_signals(executable, workdir):
    for signal_number in (signal.SIGTERM, signal.SIGINT):
        for help_up in (False, True):
            with Session(executable, workdir) as s:
                if help_up:
                    s.open_help()
                else:
                    s.type_and_wait("z")
                s.game.proc.send_signal(signal_number)
                try:
                    ends_within(s, QUICK)
                except Failure as failure:
                    raise Failure("%s %s: %s" % (signal.Signals(signal_number).name,
                                                 "in help" if help_up else "in play", failure))
                check(s.game.stderr() == "", "stderr after %s: %s"
                      % (signal.Signals(signal_number).name, s.game.stderr()))
            os.remove(s.game.keylog)


def case_server_killed(executable, workdir):
    with Session(executable, workdir) as s:
        s.type_and_wait("z")
        s.x.proc.kill()
        s.x.proc.wait()
        ends_within(s, QUICK, expected_status=1)
        lines = s.game.stderr().splitlines()
        check(len(lines) == 1 and lines[0].startswith("Graphics error: "),
              "stderr when the X server is gone: %r" % s.game.stderr())


if __name__ == "__main__":
    sys.exit(run_case(__doc__, {name[len("case_"):]: f for name, f in globals().items()
                                if name.startswith("case_")}))

#!/usr/bin/env python3
"""The window on a desktop, as a new player meets it, under a private Xvfb.

There is no window manager unless a case plays one itself (it then does to
the game's window what a window manager does: minimise it, announce itself).
What the game read comes from its key log, as in window_test.py.

Cases:
  fullscreen     F11 and Alt+Enter with no window manager: the window covers
                 the whole desktop with the picture centred at 2x, and comes
                 back to its place and size with the same picture.
  fullscreen_wm  F11 and Alt+Enter under a small window manager of the test's
                 own that answers fullscreen requests: the window covers the
                 desktop with the picture centred, and comes back.
  fullscreen_burst
                 fifty toggles one after another and fifty in one burst: a key
                 typed afterwards is read within a second, the window ends as
                 it began (an even number of toggles; after the burst, which
                 the desktop takes partly for a held key, possibly fullscreen)
                 with its whole picture, and Escape ends the game.
  first_size     the first window on several desktops: the largest whole scale
                 that leaves room for a title bar within the usable area the
                 desktop announces (_NET_WORKAREA).
  pause_key      the Pause key: the title says so, the picture is dimmed,
                 typed keys are not read and the game makes no poll; Pause
                 again resumes with the full colours; Escape during a pause
                 ends the game (status 0).
  pause_close    a window close during a pause ends the game (status 0).
  pause_focus    the focus given to another window pauses, the focus back resumes.
  pause_minimise the window minimised (as a window manager does it) pauses,
                 restored it resumes.
  cursor         no mouse cursor over the window, the desktop's own beside it.
  icon           the window's icon: 48 x 48, the ship's glyph in its yellow
                 on black, whole 2 x 2 pixels of the palette.
  keylog_unopenable
                 a key log that cannot be opened: one line that says which
                 file and why, status 1.
  play_no_display
                 `make play`'s runner with no display: the game's own message,
                 then one line that says what to do, status 1.
"""

import os
import subprocess
import sys
import time

from window_test import (DESKTOP, PALETTE, WINDOW_TITLE, Game, Xserver, check, check_picture,
                         clean_env, find_window, run_case, send_delete_window, wait_until_drawn,
                         window_picture, xdotool)

PAUSED_TITLE = WINDOW_TITLE + " (paused)"
DIMMED = {(c >> 1) & 0x7F7F7F for c in PALETTE}
FRAMES_PER_SECOND = 30


def geometry(env, window_id):
    """(x, y, width, height) of the window as the server has it."""
    shell = xdotool(env, "getwindowgeometry", "--shell", window_id)
    g = dict(line.split("=", 1) for line in shell.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def wait_for(what, predicate, timeout=5.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        check(time.monotonic() < deadline, "%s: not within %.1f s" % (what, timeout))
        time.sleep(0.05)


def title(env, window_id):
    return xdotool(env, "getwindowname", window_id).strip()


class Session:
    """A private X server with the game running in it, its window found and
    drawn; `focus` gives it the keyboard as a player's click would."""

    def __init__(self, executable, workdir, size=DESKTOP, focus=True, before=None):
        self.x = Xserver(size)
        self.x.__enter__()
        try:
            self.env = clean_env()
            self.env["DISPLAY"] = self.x.display
            if before is not None:
                before(self.x.display)
            self.game = Game(executable, self.env, workdir)
            self.window = find_window(self.env)
            wait_until_drawn(self.env, self.x.display, self.window)
            if focus:
                xdotool(self.env, "windowfocus", "--sync", self.window)
        except BaseException:
            self.close()
            raise

    def close(self):
        if getattr(self, "game", None) is not None:
            self.game.stop()
        self.x.__exit__(None, None, None)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def picture(self, width=None, height=None):
        if width is None:
            _, _, width, height = geometry(self.env, self.window)
        return window_picture(self.x.display, self.window, width, height)

    def type_and_wait(self, text):
        """Types `text` and waits until the game has read its codes; the tick of the last."""
        before = self.game.codes_read()
        xdotool(self.env, "type", text)
        self.game.wait_for_codes(before + len(text))
        return self.game.reads()[-1][0]

    def open_help(self):
        """The help screen is up: a still picture to compare."""
        self.type_and_wait("?")
        time.sleep(0.5)

    def end_with_escape(self, timeout=5):
        xdotool(self.env, "key", "Escape")
        status = self.game.wait(timeout)
        check(status == 0, "exit status %d after Escape; stderr: %s" % (status, self.game.stderr()))


def check_fullscreen_picture(session, windowed):
    """The window covers the desktop and shows `windowed` (1280 x 960) centred, black above and below."""
    width, height = session.x.size
    wait_for("the window covering the desktop",
             lambda: geometry(session.env, session.window) == (0, 0, width, height))
    time.sleep(0.5)
    full = session.picture(width, height)
    top = (height - 960) // 2
    check(not any(full[:top * width]) and not any(full[(top + 960) * width:]),
          "the bands above and below the fullscreen picture are not black")
    check(full[top * width:(top + 960) * width] == windowed,
          "the fullscreen picture is not the window's picture centred at 2x")


def check_toggles(s):
    """With the help screen up, F11 and then Alt+Enter, each twice: fullscreen
    with the picture centred, then the window back in its place with the same
    picture."""
    s.open_help()
    place = geometry(s.env, s.window)
    check(place[2:] == (1280, 960), "the window is %dx%d" % place[2:])
    windowed = s.picture()
    check_picture(windowed, 1280, 960)
    for keys in (["F11"], ["alt+Return"]):
        xdotool(s.env, "key", *keys)
        check_fullscreen_picture(s, windowed)
        xdotool(s.env, "key", *keys)
        wait_for("the window back in its place after %s" % keys,
                 lambda: geometry(s.env, s.window) == place)
        time.sleep(0.5)
        check(s.picture() == windowed, "the picture differs after fullscreen and back")


def case_fullscreen(executable, workdir):
    with Session(executable, workdir) as s:
        check_toggles(s)
        s.end_with_escape()


class WindowManager:
    """A window manager of the smallest kind, on its own connection and
    thread: it announces itself, maps and configures what clients ask, and
    answers _NET_WM_STATE fullscreen requests by covering the screen and
    putting the window back."""

    def __init__(self, display):
        import threading

        from Xlib import X, Xatom
        from Xlib import display as xdisplay

        self.X = X
        self.connection = xdisplay.Display(display)
        c = self.connection
        screen = c.screen()
        self.root = screen.root
        self.size = (screen.width_in_pixels, screen.height_in_pixels)
        self.atom = {name: c.intern_atom(name) for name in (
            "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WM_STATE",
            "_NET_WM_STATE_FULLSCREEN", "_NET_WM_NAME", "UTF8_STRING")}
        check_window = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        for w in (self.root, check_window):
            w.change_property(self.atom["_NET_SUPPORTING_WM_CHECK"], Xatom.WINDOW, 32,
                              [check_window.id])
        check_window.change_property(self.atom["_NET_WM_NAME"], self.atom["UTF8_STRING"], 8,
                                     b"test-wm")
        self.root.change_property(self.atom["_NET_SUPPORTED"], Xatom.ATOM, 32,
                                  [self.atom["_NET_WM_STATE"],
                                   self.atom["_NET_WM_STATE_FULLSCREEN"]])
        self.root.change_attributes(event_mask=X.SubstructureRedirectMask
                                    | X.SubstructureNotifyMask)
        c.sync()
        self.saved = {}
        self.requests = 0
        self.running = True
        self.thread = threading.Thread(target=self.loop, daemon=True)
        self.thread.start()

    def loop(self):
        X = self.X
        c = self.connection
        while self.running:
            if not c.pending_events():
                time.sleep(0.005)
                continue
            e = c.next_event()
            if e.type == X.MapRequest:
                e.window.map()
            elif e.type == X.ConfigureRequest:
                values = {}
                for name, bit in (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth),
                                  ("height", X.CWHeight)):
                    if e.value_mask & bit:
                        values[name] = getattr(e, name)
                if values:
                    e.window.configure(**values)
            elif (e.type == X.ClientMessage
                  and e.client_type == self.atom["_NET_WM_STATE"]):
                action, first, second = e.data[1][:3]
                if self.atom["_NET_WM_STATE_FULLSCREEN"] not in (first, second):
                    continue
                self.requests += 1
                window = e.window
                full = window.id in self.saved
                want = {0: False, 1: True, 2: not full}[action]
                if want and not full:
                    g = window.get_geometry()
                    self.saved[window.id] = (g.x, g.y, g.width, g.height)
                    window.configure(x=0, y=0, width=self.size[0], height=self.size[1])
                    window.change_property(self.atom["_NET_WM_STATE"], 4, 32,
                                           [self.atom["_NET_WM_STATE_FULLSCREEN"]])
                elif full and not want:
                    x, y, w, h = self.saved.pop(window.id)
                    window.configure(x=x, y=y, width=w, height=h)
                    window.change_property(self.atom["_NET_WM_STATE"], 4, 32, [])
            c.flush()

    def close(self):
        self.running = False
        self.thread.join(timeout=5)
        self.connection.close()


def case_fullscreen_wm(executable, workdir):
    holder = {}

    def start_wm(display):
        holder["wm"] = WindowManager(display)

    with Session(executable, workdir, before=start_wm) as s:
        wm = holder["wm"]
        try:
            check_toggles(s)
            check(wm.requests >= 4, "the window manager was asked %d times for fullscreen, "
                  "expected 4" % wm.requests)
            s.end_with_escape()
        finally:
            wm.close()


def case_fullscreen_burst(executable, workdir):
    with Session(executable, workdir) as s:
        place = geometry(s.env, s.window)
        full = (0, 0) + s.x.size
        for spaced in (True, False):
            phase = "50 spaced toggles" if spaced else "a burst of 50 toggles"
            if spaced:
                for key in ["F11", "alt+Return"] * 25:
                    xdotool(s.env, "key", key)
                    time.sleep(0.01)
            else:
                xdotool(s.env, "key", "--delay", "0", *(["F11"] * 50))
            sent = time.monotonic()
            before = s.game.codes_read()
            xdotool(s.env, "type", "z")
            s.game.wait_for_codes(before + 1, timeout=15)
            late = time.monotonic() - sent
            check(late < 1.0, "a key after %s was read %.1f s late" % (phase, late))
            # A burst sent by a program looks to the desktop partly like a
            # held key's repeats, which do not toggle: the window ends either
            # way, but whole.
            ends = [place] if spaced else [place, full]
            end = wait_for("after %s, the window at one of %s (it is at %s)"
                           % (phase, ends, geometry(s.env, s.window)),
                           lambda: (lambda g: g if g in ends else None)(geometry(s.env, s.window)))
            time.sleep(0.5)
            width, height = end[2:]
            top = (height - 960) // 2
            picture = s.picture(width, height)
            check(not any(picture[:top * width]) and not any(picture[(top + 960) * width:]),
                  "after %s the bands around the picture are not black" % phase)
            check_picture(picture[top * width:(top + 960) * width], 1280, 960)
        start = time.monotonic()
        s.end_with_escape()
        check(time.monotonic() - start < 3, "Escape took %.1f s" % (time.monotonic() - start))


def set_root_property(display, name, values):
    from Xlib import Xatom
    from Xlib import display as xdisplay

    connection = xdisplay.Display(display)
    try:
        root = connection.screen().root
        root.change_property(connection.intern_atom(name), Xatom.CARDINAL, 32, values)
        connection.sync()
    finally:
        connection.close()


def case_first_size(executable, workdir):
    # (desktop, usable area the desktop announces or None, the first window)
    table = [
        ((1280, 1024), None, (1280, 960)),
        ((2560, 1440), None, (1280, 960)),      # 1920 x 1440 would leave no room for a title bar
        ((1920, 1080), (0, 40, 1920, 1000), (640, 480)),  # a taskbar leaves 1000 rows
        ((1920, 1200), (0, 0, 1920, 1168), (1280, 960)),
        ((3840, 2160), None, (2560, 1920)),
    ]
    for desktop, usable, expected in table:
        def announce(display, usable=usable):
            if usable is not None:
                set_root_property(display, "_NET_WORKAREA", list(usable))
        with Session(executable, workdir, size=desktop, focus=False, before=announce) as s:
            g = geometry(s.env, s.window)
            check(g[2:] == expected, "on %dx%d (usable %s) the window is %dx%d, expected %dx%d"
                  % (desktop + (usable,) + g[2:] + expected))
            colours = set(s.picture(*expected))
            check(colours <= PALETTE and len(colours) >= 2,
                  "the %dx%d window does not show the screen" % expected)
            send_delete_window(s.x.display, s.window)
            check(s.game.wait(5) == 0, "the close did not end the game")
        os.remove(s.game.keylog)


def check_paused(s, paused):
    want = PAUSED_TITLE if paused else WINDOW_TITLE
    wait_for("the title %r" % want, lambda: title(s.env, s.window) == want)
    time.sleep(0.3)
    colours = set(s.picture())
    if paused:
        check(colours <= DIMMED and len(colours) >= 2,
              "the paused picture is not the dimmed screen: %s"
              % sorted("%06x" % c for c in colours)[:8])
    else:
        check(colours <= PALETTE, "the picture after the pause is not in the screen's colours")


def case_pause_key(executable, workdir):
    with Session(executable, workdir) as s:
        first = s.type_and_wait("z")
        unpaused = time.monotonic()
        xdotool(s.env, "key", "Pause")
        check_paused(s, True)
        running = time.monotonic() - unpaused
        pause_start = time.monotonic()
        before = s.game.codes_read()
        xdotool(s.env, "type", "zdz")  # keys in a pause are not read
        time.sleep(2.5)
        check(s.game.codes_read() == before, "keys typed in the pause were read: %s"
              % s.game.reads()[-3:])
        paused_for = time.monotonic() - pause_start
        xdotool(s.env, "key", "Pause")
        unpaused = time.monotonic()
        check_paused(s, False)
        second = s.type_and_wait("z")
        running += time.monotonic() - unpaused
        # The polls between the two keys are those of the time the game ran,
        # never those of the pause (which alone would be some 75 polls).
        polls = second - first
        check(polls <= FRAMES_PER_SECOND * running + 10,
              "%d polls between keys %.1f s apart when running, %.1f s paused"
              % (polls, running, paused_for))
        check(FRAMES_PER_SECOND * paused_for > FRAMES_PER_SECOND * running + 30,
              "the pause was too short to tell (%.1f s paused, %.1f s running)"
              % (paused_for, running))
        # Escape during a pause resumes and ends the game as Escape does.
        xdotool(s.env, "key", "Pause")
        check_paused(s, True)
        s.end_with_escape()
        check(s.game.reads()[-1][1] == [27], "the game's last read is not Escape: %s"
              % s.game.reads()[-2:])


def case_pause_close(executable, workdir):
    with Session(executable, workdir) as s:
        xdotool(s.env, "key", "Pause")
        check_paused(s, True)
        send_delete_window(s.x.display, s.window)
        status = s.game.wait(5)
        check(status == 0, "exit status %d after a close in a pause" % status)
        check([codes for _, codes in s.game.reads()] == [[27]],
              "after a close in a pause the game read %s" % s.game.reads())


class OtherWindow:
    """A second client's window on the same display, to take the focus or to
    play the window manager."""

    def __init__(self, display):
        from Xlib import X
        from Xlib import display as xdisplay

        self.X = X
        self.connection = xdisplay.Display(display)
        screen = self.connection.screen()
        self.window = screen.root.create_window(0, 0, 100, 30, 0, screen.root_depth,
                                                background_pixel=screen.white_pixel)
        self.window.map()
        self.connection.sync()

    def take_focus(self):
        self.window.set_input_focus(self.X.RevertToParent, self.X.CurrentTime)
        self.connection.sync()

    def minimise(self, window_id):
        """What a window manager does when the player minimises a window."""
        game = self.connection.create_resource_object("window", int(window_id))
        state = self.connection.intern_atom("_NET_WM_STATE")
        hidden = self.connection.intern_atom("_NET_WM_STATE_HIDDEN")
        wm_state = self.connection.intern_atom("WM_STATE")
        game.unmap()
        game.change_property(wm_state, wm_state, 32, [3, 0])  # IconicState
        game.change_property(state, self.connection.intern_atom("ATOM"), 32, [hidden])
        self.take_focus()

    def restore(self, window_id):
        game = self.connection.create_resource_object("window", int(window_id))
        state = self.connection.intern_atom("_NET_WM_STATE")
        wm_state = self.connection.intern_atom("WM_STATE")
        game.change_property(state, self.connection.intern_atom("ATOM"), 32, [])
        game.change_property(wm_state, wm_state, 32, [1, 0])  # NormalState
        game.map()
        self.connection.sync()
        time.sleep(0.2)
        game.set_input_focus(self.X.RevertToParent, self.X.CurrentTime)
        self.connection.sync()

    def close(self):
        self.connection.close()


def case_pause_focus(executable, workdir):
    with Session(executable, workdir) as s:
        other = OtherWindow(s.x.display)
        try:
            first = s.type_and_wait("z")
            other.take_focus()
            check_paused(s, True)
            time.sleep(2)
            xdotool(s.env, "windowfocus", "--sync", s.window)
            check_paused(s, False)
            second = s.type_and_wait("z")
            check(second - first < 2 * FRAMES_PER_SECOND,
                  "%d polls across a pause of 2 s and less than a second of play"
                  % (second - first))
        finally:
            other.close()
        s.end_with_escape()


def case_pause_minimise(executable, workdir):
    with Session(executable, workdir) as s:
        other = OtherWindow(s.x.display)
        try:
            first = s.type_and_wait("z")
            other.minimise(s.window)
            wait_for("the paused title", lambda: title(s.env, s.window) == PAUSED_TITLE)
            time.sleep(2)
            other.restore(s.window)
            check_paused(s, False)
            second = s.type_and_wait("z")
            check(second - first < 2 * FRAMES_PER_SECOND,
                  "%d polls across a minimised pause of 2 s" % (second - first))
        finally:
            other.close()
        s.end_with_escape()


def cursor_visible(display):
    from Xlib import display as xdisplay

    connection = xdisplay.Display(display)
    try:
        check(connection.has_extension("XFIXES"), "the X server has no XFIXES")
        connection.xfixes_query_version()
        image = connection.xfixes_get_cursor_image(connection.screen().root)
        return any((pixel >> 24) != 0 for pixel in image.cursor_image)
    finally:
        connection.close()


def case_cursor(executable, workdir):
    with Session(executable, workdir) as s:
        x, y, width, height = geometry(s.env, s.window)
        check(y > 4, "no room above the window for the control")
        xdotool(s.env, "mousemove", "--sync", str(x + 20), str(y // 2))
        check(cursor_visible(s.x.display), "the desktop's own cursor is not visible beside the window")
        xdotool(s.env, "mousemove", "--sync", str(x + width // 2), str(y + height // 2))
        time.sleep(0.3)
        check(not cursor_visible(s.x.display), "a mouse cursor shows over the window")
        s.end_with_escape()


def case_icon(executable, workdir):
    from Xlib import X
    from Xlib import display as xdisplay

    with Session(executable, workdir, focus=False) as s:
        connection = xdisplay.Display(s.x.display)
        try:
            window = connection.create_resource_object("window", int(s.window))
            prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"),
                                            X.AnyPropertyType)
        finally:
            connection.close()
        check(prop is not None, "the window has no icon")
        data = list(prop.value)
        check(data[:2] == [48, 48] and len(data) == 2 + 48 * 48,
              "the icon is not one picture of 48 x 48: %s" % data[:2])
        pixels = data[2:]
        check(all((p >> 24) & 0xFF == 0xFF for p in pixels), "the icon is not opaque")
        rgb = [p & 0xFFFFFF for p in pixels]
        check(set(rgb) == {0x000000, 0xFFFF55},
              "the icon's colours are %s, expected the ship's yellow on black"
              % sorted("%06x" % c for c in set(rgb)))
        check_picture(rgb, 48, 48)
        lit = [(i % 48, i // 48) for i, c in enumerate(rgb) if c]
        xs = [p[0] for p in lit]
        ys = [p[1] for p in lit]
        # The glyph at a slant fills most of the icon, centred, at 2x.
        check(len(lit) >= 4 * 25, "only %d lit pixels in the icon" % len(lit))
        check(max(xs) - min(xs) >= 20 and max(ys) - min(ys) >= 20,
              "the glyph spans %dx%d pixels" % (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
        check(abs((min(xs) + max(xs)) / 2 - 23.5) <= 2 and abs((min(ys) + max(ys)) / 2 - 23.5) <= 2,
              "the glyph is not centred in the icon")
        send_delete_window(s.x.display, s.window)
        check(s.game.wait(5) == 0, "the close did not end the game")


def case_keylog_unopenable(executable, workdir):
    path = os.path.join(workdir, "no such folder", "keys.log")
    env = clean_env()
    env["QPATROL_TEST_KEYLOG"] = path
    done = subprocess.run([executable], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=30)
    check(done.returncode == 1, "exit status %d with an unopenable key log" % done.returncode)
    lines = done.stderr.splitlines()
    check(len(lines) == 1 and path in lines[0] and "No such file or directory" in lines[0],
          "stderr with an unopenable key log: %r" % done.stderr)


def case_play_no_display(executable, workdir):
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                          "play.sh")
    done = subprocess.run(["bash", runner, executable], env=clean_env(),
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    check(done.returncode == 1, "exit status %d without a display" % done.returncode)
    lines = done.stderr.splitlines()
    check(len(lines) == 2 and lines[0].startswith("Graphics error: ")
          and lines[1].startswith("make play: there is no display here")
          and "desktop" in lines[1],
          "stderr of make play without a display: %r" % done.stderr)
    check(done.stdout == "", "stdout: %r" % done.stdout)


if __name__ == "__main__":
    sys.exit(run_case(__doc__, {name[len("case_"):]: f for name, f in globals().items()
                                if name.startswith("case_")}))

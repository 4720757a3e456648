#!/usr/bin/env python3
"""Writes the fuzzers' starting corpus (tests/fuzz/corpus/): a few games of the
game fuzzer's input form (a little-endian seed, then pairs WAIT CODE) that fly,
fight, dock, visit the help screen and end in each way, and a few key scripts.
Run it again only to change the starting corpus; the files are committed."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
ARROWS = {"up": 72, "left": 75, "right": 77, "down": 80}


def game(seed, steps):
    """steps: (wait, key) with key a code, a one-letter string or an arrow name."""
    out = bytearray(struct.pack("<i", seed))
    for wait, key in steps:
        if key in ARROWS:
            out += bytes([wait, 0, 0, ARROWS[key]])
        else:
            out += bytes([wait, key if isinstance(key, int) else ord(key)])
    return bytes(out)


def repeat(n, wait, keys):
    return [(wait, k) for _ in range(n) for k in keys]


games = {
    "idle": game(1, [(200, 0)]),
    "thrust_and_turn": game(20261222, repeat(30, 1, ["up"]) + repeat(8, 1, ["right"]) +
                            repeat(40, 1, ["up"]) + repeat(12, 2, ["left", "down"])),
    "torpedoes": game(162, repeat(25, 10, ["t"]) + repeat(6, 3, ["left", "t"])),
    "phasers_and_shields": game(77, repeat(20, 4, ["p", "s"]) + repeat(10, 2, ["r", "l"])),
    "hyperspace": game(-5, repeat(60, 1, ["h"]) + [(200, "c")] + repeat(60, 1, ["h"])),
    "help_pages": game(3, [(5, "?"), (2, "s"), (2, "l"), (2, "p"), (2, "t"), (2, "c"),
                           (2, "i"), (2, "H"), (2, "b"), (10, "/"), (3, "b"), (5, "i"), (1, "b")]),
    "self_destruct": game(42, [(3, "x"), (5, "x"), (4, "x")] + [(255, 0)]),
    "escape_in_help": game(9, [(30, "?"), (4, "p"), (3, 27)]),
    "burst": game(1000, [(10, "t")] + [(0, "d")] * 40 + [(5, "up")] + [(0, "up")] * 20),
    "dock_and_brake": game(2147483647, [(2, "d")] + repeat(40, 1, ["down"]) + [(100, "d")]),
    "every_code": game(-2147483648, [(1, c) for c in range(256) if c != 27] + [(3, 27)]),
}

scripts = {
    "fight.keys": b"# a fight\n# args: --seed 162\n5 t\n6 right\n7 right\n9 ?\n11 t\n12 b\n40 p\n",
    "crlf.keys": b"0 t\r\n  5\tleft \t right  \r\n12 ? b\r\n\r\n300 esc",
    "codes.keys": b"1 \\0 \\255 \\0072 \\27\n1 space # \n2 \\\n",
    "long_ticks.keys": b"0000000000000000000000007 t\n999999999999999999 esc\n1234567890123456789 t\n",
    "control.keys": b"5 a\x00b\n6 t\rx\n7\x0b t\n\x0c\n",
    "falling.keys": b"# comment\n\n40 t\n12 t\n",
    "no_key.keys": b"3   \t\n",
    "words.keys": b"1 ESC up down sideways fire tt #t\n",
    "high_bytes.keys": b"1 \xe9 \xc3\xa9 \x7f \x01\n",
}

for name, data in games.items():
    with open(os.path.join(here, "corpus", "play", name), "wb") as f:
        f.write(data)
for name, data in scripts.items():
    with open(os.path.join(here, "corpus", "script", name), "wb") as f:
        f.write(data)

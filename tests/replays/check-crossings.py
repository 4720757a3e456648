#!/usr/bin/env python3
"""Checks every quadrant crossing of a qpatrol-replay trace.

The ship notices a new quadrant one frame late: the frame whose move carries
it over an edge still shows the old quadrant's counts, and the next frame
fills the object array from the new quadrant's counts, or leaves it empty
beyond the galaxy's edge, where nothing but the ship's own torpedoes can fly.
For each frame whose xqu or yqu differs from the frame before, this checks:

  * the new quadrant is a neighbour (one step in x, in y, or both), and the
    frame's `mov` is 2 (and 0 in every frame without a crossing);
  * the crossing frame still shows the old quadrant's quadcons;
  * in the next frame, beyond the edge: quadcons all 0 and no objects but
    torpedoes, for every frame until the ship is back inside;
  * in the next frame, inside: objs = 1 + st + ba + en + mi of quadcons (the
    frame's motion step runs before the array is filled, so nothing of the new
    quadrant is gone yet), object 0 is its star and the kinds match the counts;
    a quadrant entered again while the galaxy's counts are unchanged shows the
    same counts as before.

The whole trace must hold at least three crossings, at least one out of the
galaxy and one back in. With --trace-objects in the trace the object kinds are
checked too; without it, objs must be 0 beyond the edge.

  check-crossings.py [TRACE]            read a trace (default: standard input)
  check-crossings.py --run TOOL KEYS    play KEYS with its "# args:" line, check
                                        its "# status:" and its trace
  check-crossings.py --self-test TOOL KEYS
                                        play KEYS, then make sure hand-broken
                                        copies of its trace are refused

Exit status 0 when every check holds, 1 with one line per failure otherwise,
2 for a trace that cannot be read.
"""

import copy
import json
import subprocess
import sys

GALAXY = 25
STAR, MINOR, PLANET, BASE, ENEMY, TORPEDO = 1, 7, 10, 11, 12, 99
# quadcons is [planets, starbases, enemies, unused, minor objects].
KIND_OF_COUNT = {0: PLANET, 1: BASE, 2: ENEMY, 4: MINOR}
MIN_CROSSINGS = 3


def inside(quadrant):
    x, y = quadrant
    return 0 <= x < GALAXY and 0 <= y < GALAXY


def where(record):
    return (record["xqu"], record["yqu"])


def torpedoes(record):
    """Torpedoes in the record's object list; None when it has no list."""
    if "objects" not in record:
        return None
    return sum(1 for o in record["objects"] if o[4] == TORPEDO)


def check(records):
    """Returns (failures, crossings); a crossing is (frame, from, to)."""
    failures = []
    crossings = []

    def fail(record, text):
        failures.append(f"frame {record['frame']}: {text}")

    if not records:
        return ["the trace holds no frame"], crossings

    # The quadrant whose counts fill the array in each frame: frame 0 fills
    # the start quadrant, later frames the quadrant the previous move entered.
    first = records[0]
    filled = where(first) if first["mov"] == 0 else None
    known = {}  # quadrant -> (quadcons, quads_digest) when last entered
    if filled is not None:
        known[filled] = (first["quadcons"], first["quads_digest"])

    for i in range(1, len(records)):
        prev, rec = records[i - 1], records[i]
        if rec["frame"] != prev["frame"] + 1:
            fail(rec, f"follows frame {prev['frame']}: frames are missing")
        entered = prev["mov"] == 2
        if entered:
            filled = where(prev)
        old, new = where(prev), where(rec)
        crossed = old != new

        if crossed:
            crossings.append((rec["frame"], old, new))
            dx, dy = new[0] - old[0], new[1] - old[1]
            if abs(dx) > 1 or abs(dy) > 1:
                fail(rec, f"jumps from {old} to {new}, not a neighbour")
            if rec["quadcons"] != prev["quadcons"]:
                if rec["quads_digest"] == prev["quads_digest"]:
                    fail(rec, f"the crossing frame shows quadcons {rec['quadcons']}, "
                         f"not the old quadrant's {prev['quadcons']}")
                elif any(a > b for a, b in zip(rec["quadcons"], prev["quadcons"])):
                    fail(rec, f"quadcons rose from {prev['quadcons']} to "
                         f"{rec['quadcons']} in the crossing frame")
        if rec["mov"] != (2 if crossed else 0):
            fail(rec, f"mov is {rec['mov']} in a frame that "
                 f"{'crosses' if crossed else 'does not cross'} an edge")

        if filled is None:
            continue
        counts = rec["quadcons"]
        torps = torpedoes(rec)
        if not inside(filled):
            if any(counts):
                fail(rec, f"quadcons {counts} in {filled} beyond the galaxy's edge")
            if torps is None:
                if rec["objs"] != 0:
                    fail(rec, f"{rec['objs']} objects in {filled} beyond the galaxy's edge")
            else:
                others = len(rec["objects"]) - torps
                if others:
                    fail(rec, f"{others} objects other than torpedoes in {filled} "
                         "beyond the galaxy's edge")
                if rec["objs"] != torps:
                    fail(rec, f"objs is {rec['objs']} beyond the galaxy's edge with "
                         f"{torps} torpedoes")
        elif entered:
            want = 1 + counts[0] + counts[1] + counts[2] + counts[4]
            if not any(counts):
                want = 0
            extra = torps or 0
            if rec["objs"] != want + extra:
                fail(rec, f"objs is {rec['objs']} on entering {filled} with quadcons "
                     f"{counts}: expected {want}" + (f" and {extra} torpedoes" if extra else ""))
            if torps is not None and want:
                objects = rec["objects"]
                if not objects or objects[0][4] != STAR:
                    fail(rec, f"object 0 on entering {filled} is not the star")
                for index, kind in KIND_OF_COUNT.items():
                    have = sum(1 for o in objects if o[4] == kind)
                    if have != counts[index]:
                        fail(rec, f"{have} objects of kind {kind} on entering {filled}, "
                             f"quadcons says {counts[index]}")
            seen = known.get(filled)
            if seen and seen[1] == rec["quads_digest"] and seen[0] != counts:
                fail(rec, f"{filled} entered again shows quadcons {counts}, before "
                     f"{seen[0]}, with the galaxy's counts unchanged")
            known[filled] = (counts, rec["quads_digest"])

    if len(crossings) < MIN_CROSSINGS:
        failures.append(f"the trace crosses {len(crossings)} quadrant edges, "
                        f"at least {MIN_CROSSINGS} are needed")
    if not any(inside(a) and not inside(b) for _, a, b in crossings):
        failures.append("the ship never leaves the galaxy")
    if not any(not inside(a) and inside(b) for _, a, b in crossings):
        failures.append("the ship never comes back into the galaxy")
    return failures, crossings


def parse(lines, name):
    records = []
    for number, line in enumerate(lines, 1):
        if not line.strip():
            continue
        try:
            records.append(json.loads(line))
        except json.JSONDecodeError as error:
            print(f"check-crossings: {name}:{number}: not a trace record ({error})",
                  file=sys.stderr)
            sys.exit(2)
    return records


def header(keys, field):
    with open(keys, encoding="utf-8") as f:
        for line in f:
            if line.startswith(f"# {field}: "):
                return line[len(field) + 4:].strip()
    print(f"check-crossings: {keys} has no '# {field}:' line", file=sys.stderr)
    sys.exit(2)


def play(tool, keys):
    args = header(keys, "args").split()
    want = int(header(keys, "status"))
    run = subprocess.run([tool, *args, "--keys", keys, "--trace", "-", "--trace-objects"],
                         stdout=subprocess.PIPE, text=True, check=False)
    if run.returncode != want:
        print(f"check-crossings: {tool} exited {run.returncode} on {keys}, "
              f"the script expects {want}", file=sys.stderr)
        sys.exit(1)
    return parse(run.stdout.splitlines(), keys)


def report(records, failures, crossings):
    for frame, old, new in crossings:
        after = next((r for r in records if r["frame"] == frame + 1), None)
        shown = f"objs {after['objs']} quadcons {after['quadcons']}" if after else "(trace ends)"
        print(f"frame {frame}: {old} -> {new}; next frame {shown}")
    for text in failures:
        print(f"FAIL: {text}", file=sys.stderr)
    if not failures:
        print(f"{len(crossings)} crossings over {len(records)} frames, all sound")
    return 1 if failures else 0


def first_crossing(records, outward):
    for i in range(1, len(records)):
        a, b = where(records[i - 1]), where(records[i])
        if a != b and inside(a) != inside(b) and inside(b) != outward:
            return i
    sys.exit("check-crossings: the script needs a crossing out and one back in")


def self_test(records):
    """Breaks copies of a sound trace by hand; each must be refused."""
    if check(records)[0]:
        print("FAIL: the unbroken trace is refused already", file=sys.stderr)
        return 1
    out = first_crossing(records, outward=True)
    back = first_crossing(records, outward=False)
    middle = (out + back) // 2

    def stray_object(r):
        r["objs"] = 1
        r["objects"] = [[45000, 45000, 0, 0, MINOR, 0]]

    def early_counts(r):
        r["quadcons"] = [0, 0, 0, 0, 0]

    def one_short(r):
        r["objs"] -= 1
        r["objects"] = r["objects"][:-1]

    def no_star(r):
        r["objects"][0][4] = MINOR

    def new_counts(r):
        # One minor object fewer, consistent in itself: only the memory of
        # the first visit shows that the counts changed without a kill.
        r["quadcons"] = r["quadcons"][:4] + [r["quadcons"][4] - 1]
        r["objs"] -= 1
        minor = next(i for i, o in enumerate(r["objects"]) if o[4] == MINOR)
        del r["objects"][minor]

    def jump(r):
        r["xqu"] -= 1

    def mov_lost(r):
        r["mov"] = 0

    def gap(rs):
        del rs[middle]

    breaks = [
        ("an object left beyond the edge", out + 1, stray_object),
        ("an object deep in empty space", middle, stray_object),
        ("the new counts shown in the crossing frame", out, early_counts),
        ("one object short on entering", back + 1, one_short),
        ("no star at index 0 on entering", back + 1, no_star),
        ("other counts for the same quadrant", back + 1, new_counts),
        ("a jump of two quadrants", out, jump),
        ("a crossing with mov 0", out, mov_lost),
        ("a missing frame", None, gap),
        ("no return into the galaxy", None, lambda rs: rs.__delitem__(slice(back, None))),
    ]
    bad = 0
    for what, index, change in breaks:
        broken = copy.deepcopy(records)
        if index is None:
            change(broken)
        else:
            change(broken[index])
        failures = check(broken)[0]
        if failures:
            print(f"refused {what}: {failures[0]}")
        else:
            print(f"FAIL: a trace with {what} is accepted", file=sys.stderr)
            bad = 1
    return bad


def main(argv):
    if len(argv) == 3 and argv[0] == "--run":
        records = play(argv[1], argv[2])
    elif len(argv) == 3 and argv[0] == "--self-test":
        return self_test(play(argv[1], argv[2]))
    elif len(argv) <= 1 and not (argv and argv[0].startswith("--")):
        if argv and argv[0] != "-":
            with open(argv[0], encoding="utf-8") as f:
                records = parse(f, argv[0])
        else:
            records = parse(sys.stdin, "standard input")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    failures, crossings = check(records)
    return report(records, failures, crossings)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

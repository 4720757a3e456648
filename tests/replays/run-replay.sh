#!/usr/bin/env bash
# Runs qpatrol-replay for the replay regression tests and for blessing.
#
# A key script NAME.keys carries its own command line and the exit status its
# author expects, in two comment lines:
#     # args: --seed 1 --max-ticks 300
#     # status: 3
#
#   run-replay.sh trace TOOL NAME.keys OUT.trace     write the trace, check the status
#   run-replay.sh check TOOL NAME.keys               compare with NAME.trace, diff on failure
#   run-replay.sh twice TOOL NAME.keys               two runs give byte-identical traces
#   run-replay.sh error TOOL BAD.keys                exit 2 with the "# error:" line's message
#   run-replay.sh limits TOOL NAME.keys              --max-ticks N stops with 3 after N records
#   run-replay.sh shot TOOL NAME.keys TICK           screenshot at TICK == end screenshot of --max-ticks TICK
#   run-replay.sh options TOOL                       bad command lines exit 2 before running
#   run-replay.sh compilers TOOL SOURCE SCRATCH NAME.keys...
#                                                    build the tool with clang++, compare traces
set -uo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qpatrol-replay.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

header() {  # header FILE FIELD
  sed -n "s/^# $2: //p" "$1" | head -n 1
}

# Runs the script's own command line with extra arguments; prints the status.
run_script() {  # run_script TOOL KEYS OUT [EXTRA...]
  local tool=$1 keys=$2 out=$3
  shift 3
  local args
  args=$(header "$keys" args)
  # shellcheck disable=SC2086  # the args line is a list of words on purpose
  "$tool" $args --keys "$keys" --trace "$out" "$@"
  echo $? >"$scratch/status"
}

expect_status() {  # expect_status KEYS
  local want got
  want=$(header "$1" status)
  got=$(cat "$scratch/status")
  [ -n "$want" ] || fail "$1 has no '# status:' line"
  [ "$got" = "$want" ] || fail "$1: qpatrol-replay exited $got, the script expects $want"
}

# Shows where two traces part: the first differing frame, then a short diff.
show_difference() {  # show_difference EXPECTED ACTUAL
  local line
  line=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p')
  [ -n "$line" ] && echo "first difference at line $line (frame $((line - 1)))" >&2
  diff -u "$1" "$2" | head -n 40 >&2
}

mode=${1:-}
shift || true
case "$mode" in
  trace)
    tool=$1 keys=$2 out=$3
    run_script "$tool" "$keys" "$out"
    expect_status "$keys"
    ;;
  check)
    tool=$1 keys=$2
    expected=${keys%.keys}.trace
    [ -f "$expected" ] || fail "no expected trace $expected (bless it: scripts/bless-replays.sh)"
    run_script "$tool" "$keys" "$scratch/actual.trace"
    expect_status "$keys"
    if ! cmp -s "$expected" "$scratch/actual.trace"; then
      show_difference "$expected" "$scratch/actual.trace"
      fail "$keys: the trace differs from $expected"
    fi
    echo "$keys: $(wc -l <"$expected") frames as expected"
    ;;
  twice)
    tool=$1 keys=$2
    run_script "$tool" "$keys" "$scratch/a.trace" --trace-objects
    run_script "$tool" "$keys" "$scratch/b.trace" --trace-objects
    [ -s "$scratch/a.trace" ] || fail "$keys: the trace is empty"
    if ! cmp -s "$scratch/a.trace" "$scratch/b.trace"; then
      show_difference "$scratch/a.trace" "$scratch/b.trace"
      fail "$keys: two runs with the same seed and keys differ"
    fi
    echo "$keys: two runs agree over $(wc -l <"$scratch/a.trace") frames"
    ;;
  error)
    tool=$1 keys=$2
    want=$(header "$keys" error)
    [ -n "$want" ] || fail "$keys has no '# error:' line"
    # Run from the script's folder so that the message names the file as given.
    (cd "$(dirname "$keys")" && "$tool" --seed 1 --keys "$(basename "$keys")" \
      --trace "$scratch/t" --screenshot "$scratch/end.png" 2>"$scratch/err")
    status=$?
    [ "$status" = 2 ] || fail "$keys: exited $status, not 2"
    got=$(cat "$scratch/err")
    [ "$got" = "$want" ] || fail "$keys: message \"$got\", expected \"$want\""
    if [ -e "$scratch/t" ] || [ -e "$scratch/end.png" ]; then
      fail "$keys: the game ran before the script was refused"
    fi
    echo "$keys: refused with \"$got\""
    ;;
  limits)
    tool=$1 keys=$2
    for n in 0 1 17; do
      run_script "$tool" "$keys" "$scratch/t" --max-ticks "$n"
      [ "$(cat "$scratch/status")" = 3 ] || fail "--max-ticks $n exited $(cat "$scratch/status"), not 3"
      lines=$(wc -l <"$scratch/t")
      [ "$lines" = "$n" ] || fail "--max-ticks $n wrote $lines records"
    done
    echo "--max-ticks 0, 1 and 17 stop with status 3 after as many records"
    ;;
  shot)
    tool=$1 keys=$2 tick=$3
    run_script "$tool" "$keys" "$scratch/a" --max-ticks $((tick + 30)) \
      --screenshot-at "$tick:$scratch/at.png"
    run_script "$tool" "$keys" "$scratch/b" --max-ticks "$tick" --screenshot "$scratch/end.png"
    [ -s "$scratch/at.png" ] || fail "no screenshot at tick $tick"
    cmp -s "$scratch/at.png" "$scratch/end.png" ||
      fail "the screenshot at tick $tick differs from the end of a run stopped at tick $tick"
    # The earlier frames' records agree: the stopped run is the same game.
    head -n "$(wc -l <"$scratch/b")" "$scratch/a" | cmp -s - "$scratch/b" ||
      fail "the run stopped at tick $tick is not the start of the longer run"
    echo "screenshot at tick $tick matches the end of a run stopped there"
    ;;
  options)
    tool=$1
    while IFS='|' read -r args want; do
      [ -n "$args" ] || continue
      # shellcheck disable=SC2086
      "$tool" --trace "$scratch/t" $args 2>"$scratch/err"
      status=$?
      [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
      first=$(head -n 1 "$scratch/err")
      [ "$first" = "$want" ] || fail "'$args': message \"$first\", expected \"$want\""
      [ ! -e "$scratch/t" ] || fail "'$args': the game ran"
    done <<'CASES'
--seed|qpatrol-replay: --seed needs a value
--seed 4294967296|qpatrol-replay: --seed: bad number "4294967296" (a signed 32-bit integer)
--max-ticks ten|qpatrol-replay: --max-ticks: bad number "ten" (a whole number, 0 or more)
--screenshot-at 5|qpatrol-replay: --screenshot-at: "5" is not TICK:FILE.png
--frames 5|qpatrol-replay: unknown option "--frames"
--keys /nonexistent/keys.txt|qpatrol-replay: cannot read /nonexistent/keys.txt: No such file or directory
CASES
    echo "bad command lines exit 2 with their message"
    ;;
  compilers)
    tool=$1 source=$2 build=$3
    shift 3
    cmake -S "$source" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
      -DQPATROL_BENCH=OFF -DQPATROL_TESTS=OFF -DQPATROL_WINDOW=OFF -DQPATROL_SANITIZE=OFF \
      >"$scratch/configure.log" 2>&1 ||
      { cat "$scratch/configure.log" >&2; fail "clang++ configure failed"; }
    cmake --build "$build" --target qpatrol-replay -j 4 >"$scratch/build.log" 2>&1 ||
      { tail -n 40 "$scratch/build.log" >&2; fail "clang++ build failed"; }
    if grep -q 'warning:' "$scratch/build.log"; then
      grep 'warning:' "$scratch/build.log" >&2
      fail "clang++ build has warnings"
    fi
    for keys in "$@"; do
      run_script "$tool" "$keys" "$scratch/gcc.trace" --trace-objects
      run_script "$build/qpatrol-replay" "$keys" "$scratch/clang.trace" --trace-objects
      if ! cmp -s "$scratch/gcc.trace" "$scratch/clang.trace"; then
        show_difference "$scratch/gcc.trace" "$scratch/clang.trace"
        fail "$keys: the clang++ build's trace differs from the g++ build's"
      fi
      echo "$keys: g++ and clang++ agree over $(wc -l <"$scratch/gcc.trace") frames"
    done
    ;;
  *)
    sed -n '2,/^set /p' "$0" | sed '$d' >&2
    exit 2
    ;;
esac

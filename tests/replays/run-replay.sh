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
#   run-replay.sh files TOOL                         output files: never lost, never half written
#   run-replay.sh same TOOL                          two of the tool's files on one file: exit 2
#   run-replay.sh messages TOOL                      control bytes of the input shown escaped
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
  files)
    tool=$1
    dir=$scratch/out
    mkdir "$dir"
    # A write that fails on a link to a device loses neither the link nor the
    # device, and says why it failed.
    if [ -c /dev/full ]; then
      for what in screenshot trace; do
        ln -s /dev/full "$dir/full"
        "$tool" --seed 1 --max-ticks 3 "--$what" "$dir/full" 2>"$scratch/err"
        status=$?
        [ "$status" = 1 ] || fail "--$what on a link to /dev/full exited $status, not 1"
        [ -L "$dir/full" ] && [ "$(readlink "$dir/full")" = /dev/full ] ||
          fail "--$what on a link to /dev/full removed the link"
        [ -c /dev/full ] || fail "--$what removed /dev/full"
        grep -q "cannot write $dir/full: No space left on device" "$scratch/err" ||
          fail "--$what on /dev/full: message \"$(cat "$scratch/err")\""
        rm "$dir/full"
      done
    else
      echo "no /dev/full here: the device cases are left out"
    fi
    # A good screenshot and a good trace stay whole when writing over them
    # fails half way (the file size limit), and nothing else is left behind.
    "$tool" --seed 1 --max-ticks 3 --trace "$dir/good.trace" --screenshot "$dir/good.png" ||
      [ $? = 3 ] || fail "the first run failed"
    cp "$dir/good.png" "$scratch/good.png"
    cp "$dir/good.trace" "$scratch/good.trace"
    for what in screenshot trace; do
      file=$dir/good.png
      [ "$what" = trace ] && file=$dir/good.trace
      (
        ulimit -f 4
        trap '' XFSZ
        exec "$tool" --seed 2 --max-ticks 40 "--$what" "$file"
      ) 2>"$scratch/err"
      status=$?
      [ "$status" = 1 ] || fail "--$what past the file size limit exited $status, not 1"
      grep -q "cannot write $file: File too large" "$scratch/err" ||
        fail "--$what past the size limit: message \"$(cat "$scratch/err")\""
      cmp -s "$file" "$scratch/$(basename "$file")" || fail "the failed --$what spoiled $file"
      [ "$(ls -A "$dir" | wc -l)" = 2 ] || fail "the failed --$what left files behind: $(ls -A "$dir")"
    done
    # A pipe behind a link (/dev/stdout, a process substitution) is written as it is.
    "$tool" --seed 2 --max-ticks 40 --trace /dev/stdout >"$scratch/stdout.trace"
    [ $? = 3 ] || fail "--trace /dev/stdout failed"
    "$tool" --seed 2 --max-ticks 40 --trace >(cat >"$scratch/substituted.trace")
    [ $? = 3 ] || fail "--trace into a process substitution failed"
    wait
    # A run that succeeds replaces the old files whole.
    "$tool" --seed 2 --max-ticks 40 --trace "$dir/good.trace" --screenshot "$dir/good.png"
    [ $? = 3 ] || fail "the run over the old files failed"
    "$tool" --seed 2 --max-ticks 40 --trace "$scratch/fresh.trace" --screenshot "$scratch/fresh.png"
    cmp -s "$dir/good.trace" "$scratch/fresh.trace" || fail "the trace written over the old one differs"
    cmp -s "$dir/good.png" "$scratch/fresh.png" || fail "the screenshot written over the old one differs"
    cmp -s "$scratch/stdout.trace" "$scratch/fresh.trace" || fail "the trace on /dev/stdout differs"
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      cmp -s "$scratch/substituted.trace" "$scratch/fresh.trace" && break
      sleep 0.2
    done
    cmp -s "$scratch/substituted.trace" "$scratch/fresh.trace" ||
      fail "the trace through a process substitution differs"
    [ "$(ls -A "$dir" | wc -l)" = 2 ] || fail "the run left files behind: $(ls -A "$dir")"
    # A run ended by a signal takes its temporary file with it. (SIGINT is left
    # out: a shell without job control starts its background commands with
    # SIGINT ignored, and the tool keeps an ignored signal ignored.)
    for signal in TERM HUP; do
      "$tool" --seed 3 --max-ticks 100000000 --trace "$dir/good.trace" &
      pid=$!
      for _ in $(seq 50); do
        [ "$(ls -A "$dir" | wc -l)" = 3 ] && break
        sleep 0.1
      done
      sleep 0.3
      kill -s "$signal" "$pid"
      for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -0 "$pid" 2>/dev/null && { kill -s KILL "$pid"; fail "SIG$signal did not end the run"; }
      wait "$pid"
      status=$?
      [ "$status" -gt 128 ] || fail "the run stopped by SIG$signal exited $status"
      [ "$(ls -A "$dir" | wc -l)" = 2 ] || fail "SIG$signal left files behind: $(ls -A "$dir")"
      cmp -s "$dir/good.trace" "$scratch/fresh.trace" || fail "SIG$signal spoiled the old trace"
    done
    echo "failed writes keep links, devices and the old files; good ones replace them whole"
    ;;
  same)
    tool=$1
    dir=$scratch/same
    mkdir -p "$dir/sub"
    printf '5 t\n' >"$dir/k"
    ln -s k "$dir/link"
    ln "$dir/k" "$dir/hard"
    cd "$dir" || fail "no scratch folder"
    while IFS='|' read -r args want; do
      [ -n "$args" ] || continue
      # shellcheck disable=SC2086
      "$tool" --seed 1 --max-ticks 5 $args <k 2>"$scratch/err"
      status=$?
      [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
      [ "$(cat "$scratch/err")" = "qpatrol-replay: $want" ] ||
        fail "'$args': message \"$(cat "$scratch/err")\", expected \"qpatrol-replay: $want\""
      [ "$(cat k)" = "5 t" ] || fail "'$args' changed the key script"
      [ "$(ls -A | sort | tr '\n' ' ')" = "hard k link sub " ] ||
        fail "'$args' wrote a file: $(ls -A)"
    done <<'CASES'
--keys k --trace k|--trace k is the same file as --keys k
--keys k --trace sub/../k|--trace sub/../k is the same file as --keys k
--keys link --trace k|--trace k is the same file as --keys link
--keys k --screenshot hard|--screenshot hard is the same file as --keys k
--keys - --trace k|--trace k is the same file as --keys -
--trace t --screenshot ./t|--screenshot ./t is the same file as --trace t
--trace t --screenshot-at 3:t|--screenshot-at 3:t is the same file as --trace t
--screenshot s --screenshot-at 3:sub/../s|--screenshot-at 3:sub/../s is the same file as --screenshot s
--screenshot-at 1:s --screenshot-at 3:s|--screenshot-at 3:s is the same file as --screenshot-at 1:s
CASES
    echo "two of the tool's files on one file are refused before anything is written"
    ;;
  messages)
    tool=$1
    check_message() {  # check_message WANT ARGS...
      local want=$1
      shift
      "$tool" "$@" 2>"$scratch/err" >/dev/null
      status=$?
      [ "$status" = 2 ] || fail "'$*' exited $status, not 2"
      first=$(head -n 1 "$scratch/err")
      [ "$first" = "$want" ] || fail "message \"$first\", expected \"$want\""
    }
    check_message 'qpatrol-replay: --seed: bad number "1\x0b2" (a signed 32-bit integer)' \
      --seed $'1\v2'
    check_message 'qpatrol-replay: unknown option "--\x0c\x0d\x1b[2J"' $'--\f\r\e[2J'
    check_message 'qpatrol-replay: cannot read /nonexistent/k\x0ax: No such file or directory' \
      --keys $'/nonexistent/k\nx'
    check_message 'qpatrol-replay: --max-ticks: 99999999999999999999 is too large (at most 9223372036854775807)' \
      --max-ticks 99999999999999999999
    check_message 'qpatrol-replay: --screenshot-at: tick 9223372036854775808 is too large (at most 9223372036854775807)' \
      --screenshot-at 9223372036854775808:a.png
    # A key script's bytes: a NUL no longer cuts the message short.
    printf '5 a\0b\n' >"$scratch/nul.keys"
    check_message "$scratch/nul.keys:1: unknown key \"a\\0b\"" --keys "$scratch/nul.keys"
    printf '5 t\rx\n' >"$scratch/cr.keys"
    check_message "$scratch/cr.keys:1: unknown key \"t\\x0dx\"" --keys "$scratch/cr.keys"
    echo "control bytes of arguments, file names and scripts are shown escaped"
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

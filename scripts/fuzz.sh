#!/usr/bin/env bash
# Runs both fuzzers at once for the given time, each from the committed corpus
# (tests/fuzz/corpus/) plus whatever earlier runs in this build folder found.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS]     (make fuzz FUZZ_TIME=SECONDS; default 600)
#
# FUZZ_FORK=N runs N worker processes per fuzzer instead of one. Inputs that
# crash, break an invariant or hang land in BUILD_DIR/crashes/TARGET/; the
# script then fails and says how to turn a game input into a replay test.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS]}
seconds=${2:-600}
fork=${FUZZ_FORK:-1}
case "$seconds$fork" in *[!0-9]*) echo "fuzz: seconds and FUZZ_FORK are whole numbers" >&2; exit 2;; esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in play script; do
  tool=$build/tests/fuzz/fuzz_$target
  [ -x "$tool" ] || { echo "fuzz: no $tool (build it with make fuzz)" >&2; exit 2; }
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  mkdir -p "$corpus" "$crashes"
  cp -n tests/fuzz/corpus/$target/* "$corpus/"
  args=(-max_total_time="$seconds" -timeout=30 -max_len=2048 -print_final_stats=1
        -dict=tests/fuzz/$target.dict -artifact_prefix="$crashes/")
  [ "$fork" -gt 1 ] && args+=(-fork="$fork" -ignore_crashes=1)
  echo "fuzz: $target for $seconds s, corpus $corpus, log $build/fuzz_$target.log"
  "$tool" "${args[@]}" "$corpus" >"$build/fuzz_$target.log" 2>&1 &
  pids+=($!)
done

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

found=0
for target in play script; do
  log=$build/fuzz_$target.log
  # One process prints its final stats; the workers of -fork report "#RUNS: cov: ...".
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  inputs=$(find "$build/corpus/$target" -type f | wc -l)
  echo "fuzz: $target: ${runs:-?} inputs run, ${cov:-cov: ?}, corpus of $inputs"
  for crash in "$build/crashes/$target"/*; do
    [ -e "$crash" ] || continue
    found=1
    echo "fuzz: $target found $crash"
    if [ "$target" = play ]; then
      echo "      as a replay test: build/release/fuzz-to-keys $crash > tests/replays/NAME.keys"
    fi
  done
done
if [ "$found" = 1 ]; then
  echo "fuzz: inputs that fail are in $build/crashes/ (see the logs); add each to" \
       "tests/fuzz/corpus/ once mended, so that make test keeps playing it" >&2
  exit 1
fi
[ "$status" = 0 ] || { echo "fuzz: a fuzzer failed; see $build/fuzz_*.log" >&2; exit 1; }
echo "fuzz: nothing found"

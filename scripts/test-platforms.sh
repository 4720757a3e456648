#!/usr/bin/env bash
# One game on every platform: builds the headless qpatrol-replay and qtrig-sums
# for each platform below, plays every replay test's key script on each (the
# trace as blessed, once more with every object, and once onto standard
# output), and fails unless every
# trace is byte for byte the one of the native x86-64 g++ -O2 build, every run
# ends with the status its script expects, and every platform prints the
# conformance sums of the game's trigonometry.
#
#   scripts/test-platforms.sh [OUT_DIR]     (default build/platforms)
#
# The toolchains come from `scripts/install-deps.sh --platforms`; `make
# test-platforms` runs both. A platform whose toolchain is missing or whose
# build fails fails the whole check, with its error: none is left out.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build/platforms}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# name | compiler or toolchain | flags of the optimised build
platforms=(
  "x86_64-gcc-O2|g++|-O2"
  "x86_64-gcc-O0|g++|-O0"
  "x86_64-clang-O2|clang++|-O2"
  "x86_64-clang-O0|clang++|-O0"
  "i386-linux|toolchain:i386-linux|-O2"
  "aarch64-linux|toolchain:aarch64-linux|-O2"
  "windows-x86_64|toolchain:windows-x86_64|-O2"
  "wasm|emscripten|-O2"
)
reference=x86_64-gcc-O2

# The sums every correct build prints (qtrig_checks.h).
expected_sums="sin   b277c9ce6c407059
cos   b30182577200ca60
atan2 574633b5268960a3"

failures=0
fail() {
  echo "test-platforms: FAIL: $*" >&2
  failures=$((failures + 1))
}

# Configures and builds both programs for one platform; its log is kept.
build_platform() {  # build_platform NAME HOW FLAGS
  local name=$1 how=$2 flags=$3 dir=$out/$1
  local log=$dir.build.log
  local cmake=(cmake) args=(
    -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=$flags"
    -DQPATROL_WINDOW=OFF -DQPATROL_PNG=OFF -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF)
  case "$how" in
    toolchain:*) args+=("-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/${how#toolchain:}.cmake") ;;
    emscripten)
      cmake=(emcmake cmake)
      # Node reads and writes the real files; without EXIT_RUNTIME the last
      # line of standard output is lost and the exit status is always 0.
      args+=("-DCMAKE_EXE_LINKER_FLAGS=-sNODERAWFS=1 -sEXIT_RUNTIME=1") ;;
    *) args+=("-DCMAKE_CXX_COMPILER=$how") ;;
  esac
  {
    "${cmake[@]}" "${args[@]}" &&
      cmake --build "$dir" --target qpatrol-replay qtrig-sums -j "$(((jobs + 3) / 4))"
  } >"$log" 2>&1
  local status=$?
  if [ $status -ne 0 ]; then
    tail -n 25 "$log" >&2
    echo "$name: the build failed (exit $status), log in $log" >"$dir.failed"
  elif grep -q 'warning:' "$log"; then
    grep 'warning:' "$log" >&2
    echo "$name: the build has warnings, log in $log" >"$dir.failed"
  fi
}

# The command line that runs one of the platform's programs.
runner() {  # runner NAME PROGRAM
  local name=$1 program=$2 dir=$out/$1
  case "$name" in
    aarch64-linux) echo qemu-aarch64 -L /usr/aarch64-linux-gnu "$dir/$program" ;;
    windows-x86_64) echo /usr/lib/wine/wine64 "$dir/$program.exe" ;;
    wasm) echo node --no-experimental-fetch "$dir/$program.js" ;;
    *) echo "$dir/$program" ;;
  esac
}

# Wine keeps its settings in a prefix of our own inside the build folder, and
# says nothing about itself; its console output ends lines with \r\n.
export WINEPREFIX=$out/wine-prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

header() {  # header KEYS FIELD
  sed -n "s/^# $2: //p" "$1" | head -n 1
}

# Plays one key script on one platform three times: into NAME.trace, with
# every object into NAME.objects.trace, and onto standard output (which
# Windows would write in text mode) into NAME.stdout.trace.
play() {  # play PLATFORM KEYS
  local name=$1 keys=$2 script dir=$out/$1/traces
  script=$(basename "$keys" .keys)
  local args want got kind trace
  args=$(header "$keys" args)
  want=$(header "$keys" status)
  mkdir -p "$dir"
  # The tool gets paths relative to the replay folder: every platform's file
  # names (wine's drive letters included) read them the same.
  for kind in plain objects stdout; do
    local extra=(--trace "$dir/$script.trace") to=/dev/null
    case $kind in
      objects) extra=(--trace "$dir/$script.objects.trace" --trace-objects) ;;
      stdout) extra=(--trace -) to=$dir/$script.stdout.trace ;;
    esac
    # shellcheck disable=SC2046,SC2086  # the runner and the args line are lists of words
    (cd "$root/tests/replays" &&
      $(runner "$name" qpatrol-replay) $args --keys "$script.keys" "${extra[@]}" \
        </dev/null >"$to" 2>"$dir/$script.$kind.err")
    got=$?
    if [ "$got" != "$want" ]; then
      echo "$name: $script.keys ($kind) exited $got, the script expects $want" >>"$dir/../failures"
      sed 's/^/    /' "$dir/$script.$kind.err" | head -n 5 >>"$dir/../failures"
    fi
  done
}

started=$(date +%s)
echo "test-platforms: building ${#platforms[@]} platforms in $out"
[ -d "$WINEPREFIX" ] || mkdir -p "$WINEPREFIX"
for entry in "${platforms[@]}"; do
  IFS='|' read -r name how flags <<<"$entry"
  rm -rf "$out/$name/traces" "$out/$name.failed" "$out/$name/failures"
  build_platform "$name" "$how" "$flags" &
done
wait
echo "test-platforms: built in $(($(date +%s) - started)) s"

ready=()
for entry in "${platforms[@]}"; do
  IFS='|' read -r name _ <<<"$entry"
  if [ -f "$out/$name.failed" ]; then
    fail "$(cat "$out/$name.failed")"
  else
    ready+=("$name")
  fi
done

# The conformance sums first: on Windows this also sets up wine's prefix, once,
# before the replays share it.
declare -A sums_of
for name in "${ready[@]}"; do
  # shellcheck disable=SC2046
  printed=$($(runner "$name" qtrig-sums) </dev/null 2>"$out/$name.sums.err" | tr -d '\r')
  sums_of[$name]=$printed
  if [ "$printed" != "$expected_sums" ]; then
    fail "$name: qtrig-sums printed"$'\n'"$printed"$'\n'"$(head -n 5 "$out/$name.sums.err")"
  fi
done

# Every script on every platform, a few at a time.
scripts=("$root"/tests/replays/*.keys)
running=0
for name in "${ready[@]}"; do
  for keys in "${scripts[@]}"; do
    play "$name" "$keys" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
done
wait
[ -x /usr/lib/wine/wineserver ] && /usr/lib/wine/wineserver -k 2>/dev/null

for name in "${ready[@]}"; do
  [ -s "$out/$name/failures" ] && fail "$(cat "$out/$name/failures")"
done
# The native build must give the blessed traces, or the comparison means nothing.
compared=0
declare -A same_of
for keys in "${scripts[@]}"; do
  script=$(basename "$keys" .keys)
  blessed=${keys%.keys}.trace
  cmp -s "$blessed" "$out/$reference/traces/$script.trace" ||
    fail "$reference: $script.trace is not the blessed $blessed"
  for name in "${ready[@]}"; do
    for trace in "$script.trace" "$script.objects.trace" "$script.stdout.trace"; do
      ref=$out/$reference/traces/${trace/.stdout/}
      got=$out/$name/traces/$trace
      [ "$name" = "$reference" ] || compared=$((compared + 1))
      if [ ! -s "$got" ]; then
        fail "$name: wrote no $trace"
      elif cmp -s "$ref" "$got"; then
        same_of[$name]=$((${same_of[$name]:-0} + 1))
      else
        line=$(cmp "$ref" "$got" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
        fail "$name: $trace differs from $reference's${line:+ from frame $((line - 1))}"
      fi
    done
  done
done

# What each platform printed, and how many of its traces are the reference's.
sum_of() {  # sum_of FUNCTION PRINTED
  awk -v f="$1" '$1 == f { print $2 ($3 ? " " $3 : "") }' <<<"$2"
}
echo
printf '%-16s %-18s %-18s %-18s %s\n' platform sin cos atan2 "traces identical"
for entry in "${platforms[@]}"; do
  IFS='|' read -r name _ <<<"$entry"
  if [ -z "${sums_of[$name]+set}" ]; then
    printf '%-16s %s\n' "$name" "not built"
    continue
  fi
  printed=${sums_of[$name]}
  printf '%-16s %-18s %-18s %-18s %s of %s\n' "$name" "$(sum_of sin "$printed")" \
    "$(sum_of cos "$printed")" "$(sum_of atan2 "$printed")" "${same_of[$name]:-0}" \
    "$((3 * ${#scripts[@]}))"
done
echo
echo "test-platforms: ${#ready[@]} of ${#platforms[@]} platforms built, ${#scripts[@]} key scripts," \
  "$compared traces compared with $reference's, in $(($(date +%s) - started)) s"
if [ $failures -ne 0 ]; then
  echo "test-platforms: $failures failure(s)" >&2
  exit 1
fi
echo "test-platforms: every platform gives the same traces and sums"

#!/usr/bin/env bash
# Re-blesses the replay regression tests after an intended change of the game:
# plays every tests/replays/NAME.keys with the qpatrol-replay of a build and
# writes its trace as the new tests/replays/NAME.trace. Review the change with
# `git diff --stat tests/replays` before committing it.
#
#   scripts/bless-replays.sh [BUILD_DIR] [NAME ...]   (default build/release, every script)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
shift || true
tool=$build/qpatrol-replay
if [ ! -x "$tool" ]; then
  echo "bless-replays: no $tool; build it first (make release)" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  scripts=()
  for name in "$@"; do scripts+=("tests/replays/${name%.keys}.keys"); done
else
  scripts=(tests/replays/*.keys)
fi

failed=0
for keys in "${scripts[@]}"; do
  [ -f "$keys" ] || { echo "bless-replays: no $keys" >&2; failed=1; continue; }
  trace=${keys%.keys}.trace
  if bash tests/replays/run-replay.sh trace "$tool" "$keys" "$trace"; then
    echo "blessed $trace ($(wc -l <"$trace") frames)"
  else
    echo "bless-replays: $trace written, but the run did not end as $keys expects" >&2
    failed=1
  fi
done
exit $failed

#!/usr/bin/env bash
# Runs the game built by `make play` and, when it cannot open its window
# because there is no display, says after the game's own message what to do.
#   scripts/play.sh GAME
set -uo pipefail
game=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$game" 2>"$errors"
status=$?
cat "$errors" >&2
if [ $status -ne 0 ] && grep -q '^Graphics error:' "$errors"; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "make play: there is no display here (DISPLAY is not set): run it in a terminal of your desktop, or play in a browser with make serve-web" >&2
  else
    echo "make play: the display ${DISPLAY:-${WAYLAND_DISPLAY:-}} could not be opened: check that your desktop is running and that DISPLAY names it, or play in a browser with make serve-web" >&2
  fi
fi
exit $status

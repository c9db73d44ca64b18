#!/usr/bin/env bash
# A new user's first windows on a real X display: the rules and the first-run dialog, each lying over
# the frame, must show painted on the screen (read back from the display itself), not as flat blocks.
# Skips (77) where no virtual display or xdotool is there.   Usage: desktop_paint_test.sh CLIENT GRAB
set -uo pipefail
client=$1
grab=$2
skip() { echo "SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

. "$(dirname "$0")/xvfb.sh"
begin_desktop_test 1920x1080 || skip "Xvfb did not start"

mkdir -p "$work/home" "$work/config"
ZELVO_HOME=$work/home ZELVO_CONFIG=$work/config ZELVO_NO_SOUND=1 ZELVO_DEMO_IN_PROCESS=1 "$client" >"$work/client.log" 2>&1 &
pid=$!

# Waits for the window titled $1 (up to 20 s), then fails unless its place on the screen is painted.
expect_painted() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  for _ in $(seq 200); do id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1); [ -n "$id" ] && break; sleep 0.1; done
  [ -n "$id" ] || { echo "no window \"$1\""; cat "$work/client.log"; exit 1; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  python3 "$grab" "$work/$WINDOW.png" --region "$X" "$Y" "$WIDTH" "$HEIGHT" --painted ||
    { echo "\"$1\" at $X,$Y ${WIDTH}x$HEIGHT is not painted on the screen"; exit 1; }
  echo "\"$1\" is painted"
}
expect_painted "Zelvo Online Rules"
xdotool key Return
expect_painted "Welcome to Zelvo Online"

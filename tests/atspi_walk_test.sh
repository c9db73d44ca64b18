#!/usr/bin/env bash
# Walks the client's accessible tree (AT-SPI) as a screen-reader user meets it: the sign-on panel, a
# call made by pressing CONNECT through the accessibility bus, the cover page and a department, and
# fails when any control there has no name. Skips (77) where no virtual display or accessibility bus
# can start.   Usage: atspi_walk_test.sh CLIENT ATSPI_DUMP
set -uo pipefail
client=$1
dump=$2
skip() { echo "SKIPPED: $*"; exit 77; }

if [ -z "${ZELVO_ATSPI_INNER:-}" ]; then
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
  export ZELVO_ATSPI_INNER=1
  # A session bus of its own (with a password store): the accessibility bus it starts belongs to this
  # walk alone, apart from other sessions' that would share a socket in the home folder.
  ZELVO_WITH_KEYRING_INNER= exec "$(dirname "$dump")/with-keyring" "$0" "$@"
fi

. "$(dirname "$0")/xvfb.sh"
begin_desktop_test 1920x1080 || skip "Xvfb did not start"
# A private runtime folder: the accessibility bus puts its socket there, apart from other sessions'.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
# The accessibility bus is started by the session bus, with the session bus's environment.
dbus-update-activation-environment XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" >/dev/null 2>&1 || true
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
  skip "no accessibility bus (at-spi2-core) can start"

mkdir -p "$work/home" "$work/config"
write_config() {
  printf '[Zelvo Online]\r\nFirstTimeMessage=0\r\nActiveConfiguration=1\r\nConfigurationName=Test\r\nUserID=viewer7\r\nPhoneNumber=(212)555-0100\r\nNetworkScript=0\r\nComPort=1\r\n' \
    >"$work/config/zelvo.ini"
}
write_config
ZELVO_HOME=$work/home ZELVO_CONFIG=$work/config ZELVO_NO_SOUND=1 ZELVO_DEMO_IN_PROCESS=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$client" >"$work/client.log" 2>&1 &
pid=$!

# Dumps the tree until it shows `$1` (up to 40 s); the last dump stays in $work/tree.txt.
await() {
  for _ in $(seq 200); do
    "$dump" >"$work/tree.txt" 2>&1
    grep -qF -- "$1" "$work/tree.txt" && return 0
    sleep 0.2
  done
  echo "never saw \"$1\"; last tree:"; cat "$work/tree.txt"; cat "$work/client.log"
  exit 1
}
# Fails when the last dump has an unnamed control.
check() {
  if grep -q UNNAMED "$work/tree.txt"; then
    echo "unnamed controls on $1:"; grep -B3 UNNAMED "$work/tree.txt"; exit 1
  fi
  echo "$1: every control named"
}

await "CONNECT TO SERVICE"
check "the sign-on panel"
# Communications Setup: the Directory and, for a new location, the Settings dialog. A press that
# opens a modal dialog returns when the dialog closes: it runs in the background.
"$dump" --press "Communications Setup" >/dev/null 2>&1 &
await "[dialog] Directory"
check "the Directory dialog"
"$dump" --press New Directory >/dev/null 2>&1 &
await "[dialog] Settings"
check "the Settings dialog"
"$dump" --press Cancel Settings >/dev/null 2>&1 &
sleep 1
"$dump" --press OK Directory >/dev/null 2>&1 &
# Leaving the Directory without a location asks first.
for _ in $(seq 50); do
  "$dump" >"$work/tree.txt" 2>&1
  grep -qF "[dialog] Directory" "$work/tree.txt" || break
  grep -qF "Do you really want to leave?" "$work/tree.txt" && { "$dump" --press Yes OK >/dev/null 2>&1 & }
  sleep 0.3
done
await "CONNECT TO SERVICE"
# Leaving the Directory without a location of its own undid the test's location: it comes back.
write_config
"$dump" --press "CONNECT TO SERVICE" || exit 1
# The host asks for the password (a new account on the demo host also confirms it): each prompt's
# field is filled and its OK pressed, as a screen-reader user would.
for _ in $(seq 200); do
  "$dump" >"$work/tree.txt" 2>&1
  grep -qF "[frame] Cover Page" "$work/tree.txt" && break
  field=$(sed -n 's/^ *\[password text\] \(.*\)$/\1/p' "$work/tree.txt" | head -n 1)
  if [ -n "$field" ]; then
    "$dump" --fill "$field" pass777 && "$dump" --press OK
    sleep 0.5
  fi
  sleep 0.2
done
await "[frame] Cover Page"
sleep 1
"$dump" >"$work/tree.txt" 2>&1
check "the cover page"
"$dump" --press "Listings" || exit 1
await "[frame] Listings"
sleep 1
"$dump" >"$work/tree.txt" 2>&1
check "the Listings department"
# A search form: the department's first row.
"$dump" --press "Tonight's Primetime" || exit 1
await "[combo box]"
sleep 1
"$dump" >"$work/tree.txt" 2>&1
check "a search form"

# Starting a virtual X display, for the desktop tests and the screenshot scripts (sourced by them).
#
#   start_xvfb WIDTHxHEIGHT
# starts Xvfb with one screen of that size, waits until it takes connections and exports DISPLAY;
# $xvfb is the server's process id, for the caller's cleanup to kill. The server picks a free display
# number itself (-displayfd), so runs side by side never meet on one. Returns 1, with no server left
# running, when Xvfb is not installed or was not ready within ten seconds.
start_xvfb() {
  command -v Xvfb >/dev/null || return 1
  local ready number=
  ready=$(mktemp) || return 1
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  # The number is written, with a line break, once the display takes connections.
  for _ in $(seq 100); do
    if grep -q '^[0-9][0-9]*$' "$ready"; then number=$(head -n 1 "$ready"); break; fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$ready"
  if [ -z "$number" ]; then
    kill "$xvfb" 2>/dev/null
    xvfb=
    return 1
  fi
  export DISPLAY=:$number
}

#   begin_desktop_test WIDTHxHEIGHT
# for the desktop tests: a work folder ($work), the display as above, and at exit the client ($pid,
# once the test sets it) and the server stopped and the folder removed. Returns 1 when the display
# did not start.
begin_desktop_test() {
  work=$(mktemp -d)
  trap end_desktop_test EXIT
  start_xvfb "$1"
}
end_desktop_test() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}

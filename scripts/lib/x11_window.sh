# Shared by the scripts that show the program in a real X window under a
# private Xvfb (scripts/run-demo.sh, tests/qt/real_window_test.sh). Source
# it; it defines functions only.

# wait_until TENTHS COMMAND...: retries COMMAND for up to TENTHS/10 seconds.
wait_until() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# start_xvfb FOLDER: starts Xvfb on a free display, logging to
# FOLDER/xvfb.log; sets xvfb_pid and exports DISPLAY. Fails when the server
# does not come up within 10 seconds.
start_xvfb() {
  local folder=$1 display_fd
  exec {display_fd}>"$folder/xvfb-display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {display_fd}>&-
  wait_until 100 test -s "$folder/xvfb-display" || return 1
  export DISPLAY=:$(head -n1 "$folder/xvfb-display")
}

# start_program FOLDER: starts ./quorvel in FOLDER on the X display, logging
# to FOLDER/program.log; sets program_pid.
start_program() {
  local folder=$1
  (cd "$folder" && exec env QT_QPA_PLATFORM=xcb ./quorvel >"$folder/program.log" 2>&1) &
  program_pid=$!
}

# program_window: prints the program's first visible window, if any.
program_window() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1; }
has_program_window() { [ -n "$(program_window)" ]; }

# stop_started: ends the program and Xvfb started above, if they run.
stop_started() {
  if [ -n "${program_pid:-}" ]; then kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; fi
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  return 0
}

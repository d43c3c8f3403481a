#!/usr/bin/env bash
# Opens the program on the bundled demo: installs what is missing, builds
# the program (preset `default`), puts it beside a fresh copy of the demo
# profile and target in a scratch folder under run/, and starts it there.
# Without a display it runs the same under Xvfb, saves a screenshot of the
# window as a PNG, says where it is, and closes the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quorvel -j "$(nproc)"

mkdir -p run
folder=$(cd "$(mktemp -d run/demo-XXXXXX)" && pwd)
cp build/default/src/app/quorvel examples/demo/quorvel.ini examples/demo/config.bin "$folder/"
echo "run-demo: program and a fresh demo in $folder"

if [ -n "${DISPLAY:-}" ]; then
  cd "$folder"
  exec ./quorvel
fi

# --- No display: the same under Xvfb, and a screenshot -------------------------
xvfb_pid=
program_pid=
cleanup() {
  local status=$?
  set +e
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  exit "$status"
}
trap cleanup EXIT

wait_until() {  # TENTHS COMMAND...: retries the command for up to TENTHS/10 s
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

exec {display_fd}>"$folder/xvfb-display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
if ! wait_until 100 test -s "$folder/xvfb-display"; then
  echo "run-demo: Xvfb did not start:" >&2
  cat "$folder/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$folder/xvfb-display")
echo "run-demo: no display; running under Xvfb on $DISPLAY"

(cd "$folder" && exec env QT_QPA_PLATFORM=xcb ./quorvel >"$folder/program.log" 2>&1) &
program_pid=$!
has_window() { [ -n "$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1)" ]; }
if ! wait_until 200 has_window; then
  echo "run-demo: the window did not appear" >&2
  cat "$folder/program.log" >&2
  exit 1
fi
window=$(xdotool search --onlyvisible --pid "$program_pid" | head -n1)
sleep 0.5  # let the first paint finish
import -window "$window" "$folder/window.png"
echo "run-demo: screenshot of the window saved to $folder/window.png"

#!/usr/bin/env bash
# The built program in a real X window on a small screen: a profile of 60
# items in two columns lays out 1,247 pixels high, on an 800x600 Xvfb. The
# window must lie wholly on the screen; the wheel over 参数设置 scrolls to
# the last item, whose drop-down is clicked open and 打开 chosen with real
# key events; the target on disk must hold 01 for that item alone.
#
#   real_window_scroll_test.sh PROGRAM SCREENSHOT.png
set -euo pipefail
here=$(dirname "$0")
source "$here/../../../scripts/lib/x11_window.sh"
source "$here/../scroll_steps.sh"

program=$1
screenshot=${2:-$PWD/real_window_scroll.png}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-window-scroll-XXXXXX")
stop_on_exit "$scratch"

fail() {
  echo "real window scroll test: $*" >&2
  [ -f "$scratch/program.log" ] && sed 's/^/  program: /' "$scratch/program.log" >&2
  exit 1
}

cp "$program" "$scratch/quorvel"
python3 "$here/../tall_profile.py" make "$scratch" 60 2
target=$scratch/target.bin

start_xvfb "$scratch" 800x600 || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
start_program "$scratch"
wait_until 200 has_program_window || fail "no window appeared"
window=$(program_window)
window_fits_screen "$window" 800 600 || fail "the window does not fit the 800x600 screen"

# --- The wheel over 参数设置 scrolls to its end, item 60 is picked ------------
scroll_to_the_end "$window" 0
sleep 0.3
save_painted_screenshot "$window" "$screenshot" || fail "the window stayed blank (see $screenshot)"

pick_the_last_item "$window" "$target" 0.2 "$screenshot"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
echo "real window scroll test: the window fits 800x600; item 60, scrolled to, written"

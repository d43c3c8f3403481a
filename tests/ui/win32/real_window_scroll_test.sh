#!/usr/bin/env bash
# quorvel.exe in a real X window under Wine on a small screen: a profile of
# 60 items in two columns lays out 1,247 pixels high, on an 800x600 Xvfb.
# The window must lie wholly on the screen; the wheel over 参数设置 scrolls
# to the last item, whose drop-down (a closed stand-in until reached) is
# clicked open and 打开 chosen with real key events; the target on disk must
# hold 01 for that item alone.
#
#   real_window_scroll_test.sh PROGRAM.exe WINE_PREFIX SCREENSHOT.png
set -euo pipefail
here=$(dirname "$0")
source "$here/../../../scripts/lib/x11_window.sh"
source "$here/../../../scripts/lib/wine_window.sh"
source "$here/../scroll_steps.sh"

program=$1
prefix=$2
screenshot=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-wine-scroll-XXXXXX")
stop_on_exit "$scratch"
x11_stop_more() { stop_wine; }

fail() {
  echo "win32 real window scroll test: $*" >&2
  [ -s "$scratch/program.log" ] && sed 's/^/  program: /' "$scratch/program.log" >&2
  exit 1
}

cp "$program" "$scratch/quorvel.exe"
python3 "$here/../tall_profile.py" make "$scratch" 60 2
target=$scratch/target.bin

use_wine_prefix "$prefix"
start_xvfb "$scratch" 800x600 || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
start_wine_program "$scratch"
wait_until 300 has_program_window || fail "no window appeared"
window=$(program_window)
save_painted_screenshot "$window" "$scratch/before.png" || fail "the window stayed blank"
window_fits_screen "$window" 800 600 || fail "the window does not fit the 800x600 screen"

# --- The wheel over 参数设置 scrolls to its end, item 60 is picked ------------
scroll_to_the_end "$window" 0.05
sleep 0.5
wait_until 100 x11_painted "$window" "$screenshot" || fail "no screenshot after scrolling"

pick_the_last_item "$window" "$target" 0.3 "$screenshot"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
echo "win32 real window scroll test: the window fits 800x600; item 60, scrolled to, written"

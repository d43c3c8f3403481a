# The steps both real-window scroll tests take, on Qt and on Win32 under
# Wine, on a window whose profile tall_profile.py made with 60 items in two
# columns (1,247 pixels high). Sourced after scripts/lib/x11_window.sh;
# each test defines fail and sets here (this folder).

# Turns the wheel fifteen notches over 参数设置 (at 8, 66) of WINDOW, PAUSE
# seconds apart: fifteen notches of three 36-pixel rows pass the end (674
# pixels down).
#   scroll_to_the_end WINDOW PAUSE
scroll_to_the_end() {
  local window=$1 pause=$2
  xdotool mousemove --window "$window" $((8 + 100)) $((66 + 100))
  for _ in $(seq 15); do
    xdotool click 5
    sleep "$pause"
  done
}

# Clicks item 60's drop-down open (column 2, row 30, at 281, 1065 in
# 参数设置, shown 674 higher once scrolled to the end), up to three times;
# SETTLE seconds after its list shows, chooses 打开 with real key events and
# waits until TARGET holds 01 for item 60 alone.
#   pick_the_last_item WINDOW TARGET SETTLE SCREENSHOT
pick_the_last_item() {
  local window=$1 target=$2 settle=$3 screenshot=$4
  local x=$((8 + 281 + 30)) y=$((66 + 1065 - 674 + 10)) opened=no
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" "$x" "$y" click 1
    if wait_until 100 has_open_popup; then opened=yes; break; fi
  done
  [ "$opened" = yes ] || fail "item 60's list did not open at $x, $y (see $screenshot)"
  sleep "$settle"  # the list takes the keyboard once it is shown
  xdotool key Down Return
  written() { python3 "$here/../tall_profile.py" check "$target" 60 2>/dev/null; }
  wait_until 100 written ||
    fail "the target does not hold item 60's choice: $(python3 "$here/../tall_profile.py" check "$target" 60 2>&1)"
}

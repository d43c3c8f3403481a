# The steps both real-window tests take on 视野, the demo's number item (a
# u16 at 0x16, 60 to 120), on Qt and on Win32 under Wine. Sourced after
# scripts/lib/x11_window.sh, with `window` set to the program's window.

# Its field stands at 281, 57 (60 x 20) in 参数设置 (at 8, 66), the arrow at
# its right end. Clicks into the field, clears it, types TEXT and presses
# KEYS (none: the caller moves the focus).
#   type_value TEXT KEYS...
type_value() {
  xdotool mousemove --window "$window" $((8 + 281 + 15)) $((66 + 57 + 10)) click 1
  sleep 0.3
  xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 "$1"
  shift
  [ $# -eq 0 ] || xdotool key "$@"
}

# Clicks the log panel (2, 7 in its group, which stands at 8, 128 below the
# grid's second row, 36 lower): the focus leaves the field.
click_log_panel() { xdotool mousemove --window "$window" $((8 + 2 + 175)) $((128 + 36 + 7 + 29)) click 1; }

#!/usr/bin/env bash
# quorvel.exe in a real X window under Wine: a path whose file name GBK
# lacks (설정😀.bin) is typed into the path box with real key events, the
# file (a copy of the demo's target) appears only then, as one saved
# meanwhile does, and Return enters the path: the box must still hold the
# path typed, 全屏 picked with the keyboard must be written into that file
# (the demo's own config.bin untouched), and its backup and journal must
# carry the file's own name (설정😀.bin.bak), not its short one. Runs on
# the locale given (en_US.UTF-8, as the other window tests, unless a fifth
# argument names another).
#
#   real_window_wide_name_test.sh PROGRAM.exe DEMO_FOLDER WINE_PREFIX SCREENSHOT.png [LOCALE]
set -euo pipefail
test_name="win32 real window, a name GBK lacks"
source "$(dirname "$0")/real_window_start.sh"
[ -z "${5:-}" ] || export LANG=$5

wide_name='설정😀.bin'
demo_target=$target
cp "$demo_target" "$scratch/config.bin.before"
target=$scratch/$wide_name  # what wait_for_full_screen checks

start_wine_program "$scratch"
wait_until 300 has_program_window || fail "no window appeared"
window=$(program_window)
save_painted_screenshot "$window" "$scratch/before.png" || fail "the window stayed blank"

# --- Type the path into the path box (it has the focus at start) ----------------
# Wine takes no key events for characters its keyboard map lacks (xdotool
# type's Korean and emoji never arrive), so those come as a user's paste
# (the X clipboard, Ctrl+V); the rest is typed key by key. End, then
# Shift+Home selects what the box holds, and the typing replaces it.
# type_text TEXT: types TEXT key by key (xdotool reads it in a UTF-8 locale
# every system has).
type_text() { LC_ALL=C.UTF-8 xdotool type --delay 30 "$1"; }
# paste_text TEXT: puts TEXT on the X clipboard and pastes it with Ctrl+V.
paste_text() {
  printf %s "$1" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  clipboard_pid=$!
  sleep 0.3
  xdotool key ctrl+v
  sleep 0.5
  kill "$clipboard_pid" 2>/dev/null || true
  wait "$clipboard_pid" 2>/dev/null || true
}
xdotool mousemove --window "$window" $((8 + 180)) $((66 + 10))
xdotool key End shift+Home
sleep 0.3
type_text "Z:${scratch//\//\\}\\"
paste_text "${wide_name%.bin}"
type_text ".bin"
sleep 0.5
cp "$demo_target" "$scratch/$wide_name"
xdotool key Return
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after Return"
# What the box holds, copied out of it (Ctrl+C is the box's own there).
xdotool key End shift+Home ctrl+c
sleep 0.5
shown=$(LC_ALL=C.UTF-8 xclip -o -selection clipboard 2>/dev/null || true)
case "$shown" in
  *'?'* | '') fail "the path box holds '$shown' after Return, not the path typed" ;;
esac
xdotool key End

# --- Pick 全屏: it must go into the file typed --------------------------------------
pick_full_screen_by_keys $((8 + 180)) $((66 + 10))
cmp -s "$demo_target" "$scratch/config.bin.before" || fail "the demo's config.bin was written instead"
[ -f "$scratch/$wide_name.bak" ] || fail "no backup named $wide_name.bak: $(cd "$scratch" && ls)"
cmp -s "$scratch/$wide_name.bak" "$scratch/config.bin.before" || fail "$wide_name.bak does not hold the original"
[ -f "$scratch/$wide_name.journal" ] || fail "no journal named $wide_name.journal: $(cd "$scratch" && ls)"
stray=$(cd "$scratch" && ls | grep '~' || true)
[ -z "$stray" ] || fail "side files named after the short name: $stray"
save_painted_screenshot "$window" "$screenshot" || true
echo "$test_name ($LANG): the typed path loaded, 全屏 written into $wide_name, its backup $wide_name.bak"

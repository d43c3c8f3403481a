# Shared by the scripts that show quorvel.exe in a real X window under Wine
# (tests/ui/win32/real_window_test.sh, scripts/bench-windows.sh). Source it
# after x11_window.sh; it defines functions only.

# use_wine_prefix PREFIX: makes PREFIX (on first use, under a lock so that
# scripts started side by side share it) a Wine prefix on the X11 driver,
# and exports WINEPREFIX and a quiet, non-Chinese environment for it.
use_wine_prefix() {
  local prefix=$1
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  [ -x "$wine" ] || wine=$(command -v wine)
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  # No Mono or Gecko installer asks at the prefix's making.
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LANG=en_US.UTF-8 LC_ALL=
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/.x11-display" ]; then
      DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
      "$wineserver" -w
      touch "$prefix/.x11-display"
    fi
  ) 9>"$prefix.lock"
}

# set_wine_dpi DPI: the system DPI programs of the prefix start with from
# now on (96: 100 %, 144: 150 %); Wine reads it when a program starts.
# Waits until the prefix's server has ended, so that the next program
# starts Wine's desktop afresh on the X display.
set_wine_dpi() {
  DISPLAY= "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$wineserver" -w
}

# start_wine_program FOLDER: starts FOLDER/quorvel.exe under Wine on the X
# display, in FOLDER; sets program_pid (the program's own process).
start_wine_program() {
  start_program_with "$1" "$wine" quorvel.exe
}

# stop_wine: ends every Wine process of the prefix (x11_stop_more calls it).
stop_wine() { "$wineserver" -k 2>/dev/null || true; }

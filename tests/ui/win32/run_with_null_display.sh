#!/usr/bin/env bash
# Runs a Windows program under Wine with the null display driver, which
# makes real windows and controls with no X server behind them.
#
#   run_with_null_display.sh [--dpi DPI] PREFIX PROGRAM [ARGUMENTS...]
#
# PREFIX is made on first use (under a lock, so programs started side by
# side share one) and set to the null driver; with --dpi, its system DPI is
# DPI (144: a screen at 150 %) instead of Wine's 96.
set -euo pipefail
dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=$2
  shift 2
fi
prefix=$1
shift
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || wine=$(command -v wine)
export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY=

mkdir -p "$prefix"
(
  flock 9
  if [ ! -f "$prefix/.null-display$dpi" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    # Wine reads the system DPI from LogPixels when a program starts.
    if [ -n "$dpi" ]; then
      "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    fi
    "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w
    touch "$prefix/.null-display$dpi"
  fi
) 9>"$prefix.lock"
exec "$wine" "$@"

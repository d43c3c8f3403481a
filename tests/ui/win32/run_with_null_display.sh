#!/usr/bin/env bash
# Runs a Windows program under Wine with the null display driver, which
# makes real windows and controls with no X server behind them.
#
#   run_with_null_display.sh PREFIX PROGRAM [ARGUMENTS...]
#
# PREFIX is made on first use (under a lock, so programs started side by
# side share one) and set to the null driver.
set -euo pipefail
prefix=$1
shift
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || wine=$(command -v wine)
export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY=

mkdir -p "$prefix"
(
  flock 9
  if [ ! -f "$prefix/.null-display" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w
    touch "$prefix/.null-display"
  fi
) 9>"$prefix.lock"
exec "$wine" "$@"

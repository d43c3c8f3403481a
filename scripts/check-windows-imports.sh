#!/usr/bin/env bash
# Checks that a Windows program imports from the system's own DLLs only, so
# that the one .exe runs on a bare Windows with nothing installed beside it.
#
#   check-windows-imports.sh PROGRAM.exe
set -euo pipefail
program=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# The DLLs every Windows has.
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|ole32|oleaut32|msvcrt|ws2_32|uxtheme|shlwapi|bcrypt|version)\.dll$'

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "imports: none listed in $program" >&2; exit 1; }
status=0
while IFS= read -r dll; do
  if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
    echo "imports: $program needs $dll, which is no system DLL" >&2
    status=1
  fi
done <<<"$imports"
[ "$status" -eq 0 ] && echo "imports: system DLLs only ($(echo $imports | tr '\n' ' '))"
exit "$status"

#!/usr/bin/env bash
# quorvel-cli's Chinese output as a user sees it: started from a terminal
# (script(1) gives it one; under Wine that is a console with the English
# locale's code page), its output redirected to a file must be UTF-8, and
# shown on the terminal itself it must read as Chinese too. Piped without
# any terminal, UTF-8 again.
#
#   console_output_test.sh "EMULATOR" PROGRAM DEMO_FOLDER
set -euo pipefail
emulator=$1 program=$2 demo=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-console-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
probe="$emulator \"$program\" probe \"$demo/quorvel.ini\" \"$demo/config.bin\""

fail() { echo "console output test: $*" >&2; exit 1; }
shows_chinese() { grep -q "画面模式" "$1" && grep -q "简体中文" "$1"; }

# An English locale whose console page (437) has no Chinese.
env -u LC_ALL LANG=en_US.UTF-8 script -qec "$probe > '$scratch/redirected.txt'" /dev/null >/dev/null 2>&1 ||
  fail "probe with its output redirected failed"
shows_chinese "$scratch/redirected.txt" || fail "redirected from a terminal, not UTF-8: $(head -n1 "$scratch/redirected.txt")"

# A UTF-8 terminal: Wine shows its console there in UTF-8.
LC_ALL=C.UTF-8 script -qec "$probe" "$scratch/terminal.txt" >/dev/null 2>&1 ||
  fail "probe on a terminal failed"
shows_chinese "$scratch/terminal.txt" || fail "on the terminal, not Chinese: $(grep -a 0x10 "$scratch/terminal.txt")"

eval "$probe" 2>/dev/null | cat >"$scratch/piped.txt"
shows_chinese "$scratch/piped.txt" || fail "piped, not UTF-8: $(head -n1 "$scratch/piped.txt")"
echo "console output test: UTF-8 to a file and a pipe, Chinese on the terminal"

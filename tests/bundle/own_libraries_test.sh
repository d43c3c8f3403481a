#!/usr/bin/env bash
# The bundle runs on its own copies: unpacked where a user would put it, it
# needs nothing the bundle lacks (ldd finds every library of every program
# and plugin), asks for no glibc newer than 2.36, and its window, started
# under Xvfb with a clean environment, has every Qt, ICU and libgcrypt
# library and every Qt plugin mapped from the bundle (/proc/PID/maps).
#
#   own_libraries_test.sh TARBALL
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/x11_window.sh"
source "$here/bundle_support.sh"
begin_bundle_test "bundle own libraries" "$1"

# --- Every library found, none asking for a newer glibc -------------------------
elves=$(find "$bundle" -type f \( -name '*.so*' -o -name 'quorvel' -o -name 'quorvel-cli' \))
missing=$(for elf in $elves; do env -i ldd "$elf" | grep 'not found' | sed "s|^|$elf: |"; done || true)
[ -z "$missing" ] || fail "$test_name" "libraries not found: $missing"
newest=$(for elf in $elves; do objdump -T "$elf"; done | grep -o 'GLIBC_2\.[0-9]*' | sort -uV | tail -n1)
[ "$(printf '%s\n' "$newest" GLIBC_2.36 | sort -V | tail -n1)" = GLIBC_2.36 ] ||
  fail "$test_name" "the bundle asks for $newest, newer than glibc 2.36"
echo "$test_name: every library found; the newest glibc symbol asked for is $newest"

# --- The window, and what it loaded -------------------------------------------------
start_xvfb "$scratch" || fail "$test_name" "Xvfb did not start: $(cat "$scratch/xvfb.log")"
make_clean_env "$scratch/home"
start_program_with "$scratch" "${clean_env[@]}" "$bundle/quorvel"
wait_for_window "示例设置修改器" || fail "$test_name" "the bundled program's window did not appear"
[ "$window_pid" = "$program_pid" ] || fail "$test_name" "the window belongs to $window_pid, not to the program started"
check_own_copies "$window_pid"

#!/usr/bin/env bash
# The bundle's window comes up with the system's copies out of reach: in a
# mount namespace of its own (unshare as an ordinary user, or bwrap where
# unshare is refused), every system library of which the bundle has a copy
# (Qt, ICU, libgcrypt and the rest) is covered by an empty file, and Qt's
# plugin and data folders by empty folders. Exit code 77 (skipped, with the
# reason) where neither way into a namespace works.
#
#   hidden_system_qt_test.sh TARBALL
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/x11_window.sh"
source "$here/bundle_support.sh"
begin_bundle_test "bundle with the system's Qt hidden" "$1"
: >"$scratch/empty"
mkdir "$scratch/empty-folder"

# --- What is hidden: each system copy of a bundled library, as the real file ---
hidden_files=()
for copy in "$bundle"/lib/*; do
  for folder in /lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu; do
    [ -e "$folder/$(basename "$copy")" ] && hidden_files+=("$(readlink -f "$folder/$(basename "$copy")")")
  done
done
mapfile -t hidden_files < <(printf '%s\n' "${hidden_files[@]}" | sort -u)
qt_core=$(readlink -f /usr/lib/x86_64-linux-gnu/libQt6Core.so.6)
hidden_folders=(/usr/lib/x86_64-linux-gnu/qt6 /usr/share/qt6)
[ "${#hidden_files[@]}" -gt 10 ] && printf '%s\n' "${hidden_files[@]}" | grep -qx "$qt_core" ||
  fail "$test_name" "the system's Qt was not found to hide (${#hidden_files[@]} files)"

# --- A way into a namespace of its own -------------------------------------------
# The covers are made inside the namespace by this script, run by unshare.
# mount itself may need a library being covered (libpcre2-8, through
# libselinux): it runs on copies of its own libraries, made beforehand.
mkdir "$scratch/mount-libraries"
ldd "$(command -v mount)" | awk '$2 == "=>" && $3 ~ /^\// {print $3}' |
  xargs -I{} cp -L {} "$scratch/mount-libraries/"
cat >"$scratch/hide.sh" <<'SCRIPT'
set -e
empty=$1 empty_folder=$2 mount_libraries=$3 count=$4
shift 4
for ((i = 0; i < count; i++)); do LD_LIBRARY_PATH=$mount_libraries mount --bind "$empty" "$1"; shift; done
while [ "$1" != -- ]; do LD_LIBRARY_PATH=$mount_libraries mount --bind "$empty_folder" "$1"; shift; done
shift
exec "$@"
SCRIPT
if unshare -rm true 2>/dev/null; then
  way=unshare
  into_namespace() {
    exec unshare -rm bash "$scratch/hide.sh" "$scratch/empty" "$scratch/empty-folder" "$scratch/mount-libraries" \
      "${#hidden_files[@]}" \
      "${hidden_files[@]}" "${hidden_folders[@]}" -- "$@"
  }
elif command -v bwrap >/dev/null && bwrap --dev-bind / / true 2>/dev/null; then
  way=bwrap
  into_namespace() {
    local covers=() path
    for path in "${hidden_files[@]}"; do covers+=(--ro-bind "$scratch/empty" "$path"); done
    for path in "${hidden_folders[@]}"; do covers+=(--ro-bind "$scratch/empty-folder" "$path"); done
    exec bwrap --dev-bind / / "${covers[@]}" --die-with-parent -- "$@"
  }
else
  echo "$test_name: skipped: neither 'unshare -rm' nor bwrap may make a mount namespace here" \
    "($(unshare -rm true 2>&1 | head -n1))"
  exit 77
fi

# into_namespace replaces the shell it runs in: call it in a subshell.
# The covers work: inside, every hidden library reads as empty and Qt's
# folders hold nothing (checked by bash alone, which needs none of them).
(into_namespace bash -c 'shopt -s nullglob dotglob
  for file in "$@"; do [ ! -s "$file" ] || { echo "$file is not hidden"; exit 1; }; done
  left=(/usr/lib/x86_64-linux-gnu/qt6/* /usr/share/qt6/*)
  [ ${#left[@]} -eq 0 ] || { echo "Qt'"'"'s folders still hold ${left[*]}"; exit 1; }' hide "${hidden_files[@]}") \
  >"$scratch/covers.log" 2>&1 || fail "$test_name" "the covers did not hide the system's copies ($way): $(cat "$scratch/covers.log")"
echo "$test_name: ${#hidden_files[@]} system libraries and Qt's folders hidden through $way"

# --- The window comes up all the same, on the bundle's copies ----------------------
start_xvfb "$scratch" || fail "$test_name" "Xvfb did not start: $(cat "$scratch/xvfb.log")"
make_clean_env "$scratch/home"
(cd "$scratch" && into_namespace "${clean_env[@]}" "$bundle/quorvel" >"$scratch/program.log" 2>&1) &
program_pid=$!
wait_for_window "示例设置修改器" || fail "$test_name" "no window appeared with the system's Qt hidden ($way)"
check_own_copies "$window_pid"

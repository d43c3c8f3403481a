#!/usr/bin/env bash
# The bundle's desktop files, used as a user without root (as user 65534
# when the tests run as root), in a home of the test's own: install.sh adds
# a valid desktop entry that opens a file with the bundle's quorvel, and
# the icon at every size; --remove takes them out. use-profile makes a pack
# made for Windows (X.exe and X.ini in GBK) usable: the launcher X beside
# X.ini, a valid entry named after the profile's 标题, the profile and
# X.exe byte for byte as they were, the same again on a second run, and a
# foreign file named like a launcher refused and left alone. The launcher,
# started from elsewhere under Xvfb, brings up the window on X.ini in the
# pack's folder.
#
#   desktop_test.sh TARBALL
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/x11_window.sh"
source "$here/bundle_support.sh"
# A folder name with a space and a dollar sign: the entries must quote it.
begin_bundle_test "bundle desktop files" "$1" "my \$apps"
home=$scratch/home
pack="$scratch/存档 包"
mkdir -p "$home" "$pack"

# as_user COMMAND...: runs COMMAND as an ordinary user with only HOME set.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" PATH=/usr/bin:/bin "$@"
  else
    env -i HOME="$home" PATH=/usr/bin:/bin "$@"
  fi
}
applications=$home/.local/share/applications
icons=$home/.local/share/icons/hicolor

# --- install.sh and --remove -----------------------------------------------------
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$home"
as_user "$bundle/install.sh" >"$scratch/install.log" || fail "$test_name" "install.sh failed: $(cat "$scratch/install.log")"
entry=$applications/quorvel.desktop
[ -f "$entry" ] || fail "$test_name" "install.sh made no $entry"
desktop-file-validate "$entry" || fail "$test_name" "install.sh's entry is not valid"
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=\"$scratch/my \\\\\$apps/quorvel-linux-x86_64/quorvel\" %f" ] ||
  fail "$test_name" "install.sh's entry runs '$exec_line'"
for size in 16 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/quorvel.png
  pngcheck -q "$png" >/dev/null || fail "$test_name" "no valid icon at $png"
  [ "$(identify -format %wx%h "$png")" = "${size}x${size}" ] || fail "$test_name" "$png is not ${size}x${size}"
done
[ -f "$icons/scalable/apps/quorvel.svg" ] || fail "$test_name" "no scalable icon"
as_user "$bundle/install.sh" --remove >/dev/null || fail "$test_name" "install.sh --remove failed"
left=$(find "$home" -name 'quorvel*' | head -n3)
[ -z "$left" ] || fail "$test_name" "install.sh --remove left $left"
echo "$test_name: install.sh added a valid entry and the icon at 7 sizes; --remove took them out"

# --- use-profile on a pack made for Windows --------------------------------------------
printf 'MZ stand-in for a Windows program' >"$pack/X.exe"
iconv -f GBK -t UTF-8 "$bundle/quorvel.ini" | sed 's/^标题=.*/标题=存档包测试/' | iconv -f UTF-8 -t GBK >"$pack/X.ini"
cp "$bundle/config.bin" "$pack/config.bin"
printf 'a file of my own\n' >"$pack/Y"
cp "$pack/X.ini" "$pack/Y.ini"
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$pack"
sums() { sha256sum "$pack/X.ini" "$pack/X.exe" "$pack/Y" "$pack/Y.ini"; }
before=$(sums)
for run in 1 2; do
  as_user "$bundle/use-profile" "$pack/X.ini" >"$scratch/use.log" 2>&1 ||
    fail "$test_name" "use-profile failed (run $run): $(cat "$scratch/use.log")"
done
[ -x "$pack/X" ] && head -n2 "$pack/X" | grep -qx '# quorvel-launcher' || fail "$test_name" "no launcher X beside X.ini"
mapfile -t entries < <(find "$applications" -name 'quorvel-*.desktop')
[ "${#entries[@]}" -eq 1 ] || fail "$test_name" "two runs left ${#entries[@]} desktop entries"
desktop-file-validate "${entries[0]}" || fail "$test_name" "use-profile's entry is not valid"
grep -qx 'Name=存档包测试' "${entries[0]}" || fail "$test_name" "the entry is not named after 标题: $(grep Name= "${entries[0]}")"

set +e
as_user "$bundle/use-profile" "$pack/Y.ini" >"$scratch/foreign.log" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] && grep -q '已有同名文件,不是本程序的启动器,未改动' "$scratch/foreign.log" ||
  fail "$test_name" "a foreign Y was not refused (exit code $code): $(cat "$scratch/foreign.log")"
[ "$(sums)" = "$before" ] || fail "$test_name" "use-profile changed the pack's files"
echo "$test_name: use-profile placed the launcher and a valid entry, twice alike, and refused a foreign Y"

# --- The launcher starts the window on X.ini --------------------------------------------
start_xvfb "$scratch" || fail "$test_name" "Xvfb did not start: $(cat "$scratch/xvfb.log")"
make_clean_env "$home"
start_program_with "$scratch" "${clean_env[@]}" "$pack/X"  # from outside the pack
wait_for_window "存档包测试" || fail "$test_name" "the launcher brought up no window on X.ini"
[ "$(readlink "/proc/$window_pid/exe")" = "$bundle/quorvel" ] || fail "$test_name" "the window is not the bundle's quorvel"
[ "$(readlink "/proc/$window_pid/cwd")" = "$pack" ] || fail "$test_name" "the window works in $(readlink "/proc/$window_pid/cwd")"
echo "$test_name: the launcher brought up the bundle's window on X.ini in the pack's folder"

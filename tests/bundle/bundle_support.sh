# Shared by the bundle tests: unpacking the tarball into a scratch folder,
# and starting a program from it under a private Xvfb as a user would, with
# nothing of the build's or the test run's environment. Source it after
# scripts/lib/x11_window.sh; it defines functions only.

# fail TEST MESSAGE: prints why the test failed, with the program's output.
fail() {
  echo "$1: $2" >&2
  [ -f "$scratch/program.log" ] && sed 's/^/  program: /' "$scratch/program.log" >&2
  exit 1
}

# begin_bundle_test NAME TARBALL [FOLDER]: names the test in its messages,
# makes its scratch folder (open to others to read, with a home folder in
# it; removed at exit with whatever the test started) and unpacks the
# bundle there into FOLDER ("apps" unless given).
begin_bundle_test() {
  test_name=$1
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-bundle-XXXXXX")
  stop_on_exit "$scratch"
  chmod 755 "$scratch"
  mkdir -p "$scratch/home"
  unpack_bundle "$2" "$scratch/${3:-apps}" || fail "$test_name" "the tarball did not unpack to quorvel-linux-x86_64/"
}

# unpack_bundle TARBALL FOLDER: unpacks the bundle into FOLDER (made) and
# sets bundle to the folder it unpacked to.
unpack_bundle() {
  mkdir -p "$2"
  tar -C "$2" -xzf "$1"
  bundle=$2/quorvel-linux-x86_64
  [ -x "$bundle/quorvel" ]
}

# make_clean_env HOME: sets clean_env to the env command that starts a
# program as a desktop does, with HOME as its home: no LD_LIBRARY_PATH, no
# Qt variables, the display of start_xvfb.
make_clean_env() {
  clean_env=(env -i "DISPLAY=$DISPLAY" "HOME=$1" PATH=/usr/bin:/bin LANG=C.UTF-8)
}

# window_named CAPTION: prints the visible window with that caption, if any.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

# wait_for_window CAPTION: waits up to 20 seconds for the window; sets
# window and window_pid (the process that shows it).
wait_for_window() {
  wait_until 200 has_window_named "$1" || return 1
  window=$(window_named "$1")
  window_pid=$(xdotool getwindowpid "$window")
}
has_window_named() { [ -n "$(window_named "$1")" ]; }

# loaded_files PID: prints the files mapped into the process, one a line.
loaded_files() { awk '$6 ~ /^\// {print $6}' "/proc/$1/maps" | sort -u; }

# check_own_copies PID: fails unless every library of which the bundle has
# a copy, and every Qt plugin, came from the bundle, and the bundle's Qt,
# ICU, libgcrypt and X11 platform plugin are among them. Prints how many
# files came from the bundle and from the system.
check_own_copies() {
  local pid=$1 path name from_bundle=0 from_system=0
  loaded_files "$pid" >"$scratch/loaded.txt"
  while read -r path; do
    name=$(basename "$path")
    case $path in
      "$bundle"/*) from_bundle=$((from_bundle + 1)) ;;
      *)
        from_system=$((from_system + 1))
        # The system's file bears its full version (libQt6Core.so.6.4.2),
        # the bundle's copy its soname (libQt6Core.so.6).
        while [[ $name == *.so.* ]]; do
          [ ! -e "$bundle/lib/$name" ] || fail "$test_name" "the system's $path is loaded, not the bundle's copy"
          name=${name%.*}
        done
        case $path in */plugins/*) fail "$test_name" "a Qt plugin came from the system: $path" ;; esac
        ;;
    esac
  done <"$scratch/loaded.txt"
  for name in lib/libQt6Core.so.6 lib/libQt6Widgets.so.6 lib/libicuuc.so.72 lib/libicudata.so.72 \
      lib/libgcrypt.so.20 plugins/platforms/libqxcb.so; do
    grep -qx "$bundle/$name" "$scratch/loaded.txt" || fail "$test_name" "the bundle's $name is not loaded"
  done
  echo "$test_name: $from_bundle files loaded from the bundle, $from_system from the system:" \
    "$(grep -v "^$bundle/" "$scratch/loaded.txt" | xargs -n1 basename | tr '\n' ' ')"
}

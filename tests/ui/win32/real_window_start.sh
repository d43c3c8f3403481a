# The start every real-window test shares. Sourced with the test's own
# arguments (PROGRAM.exe DEMO_FOLDER WINE_PREFIX SCREENSHOT.png) after it
# sets `test_name` (how its failures begin). Copies the program beside the
# demo in a scratch folder (`scratch`; the demo's target `target`, with one
# byte spoiled so that a pick must write it), uses the Wine prefix, starts a
# private Xvfb, and defines `fail MESSAGE`, which also shows the program's
# output.
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../../scripts/lib/x11_window.sh"
source "$here/../../../scripts/lib/wine_window.sh"

program=$1
demo=$2
prefix=$3
screenshot=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-wine-window-XXXXXX")
stop_on_exit "$scratch"
x11_stop_more() { stop_wine; }

fail() {
  echo "$test_name: $*" >&2
  [ -s "$scratch/program.log" ] && sed 's/^/  program: /' "$scratch/program.log" >&2
  exit 1
}

cp "$program" "$scratch/quorvel.exe"
cp "$demo/quorvel.ini" "$demo/config.bin" "$scratch/"
target=$scratch/config.bin
python3 "$here/target_bytes.py" spoil "$target" || fail "the demo target is not as expected"

use_wine_prefix "$prefix"
start_xvfb "$scratch" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"

#!/usr/bin/env bash
# The Windows program carries the program's icon: its icon group 1, read
# back out of the .exe (icoutils' wrestool), holds the same images, size
# for size and pixel for pixel, as the icon drawn from packaging/quorvel.svg.
#
#   program_icon_test.sh PROGRAM.exe ICON.ico
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-icon-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Each icon is unpacked from a file of one name, so the images' names match.
mkdir -p "$scratch/program/images" "$scratch/drawn/images"
wrestool -x --type=14 --name=1 "$1" >"$scratch/program/icon.ico"
cp "$2" "$scratch/drawn/icon.ico"
icotool -x -o "$scratch/program/images" "$scratch/program/icon.ico"
icotool -x -o "$scratch/drawn/images" "$scratch/drawn/icon.ico"
diff -r "$scratch/program/images" "$scratch/drawn/images" >/dev/null || {
  echo "program icon test: the icon in $1 is not the one drawn ($(ls "$scratch/program/images" | tr '\n' ' '))" >&2
  exit 1
}
echo "program icon test: the program's icon, $(ls "$scratch/drawn/images" | wc -l) sizes, is in $(basename "$1")"

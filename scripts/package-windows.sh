#!/usr/bin/env bash
# Builds the Windows program (preset `windows`) and packs it with the demo:
# dist/quorvel-windows.zip holds quorvel.exe, quorvel-cli.exe, the demo profile as
# quorvel.ini (the name the program looks for beside itself) and the demo
# target config.bin.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows --target quorvel quorvel-cli -j 2
bash scripts/check-windows-imports.sh build/windows/src/app/quorvel.exe
bash scripts/check-windows-imports.sh build/windows/src/cli/quorvel-cli.exe

staging=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-package-XXXXXX")
trap 'rm -rf "$staging"' EXIT
# Without its debugging sections: the program itself is a fraction of them.
x86_64-w64-mingw32-strip -o "$staging/quorvel.exe" build/windows/src/app/quorvel.exe
x86_64-w64-mingw32-strip -o "$staging/quorvel-cli.exe" build/windows/src/cli/quorvel-cli.exe
cp examples/demo/quorvel.ini "$staging/quorvel.ini"
cp examples/demo/config.bin "$staging/config.bin"

mkdir -p dist
rm -f dist/quorvel-windows.zip
(cd "$staging" && python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name in ("quorvel.exe", "quorvel-cli.exe", "quorvel.ini", "config.bin"):
        z.write(name)
' "$OLDPWD/dist/quorvel-windows.zip")
echo "package: dist/quorvel-windows.zip"

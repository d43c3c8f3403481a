#!/usr/bin/env bash
# Builds the Linux program (preset `default`) and packs it to run without
# installing anything: dist/quorvel-linux-x86_64.tar.gz unpacks to one
# folder, quorvel-linux-x86_64/, holding quorvel and quorvel-cli, the demo
# (quorvel.ini and config.bin), install.sh and use-profile, the icon, and
# copies of the libraries and Qt plugins the program loads, which the
# programs find through their RPATH ($ORIGIN/lib) and qt.conf.
#
#   package-linux.sh [--from BUILD_DIR] [--output TARBALL]
#
# --from packs the programs already built in BUILD_DIR (the bundle tests
# pack their own build so); without it the `default` preset is built first.
set -euo pipefail
cd "$(dirname "$0")/.."

from=
output=dist/quorvel-linux-x86_64.tar.gz
while (($#)); do
  case $1 in
    --from) from=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    *) echo "usage: package-linux.sh [--from BUILD_DIR] [--output TARBALL]" >&2; exit 3 ;;
  esac
done
if [ -z "$from" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target quorvel quorvel-cli -j 2
  from=build/default
fi
program=$from/src/app/quorvel
cli=$from/src/cli/quorvel-cli

# The Qt plugins the window loads: the X11 and Wayland platforms (with the
# Wayland shell and window decorations), and input methods (Chinese is
# typed through IBus or Compose). The program reads no image file, and PNG
# is built into QtGui: no image format plugin is needed.
plugins=(
  platforms/libqxcb.so
  platforms/libqwayland-generic.so
  wayland-shell-integration/libxdg-shell.so
  wayland-decoration-client/libbradient.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
)
# Libraries every system the bundle is for already has, left out: the C
# library and the C++ runtime (every system with glibc 2.36 or newer has
# GCC 12's or later), the graphics driver's OpenGL and EGL, the X client
# libraries any X11 or XWayland session has, and fontconfig with FreeType
# and zlib, which must match the system's own font settings.
system_libraries='^(linux-vdso|ld-linux-x86-64|libc|libm|libdl|libpthread|librt|libresolv|libutil|libstdc\+\+|libgcc_s|libGL|libGLX|libEGL|libOpenGL|libGLdispatch|libX11|libX11-xcb|libxcb|libXau|libXdmcp|libbsd|libmd|libfontconfig|libfreetype|libexpat|libz)\.so'

qt_libraries=$(dirname "$(ldd "$program" | awk '$1 ~ /^libQt6Core\.so/ {print $3}')")
qt_plugins=$qt_libraries/qt6/plugins
qt_translations=/usr/share/qt6/translations

staging=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-package-XXXXXX")
trap 'rm -rf "$staging"' EXIT
root=$staging/quorvel-linux-x86_64
mkdir -p "$root/lib" "$root/translations" "$root/share/applications"

# --- The programs and their plugins, without debugging sections ---------------
strip --strip-unneeded -o "$root/quorvel" "$program"
strip --strip-unneeded -o "$root/quorvel-cli" "$cli"
for plugin in "${plugins[@]}"; do
  mkdir -p "$root/plugins/$(dirname "$plugin")"
  cp "$qt_plugins/$plugin" "$root/plugins/$plugin"
done

# --- Every library they load that the system may lack ------------------------
ldd "$root/quorvel" "$root/quorvel-cli" "${plugins[@]/#/$root/plugins/}" |
  awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}' | sort -u |
  while read -r name path; do
    [[ $name =~ $system_libraries ]] && continue
    [ -e "$root/lib/$name" ] || cp -L "$path" "$root/lib/$name"
  done

# Each finds the bundle's copies first: the programs through a real RPATH,
# which the libraries they load inherit; each library and plugin through
# its own as well.
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$root/quorvel" "$root/quorvel-cli"
for library in "$root"/lib/*; do patchelf --set-rpath '$ORIGIN' "$library"; done
for plugin in "${plugins[@]}"; do patchelf --set-rpath '$ORIGIN/../../lib' "$root/plugins/$plugin"; done

# --- Qt's settings, its Chinese, the demo, the desktop files ------------------
cp packaging/linux/qt.conf "$root/qt.conf"
cp "$qt_translations/qtbase_zh_CN.qm" "$root/translations/"
cp examples/demo/quorvel.ini examples/demo/config.bin "$root/"
cp packaging/linux/install.sh packaging/linux/use-profile "$root/"
cp packaging/linux/quorvel.desktop "$root/share/applications/"
icons=$root/share/icons/hicolor
mkdir -p "$icons/scalable/apps"
cp packaging/quorvel.svg "$icons/scalable/apps/quorvel.svg"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" -o "$icons/${size}x${size}/apps/quorvel.png" packaging/quorvel.svg
done

# --- The tarball, and its figures ---------------------------------------------
mkdir -p "$(dirname "$output")"
tar -C "$staging" --owner=0 --group=0 --numeric-owner -czf "$output" quorvel-linux-x86_64
newest_glibc=$(find "$root" -type f \( -name '*.so*' -o -name quorvel -o -name quorvel-cli \) \
  -exec objdump -T {} + | grep -o 'GLIBC_2\.[0-9]*' | sort -uV | tail -n1)
echo "package: $output"
echo "package: $(du -k "$output" | cut -f1) KiB packed, $(du -sk "$root" | cut -f1) KiB unpacked, $(ls "$root/lib" | wc -l) libraries"
echo "package: built against glibc $(ldd --version | head -n1 | awk '{print $NF}'); the newest glibc symbol it asks for: $newest_glibc"

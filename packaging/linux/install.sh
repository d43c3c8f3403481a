#!/bin/sh
# Adds Quorvel to this user's desktop, without root: a desktop entry that
# opens a file with this folder's quorvel ("Open with"), and its icon, in
# $XDG_DATA_HOME (or ~/.local/share). ./install.sh --remove takes them out
# again. Run it again after moving this folder.
set -eu
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)

# The XDG rule: a relative XDG_DATA_HOME is to be ignored.
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME ;;
  *)
    case ${HOME:-} in
      /*) data=$HOME/.local/share ;;
      *) echo "install.sh: 找不到用户的数据文件夹(HOME 未设置)" >&2; exit 3 ;;
    esac
    ;;
esac
applications=$data/applications
icons=$data/icons/hicolor
sizes="16 24 32 48 64 128 256"

# refresh: lets the desktop see the change now where it keeps caches.
refresh() {
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$applications" >/dev/null 2>&1 || true
  fi
  touch "$icons" 2>/dev/null || true
}

case ${1:-} in
  --remove)
    rm -f "$applications/quorvel.desktop" "$icons/scalable/apps/quorvel.svg"
    for size in $sizes; do rm -f "$icons/${size}x${size}/apps/quorvel.png"; done
    refresh
    echo "已移除桌面菜单项和图标"
    exit 0
    ;;
  "") ;;
  *) echo "用法: ./install.sh [--remove]" >&2; exit 3 ;;
esac

# Exec's argument quoted as freedesktop.org's desktop entry rules ask: in double
# quotes with \ " ` $ escaped, % doubled, and every \ escaped once more for
# the entry's own string rule.
quoted=$(printf '%s' "$here/quorvel" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')
mkdir -p "$applications" "$icons/scalable/apps"
cp "$here/share/icons/hicolor/scalable/apps/quorvel.svg" "$icons/scalable/apps/quorvel.svg"
for size in $sizes; do
  mkdir -p "$icons/${size}x${size}/apps"
  cp "$here/share/icons/hicolor/${size}x${size}/apps/quorvel.png" "$icons/${size}x${size}/apps/quorvel.png"
done
entry=$applications/quorvel.desktop
while IFS= read -r line; do
  case $line in
    *@EXEC@*) printf '%s"%s"%s\n' "${line%%@EXEC@*}" "$quoted" "${line#*@EXEC@}" ;;
    *) printf '%s\n' "$line" ;;
  esac
done <"$here/share/applications/quorvel.desktop" >"$entry.new"
mv -f "$entry.new" "$entry"
refresh
echo "已添加桌面菜单项: $entry"

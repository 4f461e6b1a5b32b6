#!/usr/bin/env bash
# The install step puts the executable, its resources, a valid menu entry and the icon where a desktop
# finds them. Usage: desktop_entry_test.sh <build folder>
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tavrilo share/applications/tavrilo.desktop share/icons/hicolor/scalable/apps/tavrilo.svg \
    share/tavrilo/resources/Styles/Standard.json "share/tavrilo/resources/OBS/Setup OBS.sh"; do
    [[ -e "$prefix/$file" ]] || { echo "missing after install: $file"; exit 1; }
done
[[ -x "$prefix/bin/tavrilo" && -x "$prefix/share/tavrilo/resources/OBS/Setup OBS.sh" ]] || { echo "not executable"; exit 1; }
desktop-file-validate "$prefix/share/applications/tavrilo.desktop"
grep -qx 'Icon=tavrilo' "$prefix/share/applications/tavrilo.desktop"
python3 -c 'import sys, xml.dom.minidom as m; m.parse(sys.argv[1])' "$prefix/share/icons/hicolor/scalable/apps/tavrilo.svg"
echo "installed and valid"

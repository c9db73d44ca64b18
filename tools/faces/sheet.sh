#!/bin/sh
# Renders a sheet of sample faces to a PNG for review: tools/faces/sheet.sh [BUILD_DIR] [OUT.png] [FACES] [SEED]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
out=${2:-$build/face-sheet.png}
cmake --build "$build" --target zlvface_sheet >/dev/null
"$build/bin/zlvface_sheet" "$out" "${3:-40}" "${4:-1}" >/dev/null
echo "$out"

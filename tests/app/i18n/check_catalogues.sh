#!/usr/bin/env bash
# Extracts the interface's texts from the sources as they are now and checks every catalogue against
# them, the way the build's update_translations target does (same sources, include paths and
# contexts), and the code under <source folder> for Russian texts left unmarked.
# Usage: check_catalogues.sh <lupdate> <project description script> <its input> <source folder> <catalogue.ts>...
set -euo pipefail
lupdate="$1" describe="$2" description="$3" code="$4"
shift 4
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cmake -DIN_FILE="$description" -DOUT_FILE="$folder/project.json" -P "$describe"
project="$folder/project.json"
# The tool's notes on C++ it does not follow are not about texts; only a failure matters.
"$lupdate" -silent -locations none -project "$project" -ts "$folder/fresh.ts" 2>"$folder/log" ||
    { cat "$folder/log"; exit 1; }
python3 "$(dirname "$0")/check_catalogues.py" "$folder/fresh.ts" "$code" "$@"

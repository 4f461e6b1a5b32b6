#!/usr/bin/env bash
# Installs what is missing, builds the application in Release and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRILO_ASSERTS=OFF
cmake --build build/app -j "$(nproc)"

app=build/app/app/tavrilo
if [[ -x "$app" ]]; then
    exec "$app" "$@"
fi
echo "Built the processing core and its tools. The window application (build/app/app/tavrilo) is not part of this build yet."

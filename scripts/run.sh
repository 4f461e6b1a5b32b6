#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it. It shares build/release with
# scripts/test.sh (Release, assertions kept), so trying the application and running the tests cost
# one build between them; only the application's own targets are built here. It also installs the
# application into ~/.local, so the desktop's menu lists it with its icon.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRILO_ASSERTS=ON \
    -DCMAKE_INSTALL_PREFIX="$HOME/.local"
cmake --build build/release -j "$(nproc)" --target tavrilo_app
cmake --install build/release >/dev/null ||
    echo "Could not install into $HOME/.local: the menu entry is missing, the application still starts." >&2
exec build/release/app/tavrilo "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it. It shares build/release with
# scripts/test.sh (Release, assertions kept), so trying the application and running the tests cost
# one build between them; only the application's own targets are built here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRILO_ASSERTS=ON
cmake --build build/release -j "$(nproc)" --target tavrilo_app
exec build/release/app/tavrilo "$@"

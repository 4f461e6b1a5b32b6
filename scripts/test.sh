#!/usr/bin/env bash
# Installs what is missing, builds the two test flavours and runs every test:
#  - build/release:  Release with assertions kept, everything;
#  - build/sanitize: the core, shared pixel maths and platform tests under ASan and UBSan (with line
#    tables only: the reports name function, file and line, and the build takes a third less time);
#  - build/fuzz:     short libFuzzer runs of the style, .cube and stream readers.
# Exits non-zero when a build or any test fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh

jobs=$(nproc)
# One compile more than processors: a processor is otherwise idle while a job reads or writes its files.
build_jobs=$((jobs + 1))
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRILO_SANITIZE=ON -DTAVRILO_CORE_ONLY=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
cmake --build build/sanitize -j "$build_jobs"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRILO_ASSERTS=ON -DTAVRILO_BENCHMARKS=OFF
cmake --build build/release -j "$build_jobs"

status=0
# Short fuzzing runs of the file and stream readers (skipped when clang is absent).
bash scripts/fuzz.sh || status=1
echo "== sanitizer build (address, undefined) =="
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" || status=1
echo "== release build with assertions =="
# Twice as many tests as processors: many of these wait on sockets, timers and other processes for most
# of their time, and two at a time left the processors idle a third of the run.
ctest --test-dir build/release --output-on-failure -j "$((jobs * 2))" || status=1
exit $status

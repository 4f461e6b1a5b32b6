#!/usr/bin/env bash
# Builds the libFuzzer targets of the style reader and the .cube reader with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz and runs each briefly from the seed corpus in
# tests/fuzz/corpus. Exits non-zero when a build fails or a target finds a crash.
#   FUZZ_SECONDS  run time per target (default 20)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${FUZZ_SECONDS:-20}"
cxx="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
if [[ -z "$cxx" ]]; then
    echo "fuzz: clang++ not found, skipped"
    exit 0
fi

out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -ffp-contract=off -DJSON_NOEXCEPTION -DJSON_USE_IMPLICIT_CONVERSIONS=0 -I. -Ishaders/common)

build() { # name sources...
    local name="$1"
    shift
    echo "== building $name =="
    "$cxx" "${flags[@]}" "$@" -o "$out/$name"
}

build style_fuzz tests/fuzz/style_fuzz.cpp core/style/style_json.cpp core/style/settings.cpp \
    core/style/setting_keys.cpp
build cube_fuzz tests/fuzz/cube_fuzz.cpp core/lut/cube.cpp core/lut/sample.cpp

status=0
run() { # name corpus-folder dictionary
    local name="$1" seeds="$2" dict="$3"
    local work="$out/corpus-$name"
    mkdir -p "$work" "$out/artifacts-$name"
    echo "== running $name for ${seconds}s =="
    # New inputs go to the work folder; the seeds in the repository stay as they are.
    if ! "$out/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -dict="$dict" -artifact_prefix="$out/artifacts-$name/" -print_final_stats=1 \
        "$work" "$seeds" > "$out/$name.log" 2>&1; then
        echo "fuzz: $name failed; see $out/$name.log and $out/artifacts-$name/"
        tail -n 40 "$out/$name.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$out/$name.log" | tail -n 2 || true
    fi
}

run style_fuzz tests/fuzz/corpus/style tests/fuzz/style.dict
run cube_fuzz tests/fuzz/corpus/cube tests/fuzz/cube.dict
exit $status

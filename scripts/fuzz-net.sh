#!/usr/bin/env bash
# Builds the libFuzzer targets of the network stream parsers (transport-stream demultiplexer,
# Annex B splitting, parameter sets and stream format) with clang, AddressSanitizer and UBSan into
# build/fuzz-net, and runs each for a short time. Exits non-zero when a build fails or a target
# finds a crash; the crashing input is left in build/fuzz-net.
#   FUZZ_SECONDS  run time of each target (default 20)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/fuzz-net"
seconds="${FUZZ_SECONDS:-20}"
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -ffp-contract=off -I"$root" -I"$root/shaders/common")
read -r -a media <<<"$(pkg-config --cflags --libs libavcodec libavutil libswscale)"
sources=("$root"/app/network/{transport_stream_video,parameter_sets,video_format_description,video_monitor_format,stream_video_decoder}.cpp
         "$root/platform/video/pixel_buffer.cpp")

# Seeds: short real streams, when ffmpeg is at hand (fixed arguments, files inside build/).
seed() { # seed <corpus> <file> <ffmpeg arguments...>
    local corpus="$1" file="$2"
    shift 2
    mkdir -p "$corpus"
    if command -v ffmpeg >/dev/null && [[ ! -e "$corpus/$file" ]]; then
        ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=64x48:rate=5 -t 1 "$@" \
            "$corpus/$file" || true
    fi
}
seed "$out/corpus-transport_stream" h264.ts -c:v libx264 -f mpegts
seed "$out/corpus-transport_stream" hevc.ts -c:v libx265 -x265-params log-level=error -f mpegts
seed "$out/corpus-parameter_sets" h264.264 -c:v libx264 -pix_fmt yuv420p10le -f h264
seed "$out/corpus-parameter_sets" hevc.265 -c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le -f hevc

status=0
for target in transport_stream parameter_sets; do
    echo "== fuzz_$target: build"
    clang++ "${flags[@]}" "$root/tests/fuzz/fuzz_$target.cpp" "${sources[@]}" "${media[@]}" -o "$out/fuzz_$target"
    echo "== fuzz_$target: run ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$out/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$out/crash-$target-" -print_final_stats=1 "$out/corpus-$target"; then
        echo "fuzz_$target found a crash: see $out/crash-$target-*" >&2
        status=1
    fi
done
exit $status

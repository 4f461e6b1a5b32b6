#!/usr/bin/env bash
# A lesser grade done by FFmpeg's own CPU filters, beside the engine benchmark's heavy look in the same
# run, so the two speeds are read on the same machine at the same moment. The chain is the fixed peer
# every figure of the frame path's speed is compared with:
#
#   testsrc2 -> colortemperature -> eq (contrast, saturation) -> colorbalance -> huesaturation
#            -> curves (medium contrast) -> vignette -> lut3d (the 33-point "Teal Hour" cube)
#            -> unsharp -> noise -> null output
#
# 300 frames at 1920x1080 and at 1280x720, `-filter_threads 8` (or THREADS). For each it prints frames
# per second, wall and processor milliseconds per frame; then the engine's heavy look (lanes, the same
# number of threads: 1, 2, 4 or 8) at the same sizes and the ratio of the two frame rates. For a small
# machine's figures, both on two cores:
#
#     THREADS=2 taskset -c 0,1 benchmarks/ffmpeg/grade_chain.sh
#
#     benchmarks/ffmpeg/grade_chain.sh [build directory, default build/release]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
frames=300
threads="${THREADS:-8}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# lut3d's file option cannot take the resource's name as it is (a space); a copy can.
cp "$root/resources/LUTs/Teal Hour.cube" "$work/teal.cube"

declare -A chainFps
chain() { # width height
    local w=$1 h=$2
    local filters="colortemperature,eq=contrast=1.1:saturation=1.2,colorbalance=rs=0.1,"
    filters+="huesaturation=saturation=0.1,curves=preset=medium_contrast,vignette,"
    filters+="lut3d=$work/teal.cube,unsharp,noise=alls=8"
    # Elapsed seconds, then user and system seconds of the whole process.
    /usr/bin/time -f '%e %U %S' -o "$work/time" \
        ffmpeg -hide_banner -nostdin -loglevel error -filter_threads "$threads" -f lavfi \
        -i "testsrc2=size=${w}x${h}:rate=30" -vf "$filters" -frames:v "$frames" -f null -
    read -r wall user system <"$work/time"
    awk -v w="$w" -v h="$h" -v n="$frames" -v wall="$wall" -v cpu="$(awk -v u="$user" -v s="$system" \
        'BEGIN { print u + s }')" 'BEGIN {
            printf "ffmpeg chain %dx%d: %.1f fps, %.1f ms wall, %.1f ms processor time per frame\n",
                   w, h, n / wall, wall * 1000 / n, cpu * 1000 / n }'
    chainFps[$w]=$(awk -v n="$frames" -v wall="$wall" 'BEGIN { print n / wall }')
}

uptime
chain 1920 1080
chain 1280 720

benchmark="$build/benchmarks/engine/engine_benchmark"
if [[ ! -x "$benchmark" ]]; then
    echo "no $benchmark: build the target engine_benchmark" >&2
    exit 1
fi
"$benchmark" --benchmark_filter="^frameLoop/width:(1920|1280)/height:(1080|720)/look:2/lanes:1/threads:$threads/" \
    --benchmark_format=csv 2>/dev/null >"$work/engine.csv"
# The CSV's user counters are columns named in its header; names are quoted.
awk -F, -v f1080="${chainFps[1920]}" -v f720="${chainFps[1280]}" '
    { gsub(/"/, "") }
    NR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
    /frameLoop/ {
        fps = $column["fps"]; cpu = $column["cpu_ms_per_frame"]; wall = $column["ms_per_frame"]
        big = index($1, "width:1920") > 0
        chainRate = big ? f1080 : f720
        ratio = chainRate > 0 ? fps / chainRate : 0
        printf("engine heavy look %s: %.1f fps, %.1f ms wall, %.1f ms processor time per frame; %.2fx the chain\n",
               big ? "1920x1080" : "1280x720", fps, wall, cpu, ratio)
    }' "$work/engine.csv"
uptime

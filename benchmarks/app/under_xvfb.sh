#!/usr/bin/env bash
# The whole application's processor time under Xvfb, on a file camera, in a fresh home:
#
#     benchmarks/app/under_xvfb.sh [standard|typical|typical-cleaning] [saturated|desaturated]
#
# The look is stored in the fresh home's preferences before the first start, so the application starts
# in it: "standard" is the style a first start applies; "typical" is the engine benchmark's typical look
# (benchmarks/looks/looks.cpp: exposure 15, temperature 20, tint 5, contrast 25, saturation 15) with the
# Teal Hour table, on an empty style; keep the two alike. "typical-cleaning" adds
# skin cleaning at 10, which also runs the face tracker on every frame. The camera is a 1280x720, 30 fps
# clip made with FFmpeg's testsrc2 (moving, fully saturated colours), or the same at 35% saturation;
# CLIP=file takes a clip of your own instead.
#
# The application and Xvfb run on CORES (default 0,1) for 15 s of warm-up and then SECONDS_MEASURED
# (default 60) of measurement. It prints the cores the application and Xvfb kept busy, and leaves screenshots of the
# window at the start and the end of the measurement (its status line shows the frame rate, the
# processor time per frame and the frames dropped so far) in OUT (default a new temporary folder),
# and the cores each kind of thread kept busy (threads of one name added together) in OUT/threads.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
look="${1:-standard}"
colours="${2:-saturated}"
cores="${CORES:-0,1}"
seconds="${SECONDS_MEASURED:-60}"
app="${APP:-$root/build/release/app/tavrilo}"
out="${OUT:-$(mktemp -d)}"
mkdir -p "$out"
if [[ ! -x "$app" ]]; then
    echo "no $app: build the application first (scripts/run.sh builds it)" >&2
    exit 1
fi
case "$look" in standard | typical | typical-cleaning) ;; *)
    echo "unknown look \"$look\": standard, typical or typical-cleaning" >&2
    exit 2
    ;;
esac
case "$colours" in saturated | desaturated) ;; *)
    echo "unknown colours \"$colours\": saturated or desaturated" >&2
    exit 2
    ;;
esac

work="$(mktemp -d)"
cleanup() {
    if [[ -n "${appPid:-}" ]] && kill "$appPid" 2>/dev/null; then
        sleep 2
        kill -9 "$appPid" 2>/dev/null || true
    fi
    if [[ -n "${xPid:-}" ]]; then kill "$xPid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

clip="${CLIP:-}"
if [[ -z "$clip" ]]; then
    clip="$work/camera-$colours.mp4"
    saturation=1
    [[ "$colours" == desaturated ]] && saturation=0.35
    ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=20" \
        -vf "hue=s=$saturation,format=yuv420p" -c:v libx264 -preset veryfast -crf 18 "$clip"
fi
clip="$(realpath "$clip")"

# Nothing of the user's own preferences, styles or pictures is read or written.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$XDG_CONFIG_HOME/Tavrilo"
if [[ "$look" != standard ]]; then
    cleaning=0
    [[ "$look" == typical-cleaning ]] && cleaning=10
    python3 - "$XDG_CONFIG_HOME/Tavrilo/defaults.json" "$clip" "$cleaning" <<'EOF'
import json, sys
path, clip, cleaning = sys.argv[1], sys.argv[2], int(sys.argv[3])
style = {
    "format": "quillet.style", "version": 2, "name": "", "createdAt": "",
    "source": {"type": "manual", "referenceThumbnail": None},
    "params": {"contrast": 25, "saturation": 15,
               "skinTone": {"undertone": 0, "evenness": 0, "shield": 0, "clean": cleaning},
               "lut": {"file": "Teal Hour.cube", "amount": 100}},
}
json.dump({"currentStyle": json.dumps(style),
           "correction.file:" + clip: {"exposure": 15, "temperature": 20, "tint": 5}}, open(path, "w"))
EOF
fi

# A display nobody else uses.
display=90
while [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]]; do display=$((display + 1)); done
taskset -c "$cores" Xvfb ":$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xPid=$!
sleep 1
DISPLAY=":$display" TAVRILO_CAMERA_FILE="$clip" taskset -c "$cores" "$app" >"$out/application.log" 2>&1 &
appPid=$!
sleep 15
if ! kill -0 "$appPid" 2>/dev/null; then
    echo "the application ended during the warm-up; its log, $out/application.log, ends:" >&2
    tail -n 20 "$out/application.log" >&2
    exit 1
fi

busy() { awk '{ print $14 + $15 }' "/proc/$1/stat"; } # user and system ticks
# Each thread's id, name and user and system ticks; the name stands in brackets and may hold spaces.
threadTicks() {
    local stat
    for stat in /proc/"$1"/task/*/stat; do
        sed -E 's/^([0-9]+) \((.*)\) [A-Z] (.*)$/\1\t\2\t\3/' "$stat" 2>/dev/null || true
    done | awk -F'\t' '{ split($3, f, " "); print $1 "\t" $2 "\t" f[11] + f[12] }'
}
screenshot() {
    ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1600x1000 -i ":$display" \
        -frames:v 1 "$out/$1.png"
}
screenshot start
threadTicks "$appPid" >"$work/threads0"
app0=$(busy "$appPid")
x0=$(busy "$xPid")
t0=$(date +%s.%N)
sleep "$seconds"
app1=$(busy "$appPid")
threadTicks "$appPid" >"$work/threads1"
x1=$(busy "$xPid")
t1=$(date +%s.%N)
screenshot end
# A thread that started during the measurement counts from 0.
awk -F'\t' -v seconds="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v tick="$(getconf CLK_TCK)" '
    NR == FNR { before[$1] = $3; next }
    { busy[$2] += $3 - before[$1]; count[$2]++ }
    END { for (name in busy) printf "%.3f cores %2d× %s\n", busy[name] / tick / seconds, count[name], name }' \
    "$work/threads0" "$work/threads1" | sort -nr >"$out/threads.txt"
awk -v look="$look" -v colours="$colours" -v a="$((app1 - app0))" -v x="$((x1 - x0))" -v t0="$t0" \
    -v t1="$t1" -v tick="$(getconf CLK_TCK)" -v out="$out" 'BEGIN {
        printf "%s look, %s clip: application %.2f cores, Xvfb %.3f cores; screenshots in %s\n",
               look, colours, a / tick / (t1 - t0), x / tick / (t1 - t0), out }'

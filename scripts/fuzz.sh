#!/usr/bin/env bash
# Builds the libFuzzer targets of the file and stream readers with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each briefly. Seeds: tests/fuzz/corpus in the
# repository, plus short real streams made with ffmpeg when it is at hand. Exits non-zero when a
# build fails or a target finds a crash; the crashing input is left in build/fuzz/artifacts-<name>.
#   FUZZ_SECONDS  run time per target (default 15)
#   FUZZ_JOBS     targets built or run at once (default: the number of processors)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${FUZZ_SECONDS:-15}"
cxx="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
if [[ -z "$cxx" ]]; then
    echo "fuzz: clang++ not found, skipped"
    exit 0
fi

out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -ffp-contract=off -DJSON_NOEXCEPTION -DJSON_USE_IMPLICIT_CONVERSIONS=0
       -I. -Ishaders/common)
read -r -a media <<<"$(pkg-config --cflags --libs libavcodec libavutil libswscale)"
read -r -a media_flags <<<"$(pkg-config --cflags libavcodec libavutil libswscale)"
stream_sources=(app/network/{transport_stream_video,parameter_sets,video_format_description,video_monitor_format,stream_video_decoder}.cpp
                platform/video/{pixel_buffer,ffmpeg_log}.cpp platform/log/log.cpp)

# The targets are built, and then run, side by side: each is one compiler or one fuzzing process.
max_jobs="${FUZZ_JOBS:-$(nproc)}"
failed="$out/failed"
rm -f "$failed"
# in_background command...: runs the command as a background job once fewer than max_jobs run; a
# failure is noted in $failed.
in_background() {
    while (($(jobs -rp | wc -l) >= max_jobs)); do
        wait -n || true
    done
    { "$@" || echo "$*" >>"$failed"; } &
}
# all_done: waits for the background jobs; fails when one failed.
all_done() {
    wait
    [[ ! -e "$failed" ]]
}

build() { # name sources-and-flags...
    local name="$1"
    shift
    echo "== building $name =="
    if ! "$cxx" "${flags[@]}" "tests/fuzz/$name.cpp" "$@" -o "$out/$name" >"$out/$name.build.log" 2>&1; then
        echo "fuzz: building $name failed"
        cat "$out/$name.build.log"
        return 1
    fi
    # Warnings, if any.
    cat "$out/$name.build.log"
}

# seed <corpus> <file> <ffmpeg output arguments...>: a one-second test stream (files stay in build/).
seed() {
    local corpus="$1" file="$2"
    shift 2
    mkdir -p "$corpus"
    if command -v ffmpeg >/dev/null && [[ ! -e "$corpus/$file" ]]; then
        ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=64x48:rate=5 -t 1 "$@" \
            "$corpus/$file" || true
    fi
}

read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core Qt6Network) -fPIC -lcrypto"

# The two stream targets share the stream readers' objects: one job compiles them once, then builds
# both. The longest job, so it starts first.
stream_targets() {
    local objects=() source object
    mkdir -p "$out/stream-objects"
    for source in "${stream_sources[@]}"; do
        object="$out/stream-objects/$(basename "$source" .cpp).o"
        if ! "$cxx" "${flags[@]}" "${media_flags[@]}" -c "$source" -o "$object" >"$out/stream-objects.build.log" 2>&1; then
            echo "fuzz: compiling $source failed"
            cat "$out/stream-objects.build.log"
            return 1
        fi
        cat "$out/stream-objects.build.log"
        objects+=("$object")
    done
    build transport_stream_fuzz "${objects[@]}" "${media[@]}" &&
        build parameter_sets_fuzz "${objects[@]}" "${media[@]}"
}
in_background stream_targets
in_background build style_fuzz core/style/style_json.cpp core/style/settings.cpp core/style/setting_keys.cpp platform/text/message.cpp
in_background build cube_fuzz core/lut/cube.cpp core/lut/sample.cpp platform/text/message.cpp
read -r -a pictures <<<"$(pkg-config --libs libpng libjpeg zlib)"
in_background build reference_picture_fuzz platform/picture/{picture_reader,png_memory,jpeg_limits,orientation}.cpp platform/text/message.cpp "${pictures[@]}"
in_background build camera_answers_fuzz app/network/blackmagic_stream_control.cpp app/network/http_exchange.cpp platform/log/log.cpp "${qt[@]}"
in_background build update_feed_fuzz core/update/update_feed.cpp engine/update/ql_update_info.cpp

seed "$out/seeds-transport_stream_fuzz" h264.ts -c:v libx264 -f mpegts
seed "$out/seeds-transport_stream_fuzz" hevc.ts -c:v libx265 -x265-params log-level=error -f mpegts
seed "$out/seeds-parameter_sets_fuzz" h264.264 -c:v libx264 -pix_fmt yuv420p10le -f h264
seed "$out/seeds-parameter_sets_fuzz" hevc.265 -c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le -f hevc

# The repository's answers and stream inputs that once failed, and large ones past the readers' caps
# (libFuzzer grows them further, up to the 4 MiB max_len below); kept moderate so that the short run
# still makes many inputs.
large_seed() { # folder file python-expression-printing-the-content
    mkdir -p "$1"
    [[ -e "$1/$2" ]] || python3 -c "import sys; sys.stdout.write($3)" >"$1/$2"
}
for name in camera_answers update_feed parameter_sets; do
    mkdir -p "$out/seeds-${name}_fuzz"
    cp tests/fuzz/corpus/$name/* "$out/seeds-${name}_fuzz/"
done
large_seed "$out/seeds-camera_answers_fuzz" large-formats.json \
    "'{\"videoFormats\":[' + ','.join(['\"1920x1080p29.97\"'] * 2000) + ']}'"
large_seed "$out/seeds-camera_answers_fuzz" large-nested.json "'{\"status\":' + '[' * 100000 + ']' * 100000 + '}'"
large_seed "$out/seeds-update_feed_fuzz" large-padded.json \
    "' ' * 3000000 + '{\"version\":\"2.0\",\"url\":\"https://example.org/x\"}'"
# The reference picture's seeds: the two hostile pictures (a PNG of 7.8 GB of zTXt text, a JPEG of
# 10,000 progressive scans) and small ordinary pictures.
picture_seeds="$out/seeds-reference_picture_fuzz"
python3 scripts/hostile_pictures.py "$picture_seeds"
if command -v ffmpeg >/dev/null; then
    for file in small.png small.jpg; do
        [[ -e "$picture_seeds/$file" ]] ||
            ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=64x48 -frames:v 1 \
                "$picture_seeds/$file" || true
    done
fi

# The seeds are made while the targets build.
all_done || exit 1

run() { # name seed-folder [libFuzzer options...]
    local name="$1" seeds="$2"
    shift 2
    local work="$out/corpus-$name"
    mkdir -p "$work" "$out/artifacts-$name"
    echo "== running $name for ${seconds}s =="
    # New inputs go to the work folder; the seeds stay as they are.
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$out/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 "$@" \
        -artifact_prefix="$out/artifacts-$name/" -print_final_stats=1 \
        "$work" "$seeds" > "$out/$name.log" 2>&1; then
        echo "fuzz: $name failed; see $out/$name.log and $out/artifacts-$name/"
        tail -n 40 "$out/$name.log"
        return 1
    else
        echo "$name: $(grep -E "stat::number_of_executed_units" "$out/$name.log" | tail -n 1 || true)"
    fi
}

in_background run style_fuzz tests/fuzz/corpus/style -dict=tests/fuzz/style.dict
in_background run cube_fuzz tests/fuzz/corpus/cube -dict=tests/fuzz/cube.dict
in_background run transport_stream_fuzz "$out/seeds-transport_stream_fuzz"
in_background run parameter_sets_fuzz "$out/seeds-parameter_sets_fuzz"
# Answers from the network come in megabytes when hostile: inputs that large, and less memory.
large=(-max_len=4194304 -rss_limit_mb=1024)
in_background run camera_answers_fuzz "$out/seeds-camera_answers_fuzz" "${large[@]}"
in_background run update_feed_fuzz "$out/seeds-update_feed_fuzz" "${large[@]}"
# Inputs large enough to hold the hostile pictures whole; the decoders' own bounds keep every run
# far below these limits.
in_background run reference_picture_fuzz "$picture_seeds" -max_len=8388608 -rss_limit_mb=1024 -timeout=10
all_done || exit 1

#!/bin/sh
# Sets OBS Studio up to show Tavrilo's camera: writes the scene collection "Tavrilo" with one scene
# whose only source is the camera "Tavrilo", through OBS's PipeWire camera source (OBS 30 and later)
# or, when the v4l2loopback device "Tavrilo" is loaded, through its V4L2 source. An earlier
# "Tavrilo" collection is kept beside the new one as Tavrilo.json.bak. In OBS choose
# "Коллекция сцен → Tavrilo" afterwards (restart OBS first if it is running).
set -eu

say() {
    printf '%s\n' "$1"
    # Run from Tavrilo, the application shows the outcome itself.
    if [ -z "${TAVRILO_SHOWS_OUTCOME:-}" ] && command -v notify-send >/dev/null 2>&1; then
        notify-send "Tavrilo → OBS" "$1" || true
    fi
}

# OBS's settings: the Flatpak's when only that one exists, else the system package's.
native="${XDG_CONFIG_HOME:-$HOME/.config}/obs-studio"
flatpak="$HOME/.var/app/com.obsproject.Studio/config/obs-studio"
config="$native"
if [ ! -d "$native" ] && [ -d "$flatpak" ]; then config="$flatpak"; fi

# The loopback device whose card is named Tavrilo, if any.
device=""
for node in /sys/class/video4linux/video*; do
    [ -r "$node/name" ] || continue
    if [ "$(cat "$node/name")" = "Tavrilo" ]; then
        device="/dev/$(basename "$node")"
        break
    fi
done

# OBS 30 brought the PipeWire camera source.
version=""
if command -v obs >/dev/null 2>&1; then
    version=$(obs --version 2>/dev/null | sed -n 's/.* \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
elif command -v flatpak >/dev/null 2>&1 && flatpak info com.obsproject.Studio >/dev/null 2>&1; then
    version=$(flatpak info com.obsproject.Studio 2>/dev/null | sed -n 's/^ *Version: *\([0-9][0-9]*\)\..*/\1/p')
fi

if [ -n "$version" ] && [ "$version" -ge 30 ]; then
    source_id="pipewire-camera-source"
    settings="{}"
    how="камера PipeWire (в свойствах источника выберите «Tavrilo»)"
elif [ -n "$device" ]; then
    source_id="v4l2_input"
    settings="{\"device_id\": \"$device\"}"
    how="устройство V4L2 $device"
else
    say "OBS не настроен: нужен OBS 30 или новее (камера PipeWire) или устройство v4l2loopback «Tavrilo»: sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1"
    exit 1
fi

scenes="$config/basic/scenes"
mkdir -p "$scenes"
target="$scenes/Tavrilo.json"
temporary="$scenes/.Tavrilo.json.$$"
trap 'rm -f "$temporary"' EXIT
cat >"$temporary" <<JSON
{
    "name": "Tavrilo",
    "current_scene": "Tavrilo",
    "current_program_scene": "Tavrilo",
    "scene_order": [{"name": "Tavrilo"}],
    "sources": [
        {
            "id": "scene",
            "versioned_id": "scene",
            "name": "Tavrilo",
            "settings": {
                "id_counter": 1,
                "custom_size": false,
                "items": [{
                    "name": "Камера Tavrilo",
                    "id": 1,
                    "visible": true,
                    "locked": false,
                    "pos": {"x": 0.0, "y": 0.0},
                    "scale": {"x": 1.0, "y": 1.0},
                    "rot": 0.0,
                    "align": 5,
                    "bounds_type": 2,
                    "bounds_align": 0,
                    "bounds": {"x": 1920.0, "y": 1080.0}
                }]
            }
        },
        {
            "id": "$source_id",
            "versioned_id": "$source_id",
            "name": "Камера Tavrilo",
            "settings": $settings
        }
    ],
    "groups": [],
    "transitions": [],
    "quick_transitions": [],
    "current_transition": "Fade",
    "transition_duration": 300,
    "preview_locked": false,
    "scaling_enabled": false,
    "modules": {}
}
JSON
if [ -f "$target" ]; then cp -p "$target" "$target.bak"; fi
mv -f "$temporary" "$target"
trap - EXIT

say "OBS настроен: коллекция сцен «Tavrilo» с источником «Камера Tavrilo» — $how. В OBS выберите «Коллекция сцен → Tavrilo»; если OBS открыт, перезапустите его."

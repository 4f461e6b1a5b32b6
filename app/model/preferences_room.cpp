#include "app/model/preferences_room.h"

#include "app/model/network_monitor.h"

namespace tavrilo {

platform::UserDefaults::Room preferencesRoom() {
    platform::UserDefaults::Room room;
    room.keys = {// The model's settings.
                 "guideStep", "guideClosed", "makeupEnabled", "lipsStrength", "lipsFeather", "lipsColor",
                 "blushStrength", "blushColor", "browStrength", "linerStrength", "lashStrength", "wingLength",
                 "wingLift", "wingWidth", "contourStrength", "syphonEnabled", "denoiseStrength", "cinemaBars",
                 "depthOfFieldEnabled", "aperture", "cinema24Enabled", "shutterAngle", "depthWarningAccepted",
                 "textureSource", "textureFile", "textureBlend", "textureAmount", "textureScale",
                 "textureLoop", "myTextureFiles", "favoriteTextures", "onlyFavoriteTextures", "currentStyle",
                 "appliedStyle", "styleBefore", "standardStyleInstalled", "favoriteStyles",
                 "onlyFavoriteStyles", "camera.inputLogProfile", "blackmagic.inputLUT",
                 "blackmagic.inputLUTGamma", "notifiedUpdateVersion", SRTMonitor::kPreferredCameraKey,
                 // Per source or per input profile, one key each.
                 "correction.", "cameraFormat.", "autoUndo.", "composition.", "camera.inputLog.",
                 // The windows' own state and the language.
                 "sidebarTab", "settingsTab", "appLanguage", "AppleLanguages", "makeupSectionLips",
                 "makeupSectionEyes", "makeupSectionBrows", "makeupSectionFace", "makeupSectionLooks",
                 "mainWindowGeometry", "mainWindowMaximized"};
    // The settings take a few kilobytes, the look and the look before a style some tens with their
    // members written escaped, the file paths (the texture, the input LUT of each profile, my textures)
    // up to 4 KiB each, and the per-source records, favourites and my textures some hundred kilobytes
    // for hundreds of sources and thousands of items. A look's embedded LUT, up to about 10 MiB,
    // takes what the file has left.
    room.bytes = 4 * 1024 * 1024;
    // The favourites and my textures, one value an item, and the undo records of the automatic
    // correction, one a setting and source, are most of them.
    room.values = 20000;
    return room;
}

} // namespace tavrilo

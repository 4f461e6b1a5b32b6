// The look's parameters, the per-camera scene correction and a style file in memory.
// Default member values are the values of a new style (or of a newly created section).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlet::style {

inline constexpr std::string_view kStyleFormat = "quillet.style";

enum class HslChannel : int32_t { Red, Orange, Yellow, Green, Cyan, Blue, Purple, Magenta };
inline constexpr int kHslChannelCount = 8;
inline constexpr std::array<std::string_view, kHslChannelCount> kChannelNames = {
    "red", "orange", "yellow", "green", "cyan", "blue", "purple", "magenta"};

// The channel's key word ("red" ... "magenta"); HSL keys are "hsl." + name + ".h" / ".s" / ".l".
std::string_view hslChannelName(HslChannel channel);

// Texture sources and blend modes by index; the names are what a style file stores.
inline constexpr std::array<std::string_view, 10> kTextureSources = {"none",
                                                                     "grain",
                                                                     "dust",
                                                                     "scratches",
                                                                     "leak",
                                                                     "file",
                                                                     "grain2k",
                                                                     "kestan-dust-light",
                                                                     "kestan-scratches",
                                                                     "kestan-hair-dust"};
inline constexpr std::array<std::string_view, 5> kTextureBlends = {"screen", "overlay", "soft-light",
                                                                   "multiply", "add"};

struct Toning {
    int32_t shadowsHue = 0;       // degrees 0..359, wraps
    int32_t shadowsAmount = 0;    // 0..100
    int32_t highlightsHue = 0;    // degrees 0..359, wraps
    int32_t highlightsAmount = 0; // 0..100
    int32_t balance = 0;          // -100..100
};

struct HslAdjustment {
    int32_t hue = 0;        // -100..100
    int32_t saturation = 0; // -100..100
    int32_t lightness = 0;  // -100..100
};

struct Vignette {
    int32_t amount = 0; // -100..100
    int32_t size = 50;  // 0..100
    int32_t round = 100;
    int32_t oval = 0;
};

struct Bloom {
    int32_t amount = 0;
    int32_t size = 50;
};

struct Halation {
    int32_t amount = 0;
    int32_t size = 0;
    int32_t mode = 0; // 0 classic, 1 diffuse
};

struct Grain {
    int32_t amount = 0;
    int32_t size = 50;
    bool forStream = false;
};

struct ZoneAdjustment {
    int32_t exposure = 0;
    int32_t temperature = 0;
    int32_t tint = 0;
    int32_t saturation = 0;
};

struct Zones {
    ZoneAdjustment skin;
    ZoneAdjustment rest;
};

struct SkinTone {
    int32_t undertone = 0; // -100..100
    int32_t evenness = 0;  // 0..100
    int32_t shield = 0;
    int32_t clean = 0;
};

// An sRGB colour, each component 0..1; a file stores it as [r, g, b].
struct StyleColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    friend bool operator==(const StyleColor&, const StyleColor&) = default;
};

struct StyleMakeup {
    bool enabled = false;
    int32_t lips = 40;
    int32_t lipsFeather = 50;
    StyleColor lipsColor{0.75f, 0.2f, 0.3f};
    int32_t blush = 0;
    StyleColor blushColor{0.9f, 0.45f, 0.45f};
    int32_t brows = 0;
    int32_t liner = 0;
    int32_t lashes = 0;
    int32_t wingLength = 0;
    int32_t wingLift = 50;
    int32_t wingWidth = 50;
    int32_t contour = 0;
};

struct StyleCinema {
    bool bokeh = false;
    int32_t aperture = 60;
    int32_t denoise = 0;
};

struct StyleTexture {
    int32_t source = 0; // index into kTextureSources
    std::string file;   // a picture or video in the styles folder's "Textures"
    int32_t blend = 0;  // index into kTextureBlends
    int32_t amount = 50;
    int32_t scale = 50;
    bool loop = true;
    std::string data; // the texture file in base64, embedded for export
};

struct StyleLut {
    std::string file; // a .cube name in "LUTs" or a built-in LUT look; never empty in a document
    int32_t amount = 100;
    std::string data; // the .cube text, embedded for export
};

struct Style {
    int32_t contrast = 0;
    int32_t highlights = 0;
    int32_t shadows = 0;
    int32_t blacks = 0;
    int32_t saturation = 0;
    int32_t density = 0;
    Toning toning;
    std::array<HslAdjustment, kHslChannelCount> hsl{}; // indexed by HslChannel
    Vignette vignette;
    Bloom bloom;
    Halation halation;
    Grain grain;
    Zones zones;
    bool skinProtection = true;
    int32_t skinProtectionTransition = 50;
    int32_t highlightRecovery = 0;
    int32_t sharpness = 0;
    int32_t textureDetail = 0;
    SkinTone skinTone;
    std::optional<StyleMakeup> makeup;
    std::optional<StyleCinema> cinema;
    std::optional<StyleTexture> texture;
    std::optional<StyleLut> lut;
};

// Exposure, temperature and tint of the current camera (each -100..100); never stored in a style.
struct SceneCorrection {
    int32_t exposure = 0;
    int32_t temperature = 0;
    int32_t tint = 0;
};

enum class StyleSource : int32_t { Manual = 0, Auto = 1, Reference = 2 };

struct StyleDocument {
    std::string name;
    std::string createdAt;                         // as the application wrote it; not interpreted
    int32_t source = 0;                            // a StyleSource value
    std::optional<std::string> referenceThumbnail; // base64 JPEG of a transferred style's reference
    Style params;
    std::string originalJson; // the text it was read from; the writer keeps its unknown members
};

} // namespace qlet::style

#pragma once

#include "engine/style/ql_error.h"
#include "platform/text/message.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// An sRGB colour with alpha, components 0..1.
struct QLColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
    friend bool operator==(const QLColor&, const QLColor&) = default;
};

// A style's makeup, cinema, texture and LUT sections as plain values, from which the application sets
// the engine's makeup, cinema and texture properties when it applies a style. The members of a section
// the style lacks keep their zero values; the has-flags say which sections were present. Integers are
// the reader's values (ranges applied); texts are empty when the member was empty.
struct QLStyleLook {
    bool hasMakeup = false;
    bool makeupEnabled = false;
    int lipsStrength = 0;
    int lipsFeather = 0;
    std::optional<QLColor> lipsColor;
    int blushStrength = 0;
    std::optional<QLColor> blushColor;
    int browStrength = 0;
    int linerStrength = 0;
    int lashStrength = 0;
    int wingLength = 0;
    int wingLift = 0;
    int wingWidth = 0;
    int contourStrength = 0;

    bool hasCinema = false;
    bool bokeh = false;
    int aperture = 0;
    int denoiseStrength = 0;

    bool hasTexture = false;
    int textureSource = 0; // index into the texture sources
    int textureBlend = 0;  // index into the blend modes
    int textureAmount = 0;
    int textureScale = 0;
    bool textureLoop = false;
    std::string textureFile;
    std::string textureData;

    bool hasLUT = false;
    std::string lutFile;
    int lutAmount = 0;
    std::string lutData;
};

// Reading and editing style files as JSON texts, for the application layer. Every edit reads the text
// with the style reader and writes it back with the style writer, so the result is normalised and
// members the reader does not know survive. A method that cannot read its style text returns nothing.
// All methods are static, share nothing and may be called from any thread.
class QLStyleFile {
public:
    QLStyleFile() = delete;

    // The style's sections; nothing on failure, with `error` (when given) set to the reader's message.
    static std::optional<QLStyleLook> lookOfStyleJSON(std::string_view json,
                                                      tavrilo::text::Message* error = nullptr);

    // The style's name (empty for an unnamed style); nothing on failure, with `error` (when given) set
    // to the reader's message.
    static std::optional<std::string> nameOfStyleJSON(std::string_view json, tavrilo::text::Message* error);

    static std::optional<std::string> styleJSONRenamedTo(std::string_view json, std::string_view name);

    // Points the LUT section at `file` with `data` (the amount stays); an empty file name removes the
    // section. Nothing when the text does not read or the style has no LUT section.
    static std::optional<std::string> styleJSONLutFile(std::string_view json, std::string_view file,
                                                       std::string_view data);

    // Replaces the texture section's file and data (empty data drops "data"). Nothing when the text does
    // not read or the style has no texture section.
    static std::optional<std::string> styleJSONTextureFile(std::string_view json, std::string_view file,
                                                           std::string_view data);
    // A section's new file name and embedded data.
    struct Part {
        std::string file;
        std::string data;
    };
    // Both edits above in one reading and one writing of the text: each part that is given is set as
    // they set it, and the name becomes what `renamed` makes of it when that is given. Nothing when the
    // text does not read or lacks the section of a given part.
    static std::optional<std::string>
    styleJSONWithParts(std::string_view json, const std::optional<Part>& texture,
                       const std::optional<Part>& lut,
                       const std::function<std::string(const std::string&)>& renamed = {});

    // Nothing when the text reads as a 3D LUT, else the reader's message.
    static std::optional<tavrilo::text::Message> cubeProblem(std::string_view cube);

    // The built-in look's title for either of its file names, nothing for any other name.
    static std::optional<std::string> protectedLUTTitleForFile(const std::optional<std::string>& file);

    // The built-in Log looks (3 and 4) are present, so they can be offered as input LUTs.
    static bool hasProtectedLogLUTs();
    // The built-in looks are present, so the two standard styles built on them can be listed.
    static bool hasProtectedLUTs();

    // 88 for built-in look 1, 100 for any other name or none.
    static int maximumLUTAmountForFile(const std::optional<std::string>& file);

    // The look baked into a 33-point table titled `title`, as .cube text; `lut` is the .cube text of the
    // style's LUT (a missing or unreadable text bakes the look without it). Nothing when the style does
    // not read.
    static std::optional<std::string>
    cubeOfStyleJSON(std::string_view json, const std::optional<std::string>& lut, std::string_view title);
};

/*
 * Static helpers that read, summarise and edit style JSON texts, and answer questions about the
 * built-in looks. Reads go through parseStyle and give nothing when it yields no document. Edits
 * go through editStyle with a callback that changes the parsed document and returns false to
 * refuse the edit. The built-in-look questions are answered by protectedLUT, protectedLUTTitle and
 * protectedLUTData. cubeOfStyleJSON bakes a parsed style, with an optional parsed LUT table, into
 * .cube text.
 */
#include "engine/style/ql_style_file.h"

#include "core/lut/bake.h"
#include "core/lut/cube.h"
#include "core/style/style_json.h"
#include "engine/style/protected_luts.h"

namespace {

using qlet::style::parseStyle;
using qlet::style::StyleDocument;

// The reader's error message is dropped here; callers only learn whether the text read.
std::optional<StyleDocument> readDocument(std::string_view json) {
    qlet::style::StyleLoadResult loaded = parseStyle(json);
    return std::move(loaded.document);
}

// Style colours carry no alpha, so every colour made here is opaque.
QLColor colorOf(const qlet::style::StyleColor& color) { return QLColor{color.r, color.g, color.b, 1.0}; }

// Points per axis of the baked table, so it holds 33 × 33 × 33 = 35937 entries.
constexpr int kBakedLutSize = 33;

} // namespace

std::optional<QLStyleLook> QLStyleFile::lookOfStyleJSON(std::string_view json,
                                                        tavrilo::text::Message* error) {
    qlet::style::StyleLoadResult loaded = parseStyle(json);
    if (!loaded.document) {
        if (error) *error = std::move(loaded.error);
        return std::nullopt;
    }
    // The embedded data, megabytes at most, is moved out of the document read here, not copied.
    qlet::style::Style& style = loaded.document->params;
    QLStyleLook look;
    // Each section is optional in the style; an absent one leaves its has-flag false and its
    // members at their zero defaults.
    if (const auto& makeup = style.makeup) {
        look.hasMakeup = true;
        look.makeupEnabled = makeup->enabled;
        look.lipsStrength = makeup->lips;
        look.lipsFeather = makeup->lipsFeather;
        // Assigned from a QLColor, so lipsColor and blushColor always hold a value when the makeup
        // section is present.
        look.lipsColor = colorOf(makeup->lipsColor);
        look.blushStrength = makeup->blush;
        look.blushColor = colorOf(makeup->blushColor);
        look.browStrength = makeup->brows;
        look.linerStrength = makeup->liner;
        look.lashStrength = makeup->lashes;
        look.wingLength = makeup->wingLength;
        look.wingLift = makeup->wingLift;
        look.wingWidth = makeup->wingWidth;
        look.contourStrength = makeup->contour;
    }
    if (const auto& cinema = style.cinema) {
        look.hasCinema = true;
        look.bokeh = cinema->bokeh;
        look.aperture = cinema->aperture;
        look.denoiseStrength = cinema->denoise;
    }
    // Texture and LUT are bound through mutable references so their data can be moved out below;
    // the loaded document is discarded on return, so the moved-from strings are never read.
    if (auto& texture = style.texture) {
        look.hasTexture = true;
        look.textureSource = texture->source;
        look.textureBlend = texture->blend;
        look.textureAmount = texture->amount;
        look.textureScale = texture->scale;
        look.textureLoop = texture->loop;
        look.textureFile = texture->file;
        look.textureData = std::move(texture->data);
    }
    if (auto& lut = style.lut) {
        look.hasLUT = true;
        look.lutFile = lut->file;
        look.lutAmount = lut->amount;
        look.lutData = std::move(lut->data);
    }
    return look;
}

std::optional<std::string> QLStyleFile::nameOfStyleJSON(std::string_view json,
                                                        tavrilo::text::Message* error) {
    qlet::style::StyleLoadResult loaded = parseStyle(json);
    if (!loaded.document) {
        if (error) *error = std::move(loaded.error);
        return std::nullopt;
    }
    return std::move(loaded.document->name);
}

std::optional<std::string> QLStyleFile::styleJSONRenamedTo(std::string_view json, std::string_view name) {
    return qlet::style::editStyle(json, [&](StyleDocument& document) {
        document.name = std::string(name);
        return true;
    });
}

std::optional<std::string> QLStyleFile::styleJSONLutFile(std::string_view json, std::string_view file,
                                                         std::string_view data) {
    return styleJSONWithParts(json, std::nullopt, Part{std::string(file), std::string(data)});
}

std::optional<std::string> QLStyleFile::styleJSONTextureFile(std::string_view json, std::string_view file,
                                                             std::string_view data) {
    return styleJSONWithParts(json, Part{std::string(file), std::string(data)}, std::nullopt);
}

std::optional<std::string>
QLStyleFile::styleJSONWithParts(std::string_view json, const std::optional<Part>& texture,
                                const std::optional<Part>& lut,
                                const std::function<std::string(const std::string&)>& renamed) {
    return qlet::style::editStyle(json, [&](StyleDocument& document) {
        if (renamed) document.name = renamed(document.name);
        qlet::style::Style& style = document.params;
        // A given part whose section is absent refuses the whole edit, and this is checked before
        // either part is written.
        if ((texture && !style.texture) || (lut && !style.lut)) return false;
        if (texture) {
            style.texture->file = texture->file;
            style.texture->data = texture->data;
        }
        // Only the LUT part has this case: an empty file name removes the section instead of
        // pointing it at nothing.
        if (lut && lut->file.empty()) {
            style.lut.reset();
        } else if (lut) {
            style.lut->file = lut->file;
            style.lut->data = lut->data;
        }
        return true;
    });
}

// Parsed only to validate; the table itself is discarded.
std::optional<tavrilo::text::Message> QLStyleFile::cubeProblem(std::string_view cube) {
    qlet::lut::CubeLoadResult loaded = qlet::lut::parseCube(cube);
    if (loaded.lut) return std::nullopt;
    return std::move(loaded.error);
}

std::optional<std::string> QLStyleFile::protectedLUTTitleForFile(const std::optional<std::string>& file) {
    if (!file) return std::nullopt;
    // protectedLUT gives 0 for any name that is not one of the built-in files.
    const int look = qlet::engine::protectedLUT(*file);
    if (look == 0) return std::nullopt;
    return std::string(qlet::engine::protectedLUTTitle(look));
}

bool QLStyleFile::hasProtectedLogLUTs() {
    // True only when both look 3 and look 4 have data.
    return qlet::engine::protectedLUTData(3).has_value() && qlet::engine::protectedLUTData(4).has_value();
}

bool QLStyleFile::hasProtectedLUTs() {
    // Stops at the first look without data, so every look from 1 to kProtectedLUTCount (4) must be
    // present.
    for (int look = 1; look <= qlet::engine::kProtectedLUTCount; ++look)
        if (!qlet::engine::protectedLUTData(look)) return false;
    return true;
}

int QLStyleFile::maximumLUTAmountForFile(const std::optional<std::string>& file) {
    // A file naming look 1 is capped at 88; a file naming look 2, an unknown file or no file gets
    // 100.
    return file && qlet::engine::protectedLUT(*file) == 1 ? 88 : 100;
}

std::optional<std::string> QLStyleFile::cubeOfStyleJSON(std::string_view json,
                                                        const std::optional<std::string>& lut,
                                                        std::string_view title) {
    const std::optional<StyleDocument> document = readDocument(json);
    if (!document) return std::nullopt;
    std::optional<qlet::lut::CubeLut> table;
    // The given LUT text is used only when the style has a LUT section; an unreadable text leaves
    // table empty, so the look is baked without it.
    if (document->params.lut && lut) table = qlet::lut::parseCube(*lut).lut;
    qlet::lut::CubeLut baked =
        qlet::lut::bakeStyle(document->params, table ? &*table : nullptr, kBakedLutSize);
    // Set after baking, so it replaces any title bakeStyle gave.
    baked.title = std::string(title);
    return qlet::lut::writeCube(baked);
}

// The fixed vocabulary through which the interface edits the look: the seventeen editing tools,
// the three edit zones, the sliders and toggles of each tool, the eight HSL channels, the key lists
// the model reads back from the engine, and the neutral value of every key.
//
// Pure data and pure functions: nothing here keeps state, reads files or calls the engine. Titles
// are Russian source texts; `translatedTitle` looks them up in the loaded translation.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrilo {

// An opaque colour in the sRGB colour space, components 0..1.
struct SrgbColor {
    double r = 0;
    double g = 0;
    double b = 0;
    friend bool operator==(const SrgbColor&, const SrgbColor&) = default;
};

// The source text of a title and the translation context it is looked up in.
struct CatalogueTitle {
    const char* context = "";
    const char* source = "";
    QString translated() const;
};

enum class EditZone { frame, skin, rest };

enum class Tool {
    exposure,
    contrast,
    highlights,
    recovery,
    shadows,
    blacks,
    temperature,
    saturation,
    density,
    toning,
    hsl,
    vignette,
    sharpness,
    textureDetail,
    bloom,
    halation,
    grain,
};

struct ToolSlider {
    QString key; // identity
    CatalogueTitle title;
    double lower = 0;
    double upper = 0;
    std::vector<SrgbColor> colors; // left end to right end, spread evenly
};

struct ToolToggle {
    QString key;
    CatalogueTitle title;
};

struct HSLChannel {
    QString key; // identity
    CatalogueTitle title;
    SrgbColor color;

    // The channel's own list, built once.
    static const std::vector<HSLChannel>& all();
    // "hsl.<key>.h", ".s", ".l".
    QStringList keys() const;
    // Hue, saturation and lightness sliders, all −100 … 100; an unknown channel gets grey ends
    // on its hue slider.
    std::vector<ToolSlider> sliders() const;
    // The channel of `all()` with this key.
    static std::optional<HSLChannel> find(const QString& key);
};

namespace tools {

// Every tool in catalogue order (the order of the tool row and of the style keys).
const std::vector<Tool>& all();
// The raw value, which is also the identity: "exposure", …, "grain".
QString id(Tool tool);
// The tool whose raw value is exactly `raw`; none for any other text.
std::optional<Tool> fromId(const QString& raw);
CatalogueTitle title(Tool tool);
// The name of the tool's symbol image; empty for the HSL tool, whose button shows "HSL".
QString symbol(Tool tool);
std::vector<ToolSlider> sliders(Tool tool);
std::vector<ToolSlider> sliders(Tool tool, EditZone zone);
std::vector<ToolToggle> toggles(Tool tool);
QStringList keys(Tool tool);
QStringList keys(Tool tool, EditZone zone);
bool isAvailable(Tool tool, EditZone zone);

} // namespace tools

namespace zones {

const std::vector<EditZone>& all();
QString id(EditZone zone);
std::optional<EditZone> fromId(const QString& raw);
CatalogueTitle title(EditZone zone);
// The prefix of the zone's slider keys: empty, "zones.skin." or "zones.rest.".
QString keyPrefix(EditZone zone);
QStringList keys(EditZone zone);

} // namespace zones

namespace ToningKeys {
QStringList all();
}

namespace StyleKeys {
// The 64 keys a style carries, built once.
const QStringList& all();
// The scene-correction keys, kept per camera apart from the style.
QStringList correction();
} // namespace StyleKeys

namespace SettingDefaults {
// The neutral value of any key: what a control shows while the model has no value and what Reset
// restores; 0 for keys outside the vocabulary.
double value(const QString& key);
} // namespace SettingDefaults

} // namespace tavrilo

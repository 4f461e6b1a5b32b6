/*
 * Builds the fixed catalogue the correction panel reads: the HSL channels with their colours and
 * sliders, each tool's id, title, symbol, sliders, toggles and keys, the edit zones with their key
 * prefixes, and the key lists and neutral values the model uses. Titles keep their source text and
 * a translation context and are translated only when read, so a language change takes effect
 * without rebuilding anything. A zone's sliders are the frame sliders under a prefix, cut down to
 * the tools isAvailable allows. The style key list is assembled once from the tools and zones,
 * then cached for every later call.
 */
#include "app/model/tool_catalogue.h"

#include <QCoreApplication>

namespace tavrilo {

namespace {

// The translation tools find each title by its literal QT_TRANSLATE_NOOP.
#define TAVRILO_TITLE(text)                                                                                  \
    CatalogueTitle { "ToolCatalogue", text }
// Shown as they are in every language.
#define TAVRILO_AS_IS(text)                                                                                  \
    CatalogueTitle { "", text }

// Equal channels give a neutral grey; w runs from 0 (black) to 1 (white), matching the constants
// below.
SrgbColor grey(double w) { return {w, w, w}; }
constexpr SrgbColor black{0, 0, 0};
constexpr SrgbColor white{1, 1, 1};

// Every slider built here tops out at 100; only the lower end varies, -100 for two-sided settings
// and 0 for those that only grow from nothing. The colours are passed through unchanged.
ToolSlider slider(const char* key, CatalogueTitle title, double lower, std::vector<SrgbColor> colors) {
    return ToolSlider{QString::fromLatin1(key), title, lower, 100, std::move(colors)};
}

// Plain concatenation; with the frame zone's empty prefix the key comes back unchanged.
QString withPrefix(const QString& prefix, const QString& key) { return prefix + key; }

} // namespace

// An empty context marks a TAVRILO_AS_IS title: its source text is returned as UTF-8 with no
// translation lookup, so names such as Hue read the same in every language.
QString CatalogueTitle::translated() const {
    if (context[0] == '\0') return QString::fromUtf8(source);
    return QCoreApplication::translate(context, source);
}

// ---- HSL channels ----

const std::vector<HSLChannel>& HSLChannel::all() {
    // A function-local static is built once, safely also when first reached from two threads.
    static const std::vector<HSLChannel> channels{
        {"red", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Красный")), {1, 0, 0}},
        {"orange", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Оранжевый")), {1, 0.5, 0}},
        {"yellow", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Жёлтый")), {1, 1, 0}},
        {"green", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Зелёный")), {0, 1, 0}},
        {"cyan", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Бирюзовый")), {0, 1, 1}},
        {"blue", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Синий")), {0, 0, 1}},
        {"purple", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Фиолетовый")), {0.5, 0, 1}},
        {"magenta", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Пурпурный")), {1, 0, 1}},
    };
    // The order matters: sliders() treats this list as a ring, so red's neighbours are magenta and
    // orange, and the first entry is the channel selected by default.
    return channels;
}

// For key red this gives hsl.red.h, hsl.red.s and hsl.red.l, the three keys isChannelModified
// checks and keys(Tool::hsl) collects.
QStringList HSLChannel::keys() const {
    const QString base = QStringLiteral("hsl.") + key;
    return {base + QStringLiteral(".h"), base + QStringLiteral(".s"), base + QStringLiteral(".l")};
}

// The hue slider's colours are this channel's colour between its two neighbours in all(), found by
// wrapping round the list; a channel whose key is not in all() keeps mid grey on both sides.
std::vector<ToolSlider> HSLChannel::sliders() const {
    const auto& list = all();
    SrgbColor previous = grey(0.5);
    SrgbColor next = grey(0.5);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].key == key) {
            // Adding the size before subtracting keeps the unsigned index from wrapping below
            // zero: for red at 0, (0 + 8 - 1) % 8 = 7 picks magenta, and (0 + 1) % 8 = 1 picks
            // orange.
            previous = list[(i + list.size() - 1) % list.size()].color;
            next = list[(i + 1) % list.size()].color;
        }
    }
    // Indexes 0, 1 and 2 are the .h, .s and .l keys, in the order keys() returns them.
    const QStringList k = keys();
    return {
        ToolSlider{k[0], TAVRILO_AS_IS("Hue"), -100, 100, {previous, color, next}},
        ToolSlider{k[1], TAVRILO_AS_IS("Saturation"), -100, 100, {grey(0.5), color}},
        ToolSlider{k[2], TAVRILO_AS_IS("Lightness"), -100, 100, {black, color, white}},
    };
}

// Returns a copy of the matching entry; any key that is not one of the eight channels gives
// nullopt.
std::optional<HSLChannel> HSLChannel::find(const QString& key) {
    for (const auto& channel : all())
        if (channel.key == key) return channel;
    return std::nullopt;
}

// ---- tools ----

namespace tools {

// fromId and StyleKeys::all walk the tools in this order.
const std::vector<Tool>& all() {
    static const std::vector<Tool> list{
        Tool::exposure, Tool::contrast,    Tool::highlights, Tool::recovery,      Tool::shadows,
        Tool::blacks,   Tool::temperature, Tool::saturation, Tool::density,       Tool::toning,
        Tool::hsl,      Tool::vignette,    Tool::sharpness,  Tool::textureDetail, Tool::bloom,
        Tool::halation, Tool::grain,
    };
    return list;
}

// fromId reverses this mapping by searching all(), so each id must stay distinct.
QString id(Tool tool) {
    switch (tool) {
    case Tool::exposure:
        return QStringLiteral("exposure");
    case Tool::contrast:
        return QStringLiteral("contrast");
    case Tool::highlights:
        return QStringLiteral("highlights");
    case Tool::recovery:
        return QStringLiteral("recovery");
    case Tool::shadows:
        return QStringLiteral("shadows");
    case Tool::blacks:
        return QStringLiteral("blacks");
    case Tool::temperature:
        return QStringLiteral("temperature");
    case Tool::saturation:
        return QStringLiteral("saturation");
    case Tool::density:
        return QStringLiteral("density");
    case Tool::toning:
        return QStringLiteral("toning");
    case Tool::hsl:
        return QStringLiteral("hsl");
    case Tool::vignette:
        return QStringLiteral("vignette");
    case Tool::sharpness:
        return QStringLiteral("sharpness");
    case Tool::textureDetail:
        return QStringLiteral("textureDetail");
    case Tool::bloom:
        return QStringLiteral("bloom");
    case Tool::halation:
        return QStringLiteral("halation");
    case Tool::grain:
        return QStringLiteral("grain");
    }
    // Reached only for a value outside the enumerators, giving an empty id that fromId never
    // matches.
    return {};
}

// Linear search over all(): unknown or empty text gives nullopt.
std::optional<Tool> fromId(const QString& raw) {
    for (Tool tool : all())
        if (id(tool) == raw) return tool;
    return std::nullopt;
}

// The tool title and its first slider's title are separate strings, so they can differ, as they do
// for temperature. HSL's title is left untranslated.
CatalogueTitle title(Tool tool) {
    switch (tool) {
    case Tool::exposure:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Экспозиция"));
    case Tool::contrast:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Контраст"));
    case Tool::highlights:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Света"));
    case Tool::recovery:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Засветы"));
    case Tool::shadows:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Тени"));
    case Tool::blacks:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Чёрные"));
    case Tool::temperature:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Баланс белого"));
    case Tool::saturation:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Насыщенность"));
    case Tool::density:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Плотность"));
    case Tool::toning:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Тонирование"));
    case Tool::hsl:
        return TAVRILO_AS_IS("HSL");
    case Tool::vignette:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Виньетка"));
    case Tool::sharpness:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Резкость"));
    case Tool::textureDetail:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Текстура"));
    case Tool::bloom:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Свечение"));
    case Tool::halation:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Ореол"));
    case Tool::grain:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Зерно"));
    }
    return {};
}

// HSL has no symbol and returns an empty string, as does a value outside the enumerators.
QString symbol(Tool tool) {
    switch (tool) {
    case Tool::exposure:
        return QStringLiteral("plusminus.circle");
    case Tool::contrast:
        return QStringLiteral("circle.lefthalf.filled");
    case Tool::highlights:
        return QStringLiteral("sun.max");
    case Tool::recovery:
        return QStringLiteral("sun.max.trianglebadge.exclamationmark");
    case Tool::shadows:
        return QStringLiteral("moon");
    case Tool::blacks:
        return QStringLiteral("circle.bottomhalf.filled");
    case Tool::temperature:
        return QStringLiteral("thermometer.medium");
    case Tool::saturation:
        return QStringLiteral("drop.halffull");
    case Tool::density:
        return QStringLiteral("drop.fill");
    case Tool::toning:
        return QStringLiteral("paintpalette");
    case Tool::hsl:
        return {};
    case Tool::vignette:
        return QStringLiteral("circle.dashed");
    case Tool::sharpness:
        return QStringLiteral("triangle");
    case Tool::textureDetail:
        return QStringLiteral("square.grid.3x3.square");
    case Tool::bloom:
        return QStringLiteral("sun.haze");
    case Tool::halation:
        return QStringLiteral("circle.circle");
    case Tool::grain:
        return QStringLiteral("aqi.medium");
    }
    return {};
}

// Toning and HSL build no sliders here: HSL's come from each channel's sliders() and toning's keys
// from ToningKeys.
std::vector<ToolSlider> sliders(Tool tool) {
    const SrgbColor softLow = grey(0.35), softHigh = grey(0.75); // the plain size/shape ramp
    const SrgbColor detailLow = grey(0.3), detailHigh = grey(0.95);
    switch (tool) {
    case Tool::exposure:
        return {slider("exposure", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Экспозиция")), -100,
                       {black, white})};
    case Tool::contrast:
        return {slider("contrast", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Контраст")), -100,
                       {grey(0.45), black, white})};
    case Tool::highlights:
        return {slider("highlights", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Света")), -100,
                       {grey(0.6), white})};
    case Tool::recovery:
        // The key differs from the tool id, so a caller must take keys from the sliders rather
        // than from id(): this tool's value is kept under highlightRecovery.
        return {slider("highlightRecovery", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Засветы")), 0,
                       {white, grey(0.55)})};
    case Tool::shadows:
        return {slider("shadows", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Тени")), -100,
                       {black, grey(0.4)})};
    case Tool::blacks:
        return {slider("blacks", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Чёрные")), -100,
                       {black, grey(0.25)})};
    case Tool::temperature:
        // Temperature is the one tool here with two colour axes: it yields a temperature and a
        // tint slider, which with exposure are the keys StyleKeys::correction lists.
        return {slider("temperature", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Температура")), -100,
                       {{0.3, 0.5, 1.0}, white, {1.0, 0.75, 0.2}}),
                slider("tint", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Оттенок")), -100,
                       {{0.2, 0.8, 0.3}, white, {0.9, 0.3, 0.9}})};
    case Tool::saturation:
        return {slider("saturation", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Насыщенность")), -100,
                       {grey(0.5), {1.0, 0.2, 0.3}})};
    case Tool::density:
        return {slider("density", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Плотность")), -100,
                       {{0.88, 0.47, 0.45}, {0.75, 0.16, 0.18}, {0.49, 0, 0}})};
    case Tool::toning:
    case Tool::hsl:
        return {};
    case Tool::vignette:
        return {slider("vignette.amount", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Сила")), -100,
                       {black, white}),
                slider("vignette.size", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Размер")), 0,
                       {softLow, softHigh}),
                slider("vignette.round", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Округление")), 0,
                       {softLow, softHigh}),
                slider("vignette.oval", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Овал")), 0,
                       {softLow, softHigh})};
    case Tool::sharpness:
        return {slider("sharpness", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Резкость")), -100,
                       {detailLow, detailHigh})};
    case Tool::textureDetail:
        return {slider("textureDetail", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Текстура")), -100,
                       {detailLow, detailHigh})};
    case Tool::bloom:
        return {slider("bloom.amount", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Сила")), 0,
                       {detailLow, detailHigh}),
                slider("bloom.size", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Размер")), 0,
                       {softLow, softHigh})};
    case Tool::halation:
        return {slider("halation.amount", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Сила")), 0,
                       {detailLow, {1.0, 0.35, 0.15}}),
                slider("halation.size", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Размер")), 0,
                       {softLow, softHigh})};
    case Tool::grain:
        return {slider("grain.amount", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Сила")), 0,
                       {softLow, softHigh}),
                slider("grain.size", TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Размер")), 0,
                       {softLow, softHigh})};
    }
    return {};
}

std::vector<ToolSlider> sliders(Tool tool, EditZone zone) {
    std::vector<ToolSlider> list = sliders(tool);
    // The frame zone keeps the plain keys; for the other zones each key gets a prefix, so exposure
    // in the skin zone becomes zones.skin.exposure.
    if (zone == EditZone::frame) return list;
    // The zones offer one saturation slider; the prefix goes on whatever the tool is, so callers
    // must offer only the tools that `isAvailable` allows.
    if (tool == Tool::saturation && list.size() > 1) list.resize(1);
    for (auto& s : list)
        s.key = withPrefix(zones::keyPrefix(zone), s.key);
    return list;
}

// Only grain has a toggle; its key grain.forStream belongs to keys(Tool::grain) but never to any
// zone's keys.
std::vector<ToolToggle> toggles(Tool tool) {
    if (tool == Tool::grain)
        return {{QStringLiteral("grain.forStream"),
                 TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Для стрима (крупнее, сжимается лучше)"))}};
    return {};
}

QStringList keys(Tool tool) {
    QStringList list;
    // Toning returns its fixed list at once, and HSL returns all 24 channel keys (8 channels with
    // three keys each); every other tool gives its slider keys, then any extra key, then its
    // toggle keys.
    if (tool == Tool::toning) return ToningKeys::all();
    if (tool == Tool::hsl) {
        for (const auto& channel : HSLChannel::all())
            list += channel.keys();
        return list;
    }
    for (const auto& s : sliders(tool))
        list += s.key;
    // halation.mode has no slider or toggle in this catalogue, so it is added by hand to keep it
    // in the tool's key list.
    if (tool == Tool::halation) list += QStringLiteral("halation.mode");
    for (const auto& t : toggles(tool))
        list += t.key;
    return list;
}

QStringList keys(Tool tool, EditZone zone) {
    // Zone keys come only from the prefixed sliders, so toggles and halation.mode never reach a
    // zone.
    if (zone == EditZone::frame) return keys(tool);
    QStringList list;
    for (const auto& s : sliders(tool, zone))
        list += s.key;
    return list;
}

// The skin and rest zones offer only exposure, temperature and saturation; the frame zone offers
// every tool.
bool isAvailable(Tool tool, EditZone zone) {
    return zone == EditZone::frame || tool == Tool::exposure || tool == Tool::temperature ||
           tool == Tool::saturation;
}

} // namespace tools

// ---- zones ----

namespace zones {

const std::vector<EditZone>& all() {
    static const std::vector<EditZone> list{EditZone::frame, EditZone::skin, EditZone::rest};
    return list;
}

QString id(EditZone zone) {
    switch (zone) {
    case EditZone::frame:
        return QStringLiteral("frame");
    case EditZone::skin:
        return QStringLiteral("skin");
    case EditZone::rest:
        return QStringLiteral("rest");
    }
    return {};
}

std::optional<EditZone> fromId(const QString& raw) {
    for (EditZone zone : all())
        if (id(zone) == raw) return zone;
    return std::nullopt;
}

CatalogueTitle title(EditZone zone) {
    switch (zone) {
    case EditZone::frame:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Весь кадр"));
    case EditZone::skin:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Кожа"));
    case EditZone::rest:
        return TAVRILO_TITLE(QT_TRANSLATE_NOOP("ToolCatalogue", "Кроме кожи"));
    }
    return {};
}

// The frame zone has no prefix, so its keys are the tools' plain keys.
QString keyPrefix(EditZone zone) {
    switch (zone) {
    case EditZone::frame:
        return {};
    case EditZone::skin:
        return QStringLiteral("zones.skin.");
    case EditZone::rest:
        return QStringLiteral("zones.rest.");
    }
    return {};
}

QStringList keys(EditZone zone) {
    // The frame zone's keys are already the tools' own, so it adds none. For skin this yields
    // zones.skin.exposure, zones.skin.temperature, zones.skin.tint and zones.skin.saturation.
    if (zone == EditZone::frame) return {};
    return tools::keys(Tool::exposure, zone) + tools::keys(Tool::temperature, zone) +
           tools::keys(Tool::saturation, zone);
}

} // namespace zones

// ---- key lists and neutral values ----

QStringList ToningKeys::all() {
    // Built fresh on every call; StyleKeys::all picks these up through tools::keys(Tool::toning).
    return {QStringLiteral("toning.shadowsHue"), QStringLiteral("toning.shadowsAmount"),
            QStringLiteral("toning.highlightsHue"), QStringLiteral("toning.highlightsAmount"),
            QStringLiteral("toning.balance")};
}

const QStringList& StyleKeys::all() {
    // Built once on the first call. Frame exposure, temperature and tint are left out because they
    // are the correction keys StyleKeys::correction returns, while the zones' prefixed exposure
    // and temperature keys stay in. Every other tool's keys, both zones' keys and the face-tab
    // keys make up the list.
    static const QStringList list = [] {
        QStringList keys;
        for (Tool tool : tools::all())
            if (tool != Tool::exposure && tool != Tool::temperature) keys += tools::keys(tool);
        keys += zones::keys(EditZone::skin);
        keys += zones::keys(EditZone::rest);
        // Edited in the face tab rather than through a tool, but part of the style.
        keys += QStringList{"skinProtection",    "skinProtectionTransition", "skinTone.undertone",
                            "skinTone.evenness", "skinTone.shield",          "skinTone.clean"};
        return keys;
    }();
    return list;
}

QStringList StyleKeys::correction() {
    return {QStringLiteral("exposure"), QStringLiteral("temperature"), QStringLiteral("tint")};
}

double SettingDefaults::value(const QString& key) {
    // The size sliders and skinProtectionTransition sit at 50 when neutral. Zone-prefixed keys
    // never match these names, so zones.skin.exposure falls through to 0.
    if (key == u"vignette.size" || key == u"bloom.size" || key == u"grain.size" ||
        key == u"skinProtectionTransition")
        return 50;
    if (key == u"vignette.round" || key == u"skinTone.evenness" || key == u"lut.amount") return 100;
    // Any key not named above, including an unknown one, is neutral at 0.
    if (key == u"skinProtection") return 1;
    return 0;
}

} // namespace tavrilo

/*
 * Exposes the model's catalogues and some view helpers to QML, and registers the application's
 * types under the module Tavrilo 1.0. CatalogueForViews turns the tool, zone and HSL-channel
 * catalogues into lists of maps whose keys the QML views read. It answers an unknown id with an
 * empty list or string. ViewMath forwards slider, scroll, colour and text calculations to the math
 * helpers, and places windows on screen. registerQmlTypes acts once per process and must run
 * before any QML that names these types is loaded.
 */
#include "app/gui/qml_types.h"

#include "app/gui/face_points_overlay.h"
#include "app/gui/file_panels.h"
#include "app/gui/frame_preview.h"
#include "app/gui/picture_view.h"
#include "app/gui/srt_display_view.h"
#include "app/gui/vectorscope_view.h"
#include "app/gui/video_frame_view.h"
#include "app/gui/view_math.h"
#include "app/gui/view_preferences.h"
#include "app/gui/window_keys.h"
#include "app/model/app_model.h"
#include "app/model/setting_value_source.h"
#include "app/model/tool_catalogue.h"
#include "app/model/video_monitor.h"

#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tavrilo {

namespace {

QColor toQColor(const SrgbColor& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b)); }

// Builds one map per slider with the keys key, title, lower, upper and colors; colors is a list of
// QColors. Titles are translated here at each call, not stored.
QVariantList toVariant(const std::vector<ToolSlider>& sliders) {
    QVariantList list;
    for (const auto& s : sliders) {
        QVariantList colors;
        for (const auto& c : s.colors)
            colors.append(toQColor(c));
        list.append(QVariantMap{{"key", s.key},
                                {"title", s.title.translated()},
                                {"lower", s.lower},
                                {"upper", s.upper},
                                {"colors", colors}});
    }
    return list;
}

} // namespace

// Builds one map per channel with the keys key, title and color, in the order HSLChannel::all
// gives.
QVariantList CatalogueForViews::hslChannels() const {
    QVariantList list;
    for (const auto& channel : HSLChannel::all())
        list.append(QVariantMap{
            {"key", channel.key}, {"title", channel.title.translated()}, {"color", toQColor(channel.color)}});
    return list;
}

QVariantList CatalogueForViews::zones() const {
    QVariantList list;
    for (const auto zone : tavrilo::zones::all())
        list.append(QVariantMap{{"id", tavrilo::zones::id(zone)},
                                {"title", tavrilo::zones::title(zone).translated()}});
    return list;
}

QVariantList CatalogueForViews::toningHues() const {
    QVariantList hues;
    // Twelve hues, from 0 to 330 degrees in steps of 30; 360 is left out.
    for (int h = 0; h < 360; h += 30)
        hues.append(double(h));
    return hues;
}

QVariantList CatalogueForViews::hslSliders(const QString& channelKey) const {
    const auto channel = HSLChannel::find(channelKey);
    // An unknown channel key gives an empty list, not an error.
    return channel ? toVariant(channel->sliders()) : QVariantList{};
}

QVariantList CatalogueForViews::toolSliders(const QString& toolId, const QString& zoneId) const {
    const auto tool = tools::fromId(toolId);
    const auto zone = tavrilo::zones::fromId(zoneId);
    // An unknown tool id or zone id gives an empty list.
    if (!tool || !zone) return {};
    return toVariant(tools::sliders(*tool, *zone));
}

QString CatalogueForViews::toolTitle(const QString& toolId) const {
    const auto tool = tools::fromId(toolId);
    return tool ? tools::title(*tool).translated() : QString();
}

QVariantList CatalogueForViews::toolsIn(const QString& zoneId) const {
    const auto zone = tavrilo::zones::fromId(zoneId);
    if (!zone) return {};
    QVariantList list;
    for (const auto tool : tools::all()) {
        // Lists only the tools available in that zone, in the order tools::all gives.
        if (!tools::isAvailable(tool, *zone)) continue;
        list.append(QVariantMap{{"id", tools::id(tool)},
                                {"title", tools::title(tool).translated()},
                                {"symbol", tools::symbol(tool)}});
    }
    return list;
}

QVariantList CatalogueForViews::toolToggles(const QString& toolId) const {
    const auto tool = tools::fromId(toolId);
    if (!tool) return {};
    QVariantList list;
    for (const auto& toggle : tools::toggles(*tool))
        list.append(QVariantMap{{"key", toggle.key}, {"title", toggle.title.translated()}});
    return list;
}

double CatalogueForViews::neutralValue(const QString& key) const { return SettingDefaults::value(key); }

void ViewMath::placeOver(QWindow* window, QWindow* over) const {
    if (!window) return;
    // The screen of `over` takes precedence. With no screen from either window, the window stays
    // where it is.
    QScreen* screen = over && over->screen() ? over->screen() : window->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // Before it is first shown a window knows no frame of its own; its parent's is the best guess.
    QMargins frame = window->frameMargins();
    // If the window still reports no frame margins, the margins of `over` are used in their place.
    if (frame.isNull() && over) frame = over->frameMargins();
    // When `over` is missing or hidden, the window is centred on the screen's free area instead.
    const QRect overRect = over && over->isVisible() ? over->geometry() : available;
    window->setGeometry(WindowPlacement::centredOver(overRect, window->size(), available, frame));
}

void ViewMath::keepOnScreen(QWindow* window) const {
    // Only a Windowed window is moved. Maximised, full-screen, minimised and hidden windows are
    // left alone.
    if (!window || !window->screen() || window->visibility() != QWindow::Windowed) return;
    const QRect place = WindowPlacement::centredOver(
        window->geometry(), window->size(), window->screen()->availableGeometry(), window->frameMargins());
    // Calls setGeometry only when the place differs, so a window already within the screen gets no
    // geometry change.
    if (place != window->geometry()) window->setGeometry(place);
}

double ViewMath::sliderValueAt(double x, double trackWidth, double lower, double upper) const {
    return GradientSliderMath::valueAt(x, trackWidth, lower, upper);
}

double ViewMath::thumbOffset(double value, double trackWidth, double lower, double upper) const {
    return GradientSliderMath::thumbOffset(value, trackWidth, lower, upper);
}

QString ViewMath::displayText(double value) const { return GradientSliderMath::displayText(value); }

QVariant ViewMath::committedValue(const QString& text, double lower, double upper) const {
    const auto value = GradientSliderMath::committedValue(text, lower, upper);
    // An invalid QVariant reaches QML as undefined, which marks text that yields no value.
    return value ? QVariant(*value) : QVariant();
}

QVariant ViewMath::sliderAfterKey(int key, double value, double lower, double upper) const {
    const auto next = GradientSliderMath::afterKey(key, value, lower, upper);
    // Returns undefined to QML when the key yields no new value.
    return next ? QVariant(*next) : QVariant();
}

double ViewMath::revealedOffset(double offset, double viewLength, double itemStart, double itemLength,
                                double contentLength, double margin) const {
    return ScrollMath::revealedOffset(offset, viewLength, itemStart, itemLength, contentLength, margin);
}

QColor ViewMath::oklch(double lightness, double chroma, double hueDegrees) const {
    return toQColor(ColorMath::oklch(lightness, chroma, hueDegrees));
}

bool ViewMath::isSavableName(const QString& text) const {
    // A name made only of spaces and tabs cannot be saved.
    return !NameText::trimmedSpacesAndTabs(text).isEmpty();
}

int ViewMath::truncated(double value) const {
    // Clamping to ±1e9 keeps the value inside int's range before the cast, and NaN or infinity
    // gives 0. For example, 2.7 gives 2, −2.7 gives −2, and 5e12 gives 1000000000.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -1e9, 1e9))) : 0;
}

QString ViewMath::middleElided(const QString& text, const QFont& font, double width, int maxLines) const {
    return ElidedText::middle(text, font, width, maxLines);
}

void registerQmlTypes() {
    // The static flag makes any later call return at once, so the types are registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    // Each singleton provider returns a new object, and the QML engine takes ownership of it.
    qmlRegisterSingletonType<CatalogueForViews>(
        "Tavrilo", 1, 0, "ToolCatalogue",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new CatalogueForViews; });
    qmlRegisterSingletonType<ViewMath>("Tavrilo", 1, 0, "ViewMath",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new ViewMath; });
    // Uncreatable types can serve QML as property types and for their enums. Creating one in QML
    // fails with the message given here.
    qmlRegisterUncreatableType<SettingValueSource>("Tavrilo", 1, 0, "SettingValueSource",
                                                   QStringLiteral("provided by the application model"));
    qmlRegisterSingletonType<FilePanels>("Tavrilo", 1, 0, "FilePanels",
                                         [](QQmlEngine*, QJSEngine*) -> QObject* { return new FilePanels; });
    // Registers a QML file, not a C++ class, as the singleton that QML names VideoMonitor.
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/tavrilo/qml/VideoMonitor.qml")), "Tavrilo", 1, 0,
                             "VideoMonitor");
    // Creatable items that QML instantiates by name.
    qmlRegisterType<FramePreview>("Tavrilo", 1, 0, "FramePreview");
    qmlRegisterType<FacePointsOverlay>("Tavrilo", 1, 0, "FacePointsOverlay");
    qmlRegisterType<VectorscopeView>("Tavrilo", 1, 0, "VectorscopeView");
    qmlRegisterType<PictureView>("Tavrilo", 1, 0, "PictureView");
    qmlRegisterType<SRTDisplayView>("Tavrilo", 1, 0, "SRTDisplayView");
    // The file side's monitor: "VideoMonitor" is the window's singleton in QML.
    qmlRegisterType<VideoMonitor>("Tavrilo", 1, 0, "VideoFileMonitor");
    qmlRegisterUncreatableType<VideoPlayer>("Tavrilo", 1, 0, "VideoPlayer",
                                            QStringLiteral("the video monitor's player"));
    qmlRegisterType<VideoFrameView>("Tavrilo", 1, 0, "VideoFrameView");
    qmlRegisterType<WindowKeys>("Tavrilo", 1, 0, "WindowKeys");
    qmlRegisterUncreatableType<AppModel>("Tavrilo", 1, 0, "AppModel",
                                         QStringLiteral("made once by the application"));
    qmlRegisterUncreatableType<NetworkCameraControls>("Tavrilo", 1, 0, "NetworkCameraControls",
                                                      QStringLiteral("owned by the application model"));
    qmlRegisterUncreatableType<LiveStatus>("Tavrilo", 1, 0, "LiveStatus",
                                           QStringLiteral("owned by the application model"));
    qmlRegisterUncreatableType<UpdateChecker>("Tavrilo", 1, 0, "UpdateChecker",
                                              QStringLiteral("the model's update checker"));
    qmlRegisterUncreatableType<ViewPreferences>("Tavrilo", 1, 0, "ViewPreferences",
                                                QStringLiteral("shared by the application's windows"));
}

} // namespace tavrilo

/*
 * Turns the SRTMonitor's state into the properties and actions that the network camera's sidebar
 * and monitor window bind to. Every getter reads the monitor live, so a single changed signal,
 * relayed from the monitor's own, refreshes them all. The one exception is the camera list: it is
 * copied into shownCameras_ so that camerasChanged fires only when that list really differs.
 * Cameras are chosen by a key built from their endpoint, and video modes first by resolution label
 * and then by mode name. Each action looks the choice up again in the monitor's current lists
 * before passing it on.
 */
#include "app/model/network_controls.h"

#include "app/model/engine_texts.h"
#include "app/model/network_monitor.h"

#include <QVariantMap>

#include <algorithm>

namespace tavrilo {

using network::BlackmagicVideoMode;

namespace {

// Builds the text that groups modes by size, for example width 1920 and height 1080 give
// "1920×1080". resolutionLabels, frameRateLabels and chooseResolution all compare modes by this
// text, so modes of one size but different rates share a label.
QString resolutionLabel(const BlackmagicVideoMode& mode) {
    return QStringLiteral("%1×%2").arg(mode.width).arg(mode.height);
}

} // namespace

NetworkCameraControls::NetworkCameraControls(SRTMonitor& monitor, QObject* parent)
    : QObject(parent), monitor_(monitor), shownCameras_(monitor.cameras()) {
    // Every monitor change is passed on as changed. camerasChanged is emitted only when the
    // monitor's list compares unequal to the copy last shown, so the picker's rows are rebuilt
    // only then.
    connect(&monitor_, &SRTMonitor::changed, this, [this] {
        if (monitor_.cameras() != shownCameras_) {
            shownCameras_ = monitor_.cameras();
            emit camerasChanged();
        }
        emit changed();
    });
}

QString NetworkCameraControls::cameraKey(const network::BlackmagicCamera& camera) {
    const auto& e = camera.endpoint;
    // Joins the five endpoint fields with one separator character. Two cameras with the same name
    // but interface numbers 2 and 3 therefore get different keys.
    return QStringList{e.name, e.type, e.domain, QString::number(e.interface), QString::number(e.protocol)}
        .join(QChar(0x1f));
}

QVariantList NetworkCameraControls::cameraRows() const {
    QVariantList rows;
    for (const auto& camera : shownCameras_)
        rows << QVariantMap{{QStringLiteral("name"), camera.name},
                            {QStringLiteral("key"), cameraKey(camera)}};
    return rows;
}

bool NetworkCameraControls::showsCameraPicker() const {
    // With exactly one camera listed, the monitor's automatic connection can take it without a
    // choice. The picker is only needed when two or more cameras compete.
    return !monitor_.activeCamera() && monitor_.cameras().size() >= 2;
}

QString NetworkCameraControls::statusLine() const {
    // While pictures are showing and the format is known, the line shows the format caption.
    // Otherwise it shows the monitor's notice, which covers searching, errors and plain status
    // text.
    if (monitor_.status() == SRTMonitor::Status::showing && monitor_.format()) return formatCaption();
    return monitor_.notice();
}

bool NetworkCameraControls::hasActiveCamera() const { return monitor_.activeCamera().has_value(); }

bool NetworkCameraControls::disconnecting() const {
    return monitor_.status() == SRTMonitor::Status::disconnecting;
}

bool NetworkCameraControls::canRetry() const {
    // Retry is offered only when nothing is connected, a failure is recorded, and some camera is
    // still listed to try again.
    return !monitor_.activeCamera() && monitor_.error() && !monitor_.cameras().empty();
}

bool NetworkCameraControls::showsVideoModes() const {
    return monitor_.cameraMode() && !monitor_.videoModes().empty();
}

bool NetworkCameraControls::videoModesEnabled() const {
    // The monitor's setVideoMode ignores requests while a change is in flight or the camera is
    // disconnecting, so the pickers are locked in those same cases.
    return !monitor_.changingVideoMode() && !disconnecting();
}

QStringList NetworkCameraControls::resolutionLabels() const {
    QStringList labels;
    for (const auto& mode : monitor_.videoModes())
        if (!labels.contains(resolutionLabel(mode))) labels << resolutionLabel(mode);
    // Sorting is by text, not by number. "1280×720" comes before "1920×1080", but "720×576" sorts
    // after "3840×2160" because '7' is greater than '3'.
    std::sort(labels.begin(), labels.end());
    return labels;
}

QString NetworkCameraControls::currentResolution() const {
    // Empty while the camera's mode is unknown. No label is ever empty, so frameRateLabels and
    // frameRateNames then match no mode and return empty lists.
    return monitor_.cameraMode() ? resolutionLabel(*monitor_.cameraMode()) : QString();
}

QStringList NetworkCameraControls::frameRateLabels() const {
    QStringList labels;
    for (const auto& mode : monitor_.videoModes())
        if (resolutionLabel(mode) == currentResolution()) labels << mode.frameRate + QStringLiteral(" fps");
    return labels;
}

QStringList NetworkCameraControls::frameRateNames() const {
    QStringList names;
    for (const auto& mode : monitor_.videoModes())
        if (resolutionLabel(mode) == currentResolution()) names << mode.name;
    return names;
}

QString NetworkCameraControls::currentModeName() const {
    return monitor_.cameraMode() ? monitor_.cameraMode()->name : QString();
}

QString NetworkCameraControls::videoModeNotice() const {
    return monitor_.videoModeNotice().value_or(QString());
}

QString NetworkCameraControls::activeCameraName() const {
    return monitor_.activeCamera() ? monitor_.activeCamera()->name : QString();
}

bool NetworkCameraControls::showing() const { return monitor_.status() == SRTMonitor::Status::showing; }

QString NetworkCameraControls::notice() const { return monitor_.notice(); }

QString NetworkCameraControls::formatCaption() const {
    return monitor_.format() ? captionText(*monitor_.format()) : QString();
}

QString NetworkCameraControls::decoderDepthText() const {
    // Empty until the monitor has measured the bit depth of a decoded frame.
    return monitor_.decodedDepth() ? tr("Декодер · %1 бит").arg(*monitor_.decodedDepth()) : QString();
}

void NetworkCameraControls::browse() { monitor_.browse(); }

void NetworkCameraControls::closeUnlessUsed() {
    // While a frame handler is set, the frame engine is taking the pictures, so the source and its
    // connection stay open.
    if (!monitor_.hasFrameHandler()) monitor_.close();
}

void NetworkCameraControls::chooseCamera(const QString& key) {
    const auto& cameras = monitor_.cameras();
    // The key is looked up in the monitor's live list, not in shownCameras_. A camera that left
    // after the rows were built is therefore not connected.
    const auto found = std::find_if(cameras.begin(), cameras.end(),
                                    [&key](const auto& camera) { return cameraKey(camera) == key; });
    if (found != cameras.end()) monitor_.connectCamera(*found);
}

void NetworkCameraControls::disconnectCamera() { monitor_.disconnectCamera(); }

void NetworkCameraControls::retryConnection() { monitor_.retryConnection(); }

// Walks the modes with this label in the camera's order and remembers the first one. Example: at
// 1920×1080 and 30 fps, choosing a size that offers 25 and 30 picks its 30 fps mode. Choosing a
// size that offers only 24 and 25 falls back to the first, 24.
void NetworkCameraControls::chooseResolution(const QString& label) {
    const auto& modes = monitor_.videoModes();
    const BlackmagicVideoMode* first = nullptr;
    for (const auto& mode : modes) {
        if (resolutionLabel(mode) != label) continue;
        if (!first) first = &mode;
        if (monitor_.cameraMode() && mode.frameRate == monitor_.cameraMode()->frameRate) {
            monitor_.setVideoMode(mode);
            return;
        }
    }
    if (first) monitor_.setVideoMode(*first);
}

void NetworkCameraControls::chooseMode(const QString& name) {
    const auto& modes = monitor_.videoModes();
    const auto found =
        std::find_if(modes.begin(), modes.end(), [&](const auto& m) { return m.name == name; });
    // A name that is not among the current modes does nothing.
    if (found != modes.end()) monitor_.setVideoMode(*found);
}

} // namespace tavrilo

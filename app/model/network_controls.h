// What the network camera's controls in the sidebar show and do, derived from the network source:
// the camera choice, the status line, connect and retry, and the resolution and frame-rate choices.
#pragma once

#include "app/network/blackmagic_discovery.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tavrilo {

class SRTMonitor;

class NetworkCameraControls final : public QObject {
    Q_OBJECT
    // The cameras for the pickers: {"name", "key"}, the key standing for the camera's service
    // endpoint. Announced only when the list itself changes, so a picker is not rebuilt (and its
    // rows do not move) on every change of the source's state.
    Q_PROPERTY(QVariantList cameraRows READ cameraRows NOTIFY camerasChanged)
    Q_PROPERTY(bool showsCameraPicker READ showsCameraPicker NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool hasActiveCamera READ hasActiveCamera NOTIFY changed)
    Q_PROPERTY(bool disconnecting READ disconnecting NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    Q_PROPERTY(bool showsVideoModes READ showsVideoModes NOTIFY changed)
    Q_PROPERTY(bool videoModesEnabled READ videoModesEnabled NOTIFY changed)
    Q_PROPERTY(QStringList resolutionLabels READ resolutionLabels NOTIFY changed)
    Q_PROPERTY(QString currentResolution READ currentResolution NOTIFY changed)
    Q_PROPERTY(QStringList frameRateLabels READ frameRateLabels NOTIFY changed)
    Q_PROPERTY(QStringList frameRateNames READ frameRateNames NOTIFY changed)
    Q_PROPERTY(QString currentModeName READ currentModeName NOTIFY changed)
    Q_PROPERTY(QString videoModeNotice READ videoModeNotice NOTIFY changed)
    // The video monitor window.
    Q_PROPERTY(QString activeCameraName READ activeCameraName NOTIFY changed)
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString formatCaption READ formatCaption NOTIFY changed)
    Q_PROPERTY(QString decoderDepthText READ decoderDepthText NOTIFY changed)

public:
    explicit NetworkCameraControls(SRTMonitor& monitor, QObject* parent = nullptr);

    QVariantList cameraRows() const;
    // The key of a camera's endpoint in cameraRows.
    static QString cameraKey(const network::BlackmagicCamera& camera);
    bool showsCameraPicker() const;
    QString statusLine() const;
    bool hasActiveCamera() const;
    bool disconnecting() const;
    bool canRetry() const;
    bool showsVideoModes() const;
    bool videoModesEnabled() const;
    // Each resolution once, as "1920×1080", sorted as text.
    QStringList resolutionLabels() const;
    QString currentResolution() const;
    // The modes of the current resolution in the camera's order: "30 fps" and the mode's name.
    QStringList frameRateLabels() const;
    QStringList frameRateNames() const;
    QString currentModeName() const;
    QString videoModeNotice() const;
    QString activeCameraName() const;
    bool showing() const;
    QString notice() const;
    QString formatCaption() const;
    QString decoderDepthText() const;
    SRTMonitor& monitor() { return monitor_; }

    // Connects the listed camera with that key; a key no camera of the list has (the "choose a
    // camera" entry, or a camera that left) does nothing.
    Q_INVOKABLE void chooseCamera(const QString& key);
    Q_INVOKABLE void disconnectCamera();
    Q_INVOKABLE void retryConnection();
    // Keeps the current frame rate when the resolution offers it.
    Q_INVOKABLE void chooseResolution(const QString& label);
    Q_INVOKABLE void chooseMode(const QString& name);
    // The monitor window's network side appears: discovery starts and may connect on its own.
    Q_INVOKABLE void browse();
    // It goes: the source closes unless the frame engine takes its pictures.
    Q_INVOKABLE void closeUnlessUsed();

signals:
    void changed();
    void camerasChanged();

private:
    SRTMonitor& monitor_;
    std::vector<network::BlackmagicCamera> shownCameras_;
};

} // namespace tavrilo

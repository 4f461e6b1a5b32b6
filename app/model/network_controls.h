// What the network camera's controls in the sidebar show and do, derived from the network source:
// the camera choice, the status line, connect and retry, and the resolution and frame-rate choices.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavrilo {

class SRTMonitor;

class NetworkCameraControls final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList cameraNames READ cameraNames NOTIFY changed)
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

    QStringList cameraNames() const;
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

    // A camera of the list by its index; -1 (the "choose a camera" entry) does nothing.
    Q_INVOKABLE void chooseCamera(int index);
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

private:
    SRTMonitor& monitor_;
};

} // namespace tavrilo

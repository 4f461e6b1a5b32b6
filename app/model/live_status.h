// The engine's live read-outs as the views show them. Only AppModel writes them, from its
// half-second status poll; every assignment is skipped when the value is unchanged, so a QML binding
// on one read-out redraws only when that read-out really changes.
#pragma once

#include "backends/gpu/ql_skin_check.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace tavrilo {

class LiveStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString skinStatus READ skinStatus NOTIFY skinStatusChanged)
    Q_PROPERTY(QString depthStatus READ depthStatus NOTIFY depthStatusChanged)
    Q_PROPERTY(QString motionStatus READ motionStatus NOTIFY motionStatusChanged)
    Q_PROPERTY(QString cinemaLoad READ cinemaLoad NOTIFY cinemaLoadChanged)
    Q_PROPERTY(QString cinemaNotice READ cinemaNotice NOTIFY cinemaNoticeChanged)
    Q_PROPERTY(bool cinemaSuspended READ cinemaSuspended NOTIFY cinemaSuspendedChanged)
    Q_PROPERTY(QString formatNotice READ formatNotice NOTIFY formatNoticeChanged)
    Q_PROPERTY(QString compositionStatus READ compositionStatus NOTIFY compositionStatusChanged)
    Q_PROPERTY(bool compositionChanged READ compositionChanged NOTIFY compositionChangedChanged)
    Q_PROPERTY(QString textureNotice READ textureNotice NOTIFY textureNoticeChanged)
    Q_PROPERTY(bool textureIsVideo READ textureIsVideo NOTIFY textureIsVideoChanged)
    Q_PROPERTY(bool syphonConnected READ syphonConnected NOTIFY syphonConnectedChanged)
    // The outputs' own lines (PipeWire away, the V4L2 loopback device or its absence), or null.
    Q_PROPERTY(QString outputNotice READ outputNotice NOTIFY outputNoticeChanged)
    Q_PROPERTY(QString makeupLoad READ makeupLoad NOTIFY makeupLoadChanged)
    // While the network camera is chosen and shows no picture: its state, shown over a cleared
    // preview; null otherwise.
    Q_PROPERTY(QString networkNotice READ networkNotice NOTIFY networkNoticeChanged)
    Q_PROPERTY(QString facePointsStatus READ facePointsStatus NOTIFY facePointsStatusChanged)
    // Skin check: the newest result as a map (hueOffset, chromaRatio, clippedShare, hueZone,
    // chromaZone, hasTintHint, tintHint, tintHintReachesGreen, tintHintOnSkinZone), null for none;
    // the newest vectorscope picture, a null image for none.
    Q_PROPERTY(QVariant skinCheck READ skinCheckValue NOTIFY skinCheckChanged)
    Q_PROPERTY(QImage vectorscope READ vectorscope NOTIFY vectorscopeChanged)

public:
    using QObject::QObject;

    // An optional text is a null QString while absent; the views show nothing for it.
    QString status() const { return status_; }
    QString skinStatus() const { return skinStatus_; }
    QString depthStatus() const { return depthStatus_; }
    QString motionStatus() const { return motionStatus_; }
    QString cinemaLoad() const { return cinemaLoad_; }
    QString cinemaNotice() const { return cinemaNotice_; }
    bool cinemaSuspended() const { return cinemaSuspended_; }
    QString formatNotice() const { return formatNotice_; }
    QString compositionStatus() const { return compositionStatus_; }
    bool compositionChanged() const { return compositionChanged_; }
    QString textureNotice() const { return textureNotice_; }
    bool textureIsVideo() const { return textureIsVideo_; }
    bool syphonConnected() const { return syphonConnected_; }
    QString outputNotice() const { return outputNotice_; }
    QString makeupLoad() const { return makeupLoad_; }
    QString networkNotice() const { return networkNotice_; }
    QString facePointsStatus() const { return facePointsStatus_; }
    const std::shared_ptr<const QLSkinCheck>& skinCheck() const { return skinCheck_; }
    QVariant skinCheckValue() const;
    QImage vectorscope() const { return vectorscope_; }

signals:
    void statusChanged();
    void skinStatusChanged();
    void depthStatusChanged();
    void motionStatusChanged();
    void cinemaLoadChanged();
    void cinemaNoticeChanged();
    void cinemaSuspendedChanged();
    void formatNoticeChanged();
    void compositionStatusChanged();
    void compositionChangedChanged();
    void textureNoticeChanged();
    void textureIsVideoChanged();
    void syphonConnectedChanged();
    void outputNoticeChanged();
    void makeupLoadChanged();
    void networkNoticeChanged();
    void facePointsStatusChanged();
    void skinCheckChanged();
    void vectorscopeChanged();

private:
    friend class AppModel;

    // Assigns only a different value (a null and an empty text count as different, so "none" and
    // "empty" stay apart) and then announces the change.
    template <typename T> void set(T LiveStatus::*field, const T& value, void (LiveStatus::*changed)()) {
        if (this->*field == value && isNull(this->*field) == isNull(value)) return;
        this->*field = value;
        emit(this->*changed)();
    }
    static bool isNull(const QString& text) { return text.isNull(); }
    static bool isNull(bool) { return false; }

    QString status_{""};
    QString skinStatus_{""};
    QString depthStatus_;
    QString motionStatus_;
    QString cinemaLoad_;
    QString cinemaNotice_;
    bool cinemaSuspended_ = false;
    QString formatNotice_;
    QString compositionStatus_;
    bool compositionChanged_ = false;
    QString textureNotice_;
    bool textureIsVideo_ = false;
    bool syphonConnected_ = false;
    QString outputNotice_;
    QString makeupLoad_;
    QString networkNotice_;
    QString facePointsStatus_;
    std::shared_ptr<const QLSkinCheck> skinCheck_;
    QImage vectorscope_;
};

} // namespace tavrilo

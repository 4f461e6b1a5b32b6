// The video monitor's file side: opens one video file at a time in its player, untouched, and tells
// its name, its format caption, whether it is still opening and why it cannot be played. It never
// feeds the frame engine or the application model.
#pragma once

#include "app/model/video_player.h"
#include "app/network/video_format_description.h"
#include "app/network/video_monitor_format.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tavrilo {

namespace platform {
class SerialQueue;
}

namespace network {
struct VideoFileProbe;
}

class VideoMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrilo::VideoPlayer* player READ player CONSTANT)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString formatCaption READ formatCaption NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    explicit VideoMonitor(QObject* parent = nullptr);
    ~VideoMonitor() override;

    VideoPlayer* player() { return &player_; }
    // Empty when no file is shown.
    QString fileName() const { return fileName_; }
    const std::optional<network::VideoMonitorFormat>& format() const { return format_; }
    // Empty while there is no format.
    QString formatCaption() const;
    bool isLoading() const { return isLoading_; }
    // Empty while there is no error.
    QString errorMessage() const { return errorMessage_; }

    // Shows the file, replacing whatever was shown; a load still running is cancelled and its result
    // changes nothing.
    Q_INVOKABLE void open(const QString& path);
    // A dropped or chosen URL: a file URL is opened, whatever its type; anything else is refused
    // (false) and changes nothing.
    Q_INVOKABLE bool openUrl(const QUrl& url);
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void finishLoading(const std::shared_ptr<std::atomic<bool>>& cancelled, const QString& path,
                       network::VideoFileProbe probe);
    void play(const QString& path, std::vector<network::VideoFormatDescription> descriptions);
    void itemStatusChanged(quint64 item, VideoPlayer::ItemStatus status);
    void showReadError();

    VideoPlayer player_;
    QString fileName_;
    std::optional<network::VideoMonitorFormat> format_;
    bool isLoading_ = false;
    QString errorMessage_;
    // The running load: set to cancel it.
    std::shared_ptr<std::atomic<bool>> loading_;
    // The current item's descriptions, read once it is ready.
    std::vector<network::VideoFormatDescription> descriptions_;
    // Last: drained (and its loads' results dropped) before the rest goes.
    std::unique_ptr<platform::SerialQueue> loads_;
};

} // namespace tavrilo

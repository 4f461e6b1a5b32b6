/*
 * Plays a local video file for monitoring. open() probes the file on a serial background queue and
 * queues the probe result back to the main thread. From there finishLoading() either shows a read
 * error or hands the path to the player. The player's item status then either fails the load or,
 * at the first ready status, reads the format and starts playback. Each load gets its own shared
 * cancel flag in `loading_`, which open(), close() and the destructor set so that stale results
 * are dropped.
 */
#include "app/model/video_monitor.h"

#include "app/model/engine_texts.h"
#include "app/network/video_file_probe.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/log/log.h"

#include <QFileInfo>

namespace tavrilo {

VideoMonitor::VideoMonitor(QObject* parent)
    : QObject(parent), loads_(std::make_unique<platform::SerialQueue>("video monitor loads")) {
    connect(&player_, &VideoPlayer::itemStatusChanged, this, &VideoMonitor::itemStatusChanged);
}

VideoMonitor::~VideoMonitor() {
    // The load in flight is marked as cancelled before the queue is released, so its result is
    // never reported.
    if (loading_) *loading_ = true;
    loads_.reset();
}

QString VideoMonitor::formatCaption() const { return format_ ? captionText(*format_) : QString(); }

void VideoMonitor::open(const QString& path) {
    // Closing first cancels the previous load and empties the player, so only one load is ever
    // live.
    close();
    fileName_ = QFileInfo(path).fileName();
    isLoading_ = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    loading_ = cancelled;
    loads_->async([this, cancelled, path] {
        // A load cancelled before the queue reached it skips the probe entirely.
        if (*cancelled) return;
        auto probe = network::probeVideoFile(path.toStdString());
        // Handed to the main thread; the monitor outlives its queue, so `this` is still there.
        QMetaObject::invokeMethod(
            this,
            [this, cancelled, path, probe = std::move(probe)]() mutable {
                finishLoading(cancelled, path, std::move(probe));
            },
            Qt::QueuedConnection);
    });
    emit changed();
}

bool VideoMonitor::openUrl(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    open(url.toLocalFile());
    return true;
}

void VideoMonitor::close() {
    if (loading_) *loading_ = true;
    loading_.reset();
    descriptions_.clear();
    if (player_.hasItem()) player_.replaceCurrentItem({});
    fileName_.clear();
    format_.reset();
    errorMessage_.clear();
    isLoading_ = false;
    emit changed();
}

void VideoMonitor::finishLoading(const std::shared_ptr<std::atomic<bool>>& cancelled, const QString& path,
                                 network::VideoFileProbe probe) {
    // The flag is checked again on the main thread, because open() or close() may have run between
    // the probe and its delivery.
    if (*cancelled) return; // replaced or closed: never reported
    loading_.reset();
    if (probe.result != network::VideoFileProbe::Result::playable) {
        platform::log(platform::LogLevel::Warning, "video monitor", probe.error);
        showReadError();
        return;
    }
    play(path, std::move(probe.descriptions));
}

void VideoMonitor::play(const QString& path, std::vector<network::VideoFormatDescription> descriptions) {
    descriptions_ = std::move(descriptions);
    player_.replaceCurrentItem(path);
    emit changed();
}

void VideoMonitor::itemStatusChanged(quint64 item, VideoPlayer::ItemStatus status) {
    // A late word about a file that was replaced or closed.
    if (item == 0 || item != player_.currentItem()) return;
    if (status == VideoPlayer::ItemStatus::failed) {
        showReadError();
    } else if (status == VideoPlayer::ItemStatus::readyToPlay && isLoading_) {
        // Once: a second ready neither rereads the format nor restarts playback.
        format_ = network::VideoMonitorFormat::fromDescriptions(descriptions_);
        isLoading_ = false;
        player_.play();
        emit changed();
    }
}

void VideoMonitor::showReadError() {
    // Clearing `loading_` here, as well as on the failed-probe path, leaves no load marked as in
    // flight after an error.
    loading_.reset();
    descriptions_.clear();
    if (player_.hasItem()) player_.replaceCurrentItem({});
    format_.reset();
    errorMessage_ = tr("Не удалось воспроизвести видео. Проверьте файл и его кодек.");
    isLoading_ = false;
    emit changed();
}

} // namespace tavrilo

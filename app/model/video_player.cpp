#include "app/model/video_player.h"

#include "engine/texture/texture_video.h"
#include "platform/log/log.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tavrilo {

VideoPlayer::VideoPlayer(QObject* parent) : QObject(parent) {
    worker_ = std::thread([this] { run(); });
}

VideoPlayer::~VideoPlayer() {
    {
        std::lock_guard lock(mutex_);
        commands_.quit = true;
    }
    wake_.notify_all();
    worker_.join();
}

quint64 VideoPlayer::replaceCurrentItem(const QString& path) {
    const quint64 item = path.isEmpty() ? 0 : nextItem_++;
    {
        std::lock_guard lock(mutex_);
        commands_.openItem = item;
        commands_.openPath = path.toStdString();
        commands_.play = false;
        commands_.seekTo.reset();
        commands_.step = 0;
    }
    wake_.notify_all();
    const bool itemChange = item_ != item;
    item_ = item;
    status_ = ItemStatus::unknown;
    frame_ = QImage();
    position_ = 0;
    if (duration_ != 0) {
        duration_ = 0;
        emit durationChanged();
    }
    if (playing_) {
        playing_ = false;
        emit playingChanged();
    }
    emit frameChanged();
    if (itemChange) emit itemChanged();
    return item;
}

void VideoPlayer::play() {
    if (!item_) return;
    {
        std::lock_guard lock(mutex_);
        commands_.play = true;
        commands_.playSerial = ++playSerial_;
    }
    wake_.notify_all();
    if (!playing_) {
        playing_ = true;
        emit playingChanged();
    }
}

void VideoPlayer::pause() {
    {
        std::lock_guard lock(mutex_);
        commands_.play = false;
        commands_.playSerial = ++playSerial_;
    }
    wake_.notify_all();
    if (playing_) {
        playing_ = false;
        emit playingChanged();
    }
}

void VideoPlayer::seek(double seconds) {
    if (!item_) return;
    {
        std::lock_guard lock(mutex_);
        commands_.seekTo = seconds; // only the newest counts while the slider moves
    }
    wake_.notify_all();
}

void VideoPlayer::stepForward() {
    if (!item_) return;
    pause();
    {
        std::lock_guard lock(mutex_);
        commands_.step = 1;
    }
    wake_.notify_all();
}

void VideoPlayer::stepBackward() {
    if (!item_) return;
    pause();
    {
        std::lock_guard lock(mutex_);
        commands_.step = -1;
    }
    wake_.notify_all();
}

void VideoPlayer::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    // Playback is paced from the frame shown when it (re)started: a frame stamped t is due at the
    // start's wall time plus t minus that frame's stamp.
    std::optional<Clock::time_point> anchor;
    double anchorTime = 0;
    const auto interrupted = [this] {
        return commands_.quit || commands_.openPath || commands_.seekTo || commands_.step != 0 ||
               !commands_.play;
    };
    for (;;) {
        if (commands_.quit) return;
        if (commands_.openPath) {
            const std::string path = std::move(*commands_.openPath);
            commands_.openPath.reset();
            const quint64 item = commands_.openItem;
            lock.unlock();
            openOnWorker(item, path);
            lock.lock();
            anchor.reset();
            continue;
        }
        if (!video_) {
            commands_.seekTo.reset();
            commands_.step = 0;
            wake_.wait(lock);
            continue;
        }
        if (commands_.seekTo) {
            const double target = *commands_.seekTo;
            commands_.seekTo.reset();
            lock.unlock();
            seekOnWorker(target);
            lock.lock();
            anchor.reset();
            continue;
        }
        if (playbackSerial_ != 0 && playbackSerial_ != commands_.playSerial) {
            // A pause, a step or a new play came while frames of playback were on their way: the
            // main thread dropped those it had not shown, so what comes next continues from the frame
            // it kept, not from the last one made here.
            playbackSerial_ = 0;
            anchor.reset();
            const double onScreen = frameKeptOnScreen();
            if (onScreen != shownTime_) {
                lock.unlock();
                seekOnWorker(onScreen);
                lock.lock();
            }
            continue;
        }
        if (commands_.step != 0) {
            const int step = commands_.step;
            commands_.step = 0;
            lock.unlock();
            double time = 0;
            if (step < 0)
                seekOnWorker(shownTime_ - video_->frameDuration());
            else if (pendingTime_)
                showFrame(*std::exchange(pendingTime_, std::nullopt));
            else if (!atEnd_ && decodeFrame(time))
                showFrame(time);
            else
                atEnd_ = true;
            if (video_->broken()) failBroken();
            lock.lock();
            anchor.reset();
            continue;
        }
        if (commands_.play) {
            lock.unlock();
            if (atEnd_) seekOnWorker(0); // play again from the start, once
            double time = 0;
            const bool decoded = pendingTime_ ? (time = *std::exchange(pendingTime_, std::nullopt), true)
                                              : !atEnd_ && decodeFrame(time);
            lock.lock();
            if (!decoded || video_->broken()) {
                atEnd_ = true;
                commands_.play = false;
                const quint64 serial = commands_.playSerial;
                lock.unlock();
                postStopped(serial);
                if (video_->broken()) failBroken();
                lock.lock();
                continue;
            }
            if (!anchor) anchorTime = shownTime_;
            const Clock::time_point start = anchor ? *anchor : anchor.emplace(Clock::now());
            const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(std::max(0.0, time - anchorTime)));
            wake_.wait_until(lock, due, interrupted);
            // A seek or a new file drops the frame already made; a pause or a step keeps it for the
            // next frame shown, so a step moves one frame on from the one on screen.
            if (commands_.quit || commands_.openPath || commands_.seekTo) continue;
            const quint64 serial = commands_.playSerial;
            if (commands_.step != 0 || !commands_.play ||
                (playbackSerial_ != 0 && playbackSerial_ != serial)) {
                pendingTime_ = time;
                continue;
            }
            playbackSerial_ = serial;
            lock.unlock();
            showFrame(time, serial);
            lock.lock();
            continue;
        }
        anchor.reset();
        wake_.wait(lock);
    }
}

void VideoPlayer::openOnWorker(quint64 item, const std::string& path) {
    video_.reset();
    atEnd_ = false;
    pendingTime_.reset();
    playbackSerial_ = 0;
    shownTime_ = 0;
    workerItem_ = item;
    if (path.empty()) return;
    auto video = std::make_unique<qlet::engine::TextureVideo>();
    std::string error;
    ItemStatus status = ItemStatus::failed;
    double duration = 0, time = 0;
    if (video->open(path, error)) {
        video_ = std::move(video);
        if (decodeFrame(time)) {
            status = ItemStatus::readyToPlay;
            duration = video_->duration();
        } else {
            video_.reset();
            error = path + ": no picture decodes";
        }
    }
    if (status == ItemStatus::failed) platform::log(platform::LogLevel::Warning, "video monitor", error);
    postStatus(item, status, duration);
    // The first picture stands still until play().
    if (status == ItemStatus::readyToPlay) showFrame(time);
}

void VideoPlayer::postStatus(quint64 item, ItemStatus status, double duration) {
    QMetaObject::invokeMethod(
        this,
        [this, item, status, duration] {
            if (item == item_) {
                status_ = status;
                duration_ = duration;
                emit durationChanged();
            }
            emit itemStatusChanged(item, status);
        },
        Qt::QueuedConnection);
}

void VideoPlayer::failBroken() {
    platform::log(platform::LogLevel::Warning, "video monitor", "the file broke while it played");
    postStatus(workerItem_, ItemStatus::failed, video_->duration());
    video_.reset(); // nothing more of it is shown
}

bool VideoPlayer::decodeFrame(double& time) { return video_->decode(time) && convertCurrent(); }

bool VideoPlayer::convertCurrent() {
    const QSize size(video_->width(), video_->height());
    QImage* target = nullptr;
    for (QImage& picture : pictures_)
        if (&picture != shown_ && picture.size() == size && picture.isDetached()) target = &picture;
    if (!target) {
        // Both still held by the main thread (or of another size): a new one; the old stays theirs.
        target = shown_ == &pictures_[0] ? &pictures_[1] : &pictures_[0];
        *target = QImage(size, QImage::Format_RGBA8888_Premultiplied);
    }
    if (!video_->convert(target->bits(), std::size_t(target->bytesPerLine()), size.width(), size.height()))
        return false;
    converted_ = target;
    return true;
}

void VideoPlayer::showFrame(double time, quint64 playSerial) {
    shown_ = converted_;
    shownTime_ = time;
    const quint64 number = ++sentFrames_;
    if (playSerial == 0) {
        keptFrame_ = number;
        keptTime_ = time;
    }
    QMetaObject::invokeMethod(
        this,
        [this, item = workerItem_, image = *converted_, time, playSerial, number] {
            if (item != item_) return;                                // a picture of a replaced file
            if (playSerial != 0 && playSerial != playSerial_) return; // played past a pause or a step
            {
                std::lock_guard lock(mutex_);
                screenFrame_ = number;
                screenTime_ = time;
            }
            frame_ = image;
            position_ = time;
            emit frameChanged();
        },
        Qt::QueuedConnection);
}

double VideoPlayer::frameKeptOnScreen() const {
    // A frame sent that is not of playback is shown whenever it arrives; of the frames of playback,
    // the main thread has taken all it will by the time the worker sees the newer request.
    return keptFrame_ > screenFrame_ ? keptTime_ : screenTime_;
}

void VideoPlayer::seekOnWorker(double target) {
    pendingTime_.reset();
    const double frame = video_->frameDuration();
    const double duration = video_->duration();
    target = std::max(0.0, duration > frame ? std::min(target, duration - frame) : target);
    if (!video_->seek(target)) return;
    atEnd_ = false;
    // From the key frame up to the first frame that is not more than half a frame early.
    double time = 0;
    for (;;) {
        if (!video_->decode(time)) {
            atEnd_ = true;
            return;
        }
        if (time >= target - frame / 2) break;
    }
    if (convertCurrent()) showFrame(time);
}

void VideoPlayer::postStopped(quint64 serial) {
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial != playSerial_ || !playing_) return;
            playing_ = false;
            emit playingChanged();
        },
        Qt::QueuedConnection);
}

} // namespace tavrilo

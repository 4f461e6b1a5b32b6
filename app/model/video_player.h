// The video monitor's file player: one file at a time, decoded with FFmpeg on a thread of its own and
// shown at the pace of the stream's time stamps. Video only: a file's sound is not played. It plays
// once; at the end it stops on the last frame.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qlet::engine {
class TextureVideo;
}

namespace tavrilo {

class VideoPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(double position READ position NOTIFY frameChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QSize videoSize READ videoSize NOTIFY frameChanged)

public:
    enum class ItemStatus { unknown, readyToPlay, failed };
    Q_ENUM(ItemStatus)

    explicit VideoPlayer(QObject* parent = nullptr);
    ~VideoPlayer() override;

    // Makes the file the current item (an empty path: no item) and returns the item's number (0
    // for none). The item opens on the player's thread and reports its status; playback waits for
    // play().
    quint64 replaceCurrentItem(const QString& path);
    quint64 currentItem() const { return item_; }
    bool hasItem() const { return item_ != 0; }
    ItemStatus status() const { return status_; }

    bool isPlaying() const { return playing_; }
    // The time of the frame shown and the stream's length, in seconds.
    double position() const { return position_; }
    double duration() const { return duration_; }
    // The frame shown: null before the first one.
    const QImage& frame() const { return frame_; }
    QSize videoSize() const { return frame_.size(); }

    // Play from the shown frame; at the end of the file, from the start again.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Shows the frame at `seconds` (clamped to the stream), playing on if it played.
    Q_INVOKABLE void seek(double seconds);
    // Pause and show the next or the previous frame.
    Q_INVOKABLE void stepForward();
    Q_INVOKABLE void stepBackward();

signals:
    void itemChanged();
    // Sent on the main thread for the item it names, which may no longer be current.
    void itemStatusChanged(quint64 item, tavrilo::VideoPlayer::ItemStatus status);
    void playingChanged();
    void frameChanged();
    void durationChanged();

private:
    struct Commands {
        quint64 openItem = 0;
        std::optional<std::string> openPath; // set: open it (empty text: close)
        bool play = false;
        quint64 playSerial = 0; // counts the main thread's play, pause and step requests
        std::optional<double> seekTo;
        int step = 0;
        bool quit = false;
    };

    void run();
    // The worker's steps; each returns with the lock released in between.
    void openOnWorker(quint64 item, const std::string& path);
    bool decodeFrame(double& time);
    bool convertCurrent();
    // Sends the converted frame to the main thread. A frame of playback carries the play request it
    // plays under (`playSerial`); the main thread drops it once a newer request came, so a pause or a
    // step holds the frame on screen at that moment. Any other frame carries 0 and is always shown.
    void showFrame(double time, quint64 playSerial = 0);
    // Worker only, under the lock: the time of the frame the screen keeps once all frames sent are in.
    double frameKeptOnScreen() const;
    void seekOnWorker(double target);
    // The end of the file stopped playback; `serial` is the request the worker last saw, so a newer
    // play request is not undone by it.
    void postStopped(quint64 serial);
    // Worker only: the item's status for the main thread, which drops one of an item replaced since.
    void postStatus(quint64 item, ItemStatus status, double duration);
    // Worker only: the current file broke while it played: it fails and is shown no more.
    void failBroken();

    // Main thread.
    quint64 item_ = 0;
    quint64 nextItem_ = 1;
    ItemStatus status_ = ItemStatus::unknown;
    bool playing_ = false;
    quint64 playSerial_ = 0;
    double position_ = 0;
    double duration_ = 0;
    QImage frame_;

    // Shared with the worker under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    Commands commands_;
    // The frame the main thread shows last: its number in the order sent, and its time.
    quint64 screenFrame_ = 0;
    double screenTime_ = 0;

    // The worker's own.
    std::unique_ptr<qlet::engine::TextureVideo> video_;
    quint64 workerItem_ = 0;
    double shownTime_ = 0;
    bool atEnd_ = false;
    QImage pictures_[2]; // reused once the main thread let go of them
    QImage* converted_ = nullptr;
    QImage* shown_ = nullptr;
    // Worker only: the time of a frame decoded into converted_ but not shown yet, kept when a pause or
    // a step came while it waited for its time.
    std::optional<double> pendingTime_;
    // Worker only: frames are numbered in the order sent. The last one sent that the main thread
    // shows whatever comes (not one of playback), and the play request of the playback frames sent
    // since the worker last made sure it continues from the frame on screen.
    quint64 sentFrames_ = 0;
    quint64 keptFrame_ = 0;
    double keptTime_ = 0;
    quint64 playbackSerial_ = 0;

    std::thread worker_;
};

} // namespace tavrilo

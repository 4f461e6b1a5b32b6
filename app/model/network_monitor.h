// The network camera source: finds the camera app on the local network, connects to one camera at
// a time (its route, an SRT listener, the camera's control session), hands every decoded picture
// to the frame engine or keeps it for the monitor window, changes the camera's video mode, and
// when the source disconnects stops the listener and puts the camera's previous streaming choice
// back. What must be put back is also kept on disk until it is, so a killed run is mended at the
// next start. Everything here runs on the main thread; the camera's control requests run on a
// thread of their own, one at a time.
#pragma once

#include "app/model/network_source.h"
#include "app/network/blackmagic_discovery.h"
#include "app/network/blackmagic_route.h"
#include "app/network/blackmagic_stream_control.h"
#include "app/network/srt_video_receiver.h"
#include "app/network/video_monitor_format.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace tavrilo::platform {
class UserDefaults;
}

namespace tavrilo {

class SRTMonitor final : public QObject, public NetworkCameraSource {
    Q_OBJECT

public:
    enum class Status { ready, starting, waiting, connected, showing, disconnecting, failed };
    static QString statusText(Status status);

    static constexpr std::uint16_t kListenPort = 9001;
    static constexpr std::chrono::milliseconds kAutoConnectDelay{600};
    static constexpr const char* kPreferredCameraKey = "blackmagic.preferredCamera";
    // How long a search may find nothing before the notice says that no camera answers.
    static constexpr std::chrono::milliseconds kSearchPatience{12000};

    struct Options {
        std::shared_ptr<platform::UserDefaults> defaults; // null: the preferred camera is not kept
        // Where what the camera needs put back waits; empty: nothing is kept on disk.
        std::filesystem::path restoreFile;
        std::uint16_t listenPort = kListenPort;
        std::uint16_t controlPort = network::BlackmagicStreamControl::kControlPort;
        std::chrono::milliseconds searchPatience = kSearchPatience;
        // Stand-ins for discovery, for tests: the camera lists and the addresses of a camera.
        std::function<void(network::BlackmagicDiscovery::Cameras, network::BlackmagicDiscovery::StateChanged)>
            browse;
        std::function<void(const network::BlackmagicEndpoint&, network::BlackmagicDiscovery::Resolved)>
            resolve;
    };

    explicit SRTMonitor(Options options);
    ~SRTMonitor() override;

    // --- what the application model asks
    void setFrameHandler(FrameHandler handler) override { frameHandler_ = std::move(handler); }
    bool hasFrameHandler() const override { return bool(frameHandler_); }
    void browse() override;
    void close() override;
    bool isShowing() const override { return status_ == Status::showing; }
    QString notice() const override;
    bool isAvailable() const override { return true; }

    // --- the views' operations
    void connectCamera(const network::BlackmagicCamera& camera);
    // Without a message the user's own disconnection; with one, a failed connection ending.
    void disconnectCamera(std::optional<QString> message = std::nullopt);
    void setVideoMode(const network::BlackmagicVideoMode& mode);
    void retryConnection();

    // --- quit
    // A connection, its clean-up, or a camera that still needs its choice back.
    bool hasPendingWork() const;
    // Closes and waits, running events, for the clean-up to end; gives up after `bound`. True
    // when everything was put back.
    bool closeAndWait(std::chrono::milliseconds bound);

    // --- published state
    const std::vector<network::BlackmagicCamera>& cameras() const { return cameras_; }
    const std::optional<network::BlackmagicCamera>& activeCamera() const { return activeCamera_; }
    Status status() const { return status_; }
    const std::optional<network::VideoMonitorFormat>& format() const { return format_; }
    std::optional<int> decodedDepth() const { return decodedDepth_; }
    const std::vector<network::BlackmagicVideoMode>& videoModes() const { return videoModes_; }
    const std::optional<network::BlackmagicVideoMode>& cameraMode() const { return cameraMode_; }
    bool changingVideoMode() const { return changingVideoMode_; }
    const std::optional<QString>& videoModeNotice() const { return videoModeNotice_; }
    const std::optional<QString>& error() const { return error_; }
    network::BlackmagicDiscovery::State discoveryState() const { return discoveryState_; }
    // The newest picture while no frame handler takes them, for the monitor window.
    const std::shared_ptr<platform::PixelBuffer>& latestPicture() const { return latestPicture_; }

signals:
    void changed();
    void pictureChanged();

private:
    struct Worker;

    void setStatus(Status status);
    void resolveRoute(std::uint64_t operation);
    void startReceiver(std::uint64_t operation, const network::BlackmagicRoute& route);
    void pump();
    void startCamera(std::uint64_t operation, const network::BlackmagicRoute& route);
    void handle(const network::SRTVideoEvent& event);
    void failConnection(std::uint64_t operation, const QString& reason);
    void stopReceiver();
    void finishCleanup(std::optional<network::BlackmagicControlError> restoreError,
                       std::optional<QString> message);
    void scheduleAutoConnect();
    void chooseCandidate(std::vector<network::BlackmagicCamera> snapshot, std::size_t next,
                         std::optional<QString> firstAddress, std::uint64_t task);
    void resolveAddresses(const network::BlackmagicEndpoint& endpoint,
                          network::BlackmagicDiscovery::Resolved done);
    void restoreLeftOver();
    bool cancelled(std::uint64_t operation) const { return operation != operation_; }
    // Runs `task` on the control thread and `then` with its result on this thread.
    template <class Task, class Then> void onControlThread(Task task, Then then);

    Options options_;
    FrameHandler frameHandler_;
    network::BlackmagicDiscovery discovery_;
    network::BlackmagicDiscovery::State discoveryState_ = network::BlackmagicDiscovery::State::idle;

    std::vector<network::BlackmagicCamera> cameras_;
    std::optional<network::BlackmagicCamera> activeCamera_;
    Status status_ = Status::ready;
    std::optional<network::VideoMonitorFormat> format_;
    std::optional<int> decodedDepth_;
    std::vector<network::BlackmagicVideoMode> videoModes_;
    std::optional<network::BlackmagicVideoMode> cameraMode_;
    bool changingVideoMode_ = false;
    std::optional<QString> videoModeNotice_;
    std::optional<QString> error_;
    std::shared_ptr<platform::PixelBuffer> latestPicture_;

    // A search that has found nothing for the patience's length.
    QTimer searchTimer_;
    bool searchedInVain_ = false;

    // Automatic connection.
    bool shouldAutoConnect_ = false;
    std::optional<network::BlackmagicEndpoint> attemptedCamera_;
    std::uint64_t autoConnect_ = 0; // the pending task's number; 0: none
    std::uint64_t autoConnectCounter_ = 0;
    QTimer autoConnectTimer_;

    // The connection: its number (0: none; a new number cancels the running one), its receiver,
    // and the control living on the control thread.
    std::uint64_t operation_ = 0;
    std::uint64_t operationCounter_ = 0;
    bool operationRunning_ = false;
    bool cleanupRunning_ = false;
    bool cameraStarted_ = false;
    bool pumpPaused_ = false;
    std::unique_ptr<network::SRTVideoReceiver> receiver_;
    std::shared_ptr<network::SRTVideoReceiver::EventStream> events_;
    QTimer pumpTimer_;
    network::BlackmagicRoute route_;
    std::uint64_t pumpOperation_ = 0;
    std::shared_ptr<network::BlackmagicStreamControl> control_;
    std::shared_ptr<std::atomic<bool>> needsRestore_ = std::make_shared<std::atomic<bool>>(false);
    bool leftOverRestoreRunning_ = false;
    // A disconnection's restore, waiting for the video-mode change that ran when it came.
    std::function<void()> restoreAfterModeChange_;

    QThread* controlThread_ = nullptr;
    QObject* controlContext_ = nullptr; // lives on the control thread
};

} // namespace tavrilo

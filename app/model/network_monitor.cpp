/*
 * Runs the network camera source: it discovers cameras, picks one to connect, receives its SRT
 * video and drives the camera's streaming setup. On disconnection it puts the camera's previous
 * setup back. Camera control requests run on a separate thread through onControlThread, with
 * results queued back to the monitor's thread. Receiver events are polled on the monitor's thread
 * by pumpTimer_. Each connection attempt carries an operation number that callbacks check through
 * cancelled, and automatic connection guards its passes with autoConnect_ the same way, so results
 * of an abandoned attempt are dropped.
 */
#include "app/model/network_monitor.h"

#include "app/network/pending_restore.h"
#include "platform/defaults/user_defaults.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <utility>

namespace tavrilo {

using network::BlackmagicCamera;
using network::BlackmagicControlError;
using network::BlackmagicDiscovery;
using network::BlackmagicRoute;
using network::BlackmagicStreamControl;
using network::BlackmagicVideoMode;
using network::PendingRestore;
using network::SRTVideoEvent;
using network::SRTVideoReceiver;

namespace {

constexpr std::string_view kLogCategory = "SRTMonitor";
// While a receiver runs, pump is called every 4 ms, and each call drains all queued events at
// once.
constexpr std::chrono::milliseconds kPumpInterval{4};

QString tr(const char* text) { return QCoreApplication::translate("SRTMonitor", text); }

// failConnection passes every connection error through here, so every failure reaches the user
// with the same leading sentence.
QString connectionFailure(const QString& detail) {
    return tr("Не удалось подключить Blackmagic Camera: %1").arg(detail);
}

QString noVideoText(SRTVideoEvent::NoVideo reason) {
    switch (reason) {
    case SRTVideoEvent::NoVideo::notTransportStream:
        return tr("Камера подключилась, но присылает не видеопоток MPEG-TS.");
    case SRTVideoEvent::NoVideo::noSupportedVideo:
        return tr("Камера подключилась, но в её потоке нет видео H.264 или HEVC.");
    case SRTVideoEvent::NoVideo::undecodable:
        return tr("Камера подключилась, но её видео не удаётся декодировать.");
    }
    return {};
}

} // namespace

// notice shows this only when no discovery text and no error take precedence.
QString SRTMonitor::statusText(Status status) {
    switch (status) {
    case Status::ready:
        return tr("Выберите Blackmagic Camera.");
    case Status::starting:
        return tr("Подключаю Blackmagic Camera…");
    case Status::waiting:
        return tr("Ожидаю поток Blackmagic Camera…");
    case Status::connected:
        return tr("SRT подключён. Ожидаю видеокадры…");
    case Status::showing:
        return tr("Прямой эфир SRT");
    case Status::disconnecting:
        return tr("Возвращаю прежний профиль камеры…");
    case Status::failed:
        return tr("Ошибка SRT");
    }
    return {};
}

// controlContext_ lives on the control thread, so any call queued to it runs there.
// restoreLeftOver runs last, once the timers and thread it depends on are ready.
SRTMonitor::SRTMonitor(Options options) : options_(std::move(options)), discovery_(this) {
    controlThread_ = new QThread(this);
    controlThread_->setObjectName(QStringLiteral("tavrilo.camera-control"));
    controlContext_ = new QObject;
    controlContext_->moveToThread(controlThread_);
    controlThread_->start();

    autoConnectTimer_.setSingleShot(true);
    autoConnectTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&autoConnectTimer_, &QTimer::timeout, this, [this] {
        // Zero means the pass was cancelled, by disconnectCamera or browse, after the timer
        // started. Otherwise chooseCandidate starts at index 0 with the camera list as it stands
        // when the timer fires.
        if (autoConnect_ == 0) return;
        chooseCandidate(cameras_, 0, std::nullopt, autoConnect_);
    });
    pumpTimer_.setInterval(kPumpInterval);
    QObject::connect(&pumpTimer_, &QTimer::timeout, this, &SRTMonitor::pump);
    searchTimer_.setSingleShot(true);
    // Once searchPatience passes with no camera found, notice switches from the searching hint to
    // the "no camera answered" text.
    QObject::connect(&searchTimer_, &QTimer::timeout, this, [this] {
        searchedInVain_ = true;
        emit changed();
    });
    restoreLeftOver();
}

SRTMonitor::~SRTMonitor() {
    // The receiver stops first so that no pump runs. Cancelling the control ends any request it is
    // waiting on. wait then blocks until the control thread has ended, so no control task outlives
    // the monitor.
    stopReceiver();
    if (control_) control_->cancel();
    // The control and its network objects belong to the control thread and go there.
    QMetaObject::invokeMethod(controlContext_, [control = std::move(control_)] {});
    controlContext_->deleteLater();
    controlThread_->quit();
    controlThread_->wait();
}

template <class Task, class Then> void SRTMonitor::onControlThread(Task task, Then then) {
    // The task runs on the control thread, and then its result is posted back to the monitor's
    // thread with a queued connection. So then always runs later on the monitor's thread, never
    // inside the call that scheduled it.
    QMetaObject::invokeMethod(controlContext_, [this, task = std::move(task),
                                                then = std::move(then)]() mutable {
        auto result = task();
        QMetaObject::invokeMethod(
            this, [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); },
            Qt::QueuedConnection);
    });
}

// --- what is left from a killed run

void SRTMonitor::restoreLeftOver() {
    // An empty path turns off the restore file: nothing is loaded here and nothing is saved later.
    if (options_.restoreFile.empty()) return;
    std::string problem;
    const auto record = PendingRestore::load(options_.restoreFile, &problem);
    // A load problem is only logged, and a record that still loaded is restored anyway.
    if (!problem.empty()) platform::log(platform::LogLevel::Warning, kLogCategory, problem);
    if (!record) return;
    // While this is true, hasPendingWork and closeAndWait see the restore as pending work.
    leftOverRestoreRunning_ = true;
    const std::filesystem::path file = options_.restoreFile;
    const std::uint16_t port = options_.controlPort;
    onControlThread(
        [record = *record, file, port] {
            // A fresh control for the recorded camera address takes over the recorded previous
            // setup and start. The file is cleared only after the restore succeeds.
            BlackmagicStreamControl control(record.cameraAddress, port);
            control.adoptSetUp(record.previous, record.attemptedStart);
            auto restored = control.restore();
            if (restored) PendingRestore::clear(file, nullptr);
            return restored.ok() ? std::optional<BlackmagicControlError>()
                                 : std::optional<BlackmagicControlError>(restored.error());
        },
        [this](std::optional<BlackmagicControlError> failure) {
            leftOverRestoreRunning_ = false;
            // Kept on disk: the next start tries again.
            if (failure)
                platform::log(platform::LogLevel::Warning, kLogCategory,
                              "The camera's previous streaming choice is still to be put back: " +
                                  failure->description().toStdString());
            emit changed();
        });
}

// --- state

void SRTMonitor::setStatus(Status status) {
    // Setting the same status again emits nothing.
    if (status_ == status) return;
    status_ = status;
    emit changed();
}

QString SRTMonitor::notice() const {
    // With no camera active and none found, a discovery state text wins. Failing that, the
    // not-found text appears after the patience ran out, and otherwise the searching hint. Once a
    // camera is listed or active, a recorded error takes precedence over the status text.
    if (!activeCamera_ && cameras_.empty()) {
        if (auto text = BlackmagicDiscovery::stateText(discoveryState_)) return *text;
        if (searchedInVain_)
            return tr("Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, "
                      "HTTP Server включён, а телефон и этот компьютер в одной сети.");
        return tr(
            "Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.");
    }
    if (error_) return *error_;
    return statusText(status_);
}

bool SRTMonitor::hasPendingWork() const {
    // needsRestore_ is read with load() because onSetUpChanged stores it from the control thread.
    return operationRunning_ || cleanupRunning_ || leftOverRestoreRunning_ || needsRestore_->load();
}

bool SRTMonitor::closeAndWait(std::chrono::milliseconds bound) {
    close();
    QElapsedTimer clock;
    clock.start();
    // A clean-up that failed ends the wait too: the choice is put back at the next start.
    while ((operationRunning_ || cleanupRunning_ || leftOverRestoreRunning_) &&
           std::chrono::milliseconds(clock.elapsed()) < bound)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !hasPendingWork();
}

// --- discovery and automatic connection

void SRTMonitor::browse() {
    // Starting over forgets the last attempted camera, so automatic connection may try it again,
    // and cancels any pass still pending.
    shouldAutoConnect_ = true;
    attemptedCamera_.reset();
    autoConnect_ = 0;
    autoConnectTimer_.stop();
    searchedInVain_ = false;
    searchTimer_.start(options_.searchPatience);
    // discovery calls this with the full current list each time it changes; it is not called with
    // only the differences.
    auto cameras = [this](const std::vector<BlackmagicCamera>& list) {
        cameras_ = list;
        // The patience counts again from the moment the last camera left.
        if (!list.empty()) {
            searchedInVain_ = false;
            searchTimer_.stop();
        } else if (!searchedInVain_ && !searchTimer_.isActive()) {
            searchTimer_.start(options_.searchPatience);
        }
        // Once the attempted camera's endpoint leaves the list, it is forgotten, so a camera that
        // reappears is tried automatically again.
        if (attemptedCamera_ && std::none_of(list.begin(), list.end(), [this](const BlackmagicCamera& c) {
                return c.endpoint == *attemptedCamera_;
            }))
            attemptedCamera_.reset();
        emit changed();
        scheduleAutoConnect();
    };
    auto state = [this](BlackmagicDiscovery::State s) {
        discoveryState_ = s;
        emit changed();
    };
    // An injected browse function replaces the built-in discovery. close then leaves stopping it
    // to the caller and stops discovery_ only when none is injected.
    if (options_.browse)
        options_.browse(std::move(cameras), std::move(state));
    else
        discovery_.start(std::move(cameras), std::move(state));
}

void SRTMonitor::retryConnection() {
    // Forgetting the attempted camera lets the pass pick the same camera that just failed.
    attemptedCamera_.reset();
    shouldAutoConnect_ = true;
    scheduleAutoConnect();
}

void SRTMonitor::scheduleAutoConnect() {
    // A nonzero autoConnect_ means a pass is already pending. The counter gives each pass a fresh
    // number, so callbacks of an earlier pass recognise themselves as stale.
    if (autoConnect_ != 0 || !shouldAutoConnect_ || activeCamera_ || cleanupRunning_ || cameras_.empty())
        return;
    autoConnect_ = ++autoConnectCounter_;
    autoConnectTimer_.start(kAutoConnectDelay);
}

void SRTMonitor::resolveAddresses(const network::BlackmagicEndpoint& endpoint,
                                  BlackmagicDiscovery::Resolved done) {
    if (options_.resolve)
        options_.resolve(endpoint, std::move(done));
    else
        discovery_.resolve(endpoint, std::move(done));
}

// At next 0, the camera whose name matches the stored preference wins, or else the only camera.
// With two or more cameras, each is resolved in turn, and all must give the first one's camera
// address. For example, with addresses A, A, A the pass reaches next 3 and connects the first
// camera. With A, B it stops at next 1 and leaves the choice to the user.
void SRTMonitor::chooseCandidate(std::vector<BlackmagicCamera> snapshot, std::size_t next,
                                 std::optional<QString> firstAddress, std::uint64_t task) {
    // The pass was cancelled or replaced by a newer one while it waited.
    if (task != autoConnect_) return; // cancelled meanwhile
    std::optional<BlackmagicCamera> candidate;
    bool decided = true;
    if (next == 0) {
        const auto preferred =
            options_.defaults ? options_.defaults->stringValue(kPreferredCameraKey) : std::nullopt;
        const auto named =
            preferred ? std::find_if(snapshot.begin(), snapshot.end(),
                                     [&](const auto& c) { return c.name.toStdString() == *preferred; })
                      : snapshot.end();
        if (named != snapshot.end())
            candidate = *named;
        else if (snapshot.size() == 1)
            candidate = snapshot.front();
        else if (snapshot.size() >= 2)
            decided = false;
    } else if (next < snapshot.size()) {
        decided = false;
    } else {
        // Every camera resolved to the same address: one phone with several services.
        candidate = snapshot.front();
    }
    if (!decided) {
        resolveAddresses(snapshot[next].endpoint, [this, snapshot, next, firstAddress,
                                                   task](std::optional<std::vector<std::string>> addresses) {
            if (task != autoConnect_) return;
            const auto route = addresses ? BlackmagicRoute::fromAddresses(*addresses) : std::nullopt;
            if (!route || (firstAddress && *firstAddress != route->cameraAddress)) {
                // A failed resolution or a second address ends the pass without connecting.
                // Clearing autoConnect_ lets a later change schedule a new pass.
                autoConnect_ = 0;
                return;
            }
            chooseCandidate(snapshot, next + 1, route->cameraAddress, task);
        });
        return;
    }
    autoConnect_ = 0;
    // These are checked again because a pass that waited on resolutions can end after a
    // connection, cleanup or close has already begun.
    if (!shouldAutoConnect_ || activeCamera_ || cleanupRunning_ || !candidate) return;
    // A camera that was already attempted is not retried automatically until browse,
    // retryConnection, or its leaving the list clears attemptedCamera_.
    if (attemptedCamera_ && *attemptedCamera_ == candidate->endpoint) return;
    // The snapshot may be older than the live list, so the candidate must still be listed.
    if (std::none_of(cameras_.begin(), cameras_.end(),
                     [&](const BlackmagicCamera& c) { return c.endpoint == candidate->endpoint; }))
        return;
    connectCamera(*candidate);
}

// --- connection

void SRTMonitor::connectCamera(const BlackmagicCamera& camera) {
    // Only one camera at a time. This also covers a failed restore, which leaves activeCamera_ set
    // until a later disconnection succeeds.
    if (activeCamera_ || cleanupRunning_) return;
    attemptedCamera_ = camera.endpoint;
    // The name is stored as the preference that chooseCandidate looks up first on the next
    // automatic pass.
    if (options_.defaults) options_.defaults->set(kPreferredCameraKey, camera.name.toStdString());
    activeCamera_ = camera;
    error_.reset();
    status_ = Status::starting;
    // The new number makes every callback of an earlier operation see itself as cancelled.
    operation_ = ++operationCounter_;
    operationRunning_ = true;
    cameraStarted_ = false;
    emit changed();
    resolveRoute(operation_);
}

void SRTMonitor::resolveRoute(std::uint64_t operation) {
    resolveAddresses(
        activeCamera_->endpoint, [this, operation](std::optional<std::vector<std::string>> addresses) {
            if (cancelled(operation)) return;
            const auto route = addresses ? BlackmagicRoute::fromAddresses(*addresses) : std::nullopt;
            // A missing address list or one with no usable route fails the connection before any
            // receiver is made.
            if (!route)
                return failConnection(operation,
                                      BlackmagicControlError::cameraAddressUnavailable().description());
            startReceiver(operation, *route);
        });
}

void SRTMonitor::startReceiver(std::uint64_t operation, const BlackmagicRoute& route) {
    receiver_ = std::make_unique<SRTVideoReceiver>(route.macAddress.toStdString(), options_.listenPort,
                                                   route.cameraAddress.toStdString());
    // route_ is stored here because the camera is started only when the receiver reports that it
    // is listening, inside pump.
    events_ = receiver_->events();
    // Kept for the first listening event, which asks the camera to start.
    route_ = route;
    pumpOperation_ = operation;
    pumpPaused_ = false;
    pumpTimer_.start();
}

void SRTMonitor::pump() {
    if (!events_ || pumpPaused_) return;
    // The operation is read once. Handling an event may disconnect, which changes what cancelled
    // sees for it on the next event.
    const std::uint64_t operation = pumpOperation_;
    while (events_ && !pumpPaused_) {
        auto event = events_->next(std::chrono::milliseconds(0));
        if (!event) {
            // An empty queue on a finished receiver means the stream ended. Without the finished
            // check, an empty queue simply waits for the next tick.
            if (events_->finished() && !cancelled(operation))
                failConnection(operation, tr("Соединение с камерой прервано."));
            return;
        }
        if (cancelled(operation)) return;
        if (event->kind == SRTVideoEvent::Kind::listening && !cameraStarted_) {
            // Events wait in the receiver while the camera is being started.
            pumpPaused_ = true;
            startCamera(operation, route_);
            return;
        }
        if (event->kind == SRTVideoEvent::Kind::failure) {
            failConnection(
                operation,
                tr("Не удалось открыть приёмник SRT: %1").arg(QString::fromStdString(event->failure)));
            return;
        }
        handle(*event);
    }
}

void SRTMonitor::startCamera(std::uint64_t operation, const BlackmagicRoute& route) {
    const std::filesystem::path file = options_.restoreFile;
    const std::uint16_t port = options_.controlPort, listenPort = options_.listenPort;
    // A copy of the shared flag, so the control thread can store into it without touching the
    // monitor.
    auto needsRestore = needsRestore_;
    struct Started {
        std::optional<BlackmagicControlError> failure;
        std::optional<std::vector<BlackmagicVideoMode>> modes;
        // The outer optional tells whether the mode was read at all; the inner one carries what
        // the camera reported.
        std::optional<std::optional<BlackmagicVideoMode>> mode;
        std::optional<BlackmagicControlError> modesFailure;
    };
    // Made here so that disconnecting can cancel it while it starts; used on the control thread only.
    control_ = std::make_shared<BlackmagicStreamControl>(route.cameraAddress, port);
    // Runs whenever the control's setup changes. While a previous setup exists it is saved to
    // disk, and otherwise the file is cleared, so a killed run leaves a record for
    // restoreLeftOver. The weak pointer keeps the control from owning itself through its own
    // callback.
    control_->onSetUpChanged = [weak = std::weak_ptr<BlackmagicStreamControl>(control_), file, needsRestore] {
        auto c = weak.lock();
        if (!c) return;
        needsRestore->store(c->needsRestore());
        if (file.empty()) return;
        std::string problem;
        const bool kept =
            c->previous()
                ? PendingRestore::save(file, {c->address(), *c->previous(), c->attemptedStart()}, &problem)
                : PendingRestore::clear(file, &problem);
        if (!kept) platform::log(platform::LogLevel::Warning, kLogCategory, problem);
    };
    onControlThread(
        [control = control_, mac = route.macAddress, listenPort] {
            Started out;
            auto started = control->start(mac, listenPort);
            // Only a failed start fails the connection. A failure to read modes merely becomes
            // videoModeNotice_ and the stream goes on.
            if (!started) {
                out.failure = started.error();
                return out;
            }
            auto modes = control->videoModes();
            if (!modes) {
                out.modesFailure = modes.error();
                return out;
            }
            out.modes = modes.value();
            auto mode = control->currentVideoMode();
            if (!mode) {
                out.modesFailure = mode.error();
                return out;
            }
            out.mode = mode.value();
            return out;
        },
        [this, operation](Started result) {
            if (cancelled(operation)) return;
            if (result.failure) return failConnection(operation, result.failure->description());
            if (result.modes) videoModes_ = *result.modes;
            if (result.mode) cameraMode_ = *result.mode;
            videoModeNotice_.reset();
            if (result.modesFailure)
                videoModeNotice_ = tr("Камера не предоставила управление разрешением: %1")
                                       .arg(result.modesFailure->description());
            cameraStarted_ = true;
            // Replays the listening event held back in pump, which clears the old picture and sets
            // the waiting status.
            handle(SRTVideoEvent{SRTVideoEvent::Kind::listening, {}, nullptr, {}});
            pumpPaused_ = false;
            emit changed();
        });
}

void SRTMonitor::handle(const SRTVideoEvent& event) {
    switch (event.kind) {
    case SRTVideoEvent::Kind::listening:
        // Each listening event starts afresh: the picture, format and depth of an earlier stream
        // are dropped.
        latestPicture_.reset();
        format_.reset();
        decodedDepth_.reset();
        status_ = Status::waiting;
        emit pictureChanged();
        break;
    case SRTVideoEvent::Kind::connected:
        status_ = Status::connected;
        break;
    case SRTVideoEvent::Kind::format:
        format_ = event.format;
        decodedDepth_.reset();
        break;
    case SRTVideoEvent::Kind::noVideo:
        // Told while no picture comes; the connection goes on in case the stream mends.
        error_ = noVideoText(event.noVideo);
        break;
    case SRTVideoEvent::Kind::frame:
        // A new format also drops the measured depth, so the next frame measures it again. The
        // same format keeps it, so measuring happens once per format.
        if (!format_ || !(*format_ == event.format)) {
            format_ = event.format;
            decodedDepth_.reset();
        }
        if (!decodedDepth_) decodedDepth_ = SRTVideoReceiver::decodedBitDepth(*event.frame);
        // The first frame clears any noVideo error and switches to showing, the only case where a
        // frame emits changed.
        if (status_ != Status::showing) {
            error_.reset();
            status_ = Status::showing;
            emit changed();
        }
        // With a handler set, frames go to it and latestPicture_ is never filled.
        if (frameHandler_) {
            frameHandler_(event.frame);
        } else {
            latestPicture_ = event.frame;
            emit pictureChanged();
        }
        return; // pictures change nothing else the views show
    case SRTVideoEvent::Kind::failure:
        break;
    }
    emit changed();
}

void SRTMonitor::failConnection(std::uint64_t operation, const QString& reason) {
    // Once the operation has been cancelled, a late failure no longer disconnects anything.
    if (cancelled(operation)) return;
    disconnectCamera(connectionFailure(reason));
}

void SRTMonitor::stopReceiver() {
    // The timer stops before events_ is dropped, so no pump runs against a half-dismantled
    // receiver.
    pumpTimer_.stop();
    if (receiver_) receiver_->stop();
    events_.reset();
    // The receiver's destructor joins its loop, which ends within one short wait.
    receiver_.reset();
}

void SRTMonitor::disconnectCamera(std::optional<QString> message) {
    // A disconnection without a message, from the user or close, also stops automatic connection.
    // A failure keeps it on, but attemptedCamera_ stops the same camera being tried again.
    if (!message) shouldAutoConnect_ = false;
    autoConnect_ = 0;
    autoConnectTimer_.stop();
    // A second call during cleanup only cancels the pending automatic pass.
    if (cleanupRunning_) return;
    if (operationRunning_) {
        operation_ = 0; // cancels the connection's steps
        // A video-mode change is left to finish, and the restore starts after it: cut short, it
        // would leave the camera stopped half-way through the change.
        if (control_ && !changingVideoMode_) control_->cancel();
    } else if (!control_ || !needsRestore_->load()) {
        return;
    }
    stopReceiver();
    format_.reset();
    decodedDepth_.reset();
    error_.reset();
    status_ = Status::disconnecting;
    latestPicture_.reset();
    videoModes_.clear();
    cameraMode_.reset();
    videoModeNotice_.reset();
    cleanupRunning_ = true;
    emit changed();
    emit pictureChanged();

    // Without a control, the connection failed before the camera was started. Cleanup still
    // finishes through a queued call, so callers see the same asynchronous order in both cases.
    if (!control_) {
        QMetaObject::invokeMethod(
            this, [this, message] { finishCleanup(std::nullopt, message); }, Qt::QueuedConnection);
        return;
    }
    auto restore = [this, message] {
        // Queued behind a start still running on the control thread.
        onControlThread(
            [control = control_] {
                control->clearCancel();
                auto restored = control->restore();
                return restored.ok() ? std::optional<BlackmagicControlError>()
                                     : std::optional<BlackmagicControlError>(restored.error());
            },
            [this, message](std::optional<BlackmagicControlError> failure) {
                // The camera's mode is forgotten whether or not the restore succeeded.
                cameraMode_.reset();
                finishCleanup(failure, message);
            });
    };
    // The control's requests wait in event loops of their own, where a queued restore would run in
    // the middle of the change: the restore waits for the change's end here instead.
    if (changingVideoMode_)
        restoreAfterModeChange_ = std::move(restore);
    else
        restore();
}

void SRTMonitor::finishCleanup(std::optional<BlackmagicControlError> restoreError,
                               std::optional<QString> message) {
    if (!restoreError) {
        // On success the control is released on the control thread. A message ends in the failed
        // status showing that message, and no message ends in ready.
        if (control_) QMetaObject::invokeMethod(controlContext_, [control = std::move(control_)] {});
        needsRestore_->store(false);
        activeCamera_.reset();
        error_ = message;
        status_ = message ? Status::failed : Status::ready;
    } else {
        // The camera stays active: connecting is refused until another disconnection restores it.
        error_ = tr("Не удалось вернуть прежний профиль камеры: %1").arg(restoreError->description());
        status_ = Status::failed;
    }
    operationRunning_ = false;
    cleanupRunning_ = false;
    emit changed();
    // Cleanup has ended, so automatic connection may now pick a camera if one is listed and
    // allowed.
    scheduleAutoConnect();
}

void SRTMonitor::close() {
    if (!options_.browse) discovery_.stop();
    searchTimer_.stop();
    searchedInVain_ = false;
    // Clearing the list first means the automatic pass scheduled at the end of cleanup finds no
    // camera to connect.
    cameras_.clear();
    emit changed();
    disconnectCamera(std::nullopt);
}

void SRTMonitor::setVideoMode(const BlackmagicVideoMode& mode) {
    // A request is ignored during a change or a disconnection, before the camera is started, or
    // when the mode is not in videoModes_.
    if (changingVideoMode_ || status_ == Status::disconnecting || !control_ ||
        std::find(videoModes_.begin(), videoModes_.end(), mode) == videoModes_.end())
        return;
    changingVideoMode_ = true;
    videoModeNotice_.reset();
    emit changed();
    struct Changed {
        std::optional<BlackmagicControlError> failure;
        std::optional<BlackmagicVideoMode> mode;
    };
    onControlThread(
        [control = control_, mode] {
            Changed out;
            if (auto set = control->setVideoMode(mode); !set) {
                out.failure = set.error();
                return out;
            }
            auto current = control->currentVideoMode();
            if (!current)
                out.failure = current.error();
            else
                out.mode = current.value();
            return out;
        },
        [this](Changed result) {
            changingVideoMode_ = false;
            // A result arriving after disconnection began is dropped, since the camera's modes
            // were already cleared.
            if (status_ != Status::disconnecting) {
                // A cancelled request leaves no notice; any other failure keeps the old mode and
                // shows the reason.
                if (result.failure && result.failure->kind != BlackmagicControlError::Kind::cancelled)
                    videoModeNotice_ = result.failure->description();
                else if (!result.failure)
                    cameraMode_ = result.mode;
            }
            emit changed();
            // A restore that disconnectCamera deferred runs now that the change has ended. The
            // exchange empties it, so it runs only once.
            if (auto restore = std::exchange(restoreAfterModeChange_, {})) restore();
        });
}

} // namespace tavrilo

#include "app/network/srt_video_receiver.h"

#include "app/network/stream_video_decoder.h"
#include "app/network/transport_stream_video.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <srt/access_control.h>
#include <srt/srt.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tavrilo::network {

namespace {

// Receive loops of all receivers run one after another, as on one serial queue.
std::timed_mutex& loopLock() {
    static std::timed_mutex lock;
    return lock;
}

// The library is started once per process, when the first loop starts, and stays up while the
// process runs. It is shut down at exit, before its own static objects are destroyed: left running,
// its garbage-collector thread walks the library's socket tables while exit tears them down.
void shutDownAtExit() { srt_cleanup(); }

int startupResult() {
    static std::once_flag once;
    static int result = 0;
    std::call_once(once, [] {
        result = srt_startup();
        if (result >= 0) std::atexit(shutDownAtExit);
    });
    // srt_startup gives 1 when the library was already started elsewhere in the process.
    return result == 1 ? 0 : result;
}

std::string lastErrorText() {
    const char* text = srt_getlasterror_str();
    return text ? text : "";
}

// The step of the wait for a hung-up caller's last messages.
constexpr std::chrono::milliseconds kDrainWait{10};

bool isControl(const SRTVideoEvent& event) { return event.kind != SRTVideoEvent::Kind::frame; }

} // namespace

// --- events

void SRTEventBuffer::yield(SRTVideoEvent event) {
    {
        std::lock_guard guard(lock_);
        if (ended_) return;
        if (!isControl(event)) {
            const auto frames =
                std::count_if(events_.begin(), events_.end(), [](const auto& e) { return !isControl(e); });
            if (std::size_t(frames) >= kMaxUndeliveredFrames)
                events_.erase(std::find_if(events_.begin(), events_.end(),
                                           [](const auto& e) { return !isControl(e); }));
        } else {
            const auto controls = std::count_if(events_.begin(), events_.end(), isControl);
            if (std::size_t(controls) >= kMaxUndeliveredControlEvents) {
                auto oldestFormat = std::find_if(events_.begin(), events_.end(), [](const auto& e) {
                    return e.kind == SRTVideoEvent::Kind::format;
                });
                if (oldestFormat != events_.end()) events_.erase(oldestFormat);
            }
        }
        events_.push_back(std::move(event));
    }
    ready_.notify_all();
}

void SRTEventBuffer::finish() {
    {
        std::lock_guard guard(lock_);
        ended_ = true;
    }
    ready_.notify_all();
}

std::optional<SRTVideoEvent> SRTEventBuffer::next(std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    ready_.wait_for(guard, timeout, [this] { return !events_.empty() || ended_; });
    if (events_.empty()) return std::nullopt;
    SRTVideoEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

bool SRTEventBuffer::finished() const {
    std::lock_guard guard(lock_);
    return ended_ && events_.empty();
}

struct SRTVideoReceiver::State {
    std::mutex lock;
    bool stopped = false;
    // Read by libsrt's handshake thread through the listen callback; `busy` while a caller streams.
    AdmittedPeer peer;
    std::atomic<bool> busy = false;
};

SRTVideoReceiver::EventStream::~EventStream() {
    if (auto state = state_.lock()) {
        std::lock_guard guard(state->lock);
        state->stopped = true;
    }
}

std::optional<SRTVideoReceiver::Event>
SRTVideoReceiver::EventStream::next(std::chrono::milliseconds timeout) {
    return buffer_->next(timeout);
}

bool SRTVideoReceiver::EventStream::finished() const { return buffer_->finished(); }

// --- receiver

SRTVideoReceiver::AdmittedPeer SRTVideoReceiver::admittedPeer(const std::optional<std::string>& peerText) {
    if (!peerText) return {AdmittedPeer::Kind::any, 0};
    in_addr address{};
    if (inet_pton(AF_INET, peerText->c_str(), &address) != 1) return {AdmittedPeer::Kind::nobody, 0};
    return {AdmittedPeer::Kind::address, address.s_addr};
}

bool SRTVideoReceiver::admits(const AdmittedPeer& peer, const sockaddr* caller, int callerLength) {
    switch (peer.kind) {
    case AdmittedPeer::Kind::any:
        return true;
    case AdmittedPeer::Kind::nobody:
        return false;
    case AdmittedPeer::Kind::address:
        break;
    }
    if (!caller || callerLength < int(sizeof(sockaddr_in)) || caller->sa_family != AF_INET) return false;
    sockaddr_in address{};
    std::memcpy(&address, caller, sizeof address);
    return address.sin_addr.s_addr == peer.address;
}

SRTVideoReceiver::SRTVideoReceiver(std::string address, std::uint16_t port,
                                   std::optional<std::string> peerAddress)
    : state_(std::make_shared<State>()), buffer_(std::make_shared<SRTEventBuffer>()),
      address_(std::move(address)), port_(port), peer_(admittedPeer(peerAddress)) {
    state_->peer = peer_;
}

SRTVideoReceiver::~SRTVideoReceiver() {
    stop();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<SRTVideoReceiver::EventStream> SRTVideoReceiver::events() {
    if (started_) return nullptr;
    started_ = true;
    std::shared_ptr<EventStream> stream(new EventStream(buffer_, state_));
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "tavrilo.srt");
        // Waits for the previous receiver's loop to end; a receiver stopped while it waits never
        // starts, so its destructor does not wait for another receiver.
        std::unique_lock serial(loopLock(), std::defer_lock);
        while (!serial.try_lock_for(kWait))
            if (isStopped()) break;
        if (serial.owns_lock()) receive();
        buffer_->finish();
    });
    return stream;
}

void SRTVideoReceiver::stop() {
    std::lock_guard guard(state_->lock);
    state_->stopped = true;
}

bool SRTVideoReceiver::isStopped() const {
    std::lock_guard guard(state_->lock);
    return state_->stopped;
}

std::optional<int> SRTVideoReceiver::decodedBitDepth(const platform::PixelBuffer& buffer) {
    return decodedBitDepth(buffer.format());
}

std::optional<int> SRTVideoReceiver::decodedBitDepth(platform::FourCharCode format) {
    if (auto description = platform::describePixelFormat(format)) return description->bitsPerComponent;
    using platform::fourCharCode;
    switch (format) {
    case fourCharCode("420v"):
    case fourCharCode("420f"):
    case fourCharCode("&8v0"):
    case fourCharCode("&8f0"):
    case fourCharCode("-8v0"):
        return 8;
    case fourCharCode("x420"):
    case fourCharCode("xf20"):
    case fourCharCode("&xv0"):
    case fourCharCode("-xv0"):
        return 10;
    default:
        return std::nullopt;
    }
}

void SRTVideoReceiver::receive() {
    if (isStopped()) return;
    const auto fail = [this] {
        buffer_->yield({SRTVideoEvent::Kind::failure, {}, nullptr, lastErrorText()});
    };
    if (startupResult() != 0) return fail();

    const SRTSOCKET listener = srt_create_socket();
    if (listener == SRT_INVALID_SOCK) return fail();

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    if (inet_pton(AF_INET, address_.c_str(), &address.sin_addr) != 1) {
        srt_close(listener);
        return;
    }
    // Accept and receive never block: every wait is an epoll wait of at most 100 ms.
    const bool blocking = false;
    const std::int32_t latency = kReceiverLatencyMs;
    if (srt_setsockflag(listener, SRTO_RCVSYN, &blocking, sizeof blocking) != 0 ||
        srt_setsockflag(listener, SRTO_RCVLATENCY, &latency, sizeof latency) != 0 ||
        srt_bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        srt_listen(listener, 1) != 0) {
        fail();
        srt_close(listener);
        return;
    }
    // While a caller streams, one more waits in the backlog and is accepted when the connection
    // ends: the camera calling again after a Wi-Fi blip. A caller that is not admitted is refused at
    // the handshake then, so it cannot take that one place.
    const auto admitCaller = [](void* opaque, SRTSOCKET caller, int, const sockaddr* callerAddress,
                                const char*) -> int {
        const State& state = *static_cast<const State*>(opaque);
        if (!state.busy || admits(state.peer, callerAddress, int(sizeof(sockaddr_in)))) return 0;
        srt_setrejectreason(caller, SRT_REJX_FORBIDDEN);
        return -1;
    };
    if (srt_listen_callback(listener, admitCaller, state_.get()) != 0) {
        fail();
        srt_close(listener);
        return;
    }
    const int set = srt_epoll_create();
    if (set < 0) {
        fail();
        srt_close(listener);
        return;
    }
    const int mask = SRT_EPOLL_IN | SRT_EPOLL_ERR;
    if (srt_epoll_add_usock(set, listener, &mask) != 0) {
        srt_epoll_release(set);
        fail();
        srt_close(listener);
        return;
    }

    buffer_->yield({SRTVideoEvent::Kind::listening, {}, nullptr, {}});
    const auto waitMs = std::int64_t(kWait.count());
    while (!isStopped()) {
        if (srt_getsockstate(listener) != SRTS_LISTENING) {
            fail();
            break;
        }
        SRT_EPOLL_EVENT ready{};
        if (srt_epoll_uwait(set, &ready, 1, waitMs) < 1) continue;
        sockaddr_in callerAddress{};
        int callerLength = sizeof callerAddress;
        const SRTSOCKET caller =
            srt_accept(listener, reinterpret_cast<sockaddr*>(&callerAddress), &callerLength);
        if (caller == SRT_INVALID_SOCK) continue;
        if (!admits(peer_, reinterpret_cast<const sockaddr*>(&callerAddress), callerLength)) {
            srt_close(caller);
            continue;
        }
        state_->busy = true;
        buffer_->yield({SRTVideoEvent::Kind::connected, {}, nullptr, {}});
        receiveVideo(caller, listener);
        state_->busy = false;
        srt_close(caller);
        if (!isStopped()) buffer_->yield({SRTVideoEvent::Kind::listening, {}, nullptr, {}});
    }
    srt_epoll_release(set);
    srt_close(listener);
}

void SRTVideoReceiver::receiveVideo(int socket, int listener) {
    const int set = srt_epoll_create();
    if (set < 0) return;
    const int mask = SRT_EPOLL_IN | SRT_EPOLL_ERR;
    const int listenerMask = SRT_EPOLL_IN;
    if (srt_epoll_add_usock(set, socket, &mask) != 0 ||
        srt_epoll_add_usock(set, listener, &listenerMask) != 0) {
        srt_epoll_release(set);
        return;
    }
    {
        // A fresh demultiplexer and decoder per connection: nothing survives a reconnection.
        TransportStreamVideo demultiplexer;
        StreamVideoDecoder decoder;
        demultiplexer.onVideo = [&decoder](const TransportVideoUnit& unit) { decoder.decode(unit); };
        std::shared_ptr<SRTEventBuffer> buffer = buffer_;
        bool decodedAny = false;
        decoder.onFormat = [buffer](const VideoMonitorFormat& format) {
            buffer->yield({SRTVideoEvent::Kind::format, format, nullptr, {}});
        };
        decoder.onFrame = [buffer, &decodedAny](const std::shared_ptr<platform::PixelBuffer>& picture,
                                                const VideoMonitorFormat& format) {
            decodedAny = true;
            buffer->yield({SRTVideoEvent::Kind::frame, format, picture, {}});
        };

        std::vector<std::uint8_t> message(kMessageSize, 0);
        const auto feed = [&](int received) {
            demultiplexer.feed(std::span<const std::uint8_t>(message.data(), std::size_t(received)));
            return std::chrono::steady_clock::now();
        };
        auto lastData = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> firstData;
        bool toldNoVideo = false;
        // A caller waits in the backlog; the listener, ready for as long as it waits, leaves the set
        // once seen.
        bool callerWaiting = false;
        const auto waitMs = std::int64_t(kWait.count());
        while (!isStopped() && srt_getsockstate(socket) == SRTS_CONNECTED &&
               std::chrono::steady_clock::now() - lastData < kIdleLimit) {
            // A connection gone silent gives way to the waiting caller, most likely the same camera
            // coming back, before the idle limit would end it.
            if (callerWaiting && std::chrono::steady_clock::now() - lastData >= kStaleAfter) break;
            SRT_EPOLL_EVENT ready[2]{};
            const int count = srt_epoll_uwait(set, ready, 2, waitMs);
            bool dataReady = false;
            for (int i = 0; i < count; ++i) {
                if (ready[i].fd != listener) {
                    dataReady = true;
                } else if (!callerWaiting) {
                    callerWaiting = true;
                    srt_epoll_remove_usock(set, listener);
                }
            }
            if (!dataReady) continue;
            const int received =
                srt_recvmsg(socket, reinterpret_cast<char*>(message.data()), int(message.size()));
            if (received <= 0) continue;
            lastData = feed(received);
            if (!firstData) firstData = lastData;
            if (!decodedAny && !toldNoVideo && lastData - *firstData >= kNoVideoAfter) {
                toldNoVideo = true;
                SRTVideoEvent event{SRTVideoEvent::Kind::noVideo, {}, nullptr, {}};
                event.noVideo = !demultiplexer.pmtPID()     ? SRTVideoEvent::NoVideo::notTransportStream
                                : !demultiplexer.videoPID() ? SRTVideoEvent::NoVideo::noSupportedVideo
                                                            : SRTVideoEvent::NoVideo::undecodable;
                buffer_->yield(std::move(event));
            }
        }
        if (!isStopped()) {
            // The caller hung up or went quiet: what libsrt still holds is read out, and the last
            // unit and the pictures the decoder holds back for reordering are handed on.
            // A caller that hung up leaves its last messages in libsrt's buffer, released only as
            // their delivery time comes: up to the latency after they arrived.
            const bool hungUp = srt_getsockstate(socket) != SRTS_CONNECTED;
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(hungUp ? kReceiverLatencyMs + 200 : 0);
            while (true) {
                const int received =
                    srt_recvmsg(socket, reinterpret_cast<char*>(message.data()), int(message.size()));
                if (received > 0) {
                    feed(received);
                    continue;
                }
                if (isStopped() || std::chrono::steady_clock::now() >= until) break;
                // A broken socket stays ready for epoll; a short sleep does not spin.
                std::this_thread::sleep_for(kDrainWait);
            }
            demultiplexer.finish();
            decoder.flush();
        }
    }
    srt_epoll_release(set);
}

} // namespace tavrilo::network

#include "srt_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <srt/srt.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tavrilo::network::fixtures {

namespace {
void shutDownAtExit() { srt_cleanup(); }
} // namespace

Caller::Caller(std::uint16_t port, const char* from) {
    // call_once starts libsrt for the first Caller only, even when Callers are made on several
    // threads, and registers the cleanup only if startup succeeded.
    static std::once_flag once;
    std::call_once(once, [] {
        if (srt_startup() >= 0) std::atexit(shutDownAtExit);
    });
    const SRTSOCKET s = srt_create_socket();
    if (s == SRT_INVALID_SOCK) return;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        srt_bind(s, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
        srt_close(s);
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (srt_connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Read before srt_close, while the socket still exists to report it.
        rejectReason_ = srt_getrejectreason(s);
        srt_close(s);
        return;
    }
    socket_ = s;
}

Caller::~Caller() { close(); }

// Resetting to -1 makes a second close, such as the destructor after an explicit close, do
// nothing.
void Caller::close() {
    if (socket_ >= 0) srt_close(socket_);
    socket_ = -1;
}

// Polls every 5 ms until the send buffer holds zero bytes, that is, until the peer has
// acknowledged everything; a failed query, as on an unconnected socket, returns false at once.
bool Caller::waitAcknowledged(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        std::size_t blocks = 0, bytes = 0;
        if (srt_getsndbuffer(socket_, &blocks, &bytes) < 0) return false;
        if (bytes == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool Caller::send(std::span<const std::uint8_t> bytes, std::chrono::microseconds pause) {
    // A 4000-byte input goes out as 1316, 1316, 1316 and a last message of 52 bytes; anything but
    // a whole message sent counts as failure.
    for (std::size_t at = 0; at < bytes.size(); at += kMessageSize) {
        const std::size_t n = std::min(kMessageSize, bytes.size() - at);
        if (srt_sendmsg(socket_, reinterpret_cast<const char*>(bytes.data() + at), int(n), -1, 0) != int(n))
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// Each wait gets only the time left, but at least 1 ms, and an empty wait on a finished stream
// ends the loop instead of spinning until the deadline.
std::vector<SRTVideoEvent> takeUntil(SRTVideoReceiver::EventStream& stream, Kind kind,
                                     std::chrono::milliseconds timeout) {
    std::vector<SRTVideoEvent> taken;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        auto event = stream.next(std::max(left, std::chrono::milliseconds(1)));
        if (!event) {
            if (stream.finished()) break;
            continue;
        }
        taken.push_back(std::move(*event));
        // The matching event stays in the result as its last element, after everything that came
        // before it.
        if (taken.back().kind == kind) break;
    }
    return taken;
}

bool contains(const std::vector<SRTVideoEvent>& events, Kind kind) {
    return std::any_of(events.begin(), events.end(), [kind](const auto& e) { return e.kind == kind; });
}

// Polls in 20 ms steps so events keep being drained, into `rest` when given and otherwise dropped,
// while waiting for the end.
bool waitFinished(SRTVideoReceiver::EventStream& stream, std::chrono::milliseconds timeout,
                  std::vector<SRTVideoEvent>* rest) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (auto event = stream.next(std::chrono::milliseconds(20))) {
            if (rest) rest->push_back(std::move(*event));
        } else if (stream.finished()) {
            return true;
        }
    }
    // Checked once more, since the stream may have finished during the last wait.
    return stream.finished();
}

} // namespace tavrilo::network::fixtures

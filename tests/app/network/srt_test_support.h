#pragma once

// An SRT caller on 127.0.0.1 and event helpers for the receiver tests.

#include "app/network/srt_video_receiver.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrilo::network::fixtures {

// How long a test waits for an event it expects: reached only when the event never comes, so a busy
// machine does not fail a test that a quiet one passes.
constexpr std::chrono::seconds kEventDeadline{30};

// A libsrt caller from `from` (an address of the loopback network) connected to 127.0.0.1:port; closed
// when it goes.
class Caller {
public:
    // The most bytes `send` puts in one message: seven transport packets.
    static constexpr std::size_t kMessageSize = 7 * 188;

    explicit Caller(std::uint16_t port, const char* from = "127.0.0.1");
    ~Caller();
    bool connected() const { return socket_ >= 0; }
    // Why the listener refused the connection (srt_getrejectreason), when it did.
    int rejectReason() const { return rejectReason_; }
    // Sends the bytes in messages of seven packets, `pause` apart.
    bool send(std::span<const std::uint8_t> bytes,
              std::chrono::microseconds pause = std::chrono::microseconds(500));
    // Waits until the listener has acknowledged everything sent; false after `timeout`.
    bool waitAcknowledged(std::chrono::milliseconds timeout);
    void close();

private:
    int socket_ = -1;
    int rejectReason_ = 0;
};

using Kind = SRTVideoEvent::Kind;

// Takes events until one of `kind` arrives or `timeout` passes; the events taken, that one last.
std::vector<SRTVideoEvent> takeUntil(SRTVideoReceiver::EventStream& stream, Kind kind,
                                     std::chrono::milliseconds timeout);
bool contains(const std::vector<SRTVideoEvent>& events, Kind kind);
// Waits for the stream to finish; false when it has not finished within `timeout`.
bool waitFinished(SRTVideoReceiver::EventStream& stream, std::chrono::milliseconds timeout,
                  std::vector<SRTVideoEvent>* rest = nullptr);

} // namespace tavrilo::network::fixtures
